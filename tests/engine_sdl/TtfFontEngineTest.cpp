// The real font engine against the system's fonts (fonts-nanum and
// fonts-dejavu-core are part of the build's packages).

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/headless/TestHost.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/sdl/TtfFontEngine.h"
#include "engine/text/TextLayout.h"

namespace Velmora::Ossward::Engine {
namespace {

// Runs TtfFontEngine against installed fonts, from the file a request resolves to, through
// coverage, metrics and bitmaps, up to its two users, text layout and the glyph atlas. The fixture
// opens three faces before each test, and the tests pass those ids back in or compare results with
// them. Layout finds the engine through Fonts::SetEngine, so its test installs the engine first
// and removes it at the end, while the atlas takes it in its constructor. Where the font's own
// outlines decide a number, the checks use ranges or ratios.
constexpr char32_t CheckMark = 0x2713, Han = 0xD55C;  // ✓ and 한

class TtfFontEngineTest : public ::testing::Test {
 protected:
  // A fatal failure in here keeps the test body from running, so the tests can use the three ids
  // without checking them again.
  void SetUp() override {
    ASSERT_TRUE(m_Fonts.Ready());
    m_Nanum = m_Fonts.Open({"NanumGothic", "Regular", "NanumGothic.ttf"});
    m_NanumBold = m_Fonts.Open({"NanumGothic", "Bold", "NanumGothicBold.ttf"});
    m_DejaVu = m_Fonts.Open({"DejaVu Sans", "Book", "DejaVuSans.ttf"});
    ASSERT_NE(m_Nanum, InvalidFace);
    ASSERT_NE(m_NanumBold, InvalidFace);
    ASSERT_NE(m_DejaVu, InvalidFace);
  }
  TestHost m_Host;  // captures the log
  // Declared after the host, so it is created while the log is already captured and destroyed
  // before the host goes.
  TtfFontEngine m_Fonts;
  FontFaceId m_Nanum = InvalidFace, m_NanumBold = InvalidFace, m_DejaVu = InvalidFace;
};

TEST_F(TtfFontEngineTest, FacesComeFromTheNamedFamiliesAndStyles) {
  EXPECT_EQ(m_Fonts.FaceFile(m_Nanum).filename(), "NanumGothic.ttf");
  EXPECT_EQ(m_Fonts.FaceFile(m_NanumBold).filename(), "NanumGothicBold.ttf");
  EXPECT_EQ(m_Fonts.FaceFile(m_DejaVu).filename(), "DejaVuSans.ttf");
  // The same face asked for twice is one face.
  EXPECT_EQ(m_Fonts.Open({"NanumGothic", "Regular", "NanumGothic.ttf"}), m_Nanum);
}

TEST_F(TtfFontEngineTest, AnUnknownFamilyIsRefusedRatherThanSubstituted) {
  EXPECT_EQ(m_Fonts.Open({"No Such Family Anywhere", "Regular", ""}), InvalidFace);
  // The count is exact, so warning twice about one request would fail as well.
  EXPECT_EQ(m_Host.CountWarnings("No Such Family Anywhere"), 1);
  // Content names a bare file; a path is never followed.
  m_Fonts.AddSearchFolder("/usr/share/fonts/truetype/dejavu");
  // Joined to the folder just added, this path leads back into that same folder, so only the
  // refusal of paths keeps the face from opening.
  EXPECT_EQ(m_Fonts.Open({"Missing", "Regular", "../dejavu/DejaVuSans.ttf"}), InvalidFace);
  // The family is just as unknown here, but the bare file name is enough once its folder is
  // searched.
  const FontFaceId byFile = m_Fonts.Open({"Also Missing", "Regular", "DejaVuSans-Bold.ttf"});
  ASSERT_NE(byFile, InvalidFace);
  EXPECT_EQ(m_Fonts.FaceFile(byFile).filename(), "DejaVuSans-Bold.ttf");
}

TEST_F(TtfFontEngineTest, CoverageDecidesTheFallback) {
  EXPECT_TRUE(m_Fonts.HasGlyph(m_Nanum, Han));
  EXPECT_TRUE(m_Fonts.HasGlyph(m_Nanum, U'A'));
  // This pair is what the layout test below depends on: the first face lacks the check mark and
  // the second has it.
  EXPECT_FALSE(m_Fonts.HasGlyph(m_Nanum, CheckMark));
  EXPECT_TRUE(m_Fonts.HasGlyph(m_DejaVu, CheckMark));
  EXPECT_FALSE(m_Fonts.HasGlyph(InvalidFace, U'A'));
  // Stars, middle dot, triangles and won sign have to come from the first face, without a
  // fallback.
  for (char32_t c : {U'\u2605', U'\u2606', U'\u00B7', U'\u25C0', U'\u25B6', U'\u20A9'})
    EXPECT_TRUE(m_Fonts.HasGlyph(m_Nanum, c)) << static_cast<int>(c);
}

TEST_F(TtfFontEngineTest, MetricsArePerEmAndKerningPullsPairsTogether) {
  // Values are fractions of the em, and descent is a positive distance below the baseline.
  const FaceMetrics m = m_Fonts.Metrics(m_DejaVu);
  EXPECT_GT(m.ascent, 0.7f);
  EXPECT_LT(m.ascent, 1.1f);
  EXPECT_GT(m.descent, 0.1f);
  EXPECT_LT(m.descent, 0.4f);
  // The last argument is the following character, and 0 stands for none, which gives the advance
  // without kerning.
  const float alone = m_Fonts.Advance(m_DejaVu, U'A', 0);
  EXPECT_GT(alone, 0.5f);
  EXPECT_LT(alone, 0.9f);
  EXPECT_LT(m_Fonts.Advance(m_DejaVu, U'A', U'V'), alone);  // "AV" is kerned
  EXPECT_FLOAT_EQ(m_Fonts.Advance(m_DejaVu, U'H', U'H'), m_Fonts.Advance(m_DejaVu, U'H', 0));
  EXPECT_FLOAT_EQ(m_Fonts.Advance(InvalidFace, U'A', 0), 0.0f);
}

TEST_F(TtfFontEngineTest, GlyphBitmapsSitOnTheBaseline) {
  // At 100 pixels per em, fractions of the em read directly as pixels: 0.73 em is 73.
  const GlyphBitmap h = m_Fonts.Rasterize(m_DejaVu, U'H', 100, false, 0);
  ASSERT_GT(h.width, 0);
  // DejaVu's cap height is 0.73 em; H stands on the baseline.
  EXPECT_NEAR(h.bearingY, 73, 2);
  // bearingY is the height of the bitmap's top above the baseline, so subtracting the height gives
  // its bottom: about 73 - 73 = 0 for H, and negative for p below.
  EXPECT_NEAR(h.bearingY - h.height, 0, 1);
  EXPECT_GT(h.bearingX, 0);
  // One alpha byte per pixel, with no padding between rows.
  EXPECT_EQ(h.alpha.size(), static_cast<std::size_t>(h.width * h.height));
  EXPECT_EQ(*std::max_element(h.alpha.begin(), h.alpha.end()), 255);
  const GlyphBitmap p = m_Fonts.Rasterize(m_DejaVu, U'p', 100, false, 0);
  EXPECT_LT(p.bearingY - p.height, -15) << "a descender reaches below the baseline";

  // An outline grows the glyph on every side by its width.
  const GlyphBitmap outlined = m_Fonts.Rasterize(m_DejaVu, U'H', 100, false, 4);
  // An outline of 4 adds 4 pixels on both sides, so each dimension grows by 8 while the top left
  // corner moves only 4 left and 4 up.
  EXPECT_NEAR(outlined.width, h.width + 8, 2);
  EXPECT_NEAR(outlined.height, h.height + 8, 2);
  EXPECT_NEAR(outlined.bearingX, h.bearingX - 4, 1);
  EXPECT_NEAR(outlined.bearingY, h.bearingY + 4, 1);

  const GlyphBitmap space = m_Fonts.Rasterize(m_DejaVu, U' ', 100, false, 0);
  // A space has no pixels but still moves the pen.
  EXPECT_EQ(space.width, 0);
  EXPECT_GT(space.advancePx, 0);
}

TEST_F(TtfFontEngineTest, BoldComesFromTheBoldCut) {
  const GlyphBitmap regular = m_Fonts.Rasterize(m_Nanum, Han, 64, false, 0);
  const GlyphBitmap bold = m_Fonts.Rasterize(m_NanumBold, Han, 64, true, 0);
  // Summed coverage measures stroke weight without depending on the glyph's exact shape.
  auto ink = [](const GlyphBitmap& g) {
    long sum = 0;
    for (auto a : g.alpha) sum += a;
    return sum;
  };
  // Integer arithmetic for at least a tenth more ink than the regular cut.
  EXPECT_GT(ink(bold), ink(regular) * 11 / 10);
  // The bold cut is not emboldened a second time.
  EXPECT_EQ(ink(m_Fonts.Rasterize(m_NanumBold, Han, 64, false, 0)), ink(bold));
}

TEST_F(TtfFontEngineTest, LayoutFallsBackPerGlyph) {
  Fonts::SetEngine(&m_Fonts);
  // Faces are listed in order of preference. Their ids can be compared with the fixture's because
  // opening the same face again returns the same id.
  FontAsset font("Main", {{"NanumGothic", "Regular", ""}, {"DejaVu Sans", "Book", ""}});
  TextLayoutRequest req;
  const std::string text = "\xE2\x9C\x93 \xED\x95\x9C A";  // "✓ 한 A"
  req.utf8 = text;
  req.font = &font;
  // Equal minimum and maximum leave automatic sizing no room, so the text is laid out at 40.
  req.size = req.minSize = req.maxSize = 40;
  req.rectSize = {400, 100};
  const TextLayoutResult r = Fonts::Layouter()->LayoutUncached(req);
  // The text has five characters, but the two spaces place no glyph.
  ASSERT_EQ(r.glyphs.size(), 3u);
  EXPECT_EQ(r.glyphs[0].face, m_DejaVu);
  EXPECT_EQ(r.glyphs[1].face, m_Nanum);
  EXPECT_EQ(r.glyphs[2].face, m_Nanum);
  for (const PlacedGlyph& g : r.glyphs) EXPECT_FALSE(g.missing);
  Fonts::SetEngine(nullptr);
}

TEST_F(TtfFontEngineTest, AtlasRasterisesEachGlyphOncePerKey) {
  GlyphAtlas atlas(m_Fonts);
  // This reference is used again after about a hundred more lookups, so the atlas must not move
  // its entries as it grows.
  const AtlasGlyph& a = atlas.Get(m_DejaVu, U'A', 32, false, 0);
  ASSERT_NE(a.texture, nullptr);
  const std::uint32_t version = a.texture->Version();
  EXPECT_EQ(&atlas.Get(m_DejaVu, U'A', 32, false, 0), &a);
  EXPECT_EQ(atlas.RasterizedCount(), 1u);
  EXPECT_EQ(a.texture->Version(), version) << "a lookup must not touch the page";
  // Each of size, outline, bold and face has its own atlas.
  atlas.Get(m_DejaVu, U'A', 33, false, 0);
  atlas.Get(m_DejaVu, U'A', 32, false, 2);
  atlas.Get(m_DejaVu, U'A', 32, true, 0);
  atlas.Get(m_Nanum, U'A', 32, false, 0);
  // The first glyph plus the four variants, each on a page of its own.
  EXPECT_EQ(atlas.RasterizedCount(), 5u);
  EXPECT_EQ(atlas.PageCount(), 5u);
  // Many glyphs share one page; the bitmap lands where the UVs say.
  for (char32_t c = U'!'; c <= U'~'; ++c) atlas.Get(m_DejaVu, c, 32, false, 0);
  const AtlasGlyph& w = atlas.Get(m_DejaVu, U'W', 32, false, 0);
  EXPECT_EQ(w.texture, a.texture);
  EXPECT_EQ(atlas.PageCount(), 5u);
  // The left edge in page pixels plus half the width gives the glyph's middle column.
  const int px = static_cast<int>(w.uvMin.x * w.texture->Width()) + w.width / 2;
  int litInColumn = 0;
  for (int row = 0; row < w.height; ++row) {
    // UVs count down from the top of the page while GetPixel counts up from the bottom, hence the
    // flip in the next line.
    const int fromTop = static_cast<int>(w.uvMin.y * w.texture->Height()) + row;
    if (w.texture->GetPixel(px, w.texture->Height() - 1 - fromTop).a > 0.5f) ++litInColumn;
  }
  EXPECT_GT(litInColumn, 0);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
