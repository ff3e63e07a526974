/*
 * Builds modal windows and keeps the shared list of those that are open. Open adds an entry at the
 * end, and Leave removes it, whether the popup is closed or destroyed with its screen. Whoever
 * succeeds in leaving the list raises Closed, which is what keeps that event to a single raise.
 * The static queries prune dead entries first, so they never count or follow a popup whose memory
 * is gone.
 */
#include "ui/Popup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/LocalizedLabel.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

Popup* Popup::Open(const UiBuilder& ui, Transform* canvas, std::string_view titleKey, Vector2 size, bool closeButton) {
  RectTransform* root = UiBuilder::Stretch(canvas, "Popup", {0, 0}, {1, 1}, 0);
  // The dim is a pointer target with no handler: a tap on it reaches
  // nothing behind the popup and does nothing itself.
  UiBuilder::AddImage(root->Owner(), Dim);
  auto* popup = root->Owner().AddComponent<Popup>();

  RectTransform* window = UiBuilder::Place(root, "Window", UiBuilder::Center, {0, 0}, size);
  Image* windowImage = UiBuilder::AddImage(window->Owner(), WindowColor);
  UiSkin::Dress(*windowImage, "ui_window", true);

  const bool titled = !titleKey.empty();
  if (titled) {
    LocalizedLabel* title =
        ui.LocalizedText(window, "Title", "UI", std::string(titleKey), 52, Engine::TextAlign::Center);
    RectTransform* rect = title->Owner().Rect();
    rect->SetPivot(UiBuilder::TopCenter);
    rect->SetAnchorMin(UiBuilder::TopCenter);
    rect->SetAnchorMax(UiBuilder::TopCenter);
    rect->SetAnchoredPosition({0, -36});
    // Leaves 100 free on each side, more than the close button's width of 96: a window 700 wide
    // gets a title 500 wide.
    rect->SetSizeDelta({size.x - 200, 70});
  }

  if (closeButton) {
    // The positive offset moves the button 24 outward from the window's top right corner.
    RectTransform* rect = UiBuilder::Place(window, "CloseButton", UiBuilder::TopRight, {24, 24}, {96, 96});
    Image* image = UiBuilder::AddImage(rect->Owner(), CloseColor);
    UiSkin::Dress(*image, "ui_button_close_normal", false, true);
    auto* button = rect->Owner().AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    // The handler holds a Ref and checks it on each click, so it does nothing once the popup is
    // gone.
    Ref<Popup> self = popup;
    button->OnClick.Connect([self] {
      if (Popup* p = self.Get()) p->Close();
    });
  }

  RectTransform* body = UiBuilder::Stretch(window, "Body", {0, 0}, {1, 1}, 0);
  body->SetOffsetMin({40, 40});
  // With a title the content starts 120 below the top edge, clear of the title, which ends at 36 +
  // 70 = 106.
  body->SetOffsetMax({-40, titled ? -120.f : -40.f});
  popup->m_Body = body;

  Prune();
  // Built while its screen is being torn down (a window rebuilt from a
  // Closed handler as the screen is left): it dies in that same teardown
  // without ever waking, so it is never listed and never counts as open.
  if (!root->Owner().IsDestroyed()) s_Open.push_back({popup, popup->LifeToken()});
  return popup;
}

void Popup::Prune() {
  std::erase_if(s_Open, [](const Entry& e) { return e.life.expired(); });
}

bool Popup::IsOpen() const {
  return std::any_of(s_Open.begin(), s_Open.end(), [this](const Entry& e) { return e.popup == this; });
}

// True only for the call that actually removed the entry. Close and OnDestroy both rely on this to
// decide who raises Closed.
bool Popup::Leave() {
  auto it = std::find_if(s_Open.begin(), s_Open.end(), [this](const Entry& e) { return e.popup == this; });
  if (it == s_Open.end()) return false;
  s_Open.erase(it);
  return true;
}

void Popup::Close() {
  if (!Leave()) return;
  // The entry is already gone by now, so the OnDestroy that follows finds nothing to leave and
  // does not raise Closed again.
  Objects::Destroy(&Owner());
  Closed.Raise();
}

bool Popup::CloseTop() {
  Prune();
  if (s_Open.empty()) return false;
  s_Open.back().popup->Close();
  return true;
}

bool Popup::AnyOpen() {
  Prune();
  return !s_Open.empty();
}

int Popup::OpenCount() {
  Prune();
  return static_cast<int>(s_Open.size());
}

void Popup::OnDestroy() {
  // Covers a popup that goes down with its screen without Close having been called.
  if (Leave()) Closed.Raise();
}

Connection Popup::OnClosed(const Object& subscriber, std::function<void()> handler) {
  std::weak_ptr<const void> life = subscriber.LifeToken();
  return Closed.Connect([life = std::move(life), handler = std::move(handler)] {
    if (!life.expired()) handler();
  });
}

}  // namespace Velmora::Ossward::UI
