#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sdl/WindowShape.h"

namespace {
using namespace Velmora::Ossward::Engine;

TEST(WindowShapeTest, KeepsTheWindowReadableAndLandscape) {
  struct Case {
    Vector2Int size, allowed;
  };
  const Case cases[] = {
      {{1920, 1080}, {1920, 1080}},  // as it is
      {{2400, 1080}, {2400, 1080}},  // any wider shape stays
      {{1440, 1080}, {1440, 1080}},  // 4:3 exactly
      {{960, 540}, {960, 540}},      // the smallest window
      {{800, 600}, {960, 600}},      // too narrow: widened
      {{320, 180}, {960, 540}},      // too small both ways
      {{600, 800}, {960, 720}},      // portrait: widened, then cut to 4:3
      {{1080, 1920}, {1080, 810}},   // portrait wide enough: only the height goes
      {{1000, 1000}, {1000, 750}},   // square
      {{961, 721}, {961, 720}},      // 961 * 3 / 4 = 720.75, kept at or below 4:3
  };
  for (const Case& c : cases) {
    const Vector2Int got = WindowShape::Allowed(c.size);
    EXPECT_EQ(got, c.allowed) << c.size.x << "x" << c.size.y << " gave " << got.x << "x" << got.y;
    EXPECT_EQ(WindowShape::Allowed(got), got) << "an allowed size stays";
    EXPECT_GE(got.x * WindowShape::NarrowestHeight, got.y * WindowShape::NarrowestWidth);
  }
}

TEST(WindowShapeTest, ASoftwareWindowDrawsWhatItsThreadsCanFill) {
  struct Case {
    Vector2Int window;
    int threads;
    Vector2Int drawn;
  };
  const Case cases[] = {
      {{1920, 1080}, 8, {1920, 1080}},                                  // 8 threads fill the whole window
      {{1920, 1080}, 4, {1809, 1018}},                                  // a little fewer pixels, the same shape
      {{1920, 1080}, 2, {1280, 720}},  {{2400, 1080}, 2, {1431, 644}},  // a phone's shape kept
      {{1280, 720}, 2, {1280, 720}},                                    // within the budget as it is
      {{1920, 1080}, 1, {960, 540}},                                    // never below the smallest window
      {{960, 540}, 1, {960, 540}},     {{1920, 1080}, 0, {960, 540}},   // no thread counts as one
  };
  for (const Case& c : cases) {
    const Vector2Int got = WindowShape::SoftwareDrawingSize(c.window, c.threads);
    EXPECT_EQ(got, c.drawn) << c.window.x << "x" << c.window.y << " on " << c.threads << " threads gave " << got.x
                            << "x" << got.y;
    EXPECT_LE(got.x, c.window.x);
    EXPECT_LE(got.y, c.window.y);
    EXPECT_LE(std::abs(got.x * c.window.y - got.y * c.window.x), c.window.y) << "within a pixel of the shape";
  }
}

}  // namespace
