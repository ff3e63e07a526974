#pragma once
// The seam between text layout and whatever knows real glyph shapes.
// Layout only needs per-em metrics, so it runs identically with a stub in
// tests, with SDL_ttf headless, and in the window.

#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Ossward::Engine {

using FontFaceId = int;
inline constexpr FontFaceId InvalidFace = -1;

// One face of a font asset: a family and style to look up (fontconfig on the
// desktop), and a file name for platforms that bundle their fonts.
struct FontFaceSpec {
  std::string family;
  std::string style = "Regular";
  std::string file;
  friend bool operator==(const FontFaceSpec&, const FontFaceSpec&) = default;
};

struct FaceMetrics {
  float ascent = 0.8f, descent = 0.2f, lineGap = 0;  // per em, descent positive
};

struct GlyphBitmap {
  int width = 0, height = 0;
  int bearingX = 0, bearingY = 0;  // pixels from the pen to the top-left, y up
  float advancePx = 0;
  std::vector<std::uint8_t> alpha;  // width * height coverage
};

class IFontEngine {
 public:
  virtual ~IFontEngine() = default;
  // InvalidFace when the face cannot be found.
  virtual FontFaceId Open(const FontFaceSpec& spec) = 0;
  virtual FaceMetrics Metrics(FontFaceId face) = 0;
  virtual bool HasGlyph(FontFaceId face, char32_t c) = 0;
  // Per em, kerning against `next` included (0 for none).
  virtual float Advance(FontFaceId face, char32_t c, char32_t next) = 0;
  virtual GlyphBitmap Rasterize(FontFaceId face, char32_t c, int pixelSize, bool bold, float outlinePx) = 0;
};

namespace Fonts {
// The engine every Text lays out with. Null until a platform sets one; text
// then lays out as nothing (and says so once).
void SetEngine(IFontEngine* engine);
IFontEngine* Engine();
}  // namespace Fonts

}  // namespace Velmora::Ossward::Engine
