#pragma once
// The menu's modal windows, each a Popup built in code with the screen's
// UiBuilder. A window is never edited after a change: every claim, tab
// switch or pick closes its popup and builds it again, and any reward popup
// opens over the new one.
//
// The reward popup lives in MenuWindowsReward.cpp; the other windows add
// their members here and their code in sources of their own.

#include "data/GoalsConfig.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {
class Transform;
}

namespace Velmora::Ossward::UI {

class Popup;
class UiBuilder;

class MenuWindows {
 public:
  // The look an image keeps when its sprite is missing.
  static constexpr Engine::Color RowColor{0.20f, 0.17f, 0.27f, 1};
  static constexpr Engine::Color PanelColor{0.13f, 0.11f, 0.18f, 1};
  static constexpr Engine::Color TabColor{0.25f, 0.19f, 0.36f, 1};
  static constexpr Engine::Color TabSelected{0.47f, 0.33f, 0.80f, 1};
  static constexpr Engine::Color ClaimColor{0.45f, 0.78f, 0.30f, 1};
  static constexpr Engine::Color QuietColor{0.15f, 0.12f, 0.20f, 1};
  static constexpr Engine::Color TrackColor{0, 0, 0, 0.5f};
  static constexpr Engine::Color FillColor{0.30f, 0.75f, 0.65f, 1};
  static constexpr Engine::Color Dim{1, 1, 1, 0.6f};

  // What was just granted: each positive currency as an icon and a "+"
  // amount, gems first, over an OK button; plays the claim sound.
  static Popup* ShowReward(const UiBuilder& ui, Engine::Transform* canvas, const Data::GoalReward& reward);
};

}  // namespace Velmora::Ossward::UI
