#pragma once
// Fixed metrics for tests: ASCII advances 0.55 em, everything else 1 em,
// ascent 0.8, descent 0.2, no kerning. Every face has every glyph unless a
// test gives its family a narrower coverage, which is how per-glyph fallback
// is exercised without real fonts.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/text/FontEngine.h"

namespace Velmora::Ossward::Engine {

class StubFontEngine final : public IFontEngine {
 public:
  static constexpr float AsciiAdvance = 0.55f;
  static constexpr float OtherAdvance = 1.0f;

  FontFaceId Open(const FontFaceSpec& spec) override;
  FaceMetrics Metrics(FontFaceId face) override;
  bool HasGlyph(FontFaceId face, char32_t c) override;
  float Advance(FontFaceId face, char32_t c, char32_t next) override;
  GlyphBitmap Rasterize(FontFaceId face, char32_t c, int pixelSize, bool bold, float outlinePx) override;

  // Which code points faces of this family have (by default, all).
  void SetCoverage(const std::string& family, std::function<bool(char32_t)> has);
  // Multiplies this family's advances, so a test can tell which face measured a glyph.
  void SetAdvanceScale(const std::string& family, float scale);
  // Opening this family fails, as an uninstalled font would.
  void SetUnavailable(const std::string& family);

  const FontFaceSpec& FaceOf(FontFaceId face) const { return m_Faces.at(static_cast<std::size_t>(face)); }
  int OpenCount() const { return static_cast<int>(m_Faces.size()); }

 private:
  struct Family {
    std::function<bool(char32_t)> has;
    float scale = 1;
    bool unavailable = false;
  };
  const Family* FamilyOf(FontFaceId face) const;

  std::vector<FontFaceSpec> m_Faces;
  std::map<std::string, Family> m_Families;
};

}  // namespace Velmora::Ossward::Engine
