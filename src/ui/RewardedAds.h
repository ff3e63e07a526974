#pragma once
// The game's only entry to rewarded advertisements. There is no network:
// a local test popup stays for a fixed time of real time, then the reward
// arrives and the popup closes; with the no-advertisements option the
// reward arrives at once and nothing is shown. Callers only ever learn that
// the reward arrived.
//
// The wait lives on the popup: closing it (the back key) or leaving the
// screen ends the wait, and a closed advertisement never rewards, even when
// it is closed in the very frame its time runs out.

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Velmora::Ossward::Engine {
class Transform;
}

namespace Velmora::Ossward::UI {

class Popup;
class UiBuilder;

class RewardedAds {
 public:
  static constexpr float TestSeconds = 1.2f;

  static bool Ready() { return true; }
  // The test popup, for callers that want its Closed; null when the reward
  // came at once.
  static Popup* Show(const UiBuilder& ui, Engine::Transform* canvas, std::function<void()> onRewarded);

 private:
  static Engine::Routine Finish(Engine::Ref<Popup> popup, std::function<void()> onRewarded);
};

}  // namespace Velmora::Ossward::UI
