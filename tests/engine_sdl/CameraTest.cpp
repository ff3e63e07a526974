// Screen to world with pointer coordinates: pixels from the bottom-left, y up.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/headless/TestHost.h"
#include "engine/render/Camera.h"

namespace Velmora::Ossward::Engine {
namespace {

// Checks an orthographic camera's mapping between screen pixels and world points, using worked
// rows that each run in both directions. Separate tests then cover the screen size used when none
// is passed, which camera counts as main, and sizes that must be refused. Every test has a
// TestHost in place before it creates its first GameObject.
struct ScreenCase {
  const char* name;
  Vector2 screen;
  Vector3 camera;
  float size;
  Vector2 pixel;
  Vector2 world;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ScreenToWorld : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // gtest builds a new fixture for each row, so the host exists before the body creates its camera
  // and is destroyed only after the body ends.
  TestHost m_Host;
};

TEST_P(ScreenToWorld, MapsPointerPixelsOntoTheView) {
  const ScreenCase& c = GetParam();
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->SetOrthographicSize(c.size);
  cam->GetTransform().SetPosition(c.camera);
  // The size is half the view's height, and half the width is size times aspect. For
  // Moved_BottomLeft that is 5.4 and 5.4 * 1920 / 1080 = 9.6, so pixel (0, 0) lands at (7.5 - 9.6,
  // -1 - 5.4) = (-2.1, -6.4).
  const Vector3 w = cam->ScreenToWorldPoint({c.pixel.x, c.pixel.y, 0}, c.screen);
  EXPECT_NEAR(w.x, c.world.x, 1e-4f);
  EXPECT_NEAR(w.y, c.world.y, 1e-4f);
  // The pixel goes in with z 0, yet the point comes back at the camera's own depth, -10 in these
  // rows.
  EXPECT_FLOAT_EQ(w.z, c.camera.z);
  // And back, so drawing and pointing agree.
  const Vector2 back = cam->WorldToScreenPoint({c.world.x, c.world.y, 0}, c.screen);
  // At size 5.4 a 1080-pixel height spans 10.8 units, or 100 pixels per unit, so this looser
  // tolerance equals the 1e-4 allowed in world space.
  EXPECT_NEAR(back.x, c.pixel.x, 1e-2f);
  EXPECT_NEAR(back.y, c.pixel.y, 1e-2f);
}

// 16:9 at 1920x1080 (aspect 1.778) and 20:9 at 2400x1080 (aspect 2.222), size 5.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenToWorld,
    ::testing::Values(ScreenCase{"Wide_Centre", {1920, 1080}, {0, 0, -10}, 5.4f, {960, 540}, {0, 0}},
                      ScreenCase{"Wide_BottomLeft", {1920, 1080}, {0, 0, -10}, 5.4f, {0, 0}, {-9.6f, -5.4f}},
                      ScreenCase{"Wide_TopRight", {1920, 1080}, {0, 0, -10}, 5.4f, {1920, 1080}, {9.6f, 5.4f}},
                      ScreenCase{"Wide_TopLeft", {1920, 1080}, {0, 0, -10}, 5.4f, {0, 1080}, {-9.6f, 5.4f}},
                      ScreenCase{"Wide_BottomRight", {1920, 1080}, {0, 0, -10}, 5.4f, {1920, 0}, {9.6f, -5.4f}},
                      ScreenCase{"Phone_Centre", {2400, 1080}, {0, 0, -10}, 5.4f, {1200, 540}, {0, 0}},
                      ScreenCase{"Phone_BottomLeft", {2400, 1080}, {0, 0, -10}, 5.4f, {0, 0}, {-12.0f, -5.4f}},
                      ScreenCase{"Phone_TopRight", {2400, 1080}, {0, 0, -10}, 5.4f, {2400, 1080}, {12.0f, 5.4f}},
                      ScreenCase{"Moved_Centre", {1920, 1080}, {7.5f, -1, -10}, 5.4f, {960, 540}, {7.5f, -1}},
                      ScreenCase{"Moved_BottomLeft", {1920, 1080}, {7.5f, -1, -10}, 5.4f, {0, 0}, {-2.1f, -6.4f}},
                      ScreenCase{"Moved_TopRight", {2400, 1080}, {7.5f, -1, -10}, 5.4f, {2400, 1080}, {19.5f, 4.4f}},
                      ScreenCase{
                          "SmallerView_Quarter", {1920, 1080}, {0, 0, -10}, 2.0f, {480, 270}, {-1.7777778f, -1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, UsesThePlatformsScreenSizeByDefault) {
  TestHost::Options options;
  options.width = 800;
  options.height = 400;
  TestHost host(options);
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->SetOrthographicSize(2);
  host.Step();  // the loop publishes the output size
  EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
  // With no size passed, the published 800x400 applies: the top-right pixel is 2 units up and 2 *
  // 2.0 = 4 units right of the centre.
  const Vector3 w = cam->ScreenToWorldPoint({800, 400, 0});
  EXPECT_NEAR(w.x, 4.0f, 1e-5f);
  EXPECT_NEAR(w.y, 2.0f, 1e-5f);
}

TEST(CameraTest, MainIsTheFirstActiveCameraAndRefusesAnUnusableSize) {
  TestHost host;
  EXPECT_EQ(Camera::Main(), nullptr);
  auto* first = GameObject::Create("First")->AddComponent<Camera>();
  auto* second = GameObject::Create("Second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), first);
  first->Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), second);
  // Reactivating the first camera makes it main again, so the choice follows the original order
  // and not the latest activation.
  first->Owner().SetActive(true);
  EXPECT_EQ(Camera::Main(), first);

  first->SetOrthographicSize(3);
  // NaN compares false with everything, so a plain "size <= 0" check would let it through. The
  // earlier 3 must survive each refusal.
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    first->SetOrthographicSize(bad);
    EXPECT_FLOAT_EQ(first->OrthographicSize(), 3.0f);
  }
  // A zero-height output never divides by zero.
  const Vector3 w = first->ScreenToWorldPoint({10, 10, 0}, {0, 0});
  EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
