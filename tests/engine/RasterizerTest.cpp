// The software window's rasteriser on its own: the fill rule where pieces
// meet, the same picture on any number of threads, the target's byte order
// and lists it must survive. (The snapshot suites also run on it, for
// everything a frame draws.)

#include "engine/render/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "common/Random.h"
#include "engine/render/Texture.h"

namespace Velmora::Ossward::Engine {
namespace {

constexpr int W = 64, H = 48;

struct Picture {
  std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(static_cast<std::size_t>(W) * H * 4, 0);
  PixelTarget Target() { return {rgba.data(), W, H, W * 4}; }
  const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * W + x) * 4; }
};

Vertex Corner(float x, float y, std::uint8_t alpha = 255, float u = 0, float v = 0) {
  Vertex out;
  out.x = x;
  out.y = y;
  out.a = alpha;
  out.u = u;
  out.v = v;
  return out;
}

void Quad(DrawList& list, const Texture* texture, float x0, float y0, float x1, float y1, std::uint8_t alpha = 255) {
  DrawItem& item = list.Begin(DrawItem::Kind::Sprite, texture, nullptr);
  list.AddQuad(item, Corner(x0, y0, alpha, 0, 0), Corner(x1, y0, alpha, 1, 0), Corner(x1, y1, alpha, 1, 1),
               Corner(x0, y1, alpha, 0, 1));
}

// Translucent white over black, blended once: any pixel covered twice
// (or missed) where two pieces meet shows up as another grey.
TEST(Rasterizer, PiecesThatShareAnEdgeCoverEachPixelOnce) {
  struct Case {
    const char* name;
    float split;  // where the two quads meet, in pixels
  };
  for (const Case& c : {Case{"on a pixel edge", 30.0f}, Case{"through pixel centres", 30.5f}, Case{"between", 30.3f},
                        Case{"nearly an edge", 29.97f}}) {
    SCOPED_TRACE(c.name);
    DrawList list;
    Quad(list, nullptr, 4.25f, 3.6f, c.split, 40.4f, 128);
    Quad(list, nullptr, c.split, 3.6f, 60.7f, 40.4f, 128);
    Picture p;
    Rasterizer(1).Render(list, {0, 0, 0, 1}, p.Target());
    int covered = 0;
    for (int y = 5; y < 39; ++y)
      for (int x = 6; x < 59; ++x) {
        ASSERT_EQ(p.At(x, y)[0], 128) << "at " << x << "," << y;  // also inside each quad's own diagonal
        ++covered;
      }
    EXPECT_GT(covered, 0);
    EXPECT_EQ(p.At(2, 20)[0], 0);   // left of both
    EXPECT_EQ(p.At(62, 20)[0], 0);  // right of both
  }
}

TEST(Rasterizer, AnyNumberOfThreadsDrawsTheSamePicture) {
  auto tex = Texture::Create(8, 8, "Checker", FilterMode::Bilinear);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, (x + y) % 2 ? Color{1, 0.5f, 0, 0.7f} : Color{0, 0.3f, 1, 1});
  tex->Apply();
  Random random(7);
  auto between = [&](float lo, float hi) { return lo + (hi - lo) * random.NextFloat(); };
  auto byte = [&] { return static_cast<std::uint8_t>(random.Next(256)); };
  DrawList list;
  for (int i = 0; i < 300; ++i) {
    DrawItem& item = list.Begin(DrawItem::Kind::Sprite, i % 3 ? tex.get() : nullptr, nullptr);
    auto corner = [&] {
      Vertex v = Corner(between(-10, 74), between(-10, 58), byte(), between(0, 1), between(0, 1));
      v.r = byte();
      return v;
    };
    list.AddQuad(item, corner(), corner(), corner(), corner());
  }
  Picture one, many;
  Rasterizer(1).Render(list, {0.1f, 0.2f, 0.3f, 1}, one.Target());
  Rasterizer four(4);
  four.Render(list, {0.1f, 0.2f, 0.3f, 1}, many.Target());
  EXPECT_EQ(four.LastThreads(), 2);  // 48 rows are two strips
  EXPECT_EQ(one.rgba, many.rgba);
}

// A point-filtered 2 x 2 texture over a 4 x 4 square: each quarter its own
// texel, the texture's top row at the top.
TEST(Rasterizer, TexelsLandWhereTheirCoordinatesSayInEveryByteOrder) {
  auto tex = Texture::Create(2, 2, "Quarters", FilterMode::Point);
  // Pixel (0, 0) is the texture's bottom-left.
  tex->SetPixel(0, 1, {1, 0, 0, 1});  // top left: red
  tex->SetPixel(1, 1, {0, 1, 0, 1});  // top right: green
  tex->SetPixel(0, 0, {0, 0, 1, 1});  // bottom left: blue
  tex->SetPixel(1, 0, {1, 1, 1, 1});  // bottom right: white
  tex->Apply();
  DrawList list;
  Quad(list, tex.get(), 10, 10, 14, 14);
  struct Order {
    const char* name;
    int red, green, blue, alpha;
  };
  for (const Order& o : {Order{"RGBA bytes", 0, 8, 16, 24}, Order{"BGRA bytes", 16, 8, 0, 24},
                         Order{"BGRX bytes", 16, 8, 0, -1}, Order{"ARGB bytes", 8, 16, 24, 0}}) {
    SCOPED_TRACE(o.name);
    std::vector<std::uint32_t> words(static_cast<std::size_t>(W) * H, 0);
    const PixelTarget target{
        reinterpret_cast<std::uint8_t*>(words.data()), W, H, W * 4, o.red, o.green, o.blue, o.alpha};
    Rasterizer(1).Render(list, {0, 0, 0, 1}, target);
    auto word = [&](int r, int g, int b) {
      std::uint32_t w = (std::uint32_t(r) << o.red) | (std::uint32_t(g) << o.green) | (std::uint32_t(b) << o.blue);
      if (o.alpha >= 0) w |= 255u << o.alpha;
      return w;
    };
    const auto at = [&](int x, int y) {
      const std::uint32_t mask = o.alpha >= 0 ? 0xFFFFFFFFu : ~(255u << 24);
      return words[static_cast<std::size_t>(y) * W + x] & mask;
    };
    EXPECT_EQ(at(10, 10), word(255, 0, 0));
    EXPECT_EQ(at(13, 11), word(0, 255, 0));
    EXPECT_EQ(at(11, 13), word(0, 0, 255));
    EXPECT_EQ(at(13, 13), word(255, 255, 255));
    EXPECT_EQ(at(9, 10), word(0, 0, 0));  // the clear, outside
  }
}

TEST(Rasterizer, ClipRectanglesLimitAnItem) {
  DrawList list;
  const ClipRect clip{20.5f, 10, 10, 30};
  DrawItem& item = list.Begin(DrawItem::Kind::Sprite, nullptr, &clip);
  list.AddQuad(item, Corner(0, 0), Corner(64, 0), Corner(64, 48), Corner(0, 48));
  Picture p;
  Rasterizer(1).Render(list, {0, 0, 0, 1}, p.Target());
  EXPECT_EQ(p.At(25, 20)[0], 255);
  EXPECT_EQ(p.At(19, 20)[0], 0);
  EXPECT_EQ(p.At(31, 20)[0], 0);
  EXPECT_EQ(p.At(25, 9)[0], 0);
  EXPECT_EQ(p.At(25, 40)[0], 0);
}

TEST(Rasterizer, BrokenListsDrawNothingOfTheBrokenParts) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  DrawList list;
  Quad(list, nullptr, nan, 0, 30, 30);            // not a number
  Quad(list, nullptr, -inf, 0, 30, 30);           // infinite
  Quad(list, nullptr, -3e9f, -3e9f, 3e9f, 3e9f);  // far past any fixed-point range
  DrawItem& stray = list.Begin(DrawItem::Kind::Sprite, nullptr, nullptr);
  list.AddQuad(stray, Corner(0, 0), Corner(64, 0), Corner(64, 48), Corner(0, 48));
  list.indices.back() = 99;  // the quad's second triangle points past its vertices
  DrawItem& past = list.items.emplace_back();
  past.vertexCount = 40;  // more than the list holds
  past.indexCount = 6;
  Picture p;
  Rasterizer(2).Render(list, {0, 0, 0, 1}, p.Target());
  EXPECT_EQ(p.At(60, 2)[0], 255);                                      // the stray quad's good triangle: top right
  EXPECT_EQ(p.At(2, 45)[0], 0);                                        // its broken one: bottom left
  Rasterizer(1).Render(list, {0, 0, 0, 1}, {nullptr, W, H, W * 4});    // no pixels: nothing, no crash
  Rasterizer(1).Render(list, {0, 0, 0, 1}, {p.rgba.data(), W, H, 8});  // a pitch too short: refused
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
