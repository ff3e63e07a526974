/*
 * Opens faces as indices into a list and answers measurements from fixed fractions of an em,
 * adjusted by per-family settings. Those settings are looked up by family name at query time, so a
 * changed coverage or scale also reaches faces already open, while unavailability is tested in
 * Open alone.
 */
#include "engine/headless/StubFontEngine.h"

#include <cmath>

namespace Velmora::Ossward::Engine {

FontFaceId StubFontEngine::Open(const FontFaceSpec& spec) {
  if (auto it = m_Families.find(spec.family); it != m_Families.end() && it->second.unavailable) return InvalidFace;
  // An equal spec gets its earlier index back, so OpenCount counts distinct faces.
  for (std::size_t i = 0; i < m_Faces.size(); ++i)
    if (m_Faces[i] == spec) return static_cast<FontFaceId>(i);
  m_Faces.push_back(spec);
  return static_cast<FontFaceId>(m_Faces.size() - 1);
}

const StubFontEngine::Family* StubFontEngine::FamilyOf(FontFaceId face) const {
  if (face < 0 || static_cast<std::size_t>(face) >= m_Faces.size()) return nullptr;
  auto it = m_Families.find(m_Faces[static_cast<std::size_t>(face)].family);
  return it == m_Families.end() ? nullptr : &it->second;
}

FaceMetrics StubFontEngine::Metrics(FontFaceId) { return FaceMetrics{0.8f, 0.2f, 0}; }

bool StubFontEngine::HasGlyph(FontFaceId face, char32_t c) {
  if (face < 0 || static_cast<std::size_t>(face) >= m_Faces.size()) return false;
  const Family* f = FamilyOf(face);
  // A family entry made by SetAdvanceScale alone holds an empty function, and calling that would
  // throw, so it is tested first.
  return !f || !f->has || f->has(c);
}

float StubFontEngine::Advance(FontFaceId face, char32_t c, char32_t) {
  const Family* f = FamilyOf(face);
  const float scale = f ? f->scale : 1.0f;
  return (c < 0x80 ? AsciiAdvance : OtherAdvance) * scale;
}

GlyphBitmap StubFontEngine::Rasterize(FontFaceId face, char32_t c, int pixelSize, bool, float) {
  // A solid box of the glyph's advance by its ascent, enough for snapshots.
  GlyphBitmap b;
  if (pixelSize <= 0) return b;
  // At 20 px and scale 1, an ASCII glyph advances 11 px and gets a box 11 wide and 16 high.
  b.advancePx = Advance(face, c, 0) * static_cast<float>(pixelSize);
  b.width = static_cast<int>(std::lround(b.advancePx));
  b.height = static_cast<int>(std::lround(0.8f * static_cast<float>(pixelSize)));
  b.bearingX = 0;
  b.bearingY = b.height;
  // A space keeps its box size but is fully transparent.
  if (c != U' ')
    b.alpha.assign(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height), 255);
  else
    b.alpha.assign(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height), 0);
  return b;
}

void StubFontEngine::SetCoverage(const std::string& family, std::function<bool(char32_t)> has) {
  m_Families[family].has = std::move(has);
}
void StubFontEngine::SetAdvanceScale(const std::string& family, float scale) { m_Families[family].scale = scale; }
void StubFontEngine::SetUnavailable(const std::string& family) { m_Families[family].unavailable = true; }

}  // namespace Velmora::Ossward::Engine
