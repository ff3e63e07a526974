#pragma once
// Draws the current World the way a player would see it, on the software
// renderer, and reads pixels back. Output pixels are y down from the top.
// With OSSWARD_SNAPSHOT_RASTERISER set, the same pictures are drawn by the
// rasteriser a software window uses instead, so that every expectation on
// them holds for both.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/headless/TestHost.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/TtfFontEngine.h"

namespace Velmora::Ossward::Engine::Testing {

inline std::shared_ptr<const Sprite> SolidSprite(Color c, float pixelsPerUnit = 4, std::string name = "Solid") {
  auto tex = Texture::Create(4, 4, name, FilterMode::Point);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, c);
  tex->Apply();
  return Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, pixelsPerUnit, {}, std::move(name));
}

// Close enough to tell colours apart after 8-bit blending.
inline bool Near(Color a, Color b, float tolerance = 0.02f) {
  auto close = [&](float x, float y) { return x - y <= tolerance && y - x <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

inline std::string Describe(Color c) {
  std::ostringstream out;
  out << '(' << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
  return out.str();
}

class SnapshotTest : public ::testing::Test {
 protected:
  static constexpr int Width = 400, Height = 200;
  static constexpr float OrthoSize = 5;  // 20 output pixels per world unit
  static constexpr float PixelsPerUnit = Height / (2 * OrthoSize);

  explicit SnapshotTest(bool realFonts = false) : m_Host(MakeOptions(realFonts)) {}

  static TestHost::Options MakeOptions(bool realFonts) {
    TestHost::Options o;
    o.width = Width;
    o.height = Height;
    o.realFonts = realFonts;
    return o;
  }

  Camera& MakeCamera(Vector3 position = {0, 0, -10}, float orthoSize = OrthoSize) {
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->SetOrthographicSize(orthoSize);
    cam->SetBackgroundColor(Color::Black());
    cam->GetTransform().SetPosition(position);
    return *cam;
  }

  SpriteRenderer& MakeSprite(const std::string& name, const Sprite* sprite, int order, Vector2 at,
                             Transform* parent = nullptr) {
    auto* r = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(order);
    r->GetTransform().SetLocalPosition(at);
    return *r;
  }

  static bool WithRasteriser() { return std::getenv("OSSWARD_SNAPSHOT_RASTERISER") != nullptr; }

  void Draw() {
    FrameDrawing::Build(m_List, {Width, Height});
    if (WithRasteriser()) {
      m_Pixels.assign(static_cast<std::size_t>(Width) * Height * 4, 0);
      m_Rasteriser.Render(m_List, FrameDrawing::ClearColor(), {m_Pixels.data(), Width, Height, Width * 4});
      return;
    }
    std::string error;
    ASSERT_TRUE(m_Offscreen.Resize({Width, Height}, error)) << error;
    ASSERT_TRUE(m_Offscreen.Render(m_List, FrameDrawing::ClearColor(), error)) << error;
  }

  Color Pixel(int x, int y) const {
    if (!WithRasteriser()) return m_Offscreen.PixelAt(x, y);
    if (x < 0 || y < 0 || x >= Width || y >= Height || m_Pixels.empty()) return {0, 0, 0, 0};
    const std::uint8_t* p = m_Pixels.data() + (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  // The output pixel under a world point of the default camera.
  Color WorldPixel(Vector2 world) const {
    const int x = static_cast<int>(Width / 2 + world.x * PixelsPerUnit);
    const int y = static_cast<int>(Height / 2 - world.y * PixelsPerUnit);
    return Pixel(x, y);
  }

  TestHost m_Host;
  DrawList m_List;
  OffscreenRenderer m_Offscreen;
  Rasterizer m_Rasteriser;
  std::vector<std::uint8_t> m_Pixels;  // the rasteriser's picture, RGBA
};

}  // namespace Velmora::Ossward::Engine::Testing
