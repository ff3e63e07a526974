/*
 * Derives battle numbers from authored values: growth over stages, unit scaling, upgrade prices
 * and stage labels, plus the search for a stage by number. The curves clamp their stage or level
 * first, so an input out of range gives the value at the nearest end.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/Numeric.h"
#include "data/BattleConfig.h"
#include "data/StageCatalog.h"
#include "data/StageData.h"
#include "data/UnitData.h"

namespace Velmora::Ossward::Data {
namespace {

// Stages past the last one count as the last: the curves stop growing there.
int StagesAfterFirst(int stage) { return std::max(0, std::min(stage, BattleConfig::StageCount) - 1); }

}  // namespace

// Linear, not compound: with the default settings stage 11 is 10 steps, 5000 * (1 + 0.15 * 10) =
// 12500.
int BattleConfig::EnemyBaseHp(int stage) const {
  const float steps = static_cast<float>(StagesAfterFirst(stage));
  return RoundToEven(static_cast<float>(enemyBaseHpStage1) * (1.0f + enemyBaseHpGrowth * steps));
}

float BattleConfig::ThreatPerSecond(int stage) const {
  const float t = Clamp01(static_cast<float>(StagesAfterFirst(stage)) / static_cast<float>(StageCount - 1));
  return threatPerSecondFirst + t * (threatPerSecondLast - threatPerSecondFirst);
}

// Rises evenly from lv1 at level 1 to twice lv1 at MaxLevel.
int UnitData::Scale(int lv1, int level) {
  const int steps = std::max(0, std::min(level, MaxLevel) - 1);
  return RoundToEven(static_cast<float>(lv1) * (1.0f + static_cast<float>(steps) / static_cast<float>(MaxLevel - 1)));
}

int UnitData::UpgradeCost(int level) const {
  const int l = Clamp(level, 1, MaxLevel - 1);
  // The base price climbs by 250 a level up to 2000 at level 8, then by 500: 2500 at level 9, 3000
  // at level 10.
  const std::int64_t base = l < 9 ? 250 * l : 500 * l - 2000;
  // A wild multiplier saturates rather than wrapping into a negative price.
  const std::int64_t cost = static_cast<std::int64_t>(upgradeMultiplier) * base;
  return static_cast<int>(Clamp<std::int64_t>(cost, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Both halves count from 1, so stage 1 is "1-1" and stage StagesPerChapter + 1 is "2-1".
std::string StageData::Label() const {
  return std::to_string((number - 1) / StagesPerChapter + 1) + "-" +
         std::to_string((number - 1) % StagesPerChapter + 1);
}

const StageData* StageCatalog::Find(int number) const {
  // Null entries are skipped, and the first stage with the number wins.
  for (const StageData* stage : stages)
    if (stage && stage->number == number) return stage;
  return nullptr;
}

}  // namespace Velmora::Ossward::Data
