#pragma once
// Rasterised glyphs packed into textures, one atlas per (face, pixel size,
// bold, outline). A glyph is rasterised once and then only looked up, so no
// texture is created per frame: pages are made when the first glyph that
// does not fit arrives and live as long as the atlas.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/text/FontEngine.h"

namespace Velmora::Ossward::Engine {

struct AtlasGlyph {
  const Texture* texture = nullptr;  // null for a glyph with no pixels (a space)
  int width = 0, height = 0;         // bitmap pixels
  int bearingX = 0, bearingY = 0;    // from the pen to the bitmap's top-left, y up
  float advancePx = 0;
  Vector2 uvMin, uvMax;  // v down: uvMin is the bitmap's top-left
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(IFontEngine& engine) : m_Engine(engine) {}
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph's place in the atlas, rasterising it the first time. The
  // reference stays valid until the atlas is destroyed.
  const AtlasGlyph& Get(FontFaceId face, char32_t c, int pixelSize, bool bold, int outlinePx);

  // The glyph when it has been rasterised already, else null. Never
  // changes the atlas, so several threads may look up at once.
  const AtlasGlyph* Find(FontFaceId face, char32_t c, int pixelSize, bool bold, int outlinePx) const;

  IFontEngine& Engine() const { return m_Engine; }
  std::size_t PageCount() const;
  std::uint64_t RasterizedCount() const { return m_Rasterized; }

  // The atlas of the given engine, shared by world text and the backends;
  // replaced when the engine changes.
  static GlyphAtlas& Shared(IFontEngine& engine);
  // Drops the shared atlas (a font engine going away calls it, so a new
  // engine at the same address never sees the old one's glyphs).
  static void ResetShared(const IFontEngine* engine = nullptr);

  // Pages hold about a dozen glyphs per row at their pixel size, so small
  // text (auto-size makes many sizes) does not take a large page each.
  static constexpr int MinPageSize = 128, MaxPageSize = 1024;
  static int PageSizeFor(int pixelSize);
  static constexpr int MaxPixelSize = 512;

 private:
  struct Page {
    std::shared_ptr<Texture> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;  // top-down packing cursor
  };
  struct Atlas {
    std::vector<Page> pages;
    std::unordered_map<char32_t, std::unique_ptr<AtlasGlyph>> glyphs;
  };
  static std::uint64_t Key(FontFaceId face, int pixelSize, bool bold, int outlinePx);
  static void Normalise(int& pixelSize, int& outlinePx);
  bool Place(Atlas& atlas, int pixelSize, int w, int h, Page*& page, int& x, int& y);

  IFontEngine& m_Engine;
  std::unordered_map<std::uint64_t, Atlas> m_Atlases;
  std::uint64_t m_Rasterized = 0;
};

}  // namespace Velmora::Ossward::Engine
