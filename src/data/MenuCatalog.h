#pragma once
// What the menu screens show: the goals, the items, the units and the
// kingdom's soldiers in the order they join the campaign (bosses included).

#include <string_view>
#include <vector>

#include "data/EnemyData.h"
#include "data/GoalsConfig.h"
#include "data/ItemCatalog.h"
#include "data/UnitData.h"

namespace Velmora::Ossward::Data {

struct MenuCatalog {
  static constexpr std::string_view ResourceName = "MenuCatalog";

  const GoalsConfig* goals = nullptr;
  const ItemCatalog* items = nullptr;
  std::vector<const UnitData*> units;
  std::vector<const EnemyData*> enemies;

  // The asset named ResourceName, loaded on the first call; every later call
  // returns that result, a missing asset included, without looking again.
  static const MenuCatalog* Current();
  // Makes the next Current() look again (for tests, after a content root change).
  static void ForgetCurrent();
};

}  // namespace Velmora::Ossward::Data
