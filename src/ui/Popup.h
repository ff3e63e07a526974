#pragma once
// A modal window over a dimmed screen, built in code on the screen's
// canvas. Open popups sit on one list in opening order, so the back key can
// always close the most recent one and any code can ask whether one is
// open. `Closed` is raised exactly once: on Close, CloseTop, the close
// button, or when the popup is destroyed with its screen. The popup leaves
// the list before `Closed` is raised, so a handler asking AnyOpen sees only
// the popups that remain.

#include <functional>
#include <string_view>
#include <vector>

#include "common/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {
class RectTransform;
class Transform;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::UI {

class UiBuilder;

class Popup : public Engine::Behaviour {
 public:
  static constexpr Engine::Color Dim{20.f / 255, 13.f / 255, 30.f / 255, 0.75f};
  static constexpr Engine::Color WindowColor{0.2f, 0.15f, 0.28f, 1};
  static constexpr Engine::Color CloseColor{0.8f, 0.25f, 0.25f, 1};

  Event<> Closed;

  // `titleKey` is a key of table "UI"; empty for a window without a title.
  static Popup* Open(const UiBuilder& ui, Engine::Transform* canvas, std::string_view titleKey, Engine::Vector2 size,
                     bool closeButton = true);
  // Leaves the list, goes at the end of the frame, raises Closed; a no-op
  // once closed.
  void Close();
  // Closes the most recently opened popup still open; false with none.
  static bool CloseTop();
  static bool AnyOpen();
  static int OpenCount();
  bool IsOpen() const;

  // The content area inside the window.
  Engine::RectTransform* Body() const { return m_Body; }

  // Subscribes for as long as `subscriber` lives: once its memory is gone
  // the handler is skipped, so a popup that outlives whoever listened never
  // calls into freed memory. During a teardown batch the subscriber may
  // already be marked destroyed and is still called, as the batch keeps
  // every object of it alive until all callbacks ran.
  Connection OnClosed(const Engine::Object& subscriber, std::function<void()> handler);

 protected:
  void OnDestroy() override;

 private:
  struct Entry {
    Popup* popup;
    std::weak_ptr<const void> life;
  };
  // Drops entries whose popup was freed without a teardown (a reset World).
  static void Prune();
  bool Leave();

  Engine::RectTransform* m_Body = nullptr;
  static inline std::vector<Entry> s_Open;
};

}  // namespace Velmora::Ossward::UI
