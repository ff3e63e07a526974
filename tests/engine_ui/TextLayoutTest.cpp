/*
 * Checks text layout against a stub font engine whose advances are plain fractions of the font
 * size, so every expected number can be worked out by hand. A typical test takes a request from
 * the fixture, switches on what it is about, and reads the lines, glyphs and chosen size of the
 * result. LayoutUncached computes afresh, while Layout goes through the cache and is used where
 * reuse itself is tested. Fallback is tested by changing the stub's coverage, advance scale or
 * face availability before the text is laid out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/headless/StubFontEngine.h"
#include "engine/text/TextLayout.h"

namespace Velmora::Ossward::Engine {
namespace {

// gtest builds a new fixture for every test, so coverage, scales and cached layouts never carry
// over from one test to the next.
class TextLayoutTest : public ::testing::Test {
 protected:
  // Declared before the layouter, which is constructed with it: members are initialised in order
  // of declaration and destroyed in reverse.
  StubFontEngine stub;
  TextLayouter layouter{stub};
  // The order within a list is the order of preference: Primary is asked first, and Fallback
  // covers what it lacks.
  FontAsset font{"Main",
                 {{"Primary", "Regular", ""}, {"Fallback", "Regular", ""}},
                 {{"Primary", "Bold", ""}, {"Fallback", "Bold", ""}}};

  // The size range runs from half the size to the size, so a test that only turns on autoSize at
  // 40 can shrink down to 20. The request points at the fixture's font.
  TextLayoutRequest Request(std::string_view text, float size, Vector2 rect) {
    TextLayoutRequest q;
    q.utf8 = text;
    q.font = &font;
    q.size = size;
    q.minSize = size * 0.5f;
    q.maxSize = size;
    q.rectSize = rect;
    return q;
  }
  // Rebuilds a line as a string to compare with. A run of several spaces comes back as one, and
  // spaces at either end of the line do not show.
  std::string LineText(const TextLayoutResult& r, std::size_t line) {
    // Spaces are not kept as glyphs; a gap in the pen positions shows one.
    std::string s;
    const TextLine& l = r.lines.at(line);
    for (std::uint32_t i = 0; i < l.glyphCount; ++i) {
      const PlacedGlyph& g = r.glyphs[l.firstGlyph + i];
      if (i > 0) {
        const PlacedGlyph& p = r.glyphs[l.firstGlyph + i - 1];
        // At size 20 the third glyph of "aaa bbb" starts at 22 and ends at 33, but the next starts
        // at 44, so a space is added. The small tolerance keeps float rounding between touching
        // glyphs from reading as a gap.
        if (g.x > p.x + p.advance + 1e-3f) s.push_back(' ');
      }
      s.push_back(static_cast<char>(g.codepoint));  // ASCII in these tests
    }
    return s;
  }
};

TEST_F(TextLayoutTest, MeasuresAsciiAndOtherGlyphsWithStubAdvances) {
  // 4 ASCII glyphs at 0.55 em and 2 Hangul at 1 em, at size 20.
  EXPECT_FLOAT_EQ(layouter.MeasureWidth("ab c", font, 20), 4 * 0.55f * 20);
  // Six bytes but two code points, so width is counted per decoded character.
  EXPECT_FLOAT_EQ(layouter.MeasureWidth("\xED\x95\x9C\xEA\xB5\xAD", font, 20), 2 * 20.0f);
}

TEST_F(TextLayoutTest, FallbackFaceMeasuresOnlyWhatTheFirstFaceLacks) {
  // The fallback's advances are doubled, so widths show which face measured what.
  stub.SetAdvanceScale("Fallback", 2);
  struct Case {
    const char* name;
    std::function<bool(char32_t)> primaryHas;
    std::string text;
    std::vector<int> faceIndex;  // per glyph: 0 primary, 1 fallback
    float width;                 // at size 10
  };
  // The first literal is split before "B" because a hex escape takes in every hex digit that
  // follows, and B is one.
  const Case cases[] = {
      // A Latin-only first face: the Hangul syllable comes from the fallback.
      {"latin first",
       [](char32_t c) { return c < 0x80; },
       "A\xED\x95\x9C"
       "B",
       {0, 1, 0},
       5.5f + 20 + 5.5f},
      // The game's case: the first face has Hangul but no check mark.
      {"no check mark",
       [](char32_t c) { return c != U'\u2713'; },
       "\xED\x99\x95\xEC\x9D\xB8\xE2\x9C\x93",
       {0, 0, 1},
       10 + 10 + 20},
  };
  for (const Case& c : cases) {
    stub.SetCoverage("Primary", c.primaryHas);
    // The coverage has just changed under the same layouter, so nothing cached for the previous
    // case may be reused.
    layouter.ClearCache();
    const auto r = layouter.LayoutUncached(Request(c.text, 10, {1000, 100}));
    const auto& faces = layouter.Faces(font, false);
    ASSERT_EQ(r.glyphs.size(), c.faceIndex.size()) << c.name;
    for (std::size_t i = 0; i < c.faceIndex.size(); ++i) {
      EXPECT_EQ(r.glyphs[i].face, faces[static_cast<std::size_t>(c.faceIndex[i])]) << c.name << " glyph " << i;
      EXPECT_FALSE(r.glyphs[i].missing) << c.name;
    }
    EXPECT_FLOAT_EQ(r.width, c.width) << c.name;
  }
}

TEST_F(TextLayoutTest, GlyphNoFaceHasIsMarkedMissingAndStillTakesSpace) {
  stub.SetCoverage("Primary", [](char32_t c) { return c != U'\u2713'; });
  stub.SetCoverage("Fallback", [](char32_t c) { return c != U'\u2713'; });
  const auto r = layouter.LayoutUncached(Request("\xE2\x9C\x93", 10, {100, 100}));
  ASSERT_EQ(r.glyphs.size(), 1u);
  EXPECT_TRUE(r.glyphs[0].missing);
  // The missing character still advances by 1 em, 10 units at size 10.
  EXPECT_FLOAT_EQ(r.width, 10);
}

TEST_F(TextLayoutTest, MissingGlyphsListsWhatNoFaceHasOnce) {
  stub.SetCoverage("Primary", [](char32_t c) { return c < 0x80; });
  // The Hangul syllable is absent from Primary but present here, so it must not be listed; the
  // check mark occurs twice and is listed once.
  stub.SetCoverage("Fallback", [](char32_t c) { return c != U'\u2713' && c != U'\u2605'; });
  // "a ✓ 한 ✓ ★"
  EXPECT_EQ(layouter.MissingGlyphs("a \xE2\x9C\x93 \xED\x95\x9C \xE2\x9C\x93 \xE2\x98\x85", font), U"\u2713\u2605");
  EXPECT_EQ(layouter.MissingGlyphs("plain text\n", font), U"");
}

TEST_F(TextLayoutTest, UnavailableFaceIsSkippedForFallback) {
  stub.SetUnavailable("Primary");
  EXPECT_EQ(layouter.Faces(font, false).size(), 1u);
  EXPECT_FLOAT_EQ(layouter.MeasureWidth("ab", font, 10), 11);
}

TEST_F(TextLayoutTest, BoldUsesTheBoldFaces) {
  const auto r = layouter.LayoutUncached([&] {
    auto q = Request("a", 10, {100, 100});
    q.bold = true;
    return q;
  }());
  ASSERT_EQ(r.glyphs.size(), 1u);
  EXPECT_EQ(stub.FaceOf(r.glyphs[0].face).style, "Bold");
}

TEST_F(TextLayoutTest, AutoSizeShrinksToExactlyTheMinimumAndNoFurther) {
  // 40 ASCII glyphs: 22 em. In a 100-wide rect nothing down to 20 fits.
  const std::string text(40, 'x');
  auto q = Request(text, 40, {100, 200});
  q.autoSize = true;
  const auto r = layouter.LayoutUncached(q);
  EXPECT_FLOAT_EQ(r.fontSize, 20);
  EXPECT_EQ(r.lines.size(), 1u) << "without wrapping a long label never breaks";
  EXPECT_FALSE(r.fits);
  // The result keeps its real width of 440 in a rect of 100; the overflow is reported through
  // fits, not clipped away.
  EXPECT_FLOAT_EQ(r.width, 22 * 20.0f);
}

TEST_F(TextLayoutTest, AutoSizeTakesTheLargestQuarterStepThatFits) {
  struct Case {
    const char* name;
    int glyphs;
    float width, height, min, max, expected;
  };
  // In the first case 10 + 32 * 0.25 = 18 gives a width of 99, while the next step, 18.25, gives
  // 100.375 and is too wide.
  const Case cases[] = {
      // 10 glyphs = 5.5 em; width 100 allows 18.18 -> 18.0 on the 0.25 grid from 10.
      {"width bound", 10, 100, 1000, 10, 40, 18.0f},
      // height 30 allows 30 (ascent + descent = 1 em).
      {"height bound", 1, 1000, 30, 10, 40, 30.0f},
      {"max fits", 2, 1000, 1000, 10, 40, 40.0f},
      // grid from an odd minimum: 7.3 + k * 0.25 <= 18.18 -> 18.05
      {"grid from the minimum", 10, 100, 1000, 7.3f, 40, 18.05f},
  };
  for (const Case& c : cases) {
    const std::string text(static_cast<std::size_t>(c.glyphs), 'x');
    auto q = Request(text, c.max, {c.width, c.height});
    q.autoSize = true;
    q.minSize = c.min;
    q.maxSize = c.max;
    const auto r = layouter.LayoutUncached(q);
    EXPECT_NEAR(r.fontSize, c.expected, 1e-4f) << c.name;
    EXPECT_TRUE(r.fits) << c.name;
  }
}

TEST_F(TextLayoutTest, AutoSizeWithWrappingFitsTheWrappedBlockInTheHeight) {
  // At 20 the text wraps into two lines 40 high, too tall for 35; at 17.5
  // the two lines are exactly 35 high. Wrapping stays on at every size.
  auto q = Request("aaaa bbbb cccc", 20, {100, 35});
  q.autoSize = true;
  q.wrap = true;
  q.minSize = 10;
  const auto r = layouter.LayoutUncached(q);
  // At 17.5 a glyph is 9.625 wide, so "aaaa bbbb" takes 86.6 of the 100 and "cccc" must wrap. One
  // step up, at 17.75, two lines are 35.5 high and no longer fit.
  EXPECT_FLOAT_EQ(r.fontSize, 17.5f);
  EXPECT_TRUE(r.fits);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(LineText(r, 0), "aaaa bbbb");
}

TEST_F(TextLayoutTest, WrapBreaksAtSpacesAndInsideAWordOnlyWhenItAloneIsTooWide) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // Size 20: one ASCII glyph is 11 units.
  const Case cases[] = {
      {"aaa bbb ccc", 80, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 40, {"aaa", "bbb", "ccc"}},
      {"aa bbbbbbbbbb", 50, {"aa", "bbbb", "bbbb", "bb"}},
      {"aaa  bbb", 40, {"aaa", "bbb"}},
      {"ab\ncd", 1000, {"ab", "cd"}},
  };
  for (const Case& c : cases) {
    auto q = Request(c.text, 20, {c.width, 1000});
    q.wrap = true;
    const auto r = layouter.LayoutUncached(q);
    ASSERT_EQ(r.lines.size(), c.lines.size()) << c.text;
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(LineText(r, i), c.lines[i]) << c.text << " line " << i;
  }
}

TEST_F(TextLayoutTest, KeepingWordsShrinksAWrappedLabelRatherThanSplitItsLongestWord) {
  // Size 20: "tombstone" is 99 wide, too wide for 80, so plain wrapping
  // splits it; keeping words shrinks to the largest size whose lines all
  // break at spaces (80 / 9 letters: 16.0 at quarter steps, 8.8 a glyph).
  auto q = Request("a tombstone", 20, {80, 1000});
  q.autoSize = true;
  q.wrap = true;
  q.minSize = 10;
  const auto split = layouter.LayoutUncached(q);
  EXPECT_TRUE(split.brokeWord);
  EXPECT_FLOAT_EQ(split.fontSize, 20);
  q.keepWords = true;
  const auto kept = layouter.LayoutUncached(q);
  EXPECT_FALSE(kept.brokeWord);
  // Nine letters at 16 take 79.2 of the 80; at 16.25 they would take 80.4.
  EXPECT_FLOAT_EQ(kept.fontSize, 16);
  ASSERT_EQ(kept.lines.size(), 2u);
  EXPECT_EQ(LineText(kept, 1), "tombstone");
  // At the minimum a word that still cannot fit is split after all.
  q.utf8 = "tombstonetombstone";
  // Eighteen letters at the minimum of 10 are 99 wide, still over 80.
  EXPECT_TRUE(layouter.LayoutUncached(q).brokeWord);
  EXPECT_FLOAT_EQ(layouter.LayoutUncached(q).fontSize, 10);
  // The cache tells the two apart.
  q.utf8 = "a tombstone";
  // The two requests differ in keepWords alone, so a cache key without it would return the size 20
  // layout for both.
  q.keepWords = false;
  EXPECT_FLOAT_EQ(layouter.Layout(q)->fontSize, 20);
  q.keepWords = true;
  EXPECT_FLOAT_EQ(layouter.Layout(q)->fontSize, 16);
}

TEST_F(TextLayoutTest, NoWrapKeepsOneLineEvenWhenTooWide) {
  const auto r = layouter.LayoutUncached(Request("aaa bbb ccc", 20, {40, 1000}));
  EXPECT_EQ(r.lines.size(), 1u);
  EXPECT_FALSE(r.fits);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRect) {
  // "ab" at size 10: width 11, block height 10 (ascent 8), rect 100 x 50.
  struct Case {
    TextAlign align;
    float x, baseline;
  };
  // Centre is (100 - 11) / 2 = 44.5 across. Down, the block starts at (50 - 10) / 2 = 20 and the
  // ascent of 8 puts the baseline at 28; at the bottom it is 40 + 8 = 48.
  const Case cases[] = {
      {TextAlign::TopLeft, 0, 8},     {TextAlign::Top, 44.5f, 8},     {TextAlign::TopRight, 89, 8},
      {TextAlign::Left, 0, 28},       {TextAlign::Center, 44.5f, 28}, {TextAlign::Right, 89, 28},
      {TextAlign::BottomLeft, 0, 48}, {TextAlign::Bottom, 44.5f, 48}, {TextAlign::BottomRight, 89, 48},
  };
  for (const Case& c : cases) {
    auto q = Request("ab", 10, {100, 50});
    q.align = c.align;
    const auto r = layouter.LayoutUncached(q);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_FLOAT_EQ(r.lines[0].x, c.x) << static_cast<int>(c.align);
    EXPECT_FLOAT_EQ(r.lines[0].baseline, c.baseline) << static_cast<int>(c.align);
    // Glyph positions already include the line's own offset, so they are relative to the rect and
    // not to the line.
    EXPECT_FLOAT_EQ(r.glyphs[1].x, c.x + 5.5f);
  }
}

TEST_F(TextLayoutTest, TrailingSpacesDoNotCountForAlignment) {
  auto q = Request("ab   ", 10, {100, 50});
  q.align = TextAlign::TopRight;
  const auto r = layouter.LayoutUncached(q);
  EXPECT_FLOAT_EQ(r.lines[0].width, 11);
  // With the three spaces counted, the line would be 27.5 wide and start at 72.5.
  EXPECT_FLOAT_EQ(r.lines[0].x, 89);
}

TEST_F(TextLayoutTest, CacheReturnsTheSameLayoutUntilAnInputChanges) {
  auto q = Request("hello", 20, {100, 50});
  const auto a = layouter.Layout(q);
  const auto b = layouter.Layout(q);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(layouter.LayoutsComputed(), 1u);
  q.rectSize = {101, 50};
  EXPECT_NE(layouter.Layout(q).get(), a.get());
  q.wrap = true;
  layouter.Layout(q);
  // Same length and only the last letter differs, so the cache has to compare the contents.
  std::string other = "hellO";
  q.utf8 = other;
  layouter.Layout(q);
  // One layout each for the first request, the new rect, the wrap flag and the new text; the
  // repeated request added none.
  EXPECT_EQ(layouter.LayoutsComputed(), 4u);
}

TEST_F(TextLayoutTest, MalformedUtf8DecodesToReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  // Each rejected byte gives its own replacement character and decoding resumes at the next byte,
  // so a cut-off two-byte prefix yields two.
  const Case cases[] = {
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"\xE2\x9C", U"\uFFFD\uFFFD"},            // truncated sequence
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong "/"
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xEA\xB5\xAD", U"\uAD6D"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
}

TEST_F(TextLayoutTest, LayoutWithoutAFontOrFacesIsEmpty) {
  auto q = Request("abc", 10, {100, 100});
  q.font = nullptr;
  EXPECT_TRUE(layouter.LayoutUncached(q).glyphs.empty());
  stub.SetUnavailable("Primary");
  stub.SetUnavailable("Fallback");
  // Here the font is set but none of its faces can be loaded, which must end in the same empty
  // result as a null font.
  FontAsset lost{"Lost", {{"Primary", "Regular", ""}, {"Fallback", "Regular", ""}}};
  q.font = &lost;
  EXPECT_TRUE(layouter.LayoutUncached(q).glyphs.empty());
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
