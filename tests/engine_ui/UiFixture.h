/*
 * Gives interface tests a running headless host, a root canvas and short builders for objects on
 * it. The host is constructed with the fixture, and the canvas is made afterwards in SetUp,
 * because game objects need the host to be in place. The builders take a parent and return the new
 * rect or component, so a test nests them freely, then draws everything into a list and inspects
 * it.
 */
#pragma once
// A headless host with a 1920 x 1080 menu canvas and small builders in the
// shape the game's interface builder uses.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine::UiTesting {

// Anchors are fractions of the parent with y upward, so the top is 1.
inline constexpr Vector2 TopLeft{0, 1}, TopRight{1, 1}, Center{0.5f, 0.5f}, BottomLeft{0, 0};

// A derived fixture can pass its own host options, and one that overrides SetUp must call this
// one, or canvas stays null.
class UiFixture : public ::testing::Test {
 protected:
  explicit UiFixture(TestHost::Options options = {}) : host(options) {}

  void SetUp() override { canvas = MakeCanvas("Canvas", 0.5f); }

  // Creates a root object without a parent, so a test can add further canvases beside the default
  // one and order them by sortingOrder.
  static RectTransform* MakeCanvas(const std::string& name, float match, int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name, nullptr, true);
    go->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    go->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(match);
    go->AddComponent<GraphicRaycaster>();
    return go->Rect();
  }

  // The anchor doubles as the pivot: with TopRight, pos (-10, -20) leaves gaps of 10 and 20 units
  // to the parent's right and top edges.
  static RectTransform* Place(RectTransform* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                              Vector2 size) {
    GameObject* go = GameObject::Create(name, parent, true);
    RectTransform* r = go->Rect();
    r->SetPlacement(RectMath::Place(anchor, pos, size));
    return r;
  }

  // Offsets are measured from the anchored corners, hence the negated maximum: an inset of 10 in a
  // 300 x 100 parent leaves 280 x 80.
  static RectTransform* Stretch(RectTransform* parent, const std::string& name, float inset = 0) {
    RectTransform* r = GameObject::Create(name, parent, true)->Rect();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetOffsetMin({inset, inset});
    r->SetOffsetMax({-inset, -inset});
    return r;
  }

  static Image* AddImage(RectTransform* r, Color c = {1, 1, 1, 1}) {
    Image* img = r->Owner().AddComponent<Image>();
    img->SetColor(c);
    return img;
  }

  // A button whose clicks are counted in `clicks`.
  static Button* AddButton(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size, int& clicks,
                           Color c = {0.4f, 0.4f, 0.4f, 1}) {
    // Position counts from the parent's centre to the button's centre.
    RectTransform* r = Place(parent, name, Center, pos, size);
    Image* img = AddImage(r, c);
    Button* b = r->Owner().AddComponent<Button>();
    b->SetTargetGraphic(img);
    // The counter is captured by reference, so it must outlive any click on the button.
    b->OnClick.Connect([&clicks] { ++clicks; });
    return b;
  }

  // Not static like the other builders, since the text points to the fixture's own font.
  Text* AddText(RectTransform* r, const std::string& s, float size) {
    Text* t = r->Owner().AddComponent<Text>();
    t->SetFont(&font);
    t->SetFontSize(size);
    t->SetText(s);
    return t;
  }

  // Starts from an empty list each time, so quad counts of two calls don't add up.
  DrawList Draw() {
    DrawList list;
    UiSystem::BuildDrawList(list);
    return list;
  }

  TestHost host;
  FontAsset font{"Test", {{"Primary", "Regular", ""}, {"Fallback", "Regular", ""}}};
  RectTransform* canvas = nullptr;
};

// Vertices of every item drawn by the object's graphic are hard to pick out
// of a merged list, so tests draw one thing at a time or count quads.
inline std::size_t QuadCount(const DrawList& list) { return list.vertices.size() / 4; }

// The sprite covers the whole texture with its pivot in the middle, and both carry the same name.
inline std::shared_ptr<const Sprite> MakeSprite(int w, int h, float ppu, Vector4 border = {},
                                                const std::string& name = "s") {
  return Sprite::Create(Texture::Create(w, h, name, FilterMode::Point), {0, 0, w, h}, {0.5f, 0.5f}, ppu, border, name);
}

}  // namespace Velmora::Ossward::Engine::UiTesting
