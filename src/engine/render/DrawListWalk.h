#pragma once
// How every backend that rasterises a draw list walks it: which sprite
// triangles may be read, and how text becomes textured quads (glyphs are
// placed by their bearings from the pen on whole pixels, which keeps
// interface text crisp).

#include <cstdint>

#include "common/Numeric.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlyphAtlas.h"

namespace Velmora::Ossward::Engine {

// Rasterises every glyph the list's texts need into the shared atlas, each
// new glyph before any is drawn, so a page is uploaded once with all of
// the frame's glyphs and the atlas is only read while drawing (from
// several threads, if need be).
inline void ResolveGlyphs(const DrawList& list) {
  IFontEngine* fonts = Fonts::Engine();
  if (!fonts) return;
  GlyphAtlas& atlas = GlyphAtlas::Shared(*fonts);
  for (const DrawItem& item : list.items)
    if (item.kind == DrawItem::Kind::Text)
      for (std::uint32_t k = 0; k < item.glyphCount && item.firstGlyph + k < list.glyphs.size(); ++k) {
        const GlyphRef& g = list.glyphs[item.firstGlyph + k];
        atlas.Get(g.face, g.codepoint, g.pixelSize, g.bold, 0);
      }
}

// Whether a sprite item's vertices and indices lie inside the list: a
// malformed item is skipped, never read past the end.
inline bool SpriteItemInList(const DrawList& list, const DrawItem& item) {
  return item.firstVertex + item.vertexCount <= list.vertices.size() &&
         item.firstIndex + item.indexCount <= list.indices.size();
}

// Calls fn(triangle) for each triangle (three indices into the item's own
// vertices) of a sprite item that lies inside the list. Whole triangles
// only: a stray index drops its triangle, never shifts the rest.
template <class Fn>
void ForEachTriangle(const DrawList& list, const DrawItem& item, Fn&& fn) {
  for (std::uint32_t i = 0; i + 3 <= item.indexCount; i += 3) {
    const std::uint32_t* t = &list.indices[item.firstIndex + i];
    if (t[0] >= item.vertexCount || t[1] >= item.vertexCount || t[2] >= item.vertexCount) continue;
    fn(t);
  }
}

// Calls fn(ref, glyph, tint) for each glyph of a text item that the atlas
// holds with pixels, in order; the walk ends where the list stops holding
// the item's glyphs or vertices.
template <class Fn>
void ForEachGlyph(const DrawList& list, const DrawItem& item, const GlyphAtlas& atlas, Fn&& fn) {
  for (std::uint32_t k = 0; k < item.glyphCount; ++k) {
    const std::uint32_t gi = item.firstGlyph + k, vi = item.firstVertex + k * 4;
    if (gi >= list.glyphs.size() || vi + 4 > list.vertices.size()) break;
    const GlyphRef& ref = list.glyphs[gi];
    const AtlasGlyph* found = atlas.Find(ref.face, ref.codepoint, ref.pixelSize, ref.bold, 0);
    if (found && found->texture) fn(ref, *found, list.vertices[vi]);
  }
}

// The quad of one glyph (corners in AddQuad's order), tinted by `tint`,
// with `top` taken off every y.
inline void GlyphCorners(const GlyphRef& ref, const AtlasGlyph& g, const Vertex& tint, float top, Vertex out[4]) {
  const float x0 = static_cast<float>(RoundToEven(ref.penX) + g.bearingX);
  const float y0 = static_cast<float>(RoundToEven(ref.baselineY) - g.bearingY) - top;
  const float x1 = x0 + static_cast<float>(g.width), y1 = y0 + static_cast<float>(g.height);
  const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  const float us[4] = {g.uvMin.x, g.uvMax.x, g.uvMax.x, g.uvMin.x},
              vs[4] = {g.uvMin.y, g.uvMin.y, g.uvMax.y, g.uvMax.y};
  for (int i = 0; i < 4; ++i) {
    out[i] = tint;
    out[i].x = xs[i];
    out[i].y = ys[i];
    out[i].u = us[i];
    out[i].v = vs[i];
  }
}

}  // namespace Velmora::Ossward::Engine
