/*
 * Checks how window points and normalised finger positions, both measured from the top left,
 * become output pixels measured from the bottom left, and how finger ids are mapped.
 */
#include <gtest/gtest.h>

#include "engine/sdl/PointerMapping.h"

namespace {
using namespace Velmora::Ossward::Engine;

struct WindowCase {
  const char* name;
  Vector2 window;
  Vector2Int windowSize, outputSize;
  Vector2 expected;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WindowToScreen : public ::testing::TestWithParam<WindowCase> {};
TEST_P(WindowToScreen, FlipsYAndScalesToOutputPixels) {
  const auto& c = GetParam();
  const Vector2 got = PointerMapping::WindowToScreen(c.window, c.windowSize, c.outputSize);
  EXPECT_FLOAT_EQ(got.x, c.expected.x);
  EXPECT_FLOAT_EQ(got.y, c.expected.y);
}
// Points are scaled first and flipped after: at double density y = 100 becomes 200, and 1440 - 200
// = 1240. A window of size zero gives no ratio, so points stay unscaled and only flip: 360 - 10 =
// 350.
INSTANTIATE_TEST_SUITE_P(
    Engine, WindowToScreen,
    ::testing::Values(WindowCase{"TopLeftIsHighY", {0, 0}, {1280, 720}, {1280, 720}, {0, 720}},
                      WindowCase{"BottomRightIsLowY", {1280, 720}, {1280, 720}, {1280, 720}, {1280, 0}},
                      WindowCase{"HighDpiDoublesPoints", {100, 100}, {1280, 720}, {2560, 1440}, {200, 1240}},
                      WindowCase{"ZeroWindowKeepsPoints", {10, 10}, {0, 0}, {640, 360}, {10, 350}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointerMapping, FingersAreNormalisedFromTheTopAndNeverUseTheMouseId) {
  // 0.25 of 1920 is 480, and a quarter down from the top leaves 0.75 of 1080, which is 810.
  const Vector2 p = PointerMapping::FingerToScreen({0.25f, 0.25f}, {1920, 1080});
  EXPECT_FLOAT_EQ(p.x, 480);
  EXPECT_FLOAT_EQ(p.y, 810);
  for (const std::int64_t id : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{0x40000000}, std::int64_t{7}})
    EXPECT_GT(PointerMapping::FingerPointerId(id), 0) << id;
  // Different fingers must keep different ids after the mapping.
  EXPECT_NE(PointerMapping::FingerPointerId(1), PointerMapping::FingerPointerId(2));
}

}  // namespace
