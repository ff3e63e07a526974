// A menu screen's worth of interface: 150 elements (panels, buttons, icons,
// list rows in a clipped scroll view) and 40 texts. Measured: the layout
// pass after one text changes, the draw-list build, and a frame where
// nothing changed (which must do no layout work at all).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/headless/TestHost.h"
#include "engine/render/DrawList.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace Velmora::Ossward::Engine;

struct MenuScreen {
  TestHost host;
  FontAsset font{"Bench", {{"Primary", "Regular", ""}, {"Fallback", "Regular", ""}}};
  std::vector<Text*> texts;
  int elements = 0;

  RectTransform* Add(RectTransform* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    RectTransform* r = GameObject::Create(name, parent, true)->Rect();
    r->SetPlacement(RectMath::Place(anchor, pos, size));
    ++elements;
    return r;
  }
  Text* Label(RectTransform* r, const std::string& s) {
    Text* t = r->Owner().AddComponent<Text>();
    t->SetFont(&font);
    t->SetAutoSize(true);
    t->SetFontSizeMax(32);
    t->SetFontSizeMin(16);
    t->SetAlignment(TextAlign::Center);
    t->SetRaycastTarget(false);
    t->SetText(s);
    texts.push_back(t);
    return t;
  }

  MenuScreen() {
    GameObject* root = GameObject::Create("Canvas", nullptr, true);
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<GraphicRaycaster>();
    RectTransform* canvas = root->Rect();

    // Top bar: 20 pills with a label each.
    for (int i = 0; i < 20; ++i) {
      RectTransform* pill = Add(canvas, "Pill_" + std::to_string(i), {0, 1}, {20.0f + 90 * i, -20}, {80, 60});
      pill->Owner().AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.3f, 1});
      Label(Add(pill, "Label", {0.5f, 0.5f}, {0, 0}, {70, 50}), std::to_string(1000 + i));
    }
    // A list of 30 rows with a text each, 10 of them outside the mask.
    RectTransform* list = Add(canvas, "List", {0, 1}, {600, -290}, {700, 620});
    list->Owner().AddComponent<Image>();
    list->Owner().AddComponent<RectMask2D>();
    auto* scroll = list->Owner().AddComponent<ScrollRect>();
    RectTransform* content = Add(list, "Content", {0, 1}, {0, 0}, {0, 0});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    auto* group = content->Owner().AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(6);
    group->SetChildControl(true, false);
    group->SetChildForceExpand(true, false);
    content->Owner().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::Fit::PreferredSize);
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    for (int i = 0; i < 20; ++i) {
      RectTransform* row = Add(content, "Item_" + std::to_string(i), {0, 1}, {0, 0}, {0, 76});
      auto* img = row->Owner().AddComponent<Image>();
      row->Owner().AddComponent<Button>()->SetTargetGraphic(img);
      Add(row, "Icon", {0, 0.5f}, {10, 0}, {64, 64})->Owner().AddComponent<Image>()->SetRaycastTarget(false);
      Label(Add(row, "Name", {0.5f, 0.5f}, {0, 0}, {400, 60}), "Bone staff of the night " + std::to_string(i));
    }
    // Fill up to 150 elements with icons and buttons around the frame.
    int i = 0;
    while (elements < 150) {
      RectTransform* r =
          Add(canvas, "Deco_" + std::to_string(i), {1, 0}, {-20.0f - 30 * (i % 20), 20.0f + 30 * (i / 20)}, {24, 24});
      auto* img = r->Owner().AddComponent<Image>();
      if (i % 3 == 0) r->Owner().AddComponent<Button>()->SetTargetGraphic(img);
      ++i;
    }
    host.Step(2);
  }
};

// Each case builds its own: a host lives only while its case runs, since the
// next case's host resets the world a kept screen would still point into.
std::unique_ptr<MenuScreen> Screen() { return std::make_unique<MenuScreen>(); }

void BM_UiLayoutAfterOneTextChange(benchmark::State& state) {
  const auto screen = Screen();
  MenuScreen& s = *screen;
  Text* gold = s.texts.front();
  int value = 0;
  for (auto _ : state) {
    // A fresh number every time, as the heads-up display's counters change.
    gold->SetText(std::to_string(100000 + (value++ % 100000)));
    UiSystem::Layout();
  }
  state.counters["elements"] = s.elements;
  state.counters["texts"] = static_cast<double>(s.texts.size());
}
BENCHMARK(BM_UiLayoutAfterOneTextChange);

// A bar nudged every frame (the heads-up display's refusal shake): every
// rect is dirty, so groups, fitters and text size checks all run.
void BM_UiLayoutAfterOneRectMove(benchmark::State& state) {
  const auto screen = Screen();
  MenuScreen& s = *screen;
  RectTransform* pill = s.texts.front()->Owner().Rect()->ParentRect();
  const Vector2 home = pill->AnchoredPosition();
  int frame = 0;
  for (auto _ : state) {
    pill->SetAnchoredPosition({home.x + static_cast<float>(frame++ % 7), home.y});
    UiSystem::Layout();
  }
}
BENCHMARK(BM_UiLayoutAfterOneRectMove);

void BM_UiDrawListBuild(benchmark::State& state) {
  const auto screen = Screen();
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    UiSystem::BuildDrawList(list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["quads"] = static_cast<double>(list.vertices.size() / 4);
  state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_UiDrawListBuild);

void BM_UiUnchangedFrameLayout(benchmark::State& state) {
  const auto screen = Screen();
  UiSystem::Layout();
  const auto before = UiSystem::LayoutPassCount();
  for (auto _ : state) UiSystem::Layout();
  // Must stay 0: an unchanged frame does no layout work.
  state.counters["passes"] = static_cast<double>(UiSystem::LayoutPassCount() - before);
}
BENCHMARK(BM_UiUnchangedFrameLayout);

}  // namespace
