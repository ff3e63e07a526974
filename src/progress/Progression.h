#pragma once
// The campaign and unit rules, and the payment of a finished battle.
//
// Rules change the profile they are given and keep no state; none saves.
// A refused Try... changes nothing, and each Can... refuses exactly what
// its Try... refuses.

#include "battle/BattleTypes.h"
#include "data/ProgressionConfig.h"
#include "data/StageData.h"
#include "data/UnitData.h"
#include "progress/BattleRewards.h"
#include "progress/PlayerProfile.h"

namespace Velmora::Ossward::Progress {

class Progression {
 public:
  static bool IsStageUnlocked(const PlayerProfile& profile, int stageNumber);
  static bool IsStageCleared(const PlayerProfile& profile, int stageNumber);

  // The stored level, else 1 for a free unit, else 0 (not owned).
  static int UnitLevel(const PlayerProfile& profile, const Data::UnitData& unit);
  static bool IsUnlocked(const PlayerProfile& profile, const Data::UnitData& unit);
  static bool IsMaxLevel(const PlayerProfile& profile, const Data::UnitData& unit);

  static bool CanUnlock(const PlayerProfile& profile, const Data::UnitData& unit);
  static bool TryUnlock(PlayerProfile& profile, const Data::UnitData& unit);
  // The gold the next upgrade costs at the unit's current level.
  static int UpgradePrice(const PlayerProfile& profile, const Data::UnitData& unit);
  static bool CanUpgrade(const PlayerProfile& profile, const Data::UnitData& unit);
  static bool TryUpgrade(PlayerProfile& profile, const Data::UnitData& unit);

  // Pays a finished battle. `defeatedHp` is the summed maximum hit points of
  // every kingdom body destroyed; items, stars and starGems come back 0.
  static BattleRewards Grant(PlayerProfile& profile, const Data::ProgressionConfig& config,
                             const Data::StageData& stage, bool victory, float defeatedHp,
                             const Battle::HeroBonuses& bonuses);
  // Returns the number of levels gained.
  static int AddExperience(PlayerProfile& profile, const Data::ProgressionConfig& config, int exp);
  // Pays the battle's gold and experience once more; returns the record
  // with both doubled and the new levels counted.
  static BattleRewards GrantAgain(PlayerProfile& profile, const Data::ProgressionConfig& config,
                                  const BattleRewards& rewards);
};

}  // namespace Velmora::Ossward::Progress
