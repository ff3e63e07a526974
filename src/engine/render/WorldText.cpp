/*
 * Draws laid-out text as textured glyph quads in the world. Setters that affect layout mark it
 * dirty, and Layout rebuilds it when next asked. Emit scales the glyph bitmaps back to world units
 * and places them by the object's transform. Colour, outline and pivot are applied only in Emit,
 * so changing them never costs a new layout.
 */
#include "engine/render/WorldText.h"

#include <cmath>
#include <utility>

#include "common/Numeric.h"
#include "engine/core/Transform.h"
#include "engine/render/GlyphAtlas.h"

namespace Velmora::Ossward::Engine {

namespace {
// Layout is redone only when something it depends on really changed: the
// numbers are rewritten every time they pop.
template <class T>
void Assign(T& field, T value, bool& dirty) {
  if (field == value) return;
  field = std::move(value);
  dirty = true;
}
}  // namespace

void WorldText::SetText(std::string utf8) { Assign(m_Text, std::move(utf8), m_Dirty); }
void WorldText::SetFont(const FontAsset* font) { Assign(m_Font, font, m_Dirty); }
// NaN must not be stored: it never equals itself, so each later call would mark the layout dirty.
void WorldText::SetFontSize(float size) { Assign(m_Size, std::isfinite(size) && size > 0 ? size : 0.0f, m_Dirty); }
void WorldText::SetBold(bool bold) { Assign(m_Bold, bold, m_Dirty); }
void WorldText::SetAlignment(TextAlign align) { Assign(m_Align, align, m_Dirty); }
void WorldText::SetWordWrap(bool wrap) { Assign(m_Wrap, wrap, m_Dirty); }
void WorldText::SetRectSize(Vector2 size) { Assign(m_RectSize, size, m_Dirty); }

// The result belongs to this object and is valid until the next rebuild. A different layouter also
// forces one, and a null result is tried again on the next call.
const TextLayoutResult* WorldText::Layout() {
  TextLayouter* layouter = Fonts::Layouter();
  if (!layouter || !m_Font) return nullptr;
  if (m_Dirty || !m_Layout || layouter != m_LaidOutWith) {
    TextLayoutRequest req;
    req.utf8 = m_Text;
    req.font = m_Font;
    req.size = req.minSize = req.maxSize = EmSize();
    req.wrap = m_Wrap;
    req.bold = m_Bold;
    req.align = m_Align;
    req.rectSize = m_RectSize;
    m_Layout = layouter->Layout(req);
    m_LaidOutWith = layouter;
    m_Dirty = false;
  }
  return m_Layout.get();
}

// Size 4 at 100 pixels per unit gives 0.4 * 100 * 1.6 = 64. The lower bound of 1 keeps Emit's
// division by this size finite.
int WorldText::RasterPixelSize(float pixelsPerUnit) const {
  const float px = EmSize() * pixelsPerUnit * PopScale;
  return Clamp(RoundToEven(px), 1, GlyphAtlas::MaxPixelSize);
}

void WorldText::Emit(WorldDrawContext& ctx) {
  if (!ctx.atlas || !(m_Color.a > 0) || m_Text.empty()) return;
  const TextLayoutResult* layout = Layout();
  if (!layout || layout->glyphs.empty() || !(layout->fontSize > 0)) return;

  const int pixelSize = RasterPixelSize(ctx.pixelsPerUnit);
  // Undoes the raster scale, so the pixel size changes sharpness but not drawn size. An em of 0.4
  // at 64 pixels is 0.00625 units per pixel.
  const float unitsPerPixel = layout->fontSize / static_cast<float>(pixelSize);
  // The width is a fraction of the em: 0.15 at 64 pixels is 9.6, rounded to 10.
  const int outlinePx = m_Outline ? Clamp(RoundToEven(m_Outline->width * static_cast<float>(pixelSize)), 0, 64) : 0;
  const Affine2D toOutput = ctx.worldToOutput * GetTransform().LocalToWorld();
  // The rect's top-left in local units; layout positions run right and down from it.
  const float left = -m_Pivot.x * m_RectSize.x;
  // Local y runs up, so the top is above the pivot: pivot (0.5, 0) in a 3 by 1 rect gives left
  // -1.5 and top 1.
  const float top = (1.0f - m_Pivot.y) * m_RectSize.y;

  auto pass = [&](int outline, Color color) {
    std::uint8_t rgba[4];
    ColorToBytes(color, rgba);
    if (rgba[3] == 0) return;
    for (const PlacedGlyph& pg : layout->glyphs) {
      const AtlasGlyph& g = ctx.atlas->Get(pg.face, pg.codepoint, pixelSize, m_Bold, outline);
      // Positions come from the layout, so skipping a glyph does not shift the others.
      if (!g.texture) continue;
      const float x0 = left + pg.x + static_cast<float>(g.bearingX) * unitsPerPixel;
      const float y1 = top - pg.baseline + static_cast<float>(g.bearingY) * unitsPerPixel;
      const float x1 = x0 + static_cast<float>(g.width) * unitsPerPixel;
      const float y0 = y1 - static_cast<float>(g.height) * unitsPerPixel;
      const Vector2 corners[4] = {toOutput.Apply({x0, y1}), toOutput.Apply({x1, y1}), toOutput.Apply({x1, y0}),
                                  toOutput.Apply({x0, y0})};
      ctx.AddQuad(g.texture, corners, g.uvMin, g.uvMax, rgba);
    }
  };
  // The whole outline pass goes first, so no glyph's outline covers a neighbour's fill.
  if (outlinePx > 0) {
    Color oc = m_Outline->color;
    oc.a *= m_Color.a;  // fading the number fades its outline
    pass(outlinePx, oc);
  }
  pass(0, m_Color);
}

}  // namespace Velmora::Ossward::Engine
