#pragma once
// The flat colour of every body without art, by its content id. The
// battlefield's placeholder bodies and the army screen's unit swatches both
// draw with it, so a unit looks the same colour in the menus and in battle.

#include <string_view>

#include "battle/BattleTypes.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::UI {

class PlaceholderColors {
 public:
  static constexpr Engine::Color UndeadDefault{0.70f, 0.75f, 0.70f, 1.00f};
  static constexpr Engine::Color KingdomDefault{0.80f, 0.40f, 0.40f, 1.00f};

  // A row of the table beats either default, whatever the side.
  static Engine::Color ColorFor(std::string_view definitionId, Battle::Team team);
};

}  // namespace Velmora::Ossward::UI
