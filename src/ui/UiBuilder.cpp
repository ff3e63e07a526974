/*
 * Builds named interface objects and hands back the component or rect that the caller goes on
 * working with. Placement goes through Place, which Button and the parent form of Stretch also
 * use, while solid graphics go through AddImage, which lends them the shared white sprite to be
 * tinted. Plain and localized texts both pass through Style, so they get the builder's font and
 * the same shrinking rule. Button chains these steps in an order that matters: rect, image,
 * button, skin, then the label as a child.
 */
#include "ui/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LocalizedLabel.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

const Sprite* UiBuilder::White() {
  if (!s_White) {
    auto texture = Texture::Create(4, 4, "UiWhite", FilterMode::Bilinear);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color::White());
    texture->Apply();
    // At 4 pixels per unit the 4 x 4 texture makes a sprite one unit across. The static pointer
    // keeps it alive behind the raw pointers handed out.
    s_White = Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4, {}, "UiWhite");
  }
  return s_White.get();
}

RectTransform* UiBuilder::CreateCanvas(std::string name, float matchWidthOrHeight) {
  GameObject* go = GameObject::Create(std::move(name), nullptr, true);
  go->AddComponent<Canvas>();
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(matchWidthOrHeight);
  // Phones run from 16:9 to 20:9 and tablets are 4:3: every layout is made
  // on the 1920 x 1080 reference, which must stay whole on all of them.
  scaler->SetScreenMatchMode(ScreenMatchMode::Expand);
  go->AddComponent<GraphicRaycaster>();
  return go->Rect();
}

RectTransform* UiBuilder::Place(Transform* parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(std::move(name), parent, true);
  RectTransform* rect = go->Rect();
  rect->SetPlacement(RectMath::Place(anchor, position, size));
  return rect;
}

RectTransform* UiBuilder::Stretch(Transform* parent, std::string name, Vector2 anchorMin, Vector2 anchorMax,
                                  float padding) {
  // Created exactly as Place creates, so that both forms start alike.
  return Stretch(Place(parent, std::move(name), Center, {0, 0}, {100, 100}), anchorMin, anchorMax, padding);
}

RectTransform* UiBuilder::Stretch(RectTransform* rect, Vector2 anchorMin, Vector2 anchorMax, float padding) {
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
  // Offsets count from the anchors: with padding 10 the lower left corner moves by (10, 10) and
  // the upper right by (-10, -10), both inwards.
  rect->SetOffsetMin({padding, padding});
  rect->SetOffsetMax({-padding, -padding});
  return rect;
}

// Replaces whatever placement the rect had. In a parent of 400 x 200, insets of 20 and 10 leave
// 360 x 180.
RectTransform* UiBuilder::Inset(RectTransform* rect, float horizontal, float vertical) {
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetOffsetMin({horizontal, vertical});
  rect->SetOffsetMax({-horizontal, -vertical});
  return rect;
}

Image* UiBuilder::AddImage(GameObject& go, Color color) {
  auto* image = go.AddComponent<Image>();
  image->SetSprite(White());
  image->SetColor(color);
  image->SetType(Image::Type::Simple);
  image->SetRaycastTarget(true);
  return image;
}

Image* UiBuilder::Filled(RectTransform* rect, Color color, FillMethod method) {
  // AddImage leaves a simple image that is a pointer target, so the type and the raycast flag are
  // set again below.
  Image* image = AddImage(rect->Owner(), color);
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(method);
  const bool vertical = method == FillMethod::Vertical;
  image->SetFillOrigin(vertical ? 1 : 0);
  image->SetFillAmount(vertical ? 0.f : 1.f);
  image->SetRaycastTarget(false);
  return image;
}

Engine::Text* UiBuilder::Text(RectTransform* rect, float size, TextAlign alignment) const {
  auto* text = rect->Owner().AddComponent<Engine::Text>();
  Style(*text, size, alignment);
  return text;
}

LocalizedLabel* UiBuilder::LocalizedText(Transform* parent, std::string name, std::string table, std::string key,
                                         float size, TextAlign alignment,
                                         const std::vector<std::string>& intVariables) const {
  // The lambda holds the caller's list by reference, which works because the other overload calls
  // it before returning and does not keep it.
  return LocalizedText(parent, std::move(name), std::move(table), std::move(key), size, alignment,
                       [&intVariables](LocalizedLabel& label) {
                         for (const std::string& variable : intVariables) label.SetInt(variable, 0);
                       });
}

LocalizedLabel* UiBuilder::LocalizedText(Transform* parent, std::string name, std::string table, std::string key,
                                         float size, TextAlign alignment, const Prepare& prepare) const {
  GameObject* go = GameObject::Create(std::move(name), parent, true);
  Style(*go->AddComponent<Engine::Text>(), size, alignment);
  // Inactive until the variables are in: activation starts the first
  // lookup, so nothing unformatted is ever written.
  go->SetActive(false);
  auto* label = go->AddComponent<LocalizedLabel>();
  label->text.SetReference(std::move(table), std::move(key));
  // An empty function is accepted and leaves the variables unset.
  if (prepare) prepare(*label);
  go->SetActive(true);
  return label;
}

Engine::Button* UiBuilder::Button(Transform* parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                                  Color color, std::string table, std::string key, float fontSize,
                                  const std::vector<std::string>& intVariables) const {
  // Sized first, because the skin is chosen by the rect's height: under 100 units takes the small
  // one.
  RectTransform* rect = Place(parent, std::move(name), anchor, position, size);
  Image* image = AddImage(rect->Owner(), color);
  auto* button = rect->Owner().AddComponent<Engine::Button>();
  button->SetTargetGraphic(image);
  // Without art this changes nothing and the flat colour set above stays. Pure blue has a
  // luminance of 0.11, not above 0.2, so it asks for the secondary skin.
  UiSkin::Button(*button, *image, IsPrimary(color));
  LocalizedLabel* label =
      LocalizedText(rect, "Label", std::move(table), std::move(key), fontSize, TextAlign::Center, intVariables);
  // LocalizedText leaves the rect unplaced. On a button of 300 x 100 the label becomes 280 x 80.
  Stretch(label->Owner().Rect(), {0, 0}, {1, 1}, 10);
  return button;
}

void UiBuilder::Style(Engine::Text& text, float size, TextAlign alignment) const {
  text.SetFont(m_Font);
  text.SetAlignment(alignment);
  text.SetWordWrap(false);
  // Without wrapping, a long translation shrinks instead of breaking into lines, down to half the
  // asked size: for 40, between 20 and 40.
  text.SetAutoSize(true);
  text.SetFontSizeMax(size);
  text.SetFontSizeMin(size * 0.5f);
  text.SetFontSize(size);
  text.SetColor(Color::White());
  text.SetRaycastTarget(false);
}

}  // namespace Velmora::Ossward::UI
