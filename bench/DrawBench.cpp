// A battle-like frame: four full-screen backdrop layers, 1,000 sprites in
// 200 sorting groups (rigs of five parts that move every frame), 40 world
// numbers with outlines, and a HUD of 150 interface elements. Measured: the
// draw-list build, and rasterising the list with SDL's software renderer at
// 1920 x 1080 on one thread and in eight bands on eight threads (with and
// without the backdrops, to tell fill rate from geometry and batching).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/headless/TestHost.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/TtfFontEngine.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace Velmora::Ossward::Engine;

constexpr int Width = 1920, Height = 1080;

// Rig sheets have transparent texels round their parts; backdrops may be opaque.
std::shared_ptr<Texture> Sheet(const std::string& name, int size, Color tint, bool opaque = false) {
  auto t = Texture::Create(size, size, name, FilterMode::Bilinear);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      t->SetPixel(x, y,
                  {tint.r, tint.g * static_cast<float>(y) / static_cast<float>(size), tint.b,
                   !opaque && (x + y) % 7 == 0 ? 0.5f : 1.0f});
  t->Apply();
  return t;
}

struct Shape {
  bool backdrops = true;
  bool rotatedParts = true;  // rigs animate by rotating their parts
  bool rigs = true;
  bool opaqueBackdrops = false;  // the sky and soil as opaque images
};

struct BattleFrame {
  TestHost host{[] {
    TestHost::Options o;
    o.width = Width;
    o.height = Height;
    o.realFonts = true;
    return o;
  }()};
  TtfFontEngine fonts;
  FontAsset font{"Bench",
                 {{"NanumGothic", "Regular", ""}, {"DejaVu Sans", "Book", ""}},
                 {{"NanumGothic", "Bold", ""}, {"DejaVu Sans", "Bold", ""}}};
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<std::shared_ptr<const Sprite>> sprites;
  std::vector<Transform*> rigs;
  std::vector<SpriteRenderer*> backdrops;
  DrawList list;
  int uiElements = 0;
  int frame = 0;

  explicit BattleFrame(Shape shape) {
    Fonts::SetEngine(&fonts);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->SetOrthographicSize(5.4f);
    cam->GetTransform().SetPosition({0, 0, -10});

    // Backdrops: sky, far, mid, soil; each covers the view (19.2 x 10.8 units).
    auto backdropTex = Sheet("Backdrop", 256, {0.4f, 0.6f, 0.8f, 1}, shape.opaqueBackdrops);
    textures.push_back(backdropTex);
    const int orders[] = {-300, -250, -200, -100};
    for (int i = 0; i < 4; ++i) {
      sprites.push_back(Sprite::Create(backdropTex, {0, 0, 256, 256}, {0.5f, 0.5f}, 256.0f / 11.0f));
      auto* r = GameObject::Create("Backdrop" + std::to_string(i))->AddComponent<SpriteRenderer>();
      r->SetSprite(sprites.back().get());
      r->SetSortingOrder(orders[i]);
      r->GetTransform().SetLocalScale({1.8f, 1, 1});
      r->SetColor({1, 1, 1, i == 0 || shape.opaqueBackdrops ? 1.0f : 0.8f});
      r->SetEnabled(shape.backdrops);
      backdrops.push_back(r);
    }

    // Rigs: two sheets (undead and kingdom), five parts each, 64 px parts at ppu 100.
    for (int s = 0; s < 2; ++s) {
      auto sheet = Sheet("Rig" + std::to_string(s), 512, {s == 0 ? 0.5f : 0.9f, 0.8f, s == 0 ? 0.9f : 0.4f, 1});
      textures.push_back(sheet);
      for (int p = 0; p < 5; ++p) sprites.push_back(Sprite::Create(sheet, {p * 64, 0, 64, 96}, {0.5f, 0.1f}, 100));
    }
    for (int i = 0; i < 200; ++i) {
      const int side = i % 2;
      GameObject* body = GameObject::Create("Body_" + std::to_string(i));
      body->SetActive(shape.rigs);
      auto* group = body->AddComponent<SortingGroup>();
      group->SetSortingOrder(1000 + side * 1000 + i);
      body->GetTransform().SetLocalPosition(
          {-9.0f + 18.0f * static_cast<float>(i) / 200.0f, -3.0f + static_cast<float>(i % 5) * 0.6f, 0});
      for (int p = 0; p < 5; ++p) {
        auto* part =
            GameObject::Create("Part" + std::to_string(p), &body->GetTransform())->AddComponent<SpriteRenderer>();
        part->SetSprite(sprites[4 + static_cast<std::size_t>(side * 5 + p)].get());
        part->SetSortingOrder(20 * p + p);
        part->GetTransform().SetLocalPosition({0.1f * static_cast<float>(p - 2), 0.15f * static_cast<float>(p), 0});
        if (shape.rotatedParts) part->GetTransform().SetLocalRotation(static_cast<float>(p * 7));
      }
      rigs.push_back(&body->GetTransform());
    }

    // Forty damage numbers, bold with an outline.
    for (int i = 0; i < 40; ++i) {
      auto* t = GameObject::Create("Number_" + std::to_string(i))->AddComponent<WorldText>();
      t->SetFont(&font);
      t->SetFontSize(4);
      t->SetBold(true);
      t->SetOutline(TextOutline{0.15f, Color::Black()});
      t->SetSortingOrder(4100);
      t->SetText(std::to_string(10 + i * 37));
      t->GetTransform().SetLocalPosition(
          {-8.0f + 0.4f * static_cast<float>(i), 1.0f + 0.05f * static_cast<float>(i % 7), 0});
    }

    // HUD: 150 elements, a fifth of them labels.
    GameObject* root = GameObject::Create("Hud", nullptr, true);
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0);
    RectTransform* canvas = root->Rect();
    for (int i = 0; i < 150; ++i) {
      RectTransform* r = GameObject::Create("El_" + std::to_string(i), canvas, true)->Rect();
      r->SetPlacement(RectMath::Place(
          {0, 1}, {20.0f + static_cast<float>(i % 25) * 75.0f, -20.0f - static_cast<float>(i / 25) * 70.0f}, {70, 60}));
      if (i % 5 == 4) {
        Text* t = r->Owner().AddComponent<Text>();
        t->SetFont(&font);
        t->SetFontSize(28);
        t->SetAlignment(TextAlign::Center);
        t->SetText(std::to_string(100 * i));
      } else {
        Image* img = r->Owner().AddComponent<Image>();
        img->SetColor({0.1f, 0.1f, 0.15f, 0.8f});
      }
      ++uiElements;
    }
    host.Step();
    FrameDrawing::Build(list, {Width, Height});  // warm the layouts and the atlas
  }
  ~BattleFrame() { Fonts::SetEngine(nullptr); }

  // Every body moves, as in a battle.
  void Move() {
    ++frame;
    const float dx = (frame % 2 == 0 ? 0.01f : -0.01f);
    for (Transform* t : rigs) {
      Vector3 p = t->LocalPosition();
      p.x += dx;
      t->SetLocalPosition(p);
    }
  }
};

void BM_DrawListBuild(benchmark::State& state) {
  BattleFrame scene(Shape{});
  for (auto _ : state) {
    scene.Move();
    FrameDrawing::Build(scene.list, {Width, Height});
    benchmark::DoNotOptimize(scene.list.vertices.data());
  }
  state.counters["quads"] = static_cast<double>(scene.list.vertices.size() / 4);
  state.counters["items"] = static_cast<double>(scene.list.items.size());
  state.counters["ui"] = scene.uiElements;
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

// The argument is the number of bands drawn in parallel (1: SDL's software
// renderer alone, on one thread).
void Raster(benchmark::State& state, Shape shape, Vector2Int size = {Width, Height}) {
  BattleFrame scene(shape);
  FrameDrawing::Build(scene.list, size);
  OffscreenRenderer offscreen(static_cast<int>(state.range(0)));
  std::string error;
  if (!offscreen.Resize(size, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  offscreen.Render(scene.list, FrameDrawing::ClearColor(), error);  // uploads happen here, once
  for (auto _ : state) {
    offscreen.Render(scene.list, FrameDrawing::ClearColor(), error);
  }
  const auto& stats = offscreen.Renderer()->LastStats();
  state.counters["calls"] = stats.calls;
  state.counters["triangles"] = stats.triangles;
  state.counters["uploads"] = stats.uploads;
  state.counters["bands"] = offscreen.BandCount();
  // Frames per second of wall time (the benchmark runs on real time).
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The whole battle-like frame.
void BM_RasterSoftware1080p(benchmark::State& state) { Raster(state, Shape{}); }
BENCHMARK(BM_RasterSoftware1080p)->ArgName("bands")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
// What the four full-screen layers cost: fill rate.
void BM_RasterSoftware1080pBackdropsOnly(benchmark::State& state) { Raster(state, Shape{true, true, false}); }
BENCHMARK(BM_RasterSoftware1080pBackdropsOnly)
    ->ArgName("bands")
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
void BM_RasterSoftware1080pOpaqueBackdropsOnly(benchmark::State& state) {
  Raster(state, Shape{true, true, false, true});
}
BENCHMARK(BM_RasterSoftware1080pOpaqueBackdropsOnly)
    ->ArgName("bands")
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The rigs as axis-aligned quads against rotated ones: the triangle path.
void BM_RasterSoftware1080pRigsOnly(benchmark::State& state) { Raster(state, Shape{false, true, true}); }
BENCHMARK(BM_RasterSoftware1080pRigsOnly)
    ->ArgName("bands")
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
void BM_RasterSoftware1080pRigsUnrotated(benchmark::State& state) { Raster(state, Shape{false, false, true}); }
BENCHMARK(BM_RasterSoftware1080pRigsUnrotated)
    ->ArgName("bands")
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The whole frame at half the size in each direction (a lower internal render size).
void BM_RasterSoftware540p(benchmark::State& state) { Raster(state, Shape{}, {Width / 2, Height / 2}); }
BENCHMARK(BM_RasterSoftware540p)->ArgName("bands")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same frames drawn by the software window's own rasteriser, into a
// 32-bit picture as a window surface is; the argument is its threads.
void BM_RasteriserWindow(benchmark::State& state, Shape shape, Vector2Int size) {
  BattleFrame scene(shape);
  FrameDrawing::Build(scene.list, size);
  const Rasterizer rasterizer(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  const PixelTarget target{pixels.data(), size.x, size.y, size.x * 4, 16, 8, 0, -1};
  for (auto _ : state) {
    rasterizer.Render(scene.list, FrameDrawing::ClearColor(), target);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["threads"] = rasterizer.LastThreads();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_RasteriserWindow1080p(benchmark::State& state) { BM_RasteriserWindow(state, Shape{}, {Width, Height}); }
BENCHMARK(BM_RasteriserWindow1080p)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
void BM_RasteriserWindow1080pRigsOnly(benchmark::State& state) {
  BM_RasteriserWindow(state, Shape{false, true, true}, {Width, Height});
}
BENCHMARK(BM_RasteriserWindow1080pRigsOnly)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
