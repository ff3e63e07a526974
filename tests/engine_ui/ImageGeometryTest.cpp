/*
 * Checks how a rect, a pivot, an optional sprite and an ImageShape become quads with texture
 * coordinates. Build writes into a vector the caller owns, so a test that counts quads starts from
 * a fresh, cleared or proven empty one. Rects here have y up, and v grows with y. The sliced tests
 * check the border sizes on their own first, then the quads cut from them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/ImageGeometry.h"

namespace Velmora::Ossward::Engine {
namespace {

// The border is ordered left, bottom, right, top. The default of all zeros means there is nothing
// to slice.
std::shared_ptr<const Sprite> MakeSprite(int w, int h, float ppu, Vector4 border = {}) {
  // The sprite covers its whole texture, so its texture coordinates run from 0 to 1 on both axes.
  return Sprite::Create(Texture::Create(w, h, "t", FilterMode::Point), {0, 0, w, h}, {0.5f, 0.5f}, ppu, border);
}

TEST(ImageGeometryTest, SimpleImageIsOneQuadOverTheRect) {
  std::vector<UiQuad> q;
  // A null sprite still yields a quad, with the full texture range.
  ImageGeometry::Build({10, 20, 100, 50}, {0.5f, 0.5f}, nullptr, {}, q);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].rect, (Rect{10, 20, 100, 50}));
  EXPECT_EQ(q[0].uvMin, (Vector2{0, 0}));
  EXPECT_EQ(q[0].uvMax, (Vector2{1, 1}));
}

TEST(ImageGeometryTest, SlicedBorderSizesFollowTheMultiplier) {
  // 60-pixel left and right, 20-pixel bottom and top borders on a 200 x 100 rect.
  struct Case {
    float ppu, multiplier, horizontal, vertical;
  };
  // A border is drawn at 100 / (ppu × multiplier) of its pixels: 60 at 100 and 1.5 gives 40. The
  // axes shrink separately, so in the last row 40 + 40 fits the height of 100 and stays.
  const Case cases[] = {
      {100, 1, 60, 20},
      {100, 1.5f, 40, 13.333333f},  // drawn at two thirds
      {200, 1, 30, 10},
      {50, 1, 100, 40},  // 120 + 120 > 200: both shrink to half the width
  };
  for (const Case& c : cases) {
    const auto s = MakeSprite(200, 100, c.ppu, {60, 20, 60, 20});
    const Vector4 b = ImageGeometry::SlicedBorders(*s, c.multiplier, {200, 100});
    EXPECT_FLOAT_EQ(b.x, c.horizontal) << c.ppu << " " << c.multiplier;
    EXPECT_FLOAT_EQ(b.z, c.horizontal) << c.ppu << " " << c.multiplier;
    EXPECT_FLOAT_EQ(b.y, c.vertical) << c.ppu << " " << c.multiplier;
    EXPECT_FLOAT_EQ(b.w, c.vertical) << c.ppu << " " << c.multiplier;
  }
}

TEST(ImageGeometryTest, SlicedBordersShrinkProportionallyWhenTheRectIsSmaller) {
  const auto s = MakeSprite(100, 100, 100, {30, 10, 10, 10});
  // 30 + 10 is twice the width of 20, so both halve. Vertically 10 + 10 fits into 100 and is left
  // alone.
  const Vector4 b = ImageGeometry::SlicedBorders(*s, 1, {20, 100});
  EXPECT_FLOAT_EQ(b.x, 15);  // 30 : 10 kept, summing to the width
  EXPECT_FLOAT_EQ(b.z, 5);
  EXPECT_FLOAT_EQ(b.y, 10);
}

TEST(ImageGeometryTest, SlicedEmitsNineQuadsWithMatchingUvs) {
  const auto s = MakeSprite(100, 50, 100, {10, 5, 20, 15});
  ImageShape shape;
  shape.type = ImageType::Sliced;
  std::vector<UiQuad> q;
  ImageGeometry::Build({0, 0, 300, 200}, {0.5f, 0.5f}, s.get(), shape, q);
  // Quads run row by row from the bottom left, so 0 is the bottom-left corner, 4 the centre and 8
  // the top-right corner.
  ASSERT_EQ(q.size(), 9u);
  // Corners keep their size; the centre stretches.
  EXPECT_EQ(q[0].rect, (Rect{0, 0, 10, 5}));
  // 10 of 100 pixels across and 5 of 50 up both come to 0.1.
  EXPECT_FLOAT_EQ(q[0].uvMax.x, 0.1f);
  EXPECT_FLOAT_EQ(q[0].uvMax.y, 0.1f);
  // The centre takes what the borders leave: 300 - 10 - 20 by 200 - 5 - 15.
  EXPECT_EQ(q[4].rect, (Rect{10, 5, 270, 180}));
  EXPECT_FLOAT_EQ(q[8].rect.x, 280);
  EXPECT_FLOAT_EQ(q[8].rect.y, 185);
  // The right border starts at 1 - 20/100, the top one at 1 - 15/50.
  EXPECT_FLOAT_EQ(q[8].uvMin.x, 0.8f);
  EXPECT_FLOAT_EQ(q[8].uvMin.y, 0.7f);
}

TEST(ImageGeometryTest, SlicedWithZeroSidesSkipsEmptyQuadsAndWithoutBordersIsSimple) {
  ImageShape shape;
  shape.type = ImageType::Sliced;
  std::vector<UiQuad> q;
  // Zero bottom and top borders leave only the middle row of three. The temporary sprite lives
  // until the end of the full expression, so the raw pointer is valid throughout Build.
  ImageGeometry::Build({0, 0, 300, 200}, {0.5f, 0.5f}, MakeSprite(100, 50, 100, {10, 0, 10, 0}).get(), shape, q);
  EXPECT_EQ(q.size(), 3u);
  q.clear();
  ImageGeometry::Build({0, 0, 300, 200}, {0.5f, 0.5f}, MakeSprite(100, 50, 100).get(), shape, q);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].rect, (Rect{0, 0, 300, 200}));
}

TEST(ImageGeometryTest, FilledClipsGeometryAndUvsByAmountFromTheOrigin) {
  struct Case {
    const char* name;
    FillMethod method;
    // 0 fills from the left or bottom, 1 from the right or top.
    int origin;
    Rect rect;
    Vector2 uvMin, uvMax;
  };
  // A 200 x 100 rect at (0, 0) and a quarter fill.
  const Case cases[] = {
      {"left", FillMethod::Horizontal, 0, {0, 0, 50, 100}, {0, 0}, {0.25f, 1}},
      {"right", FillMethod::Horizontal, 1, {150, 0, 50, 100}, {0.75f, 0}, {1, 1}},
      {"bottom", FillMethod::Vertical, 0, {0, 0, 200, 25}, {0, 0}, {1, 0.25f}},
      {"top", FillMethod::Vertical, 1, {0, 75, 200, 25}, {0, 0.75f}, {1, 1}},
  };
  for (const Case& c : cases) {
    ImageShape shape;
    shape.type = ImageType::Filled;
    shape.fillMethod = c.method;
    shape.fillOrigin = c.origin;
    shape.fillAmount = 0.25f;
    std::vector<UiQuad> q;
    // A quarter of 200 is 50, so a fill from the right starts at x 150 and u 0.75. The texture is
    // cut, not squeezed.
    ImageGeometry::Build({0, 0, 200, 100}, {0.5f, 0.5f}, MakeSprite(64, 32, 100).get(), shape, q);
    ASSERT_EQ(q.size(), 1u) << c.name;
    EXPECT_EQ(q[0].rect, c.rect) << c.name;
    EXPECT_EQ(q[0].uvMin, c.uvMin) << c.name;
    EXPECT_EQ(q[0].uvMax, c.uvMax) << c.name;
  }
}

TEST(ImageGeometryTest, FilledAtZeroOrBelowEmitsNothingAndAboveOneIsFull) {
  ImageShape shape;
  shape.type = ImageType::Filled;
  std::vector<UiQuad> q;
  // Both amounts write to the same vector, so one check for emptiness covers them.
  for (float amount : {0.0f, -1.0f}) {
    shape.fillAmount = amount;
    ImageGeometry::Build({0, 0, 200, 100}, {0.5f, 0.5f}, nullptr, shape, q);
  }
  EXPECT_TRUE(q.empty());
  // An amount above 1 is held at 1 and does not overrun the rect.
  shape.fillAmount = 3;
  ImageGeometry::Build({0, 0, 200, 100}, {0.5f, 0.5f}, nullptr, shape, q);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].rect, (Rect{0, 0, 200, 100}));
}

TEST(ImageGeometryTest, PreserveAspectFitsTheSpriteAndPlacesItByThePivot) {
  // A square sprite in a 300 x 100 rect: 100 x 100, placed along x by the pivot.
  struct Case {
    Vector2 pivot;
    float x;
  };
  for (const Case& c : {Case{{0, 0.5f}, 0}, Case{{0.5f, 0.5f}, 100}, Case{{1, 0.5f}, 200}}) {
    ImageShape shape;
    shape.preserveAspect = true;
    std::vector<UiQuad> q;
    // The height limits the square to 100, which leaves 200 of the width; the pivot's x takes its
    // share of that, for example 0.5 × 200 = 100.
    ImageGeometry::Build({0, 0, 300, 100}, c.pivot, MakeSprite(32, 32, 100).get(), shape, q);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].rect, (Rect{c.x, 0, 100, 100})) << c.pivot.x;
  }
  // A wide sprite in a tall rect: fitted by width, placed along y.
  ImageShape shape;
  shape.preserveAspect = true;
  std::vector<UiQuad> q;
  // At width 100 the 2:1 sprite is 50 high, and pivot y 1 puts all the remaining 250 below it.
  ImageGeometry::Build({0, 0, 100, 300}, {0.5f, 1}, MakeSprite(64, 32, 100).get(), shape, q);
  EXPECT_EQ(q.at(0).rect, (Rect{0, 250, 100, 50}));
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
