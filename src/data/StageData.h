#pragma once
// One campaign stage.

#include <string>
#include <vector>

#include "data/BattleEnums.h"
#include "data/EnemyData.h"
#include "data/SpellData.h"
#include "data/UnitData.h"

namespace Velmora::Ossward::Data {

struct StageMission {
  MissionType type = MissionType::ClearWithin;
  float value = 0;
  const UnitData* unit = nullptr;  // SummonUnit and ForbidUnit
};

struct StageData {
  static constexpr int StagesPerChapter = 24;

  struct Spawn {
    const EnemyData* enemy = nullptr;
    int weight = 0;  // at least 1
    // Below 1 counts as 1, so a soldier listed at all can always be drawn.
    int Weight() const { return weight < 1 ? 1 : weight; }
  };

  int number = 1;
  std::vector<Spawn> spawns;
  const EnemyData* boss = nullptr;
  float threatScale = 1;
  std::vector<StageMission> missions;  // only the first two count
  StageMood mood = StageMood::Night;
  // Special modes
  StageMode mode = StageMode::Normal;
  float timeLimit = 0;  // 0 = no limit
  int cartHp = 3000;
  float cartSpeed = 30;
  std::vector<const UnitData*> destinyUnits;
  std::vector<const SpellData*> destinySpells;
  int graveyardLanes = 5;
  float graveyardLaneLength = 1400;
  int graveyardPoints = 10;

  bool HasBoss() const { return boss != nullptr; }
  // "chapter-place", e.g. "2-1" for stage 25.
  std::string Label() const;
};

}  // namespace Velmora::Ossward::Data
