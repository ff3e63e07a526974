#pragma once
// The popup that shows what was just granted: each positive currency as an
// icon and a "+" amount, gems first, over an OK button; opening it plays the
// claim sound. The menu windows' claims and the battle's advertisement gem
// both show it.

#include "data/GoalsConfig.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {
class Transform;
}

namespace Velmora::Ossward::UI {

class Popup;
class UiBuilder;

class RewardPopup {
 public:
  // The OK button's look when its sprite is missing.
  static constexpr Engine::Color ClaimColor{0.45f, 0.78f, 0.30f, 1};

  static Popup* Show(const UiBuilder& ui, Engine::Transform* canvas, const Data::GoalReward& reward);
};

}  // namespace Velmora::Ossward::UI
