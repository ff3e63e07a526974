/*
 * Pins down how battle results become gold, experience, levels and gems, and how gold then buys
 * unit levels. Each table row starts from a new profile, makes the call and compares both the
 * returned value and the changed profile, so a reward that is reported but not paid fails, and so
 * does the reverse. Apart from the experience table, configs keep their default values, so the
 * expected amounts rest on those defaults and must be reworked when they change.
 */
#include <gtest/gtest.h>

#include <climits>

#include "progress/Progression.h"

namespace Velmora::Ossward::Progress {
namespace {

using Battle::HeroBonuses;

// Owns what a stage refers to. Stage() stores a pointer to the boss member, so a Content must stay
// alive and in place while a StageData made from it is in use.
struct Content {
  Data::ProgressionConfig config;
  Data::EnemyData boss;
  Data::StageData Stage(int number, bool withBoss) {
    Data::StageData s;
    s.number = number;
    s.boss = withBoss ? &boss : nullptr;
    return s;
  }
};

TEST(ProgressionGrant, PaysKillAndClearRewardsInSinglePrecisionWithTiesToEven) {
  // The rows build on each other. Defeat pays only for 10000 health: 100 gold and 500 experience.
  // A replayed win at stage 12 adds 3000 gold, a first clear 6000, which bonuses of 0.1 and 0.2
  // lift from 6100 to 6710 gold and from 750 to 900 experience. At the same rates 250 health is
  // worth 2.5 gold and 12.5 experience, and ties to even give 2 and 12.
  struct Case {
    const char* name;
    int stage;
    bool boss;
    int highestCleared;
    bool victory;
    float defeatedHp;
    float goldBonus, expBonus;
    int gold, exp, gems;
    // True for a win above highestCleared even when stages were skipped, as from 5 to 20. Gems and
    // the boss count need both a first clear and a boss, so stage 20 without one gives neither.
    bool firstClear;
    int highestAfter, bossesAfter, levels;
  } cases[] = {
      {"first boss victory", 12, true, 11, true, 10000, 0, 0, 6100, 750, 20, true, 12, 1, 4},
      {"replayed victory", 12, true, 12, true, 10000, 0, 0, 3100, 625, 0, false, 12, 0, 4},
      {"defeat", 12, true, 11, false, 10000, 0, 0, 100, 500, 0, false, 11, 0, 3},
      {"first victory with bonuses", 12, true, 11, true, 10000, 0.1f, 0.2f, 6710, 900, 20, true, 12, 1, 5},
      {"defeat rounds halves to even", 3, false, 0, false, 250, 0, 0, 2, 12, 0, false, 0, 0, 0},
      {"skipping ahead is a first clear", 20, false, 5, true, 0, 0, 0, 10000, 0, 0, true, 20, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Content content;
    const auto stage = content.Stage(c.stage, c.boss);
    PlayerProfile p;
    p.highestCleared = c.highestCleared;
    // A nonzero start shows that gold is added to the balance, not assigned.
    p.gold = 5;
    HeroBonuses bonuses;
    bonuses.gold = c.goldBonus;
    bonuses.exp = c.expBonus;
    const auto r = Progression::Grant(p, content.config, stage, c.victory, c.defeatedHp, bonuses);
    EXPECT_EQ(r.gold, c.gold);
    EXPECT_EQ(r.exp, c.exp);
    EXPECT_EQ(r.gems, c.gems);
    EXPECT_EQ(r.firstClear, c.firstClear);
    EXPECT_EQ(r.levelsGained, c.levels);
    EXPECT_EQ(r.items, 0);
    EXPECT_EQ(r.stars, 0);
    EXPECT_EQ(r.starGems, 0);
    EXPECT_EQ(p.gold, 5 + c.gold);
    EXPECT_EQ(p.gems, c.gems);
    EXPECT_EQ(p.highestCleared, c.highestAfter);
    EXPECT_EQ(p.bossesDefeated, c.bossesAfter);
    EXPECT_EQ(p.heroLevel, 1 + c.levels);
    EXPECT_EQ(p.skillPoints, c.levels);
  }
}

TEST(ProgressionGrant, GoldSaturatesInsteadOfWrapping) {
  Content content;
  PlayerProfile p;
  p.gold = INT_MAX - 10;
  const auto r = Progression::Grant(p, content.config, content.Stage(1, false), true, 10000, HeroBonuses{});
  // The result reports the full 600 although the balance had room for only 10.
  EXPECT_EQ(r.gold, 600);
  EXPECT_EQ(p.gold, INT_MAX);
}

// With a curve base of 50, level 1 costs 52 and level 2 costs 110, so 200 experience reaches level
// 3 with 200 - 162 = 38 left. From level -3, the three negative levels add 266 to the 60 and level
// 0 is free; paying 52 and 110 then leaves 164.
TEST(ProgressionExperience, LevelsUpWhileTheCurveAllows) {
  struct Case {
    const char* name;
    float curveBase;
    int maxLevel;
    int level, exp, add;
    // Leftover experience is kept below the top level and cleared at it. From level 1 up, a cost
    // of zero or less ends the climb, which would otherwise run on to the top for free.
    int levelAfter, expAfter, gained;
  } cases[] = {
      {"two levels with change", 50, 999, 1, 0, 200, 3, 38, 2},
      {"exactly one level", 50, 999, 1, 0, 52, 2, 0, 1},
      {"not enough", 50, 999, 1, 0, 51, 1, 51, 0},
      {"at the top experience stays 0", 50, 999, 999, 0, 5000, 999, 0, 0},
      {"reaching the top clears experience", 50, 3, 1, 0, 10000, 3, 0, 2},
      {"a curve asking for nothing stops", 0, 999, 1, 0, 100, 1, 100, 0},
      {"a negative curve stops", -50, 999, 1, 0, 100, 1, 100, 0},
      {"experience saturates", -50, 999, 1, INT_MAX - 10, 100, 1, INT_MAX, 0},
      // A damaged save below level 1: the curve asks nothing there, so the
      // hero climbs to level 1 for free and then pays as usual.
      {"a level-0 hero climbs the free level", 50, 999, 0, 0, 60, 2, 8, 2},
      // Below 0 the curve asks for less than nothing, and the loop takes it.
      {"a negative level climbs every free level", 50, 999, -3, 0, 60, 3, 164, 6},
      {"a curve asking for nothing still lifts a level-0 hero to 1", 0, 999, -2, 0, 100, 1, 100, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Data::ProgressionConfig config;
    config.expCurveBase = c.curveBase;
    config.maxHeroLevel = c.maxLevel;
    PlayerProfile p;
    p.heroLevel = c.level;
    p.heroExp = c.exp;
    EXPECT_EQ(Progression::AddExperience(p, config, c.add), c.gained);
    EXPECT_EQ(p.heroLevel, c.levelAfter);
    EXPECT_EQ(p.heroExp, c.expAfter);
    // Each level gained gives one skill point, the free ones included.
    EXPECT_EQ(p.skillPoints, c.gained);
  }
}

TEST(ProgressionGrantAgain, PaysGoldAndExperienceOnceMoreAndReportsThemDoubled) {
  Data::ProgressionConfig config;
  PlayerProfile p;
  p.gold = 1;
  p.gems = 2;
  BattleRewards rewards{100, 50, 20, 1, true, 2, 3, 3};
  const auto r = Progression::GrantAgain(p, config, rewards);
  EXPECT_EQ(p.gold, 101);
  // Gems are not paid a second time, and the report below keeps them at 20. Its level count also
  // stays at 1, because 50 experience falls short of the 52 that level 1 costs.
  EXPECT_EQ(p.gems, 2);
  EXPECT_EQ(p.heroExp, 50);
  EXPECT_EQ(r, (BattleRewards{200, 100, 20, 1, true, 2, 3, 3}));

  p.heroExp = 0;
  // The hero is still at level 1, so 200 experience buys two levels, and these are added to the
  // two already reported.
  const auto levelled = Progression::GrantAgain(p, config, BattleRewards{0, 200, 0, 2, false, 0, 0, 0});
  EXPECT_EQ(levelled.levelsGained, 4);
  EXPECT_EQ(levelled.exp, 400);
}

TEST(ProgressionStages, UnlockedUpToOneAfterTheHighestCleared) {
  PlayerProfile p;
  p.highestCleared = 5;
  EXPECT_TRUE(Progression::IsStageUnlocked(p, 6));
  EXPECT_FALSE(Progression::IsStageUnlocked(p, 7));
  EXPECT_TRUE(Progression::IsStageCleared(p, 5));
  EXPECT_FALSE(Progression::IsStageCleared(p, 6));
  // Adding 1 to the highest cleared stage would overflow here, so the check has to work without
  // that sum.
  p.highestCleared = INT_MAX;
  EXPECT_TRUE(Progression::IsStageUnlocked(p, INT_MAX));
}

// Sets only the id and the price; a price of 0 makes the unit free, which counts as owned at level
// 1 without a stored entry.
Data::UnitData Unit(const char* id, int unlockGold) {
  Data::UnitData u;
  u.id = id;
  u.unlockGold = unlockGold;
  return u;
}

TEST(ProgressionUnits, LevelIsStoredElseImplicitForFreeUnits) {
  PlayerProfile p;
  p.SetUnitLevel("archer", 3);
  EXPECT_EQ(Progression::UnitLevel(p, Unit("archer", 500)), 3);
  EXPECT_EQ(Progression::UnitLevel(p, Unit("soldier", 0)), 1);
  EXPECT_EQ(Progression::UnitLevel(p, Unit("golem", 900)), 0);
  EXPECT_TRUE(Progression::IsUnlocked(p, Unit("soldier", 0)));
  EXPECT_FALSE(Progression::IsUnlocked(p, Unit("golem", 900)));
  p.SetUnitLevel("archer", 20);
  EXPECT_TRUE(Progression::IsMaxLevel(p, Unit("archer", 500)));
}

// Free units cannot be unlocked because they already stand at level 1, yet their first upgrade is
// paid for and stores level 2. Locked units cannot be upgraded at any amount of gold.
TEST(ProgressionUnits, UnlockAndUpgradeChargeGoldAndCanAgrees) {
  struct Case {
    const char* name;
    int unlockGold;
    int stored;
    int gold;
    bool unlock;  // else upgrade
    bool ok;
    int levelAfter, goldAfter;
  } cases[] = {
      {"unlock", 900, 0, 1000, true, true, 1, 100},
      {"unlock short of gold", 900, 0, 899, true, false, 0, 899},
      {"unlock a free unit", 0, 0, 1000, true, false, 1, 1000},
      {"unlock an owned unit", 900, 2, 5000, true, false, 2, 5000},
      {"upgrade a free unit never stored", 0, 0, 250, false, true, 2, 0},
      {"upgrade at 19", 900, 19, 8000, false, true, 20, 500},
      {"upgrade at 20", 900, 20, 100000, false, false, 20, 100000},
      {"upgrade short of gold", 900, 8, 1999, false, false, 8, 1999},
      {"upgrade a locked unit", 900, 0, 100000, false, false, 0, 100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto unit = Unit("u", c.unlockGold);
    PlayerProfile p;
    p.gold = c.gold;
    // Level 0 is left unstored, so the entry count checked below can tell whether a refused call
    // added one.
    if (c.stored > 0) p.SetUnitLevel("u", c.stored);
    // Asked before the attempt, since a successful purchase changes the level and gold that the
    // answer depends on.
    const bool can = c.unlock ? Progression::CanUnlock(p, unit) : Progression::CanUpgrade(p, unit);
    const bool did = c.unlock ? Progression::TryUnlock(p, unit) : Progression::TryUpgrade(p, unit);
    EXPECT_EQ(did, c.ok);
    EXPECT_EQ(can, c.ok);
    EXPECT_EQ(Progression::UnitLevel(p, unit), c.levelAfter);
    EXPECT_EQ(p.gold, c.goldAfter);
    if (!c.ok) {
      EXPECT_EQ(p.units.size(), c.stored > 0 ? 1u : 0u);
    }
  }
}

TEST(ProgressionUnits, UpgradeFromNineteenSucceedsOnceThenStops) {
  const auto unit = Unit("u", 900);
  PlayerProfile p;
  p.gold = 100000;
  p.SetUnitLevel("u", 19);
  EXPECT_EQ(Progression::UpgradePrice(p, unit), 7500);
  EXPECT_TRUE(Progression::TryUpgrade(p, unit));
  // The 92500 gold left would cover the same price again, so only the level cap of 20 can refuse
  // this call.
  EXPECT_FALSE(Progression::TryUpgrade(p, unit));
  EXPECT_EQ(p.gold, 92500);
  EXPECT_EQ(p.StoredUnitLevel("u"), 20);
}

}  // namespace
}  // namespace Velmora::Ossward::Progress
