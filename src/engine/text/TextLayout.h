#pragma once
// Text measurement and line layout, backend-independent.
//
// Sizes are in layout units (canvas units for interface text). Metrics are
// per em and scale linearly with the size, so a layout never depends on the
// screen resolution and is the same headless and in the window.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontEngine.h"

namespace Velmora::Ossward::Engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct TextLayoutRequest {
  std::string_view utf8;
  const FontAsset* font = nullptr;
  float size = 14, minSize = 7, maxSize = 14;
  bool autoSize = false, wrap = false, bold = false;
  // Auto-sized and wrapped: a size whose lines break inside a word does not
  // fit; a smaller one is tried first (words break only at the minimum).
  bool keepWords = false;
  TextAlign align = TextAlign::TopLeft;
  Vector2 rectSize;
};

// One glyph, placed relative to the rect's top-left corner with y down.
struct PlacedGlyph {
  char32_t codepoint = 0;
  FontFaceId face = InvalidFace;
  float x = 0;         // pen position
  float baseline = 0;  // distance of the baseline below the rect's top
  float advance = 0;
  bool missing = false;  // no face has it; drawn as the first face's notdef
};

struct TextLine {
  std::uint32_t firstGlyph = 0, glyphCount = 0;
  float width = 0;
  float x = 0;         // left edge after alignment
  float baseline = 0;  // below the rect's top
};

struct TextLayoutResult {
  float fontSize = 0;                             // the resolved size
  float ascent = 0, descent = 0, lineHeight = 0;  // at fontSize
  float width = 0, height = 0;                    // of the laid-out block
  bool fits = true;                               // inside the rect at fontSize
  bool brokeWord = false;                         // a word too wide for a line was split
  std::vector<PlacedGlyph> glyphs;                // spaces and line breaks are not kept
  std::vector<TextLine> lines;
};

// UTF-8 to code points; a malformed sequence reads as U+FFFD and decoding
// resumes at the next byte, so hostile strings can never overrun.
std::u32string DecodeUtf8(std::string_view utf8);

// Lays out with one font engine and keeps results by everything that affects
// them (string, font, size range, rect, wrap, bold, alignment).
class TextLayouter {
 public:
  explicit TextLayouter(IFontEngine& engine) : m_Engine(engine) {}

  std::shared_ptr<const TextLayoutResult> Layout(const TextLayoutRequest& request);
  // The same without the cache (benchmarks and the cache's own tests).
  TextLayoutResult LayoutUncached(const TextLayoutRequest& request);

  // The face ids tried for each glyph of the font, in order.
  const std::vector<FontFaceId>& Faces(const FontAsset& font, bool bold);
  // Width of one line at `size`, with fallback (no wrapping).
  float MeasureWidth(std::string_view utf8, const FontAsset& font, float size, bool bold = false);

  // Code points of the text that no face of the font has, each once, in
  // order of first use (spaces and line breaks never count): the start-up
  // check of the string tables reports these.
  std::u32string MissingGlyphs(std::string_view utf8, const FontAsset& font, bool bold = false);

  std::size_t CacheSize() const { return m_Cache.size(); }
  std::uint64_t LayoutsComputed() const { return m_Computed; }
  void ClearCache() { m_Cache.clear(); }

  static constexpr std::size_t MaxCacheEntries = 2048;

 private:
  struct Shaped {  // one code point with its face and per-em advance
    char32_t c;
    FontFaceId face;
    float advanceEm;
    bool missing;
  };
  struct FaceKey {
    const FontAsset* font;
    bool bold;
    bool operator==(const FaceKey&) const = default;
  };
  struct FaceKeyHash {
    std::size_t operator()(const FaceKey& k) const { return std::hash<const void*>()(k.font) * 2 + (k.bold ? 1 : 0); }
  };

  void Shape(const std::u32string& text, const std::vector<FontFaceId>& faces, std::vector<Shaped>& out);
  TextLayoutResult Place(const std::vector<Shaped>& shaped, FaceMetrics metrics, float size, bool wrap, TextAlign align,
                         Vector2 rect) const;

  IFontEngine& m_Engine;
  std::unordered_map<FaceKey, std::vector<FontFaceId>, FaceKeyHash> m_Faces;
  std::unordered_map<std::string, std::shared_ptr<const TextLayoutResult>> m_Cache;
  std::uint64_t m_Computed = 0;
};

namespace Fonts {
// The layouter of the current engine; null while no engine is set.
TextLayouter* Layouter();
}  // namespace Fonts

// Lays out with the current engine (empty result when there is none).
std::shared_ptr<const TextLayoutResult> LayoutText(const TextLayoutRequest& request);

}  // namespace Velmora::Ossward::Engine
