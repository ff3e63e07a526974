/*
 * Checks the rectangle and canvas arithmetic with plain numbers, without building a scene. The
 * placement tests put a rectangle into a parent through anchors, pivot, position and size, then
 * compare the resolved edges in a space where y grows upward. The offset tests write the same
 * placement by its edges instead and check that the two setters don't disturb each other. The
 * scaling tests go in two steps: a scale factor comes from the screen and the reference size, and
 * the canvas size follows from dividing the screen by it.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectMath.h"

namespace Velmora::Ossward::Engine {
namespace {

constexpr Rect Parent{0, 0, 1920, 1080};

// Compares edges rather than width and height, so a wrong size shows up at x1 or y1 even when the
// lower-left corner is right.
void ExpectRect(const Rect& r, float x0, float y0, float x1, float y1, const char* what) {
  EXPECT_FLOAT_EQ(r.x, x0) << what;
  EXPECT_FLOAT_EQ(r.y, y0) << what;
  EXPECT_FLOAT_EQ(r.x + r.width, x1) << what;
  EXPECT_FLOAT_EQ(r.y + r.height, y1) << what;
}

// The anchor also acts as the pivot: the corner of the rect that matches the anchor is what the
// position moves. For TopRight with (-10, -20) the right edge is at 1920 - 10 = 1910, so the left
// edge is at 1810.
TEST(RectMathTest, PlacementByEveryAnchorPreset) {
  struct Case {
    const char* name;
    Vector2 anchor, position;
    float x0, y0;  // expected lower-left of a 100 x 50 rect
  };
  const Case cases[] = {
      {"BottomLeft", {0, 0}, {10, 20}, 10, 20},
      {"BottomRight", {1, 0}, {-10, 20}, 1920 - 10 - 100, 20},
      {"TopLeft", {0, 1}, {10, -20}, 10, 1080 - 20 - 50},
      {"TopRight", {1, 1}, {-10, -20}, 1920 - 110, 1080 - 70},
      {"TopCenter", {0.5f, 1}, {0, -36}, 960 - 50, 1080 - 36 - 50},
      {"Center", {0.5f, 0.5f}, {0, 0}, 910, 515},
      {"BottomCenter", {0.5f, 0}, {0, 40}, 910, 40},
  };
  for (const Case& c : cases) {
    const Rect r = RectMath::Resolve(Parent, RectMath::Place(c.anchor, c.position, {100, 50}));
    ExpectRect(r, c.x0, c.y0, c.x0 + 100, c.y0 + 50, c.name);
  }
}

TEST(RectMathTest, TopRightPlacementLiesOutsideTheCorner) {
  // A 96 x 96 close button at TopRight (24, 24) pokes 24 units out, right and up.
  const Rect r = RectMath::Resolve(Parent, RectMath::Place({1, 1}, {24, 24}, {96, 96}));
  ExpectRect(r, 1920 - 72, 1080 - 72, 1920 + 24, 1080 + 24, "close button");
}

// The anchors span a share of the parent and the offsets move each edge from there. In "inset 10"
// the parent runs from x 100 to 400, so the edges land at 110 and 390.
TEST(RectMathTest, StretchedInsetsByOffsets) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax;
    float inset;
    Rect parent;
    float x0, y0, x1, y1;
  };
  const Case cases[] = {
      {"full", {0, 0}, {1, 1}, 0, Parent, 0, 0, 1920, 1080},
      {"inset 10", {0, 0}, {1, 1}, 10, {100, 200, 300, 100}, 110, 210, 390, 290},
      {"part", {0.04f, 0}, {0.8f, 1}, 4, {0, 0, 480, 78}, 0.04f * 480 + 4, 4, 0.8f * 480 - 4, 74},
  };
  for (const Case& c : cases) {
    // Starting from a non-zero default size matters: the setters have to replace it, or the 100
    // units would remain in the result.
    RectPlacement p;  // default centre anchors, pivot and a 100 x 100 size
    p.anchorMin = c.anchorMin;
    p.anchorMax = c.anchorMax;
    RectMath::SetOffsetMin(p, {c.inset, c.inset});
    RectMath::SetOffsetMax(p, {-c.inset, -c.inset});
    ExpectRect(RectMath::Resolve(c.parent, p), c.x0, c.y0, c.x1, c.y1, c.name);
  }
}

// A placement stores position and size, not edges, so moving one edge has to change both, in
// proportions that depend on the pivot. Three pivots are tried, one of them uneven in x and y, to
// catch a setter that assumes the centre.
TEST(RectMathTest, SettingOneOffsetKeepsTheOtherEdge) {
  struct Case {
    Vector2 pivot;
  };
  for (const Case& c : {Case{{0, 0}}, Case{{0.5f, 0.5f}}, Case{{1, 0.25f}}}) {
    RectPlacement p{{0.2f, 0.1f}, {0.6f, 0.9f}, c.pivot, {13, -7}, {40, 30}};
    const Vector2 maxBefore = RectMath::OffsetMax(p);
    RectMath::SetOffsetMin(p, {84, 4});
    EXPECT_EQ(RectMath::OffsetMin(p), (Vector2{84, 4}));
    EXPECT_FLOAT_EQ(RectMath::OffsetMax(p).x, maxBefore.x);
    EXPECT_FLOAT_EQ(RectMath::OffsetMax(p).y, maxBefore.y);

    // Read after the first setter ran, so this is the (84, 4) edge that the second setter must
    // leave alone.
    const Vector2 minBefore = RectMath::OffsetMin(p);
    RectMath::SetOffsetMax(p, {-10, -20});
    EXPECT_FLOAT_EQ(RectMath::OffsetMax(p).x, -10);
    EXPECT_FLOAT_EQ(RectMath::OffsetMax(p).y, -20);
    EXPECT_FLOAT_EQ(RectMath::OffsetMin(p).x, minBefore.x);
    EXPECT_FLOAT_EQ(RectMath::OffsetMin(p).y, minBefore.y);
  }
}

// Match 0 follows the width ratio, match 1 the height ratio, and values between blend them
// geometrically. At 2400 x 1080 and match 0 the scale is 2400 / 1920 = 1.25, which leaves a canvas
// of only 864 units in height.
TEST(CanvasScalingTest, CanvasSizeByScreenAndMatch) {
  struct Case {
    float w, h, match, canvasW, canvasH;
  };
  const Case cases[] = {
      {1920, 1080, 0, 1920, 1080},
      {1920, 1080, 0.5f, 1920, 1080},
      {2400, 1080, 0, 1920, 864},
      // sqrt(2400/1920 * 1) = 1.118; 2400 / 1.118 = 2146.6, 1080 / 1.118 = 966.0
      {2400, 1080, 0.5f, 2146.6255f, 965.98148f},
      {1280, 720, 0, 1920, 1080},
      {1280, 720, 0.5f, 1920, 1080},
      {1080, 1080, 1, 1080, 1080},
      {3840, 1080, 1, 3840, 1080},
  };
  for (const Case& c : cases) {
    const float s = CanvasScaling::ScaleFactor({c.w, c.h}, {1920, 1080}, c.match);
    const Vector2 size = CanvasScaling::CanvasSize({c.w, c.h}, s);
    EXPECT_NEAR(size.x, c.canvasW, 0.01f) << c.w << "x" << c.h << " m=" << c.match;
    EXPECT_NEAR(size.y, c.canvasH, 0.01f) << c.w << "x" << c.h << " m=" << c.match;
  }
}

// The smaller of the two ratios is used, so the canvas can grow past the reference on one axis but
// doesn't shrink below it on the other. For 600 x 800 the ratios are 0.3125 and 0.74; dividing by
// 0.3125 gives 1920 x 2560.
TEST(CanvasScalingTest, ExpandingKeepsTheWholeReferenceOnEveryShape) {
  struct Case {
    float w, h, canvasW, canvasH;
  };
  const Case cases[] = {
      {1920, 1080, 1920, 1080},                                                        // the reference itself
      {1280, 720, 1920, 1080},                                                         // 16:9 smaller
      {2400, 1080, 2400, 1080},                                                        // 20:9: wider, never shorter
      {2340, 1080, 2340, 1080},                                                        // 19.5:9
      {1440, 1080, 1920, 1440},                                                        // 4:3: taller, never narrower
      {2732, 2048, 1920, 1439.2972f}, {960, 540, 1920, 1080}, {600, 800, 1920, 2560},  // portrait
  };
  for (const Case& c : cases) {
    const float s = CanvasScaling::ExpandScaleFactor({c.w, c.h}, {1920, 1080});
    const Vector2 size = CanvasScaling::CanvasSize({c.w, c.h}, s);
    EXPECT_NEAR(size.x, c.canvasW, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(size.y, c.canvasH, 0.01f) << c.w << "x" << c.h;
    // The slack only absorbs float rounding on the axis that should equal the reference.
    EXPECT_GE(size.x, 1920 - 0.01f) << c.w << "x" << c.h;
    EXPECT_GE(size.y, 1080 - 0.01f) << c.w << "x" << c.h;
  }
}

// A zero side would lead to a zero ratio or a division by zero, and CanvasSize then divides by the
// result, so the scale falls back to 1.
TEST(CanvasScalingTest, DegenerateScreenGivesScaleOne) {
  EXPECT_FLOAT_EQ(CanvasScaling::ScaleFactor({0, 1080}, {1920, 1080}, 0.5f), 1);
  EXPECT_FLOAT_EQ(CanvasScaling::ScaleFactor({1920, 1080}, {0, 0}, 0.5f), 1);
  EXPECT_FLOAT_EQ(CanvasScaling::ExpandScaleFactor({0, 1080}, {1920, 1080}), 1);
  EXPECT_FLOAT_EQ(CanvasScaling::ExpandScaleFactor({1920, 1080}, {0, 0}), 1);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
