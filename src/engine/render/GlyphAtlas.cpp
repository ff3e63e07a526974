/*
 * Packs glyph bitmaps into texture pages and remembers where each one went. Get normalises the
 * request, picks the atlas for its key and, on a miss, rasterises the glyph, has Place reserve a
 * spot, then copies the pixels in and records the texture coordinates. Find takes the same path
 * without the miss branch, so it sees only what Get has stored.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <string>

namespace Velmora::Ossward::Engine {
namespace {
constexpr int Padding = 1;  // keeps bilinear sampling from bleeding into a neighbour
}

// Face fills the upper 32 bits, size bits 16 to 31, outline bits 1 to 15 and bold bit 0. Size 24,
// outline 3, bold gives a low word of 24 * 65536 + 7 = 1572871. Normalised values fit their
// fields, so different requests never share a key.
std::uint64_t GlyphAtlas::Key(FontFaceId face, int pixelSize, bool bold, int outlinePx) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(face)) << 32) |
         (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 16) |
         (static_cast<std::uint64_t>(outlinePx & 0x7FFF) << 1) | (bold ? 1u : 0u);
}

std::size_t GlyphAtlas::PageCount() const {
  std::size_t n = 0;
  for (const auto& [key, atlas] : m_Atlases) n += atlas.pages.size();
  return n;
}

// Doubles from the minimum until twelve glyph sizes fit: 24 needs 288, so 128 becomes 256, then
// 512. Size 100 needs 1200 and stops at 1024.
int GlyphAtlas::PageSizeFor(int pixelSize) {
  int size = MinPageSize;
  while (size < MaxPageSize && size < pixelSize * 12) size *= 2;
  return size;
}

// Shelf packing on the newest page only; space left on earlier pages or shelves is not revisited.
// On false, the output arguments are untouched.
bool GlyphAtlas::Place(Atlas& atlas, int pixelSize, int w, int h, Page*& page, int& x, int& y) {
  const int pw = w + Padding, ph = h + Padding;
  if (!atlas.pages.empty()) {
    Page& p = atlas.pages.back();
    const int size = p.texture->Width();
    // On a 128 page with the cursor at 120, a padded width of 9 would end at 129, so a new shelf
    // starts below the tallest glyph of this one.
    if (p.shelfX + pw > size) {  // next shelf
      p.shelfY += p.shelfHeight;
      p.shelfX = 0;
      p.shelfHeight = 0;
    }
    if (p.shelfX + pw <= size && p.shelfY + ph <= p.texture->Height()) {
      page = &p;
      x = p.shelfX;
      y = p.shelfY;
      p.shelfX += pw;
      p.shelfHeight = std::max(p.shelfHeight, ph);
      return true;
    }
  }
  // A new page, larger than usual for a glyph that could never fit one.
  const int size = std::max(PageSizeFor(pixelSize), std::max(pw, ph));
  auto tex = Texture::Create(size, size, "GlyphAtlas" + std::to_string(atlas.pages.size()), FilterMode::Bilinear);
  if (!tex) return false;
  atlas.pages.push_back({std::move(tex), 0, 0, 0});
  Page& p = atlas.pages.back();
  page = &p;
  x = 0;
  y = 0;
  p.shelfX = pw;
  p.shelfHeight = ph;
  return true;
}

void GlyphAtlas::Normalise(int& pixelSize, int& outlinePx) {
  pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
  outlinePx = std::clamp(outlinePx, 0, MaxPixelSize / 4);
}

const AtlasGlyph* GlyphAtlas::Find(FontFaceId face, char32_t c, int pixelSize, bool bold, int outlinePx) const {
  // Must match Get's normalising, or a glyph stored under a clamped size (600 becomes 512) would
  // not be found.
  Normalise(pixelSize, outlinePx);
  const auto atlas = m_Atlases.find(Key(face, pixelSize, bold, outlinePx));
  if (atlas == m_Atlases.end()) return nullptr;
  const auto glyph = atlas->second.glyphs.find(c);
  return glyph == atlas->second.glyphs.end() ? nullptr : glyph->second.get();
}

const AtlasGlyph& GlyphAtlas::Get(FontFaceId face, char32_t c, int pixelSize, bool bold, int outlinePx) {
  Normalise(pixelSize, outlinePx);
  Atlas& atlas = m_Atlases[Key(face, pixelSize, bold, outlinePx)];
  auto& slot = atlas.glyphs[c];
  if (slot) return *slot;
  // Stored before rasterising, so a glyph that ends up without pixels is cached too and not tried
  // again.
  slot = std::make_unique<AtlasGlyph>();
  AtlasGlyph& g = *slot;
  ++m_Rasterized;
  GlyphBitmap bmp = m_Engine.Rasterize(face, c, pixelSize, bold, static_cast<float>(outlinePx));
  g.advancePx = bmp.advancePx;
  g.bearingX = bmp.bearingX;
  g.bearingY = bmp.bearingY;
  const auto needed = static_cast<std::size_t>(bmp.width) * static_cast<std::size_t>(std::max(bmp.height, 0));
  // Blank glyphs and bitmaps with too little alpha data keep their advance but get no texture.
  if (bmp.width <= 0 || bmp.height <= 0 || bmp.alpha.size() < needed) return g;
  Page* page = nullptr;
  int x = 0, top = 0;
  if (!Place(atlas, pixelSize, bmp.width, bmp.height, page, x, top)) return g;
  // White with the coverage as alpha: the vertex colour tints it.
  std::vector<std::uint8_t> rgba(needed * 4);
  for (std::size_t i = 0; i < needed; ++i) {
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = bmp.alpha[i];
  }
  Texture& tex = *page->texture;
  // Packing runs top-down; the texture's rows run bottom-up.
  tex.SetPixelsTopDown(x, tex.Height() - top - bmp.height, bmp.width, bmp.height, rgba.data());
  tex.Apply();
  // Points at the texture, not the Page: Page entries can move when the vector grows, the texture
  // does not.
  g.texture = &tex;
  g.width = bmp.width;
  g.height = bmp.height;
  const float tw = static_cast<float>(tex.Width()), th = static_cast<float>(tex.Height());
  g.uvMin = {static_cast<float>(x) / tw, static_cast<float>(top) / th};
  g.uvMax = {static_cast<float>(x + bmp.width) / tw, static_cast<float>(top + bmp.height) / th};
  return g;
}

namespace {
std::unique_ptr<GlyphAtlas>& SharedSlot() {
  static std::unique_ptr<GlyphAtlas> s_Atlas;
  return s_Atlas;
}
}  // namespace

GlyphAtlas& GlyphAtlas::Shared(IFontEngine& engine) {
  auto& slot = SharedSlot();
  // Replacing the atlas destroys every glyph reference handed out by the old one.
  if (!slot || &slot->Engine() != &engine) slot = std::make_unique<GlyphAtlas>(engine);
  return *slot;
}

void GlyphAtlas::ResetShared(const IFontEngine* engine) {
  auto& slot = SharedSlot();
  if (slot && (!engine || &slot->Engine() == engine)) slot.reset();
}

}  // namespace Velmora::Ossward::Engine
