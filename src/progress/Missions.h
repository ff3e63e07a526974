#pragma once
// Stage stars: bit 0 for the victory, bits 1 and 2 for the stage's first and
// second mission met in a won battle. Stored masks only grow; the first time
// a stage holds all three, gems are paid.

#include "battle/BattleSimulation.h"
#include "data/ProgressionConfig.h"
#include "data/StageData.h"
#include "progress/PlayerProfile.h"

namespace Velmora::Ossward::Progress {

class Missions {
 public:
  static constexpr int ClearStar = 1;
  static constexpr int AllStars = 7;

  // The star mask a finished battle earned: 0 unless it was won.
  static int Evaluate(const Data::StageData& stage, const Battle::BattleSimulation& simulation);
  static bool IsMet(const Data::StageMission& mission, const Battle::BattleSimulation& simulation);
  // Merges `mask` into the stage's stored stars; returns the gems paid.
  static int Record(PlayerProfile& profile, const Data::ProgressionConfig& config, const Data::StageData& stage,
                    int mask);
  static int StarCount(int mask);
};

}  // namespace Velmora::Ossward::Progress
