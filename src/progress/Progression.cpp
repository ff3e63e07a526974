/*
 * Applies the progression rules to a PlayerProfile the caller passes in: which stages are open,
 * what units cost to unlock and upgrade, and what a battle pays. The Try methods repeat their Can
 * check before spending, so a refusal leaves the profile untouched. Grant pays a battle's rewards
 * and sends the experience through AddExperience, which GrantAgain reuses to pay the same result
 * again. Saving is left to the caller.
 */
#include "progress/Progression.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/Numeric.h"
#include "progress/Wallet.h"

namespace Velmora::Ossward::Progress {

bool Progression::IsStageUnlocked(const PlayerProfile& profile, int stageNumber) {
  // Widened so that adding 1 cannot overflow when highestCleared is the largest int. With 4
  // cleared, stage 5 is open and 6 is not.
  return static_cast<long long>(stageNumber) <= static_cast<long long>(profile.highestCleared) + 1;
}

bool Progression::IsStageCleared(const PlayerProfile& profile, int stageNumber) {
  return stageNumber <= profile.highestCleared;
}

int Progression::UnitLevel(const PlayerProfile& profile, const Data::UnitData& unit) {
  const int stored = profile.StoredUnitLevel(unit.id);
  if (stored > 0) return stored;
  // A unit without an unlock price counts as level 1 with no entry in the profile; a priced one
  // stays at 0 until TryUnlock stores 1.
  return unit.unlockGold <= 0 ? 1 : 0;
}

bool Progression::IsUnlocked(const PlayerProfile& profile, const Data::UnitData& unit) {
  return UnitLevel(profile, unit) > 0;
}

bool Progression::IsMaxLevel(const PlayerProfile& profile, const Data::UnitData& unit) {
  return UnitLevel(profile, unit) >= Data::UnitData::MaxLevel;
}

bool Progression::CanUnlock(const PlayerProfile& profile, const Data::UnitData& unit) {
  return UnitLevel(profile, unit) <= 0 && profile.gold >= unit.unlockGold;
}

bool Progression::TryUnlock(PlayerProfile& profile, const Data::UnitData& unit) {
  if (!CanUnlock(profile, unit)) return false;
  Wallet::Spend(profile.gold, unit.unlockGold);
  profile.SetUnitLevel(unit.id, 1);
  return true;
}

int Progression::UpgradePrice(const PlayerProfile& profile, const Data::UnitData& unit) {
  return unit.UpgradeCost(UnitLevel(profile, unit));
}

bool Progression::CanUpgrade(const PlayerProfile& profile, const Data::UnitData& unit) {
  const int level = UnitLevel(profile, unit);
  if (level <= 0 || level >= Data::UnitData::MaxLevel) return false;
  return profile.gold >= unit.UpgradeCost(level);
}

bool Progression::TryUpgrade(PlayerProfile& profile, const Data::UnitData& unit) {
  if (!CanUpgrade(profile, unit)) return false;
  // Read before the level changes, because the price belongs to the current level. A free unit
  // with no entry reads as 1, so its first upgrade stores 2.
  const int level = UnitLevel(profile, unit);
  Wallet::Spend(profile.gold, unit.UpgradeCost(level));
  profile.SetUnitLevel(unit.id, level + 1);
  return true;
}

BattleRewards Progression::Grant(PlayerProfile& profile, const Data::ProgressionConfig& config,
                                 const Data::StageData& stage, bool victory, float defeatedHp,
                                 const Battle::HeroBonuses& bonuses) {
  BattleRewards rewards;
  // Must be settled before highestCleared moves below, or no win would count as a first clear.
  rewards.firstClear = victory && stage.number > profile.highestCleared;
  const float clearShare = rewards.firstClear ? 1.0f : victory ? config.replayRewardRatio : 0.0f;

  // The product is formed in 64 bits, since a large stage number could overflow int.
  const float clearGold = static_cast<float>(static_cast<long long>(config.clearGoldPerStage) * stage.number);
  // A defeat has a clear share of 0 but still pays for the HP defeated. With a 0.5 bonus, 20 kill
  // gold and 50 clear gold, a first clear gives 1.5 * (20 + 50) = 105 and a defeat gives 30.
  const float gold = (bonuses.gold + 1.0f) * (config.killGoldPerHp * defeatedHp + clearShare * clearGold);
  // Unlike gold, clearing adds no flat amount: it scales the kill experience, so a win with no
  // defeated HP earns none.
  const float exp =
      (bonuses.exp + 1.0f) * (config.killExpPerHp * defeatedHp * (clearShare * config.clearExpBonus + 1.0f));
  rewards.gold = RoundToEven(gold);
  rewards.exp = RoundToEven(exp);
  rewards.gems = rewards.firstClear && stage.HasBoss() ? config.bossFirstClearGems : 0;

  Wallet::Earn(profile.gold, rewards.gold);
  Wallet::Earn(profile.gems, rewards.gems);
  rewards.levelsGained = AddExperience(profile, config, rewards.exp);
  if (rewards.firstClear) {
    profile.highestCleared = stage.number;
    if (stage.HasBoss()) profile.bossesDefeated = SaturatingAdd(profile.bossesDefeated, 1);
  }
  return rewards;
}

// Adds exp to the pool, then buys levels one by one, carrying the rest over: a pool of 250 against
// needs of 100 and 120 gives two levels and leaves 30. Returns the levels gained, each of which
// also brings a skill point.
int Progression::AddExperience(PlayerProfile& profile, const Data::ProgressionConfig& config, int exp) {
  Wallet::Earn(profile.heroExp, exp);
  int levels = 0;
  while (profile.heroLevel < config.maxHeroLevel) {
    const int need = config.ExpToNextLevel(profile.heroLevel);
    // A curve that asks for nothing at a real level would level the hero
    // without end; below level 1 (a damaged save) the free levels are taken
    // until the curve asks for something again.
    if ((need <= 0 && profile.heroLevel >= 1) || profile.heroExp < need) break;
    // Below level 1 the curve can ask for less than nothing; the sum then
    // saturates rather than wraps.
    profile.heroExp = static_cast<int>(std::clamp<std::int64_t>(
        std::int64_t{profile.heroExp} - need, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    profile.heroLevel += 1;
    profile.skillPoints = SaturatingAdd(profile.skillPoints, 1);
    ++levels;
  }
  // No experience is banked at the top level; both the leftover and anything earned there later
  // are dropped.
  if (profile.heroLevel >= config.maxHeroLevel) profile.heroExp = 0;
  return levels;
}

// Pays gold and experience a second time but not gems, and leaves the stage progress alone. The
// returned copy holds the totals of both payments, with gems and firstClear as they were.
BattleRewards Progression::GrantAgain(PlayerProfile& profile, const Data::ProgressionConfig& config,
                                      const BattleRewards& rewards) {
  Wallet::Earn(profile.gold, rewards.gold);
  // The levels are worked out afresh, because the first payment may have moved the hero to a
  // different point on the curve.
  const int levels = AddExperience(profile, config, rewards.exp);
  BattleRewards doubled = rewards;
  doubled.levelsGained = SaturatingAdd(rewards.levelsGained, levels);
  doubled.gold = SaturatingAdd(rewards.gold, rewards.gold);
  doubled.exp = SaturatingAdd(rewards.exp, rewards.exp);
  return doubled;
}

}  // namespace Velmora::Ossward::Progress
