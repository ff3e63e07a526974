#pragma once
// Which items a finished battle drops: one roll per destroyed kingdom body,
// its chance set by the kind of body and the hero's drop and luck bonuses,
// and for each success an item whose level grows with the campaign region.

#include <optional>
#include <string>
#include <vector>

#include "battle/BattleSimulation.h"
#include "battle/BattleTypes.h"
#include "battle/Combatant.h"
#include "common/Random.h"
#include "data/ItemCatalog.h"

namespace Velmora::Ossward::Progress {

struct Drop {
  Data::ItemKind kind{};
  std::string id;  // a staff's spell id or an armour id
  int enhancement = 0;

  bool operator==(const Drop&) const = default;
};

class Loot {
 public:
  static constexpr int StagesPerRegion = 12;

  // 0 for stages 1 to 12, 1 for 13 to 24, ...
  static int RegionLevel(int stageNumber);
  // Appends one drop per success to `into`, which it does not clear.
  static void Roll(const Data::ItemCatalog& catalog, Battle::BattleSimulation::BodyList defeated, int stageNumber,
                   const Battle::HeroBonuses& bonuses, Random& random, std::vector<Drop>& into);
  static float DropChance(const Data::ItemCatalog& catalog, const Battle::Combatant& body);
  // None when the catalogue has nothing that can be owned.
  static std::optional<Drop> Pick(const Data::ItemCatalog& catalog, Random& random, int enhancement);
};

}  // namespace Velmora::Ossward::Progress
