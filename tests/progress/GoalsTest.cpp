/*
 * Pins the rules by which play is counted and rewards are paid: daily missions and their chest,
 * the attendance cycle, and achievements with their repeatable extra. The rules work on a
 * PlayerProfile, a GoalsConfig and a day passed in by the caller, so tests can cross midnight or a
 * year end without a clock. Recording raises the counters, a claim compares them with a target,
 * adds gold or gems and marks the profile as paid. Daily counters, claim bits and the chest flag
 * belong to the day in dailyDate and are dropped together when a new day starts. Many tests
 * compare the whole profile before and after, to prove that a refused claim leaves no trace.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RulesTestSupport.h"
#include "progress/Goals.h"

namespace Velmora::Ossward::Progress {
namespace {

using Data::GoalReward;
using Data::GoalsConfig;
using Data::GoalStat;
using Testing::At;

// A reward is written as gold, then gems, so the default pays 10 gold and {0, 7} pays 7 gems.
GoalsConfig::DailyMission Mission(GoalStat stat, int target, GoalReward reward = {10, 0}) {
  GoalsConfig::DailyMission m;
  m.id = "m";
  m.stat = stat;
  m.target = target;
  m.reward = reward;
  return m;
}

// The two lists run in parallel: reaching targets[i] earns rewards[i]. The id is fixed because the
// profile stores claimed tiers under it, and the tests below look them up as "slayer".
GoalsConfig::Achievement Achievement(GoalStat stat, std::vector<int> targets, std::vector<GoalReward> rewards) {
  GoalsConfig::Achievement a;
  a.id = "slayer";
  a.stat = stat;
  a.targets = std::move(targets);
  a.rewards = std::move(rewards);
  return a;
}

// The key is padded with zeros to a fixed width and leaves out the time of day, so 23:59 gives the
// same key as any other minute of that date.
TEST(GoalsDayKey, WritesFourDigitYearAndTwoDigitMonthAndDay) {
  struct Case {
    LocalDateTime day;
    const char* key;
  } cases[] = {
      {At(2025, 3, 7), "2025-03-07"},
      {At(2025, 12, 31, 23, 59), "2025-12-31"},
      {At(987, 1, 2), "0987-01-02"},
  };
  for (const auto& c : cases) EXPECT_EQ(Goals::DayKey(c.day), c.key);
}

// Both victories count towards the total, but the daily counter shows 2 only if they fall on the
// same date. Two minutes across midnight are enough to bring it back to 1.
TEST(GoalsRecord, DailyCounterStartsAfreshOnEveryNewDayButTheTotalKeepsCounting) {
  struct Case {
    const char* name;
    LocalDateTime first, second;
    int daily;
  } cases[] = {
      {"same day", At(2025, 3, 7, 9, 0), At(2025, 3, 7, 23, 59), 2},
      {"midnight", At(2025, 3, 7, 23, 59), At(2025, 3, 8, 0, 1), 1},
      {"month end", At(2025, 1, 31, 23, 59), At(2025, 2, 1, 0, 1), 1},
      {"leap month end", At(2024, 2, 29, 22, 0), At(2024, 3, 1, 6, 0), 1},
      {"year end", At(2025, 12, 31, 23, 59), At(2026, 1, 1, 0, 1), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p;
    Goals::Record(p, GoalStat::Victories, 1, c.first);
    Goals::Record(p, GoalStat::Victories, 1, c.second);
    EXPECT_EQ(p.Daily("Victories"), c.daily);
    EXPECT_EQ(p.Total("Victories"), 2);
    EXPECT_EQ(p.dailyDate, Goals::DayKey(c.second));
  }
}

// The amount is tested before the day rolls over. Were it the other way round, the stored date
// would move from the 6th to the 7th and the claims would be cleared by an event that counted
// nothing.
TEST(GoalsRecord, NonPositiveAmountChangesNothingNotEvenTheDay) {
  PlayerProfile p;
  p.dailyDate = "2025-03-06";
  p.dailyClaimed = 3;
  const PlayerProfile before = p;
  Goals::Record(p, GoalStat::GachaDraws, 0, At(2025, 3, 7));
  Goals::Record(p, GoalStat::GachaDraws, -4, At(2025, 3, 7));
  EXPECT_EQ(p, before);
}

// Adding 5 to INT_MAX - 1 would overflow, so the total stops at INT_MAX. The daily counter starts
// from 0 and has room for the full 5.
TEST(GoalsRecord, CountersSaturate) {
  PlayerProfile p;
  p.SetTotal("EnemiesDefeated", INT_MAX - 1);
  Goals::Record(p, GoalStat::EnemiesDefeated, 5, At(2025, 3, 7));
  EXPECT_EQ(p.Total("EnemiesDefeated"), INT_MAX);
  EXPECT_EQ(p.Daily("EnemiesDefeated"), 5);
}

// The new day begins at 00:00 exactly. The first call, at 23:59 on the stored date, must leave the
// claims alone, so StartDay can be called any number of times within a day.
TEST(GoalsStartDay, NewDayClearsClaimsAndChestSameDayKeepsThem) {
  PlayerProfile p;
  p.dailyDate = "2025-03-07";
  p.dailyClaimed = 5;
  p.dailyChestClaimed = true;
  p.SetDaily("Victories", 4);
  Goals::StartDay(p, At(2025, 3, 7, 23, 59));
  EXPECT_EQ(p.dailyClaimed, 5);
  EXPECT_TRUE(p.dailyChestClaimed);
  Goals::StartDay(p, At(2025, 3, 8, 0, 0));
  EXPECT_EQ(p.dailyClaimed, 0);
  EXPECT_FALSE(p.dailyChestClaimed);
  EXPECT_TRUE(p.daily.empty());
  EXPECT_EQ(p.dailyDate, "2025-03-08");
}

// The counters stored under the stage and boss names are set to 99 as decoys. The totals must come
// from highestCleared and bossesDefeated, while other stats such as Victories do read their
// counter.
TEST(GoalsTotal, StageAndBossStatsReadTheCampaignNotTheCounters) {
  PlayerProfile p;
  p.highestCleared = 31;
  p.bossesDefeated = 2;
  p.SetTotal("HighestStage", 99);
  p.SetTotal("BossesDefeated", 99);
  p.SetTotal("Victories", 7);
  EXPECT_EQ(Goals::Total(p, GoalStat::HighestStage), 31);
  EXPECT_EQ(Goals::Total(p, GoalStat::BossesDefeated), 2);
  EXPECT_EQ(Goals::Total(p, GoalStat::Victories), 7);
}

TEST(GoalsDaily, ProgressIsCappedAtTheTargetAndTheMissionPaysOncePerDay) {
  GoalsConfig config;
  config.daily = {Mission(GoalStat::Victories, 1), Mission(GoalStat::Victories, 3, {0, 7})};
  PlayerProfile p;
  const auto today = At(2025, 3, 7);
  Goals::Record(p, GoalStat::Victories, 5, today);
  // Five victories against a target of 3 are reported as 3, so progress never reads as more than
  // the target.
  EXPECT_EQ(Goals::DailyProgress(p, config.daily[1], today), 3);
  ASSERT_TRUE(Goals::CanClaimDaily(p, config, 1, today));
  EXPECT_TRUE(Goals::TryClaimDaily(p, config, 1, today));
  EXPECT_EQ(p.gems, 7);
  // Claims are kept as bits: mission 1 sets bit 1, which has the value 2, and mission 0 stays
  // open.
  EXPECT_EQ(p.dailyClaimed, 2);
  EXPECT_TRUE(Goals::IsDailyClaimed(p, 1, today));
  EXPECT_FALSE(Goals::IsDailyClaimed(p, 0, today));
  EXPECT_FALSE(Goals::CanClaimDaily(p, config, 1, today));
  EXPECT_FALSE(Goals::TryClaimDaily(p, config, 1, today));
  EXPECT_EQ(p.gems, 7);
  // Both missions have reached their targets, yet only one is counted, because done means claimed
  // here.
  EXPECT_EQ(Goals::DailyDone(p, config, today), 1);

  // The next day the mission is open again once it is played again.
  const auto tomorrow = At(2025, 3, 8, 0, 5);
  // Yesterday's five victories and yesterday's claim are both void, so the mission is neither paid
  // nor ready until it is played again.
  EXPECT_FALSE(Goals::CanClaimDaily(p, config, 1, tomorrow));
  Goals::Record(p, GoalStat::Victories, 3, tomorrow);
  EXPECT_TRUE(Goals::TryClaimDaily(p, config, 1, tomorrow));
  EXPECT_EQ(p.gems, 14);
}

TEST(GoalsDaily, RefusalsChangeNothingAndCanAgrees) {
  GoalsConfig config;
  for (int i = 0; i < 33; ++i) config.daily.push_back(Mission(GoalStat::Victories, 0));
  // Every other mission has target 0 and could be claimed without play. Only mission 1 can fail
  // for lack of progress, with 1 victory of 2; the other two cases fail on the index alone.
  config.daily[1].target = 2;
  const auto today = At(2025, 3, 7);
  struct Case {
    const char* name;
    int index;
  } cases[] = {
      {"negative index", -1},
      {"index past the list", 33},
      {"progress below target", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p;
    // The day is started before the copy is taken, so a roll-over inside a claim cannot show up as
    // a difference.
    Goals::StartDay(p, today);
    Goals::Record(p, GoalStat::Victories, 1, today);
    const PlayerProfile before = p;
    EXPECT_FALSE(Goals::CanClaimDaily(p, config, c.index, today));
    EXPECT_FALSE(Goals::TryClaimDaily(p, config, c.index, today));
    EXPECT_EQ(p, before);
  }
  // The last bit still works and stays apart from the others.
  PlayerProfile p;
  EXPECT_TRUE(Goals::TryClaimDaily(p, config, 31, today));
  EXPECT_TRUE(Goals::IsDailyClaimed(p, 31, today));
  EXPECT_FALSE(Goals::IsDailyClaimed(p, 0, today));
  // Index 32 falls back on bit 0, which is still clear. Had bit 31 spilled over into its
  // neighbours, this check or the one before it would notice.
  EXPECT_FALSE(Goals::IsDailyClaimed(p, 32, today));
}

TEST(GoalsDaily, MissionsPastTheBitsShareTheBitOfTheirIndexModulo32) {
  GoalsConfig config;
  for (int i = 0; i < 34; ++i) config.daily.push_back(Mission(GoalStat::Victories, 0, {0, 1}));
  config.dailyChest = {0, 100};
  const auto today = At(2025, 3, 7);
  PlayerProfile p;
  ASSERT_TRUE(Goals::CanClaimDaily(p, config, 32, today));
  EXPECT_TRUE(Goals::TryClaimDaily(p, config, 32, today));
  EXPECT_EQ(p.gems, 1);
  // 32 modulo 32 is 0, so the claim sets the lowest bit, the one that mission 0 uses as well.
  EXPECT_EQ(p.dailyClaimed, 1);
  // Mission 0 shares the bit and is now claimed with it; 33 is not.
  EXPECT_TRUE(Goals::IsDailyClaimed(p, 0, today));
  EXPECT_FALSE(Goals::TryClaimDaily(p, config, 0, today));
  EXPECT_FALSE(Goals::IsDailyClaimed(p, 33, today));

  // With every bit claimed the chest opens, although more than 32 missions exist.
  for (int i = 1; i < 32; ++i) ASSERT_TRUE(Goals::TryClaimDaily(p, config, i, today)) << i;
  // Only 32 claims were paid, but missions 32 and 33 read bits 0 and 1 and count as done too,
  // which makes 34.
  EXPECT_EQ(Goals::DailyDone(p, config, today), 34);
  EXPECT_FALSE(Goals::TryClaimDaily(p, config, 33, today));
  EXPECT_TRUE(Goals::TryClaimDailyChest(p, config, today));
  // 1 gem for mission 32, 31 for missions 1 to 31 and 100 for the chest.
  EXPECT_EQ(p.gems, 132);
}

TEST(GoalsDailyChest, NeedsEveryMissionClaimedAndPaysOnce) {
  GoalsConfig config;
  config.daily = {Mission(GoalStat::Victories, 1), Mission(GoalStat::UnitUpgrades, 1)};
  config.dailyChest = {0, 50};
  PlayerProfile p;
  const auto today = At(2025, 3, 7);
  Goals::Record(p, GoalStat::Victories, 1, today);
  Goals::Record(p, GoalStat::UnitUpgrades, 1, today);
  ASSERT_TRUE(Goals::TryClaimDaily(p, config, 0, today));
  // Both missions are finished but only the first is claimed. The chest waits for the claims, not
  // for the progress.
  EXPECT_FALSE(Goals::CanClaimDailyChest(p, config, today));
  EXPECT_FALSE(Goals::TryClaimDailyChest(p, config, today));
  ASSERT_TRUE(Goals::TryClaimDaily(p, config, 1, today));
  EXPECT_TRUE(Goals::CanClaimDailyChest(p, config, today));
  EXPECT_TRUE(Goals::TryClaimDailyChest(p, config, today));
  EXPECT_EQ(p.gems, 50);
  EXPECT_FALSE(Goals::TryClaimDailyChest(p, config, today));
  EXPECT_EQ(p.gems, 50);
}

// Yesterday's flag blocks the chest even though the day has changed, and the refusal does not move
// the stored date. A caller must therefore run StartDay first; after it the same claim is paid.
// The empty mission list keeps unclaimed missions from being the reason.
TEST(GoalsDailyChest, ClaimedFlagIsTestedBeforeTheRollOver) {
  GoalsConfig config;
  PlayerProfile p;
  p.dailyDate = "2025-03-07";
  p.dailyChestClaimed = true;
  const auto tomorrow = At(2025, 3, 8);
  EXPECT_FALSE(Goals::CanClaimDailyChest(p, config, tomorrow));
  EXPECT_FALSE(Goals::TryClaimDailyChest(p, config, tomorrow));
  EXPECT_EQ(p.dailyDate, "2025-03-07");
  Goals::StartDay(p, tomorrow);
  EXPECT_TRUE(Goals::TryClaimDailyChest(p, config, tomorrow));
}

// With no missions there is none left to claim, so the chest opens, but the badge stays dark both
// before and after.
TEST(GoalsDailyChest, EmptyDailyListGivesTheChestOnceWithoutABadge) {
  GoalsConfig config;
  config.dailyChest = {25, 0};
  PlayerProfile p;
  const auto today = At(2025, 3, 7);
  EXPECT_FALSE(Goals::AnyMissionReady(p, config, today));
  EXPECT_TRUE(Goals::TryClaimDailyChest(p, config, today));
  EXPECT_EQ(p.gold, 25);
  EXPECT_FALSE(Goals::TryClaimDailyChest(p, config, today));
  EXPECT_FALSE(Goals::AnyMissionReady(p, config, today));
}

// Day i pays i gold, so the amount received tells which day of the cycle was paid.
GoalsConfig SevenDays() {
  GoalsConfig config;
  for (int i = 1; i <= 7; ++i) config.attendance.push_back({i, 0});
  return config;
}

// The count of earlier claims picks the reward and wraps at the end of the list: count 5 with five
// rewards pays the first again. The day reported afterwards follows a cycle of seven whatever the
// list's length, so that count, now 6, gives day 7. A count of -1 wraps backwards to the last
// reward instead of reading before the list.
TEST(GoalsAttendance, PaysTheCycleDayOfTheCount) {
  struct Case {
    const char* name;
    int rewards;
    int count;
    int paidGold;
    int dayAfter;
  } cases[] = {
      {"first day", 7, 0, 1, 2},
      {"seventh day", 7, 6, 7, 1},
      {"eighth claim pays the first again", 7, 7, 1, 2},
      {"five rewards, count 5", 5, 5, 1, 7},
      {"five rewards, count 6", 5, 6, 2, 1},
      {"damaged negative count", 7, -1, 7, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GoalsConfig config;
    for (int i = 1; i <= c.rewards; ++i) config.attendance.push_back({i, 0});
    PlayerProfile p;
    p.attendanceCount = c.count;
    ASSERT_TRUE(Goals::TryClaimAttendance(p, config, At(2025, 3, 7)));
    EXPECT_EQ(p.gold, c.paidGold);
    EXPECT_EQ(p.attendanceCount, c.count + 1);
    EXPECT_EQ(Goals::AttendanceDay(p), c.dayAfter);
    EXPECT_EQ(p.attendanceDate, "2025-03-07");
  }
}

// The claim is tied to the calendar date, not to 24 hours. Missed days are not made up for either:
// the cycle moves by one with each claim, so the second claim pays day 2 although three days have
// passed.
TEST(GoalsAttendance, OneClaimPerDayKeyAndMissedDaysDoNotAdvanceTheCycle) {
  const GoalsConfig config = SevenDays();
  PlayerProfile p;
  ASSERT_TRUE(Goals::TryClaimAttendance(p, config, At(2025, 12, 31, 8, 0)));
  EXPECT_FALSE(Goals::CanClaimAttendance(p, At(2025, 12, 31, 23, 59)));
  EXPECT_FALSE(Goals::TryClaimAttendance(p, config, At(2025, 12, 31, 23, 59)));
  EXPECT_EQ(p.gold, 1);
  // Three days later, across the year end: the next cycle day, not the fourth.
  EXPECT_TRUE(Goals::CanClaimAttendance(p, At(2026, 1, 3)));
  ASSERT_TRUE(Goals::TryClaimAttendance(p, config, At(2026, 1, 3)));
  EXPECT_EQ(p.gold, 1 + 2);
  EXPECT_EQ(Goals::AttendanceDay(p), 3);
}

TEST(GoalsAttendance, EmptyRewardListIsRefusedAndTheContentCheckAgrees) {
  GoalsConfig config;
  PlayerProfile p;
  const PlayerProfile before = p;
  // Without the config only the date is looked at, so this form says yes even when there is
  // nothing to pay. The form that takes the config agrees with the claim itself.
  EXPECT_TRUE(Goals::CanClaimAttendance(p, At(2025, 3, 7)));
  EXPECT_FALSE(Goals::CanClaimAttendance(p, config, At(2025, 3, 7)));
  EXPECT_FALSE(Goals::TryClaimAttendance(p, config, At(2025, 3, 7)));
  EXPECT_EQ(p, before);
}

// At 60 defeated, the targets 10 and 50 are both met, but each call pays one tier, so it takes two
// claims to reach the target of 100. The extra opens only once a tier has been claimed.
TEST(GoalsAchievement, OneTierPerClaimThenTheExtraRepeatsTheLatestTier) {
  const auto a = Achievement(GoalStat::EnemiesDefeated, {10, 50, 100}, {{100, 0}, {0, 5}, {0, 20}});
  PlayerProfile p;
  p.SetTotal("EnemiesDefeated", 60);
  EXPECT_EQ(Goals::Target(p, a), 10);
  EXPECT_FALSE(Goals::CanClaimAchievementExtra(p, a));

  ASSERT_TRUE(Goals::TryClaimAchievement(p, a));
  EXPECT_EQ(p.gold, 100);
  EXPECT_EQ(Goals::Tier(p, a), 1);
  ASSERT_TRUE(Goals::TryClaimAchievement(p, a));
  EXPECT_EQ(p.gems, 5);
  EXPECT_EQ(Goals::Target(p, a), 100);
  EXPECT_FALSE(Goals::CanClaimAchievement(p, a));
  EXPECT_FALSE(Goals::TryClaimAchievement(p, a));

  ASSERT_TRUE(Goals::CanClaimAchievementExtra(p, a));
  ASSERT_TRUE(Goals::TryClaimAchievementExtra(p, a));
  // The extra pays the reward of tier 2 again, 5 more gems on top of 5. It is then marked as taken
  // up to tier 2, so one for tier 1 can no longer be had, and the next has to wait for another
  // tier.
  EXPECT_EQ(p.gems, 10);
  EXPECT_EQ(p.AchievementExtraTier("slayer"), 2);
  EXPECT_FALSE(Goals::TryClaimAchievementExtra(p, a));

  p.SetTotal("EnemiesDefeated", 100);
  ASSERT_TRUE(Goals::TryClaimAchievement(p, a));
  EXPECT_EQ(p.gems, 30);
  EXPECT_TRUE(Goals::IsComplete(p, a));
  // After the last tier the target stays at the final value, so there is still a number to show.
  EXPECT_EQ(Goals::Target(p, a), 100);
  EXPECT_FALSE(Goals::CanClaimAchievement(p, a));
  EXPECT_TRUE(Goals::TryClaimAchievementExtra(p, a));
  // The third tier brought the gems from 10 to 30, and its extra pays the same 20 again.
  EXPECT_EQ(p.gems, 50);
}

TEST(GoalsAchievement, BrokenContentOrTiersAreRefusedAndCanAgrees) {
  struct Case {
    const char* name;
    GoalsConfig::Achievement achievement;
    // The tiers as stored in the profile. In the second case tier 1 has its target of 2 met but no
    // reward beside it, and the equal extra tier means that the extra is already taken.
    int tier;
    int extraTier;
  } cases[] = {
      {"no targets", Achievement(GoalStat::Victories, {}, {{1, 1}}), 0, 0},
      {"fewer rewards than targets", Achievement(GoalStat::Victories, {1, 2}, {{1, 1}}), 1, 1},
      {"stored tier above the rewards", Achievement(GoalStat::Victories, {1, 2}, {{1, 1}, {1, 1}}), 5, 0},
      {"negative stored tier", Achievement(GoalStat::Victories, {1, 2}, {{1, 1}, {1, 1}}), -3, -9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p;
    // Enough victories for every target in the table, so a refusal can only come from the lists or
    // the stored tiers.
    p.SetTotal("Victories", 1000);
    p.SetAchievementTier("slayer", c.tier);
    p.SetAchievementExtraTier("slayer", c.extraTier);
    const PlayerProfile before = p;
    const bool canClaim = Goals::CanClaimAchievement(p, c.achievement);
    // The claim must give the same answer as the question before it, so a button enabled by one
    // cannot be turned down by the other.
    EXPECT_EQ(Goals::TryClaimAchievement(p, c.achievement), canClaim);
    EXPECT_FALSE(canClaim);
    const bool canExtra = Goals::CanClaimAchievementExtra(p, c.achievement);
    EXPECT_EQ(Goals::TryClaimAchievementExtra(p, c.achievement), canExtra);
    EXPECT_FALSE(canExtra);
    EXPECT_EQ(p, before);
    Goals::Target(p, c.achievement);  // must not read outside the list
  }
}

// Separate profiles are used so that each reason for the badge shows alone. The daily profile
// passes from a ready mission to a ready chest to nothing; the other has only an achievement to
// claim, and its badge goes out although the extra is still open.
TEST(GoalsBadge, AnyMissionReadyLooksAtDailiesTheChestAndAchievements) {
  const auto today = At(2025, 3, 7);
  GoalsConfig config;
  config.daily = {Mission(GoalStat::Victories, 2)};
  config.achievements = {Achievement(GoalStat::UnitUpgrades, {3}, {{0, 1}})};
  config.attendance = {{1, 0}};

  PlayerProfile p;
  EXPECT_FALSE(Goals::AnyMissionReady(p, config, today));  // attendance does not count

  PlayerProfile daily;
  Goals::Record(daily, GoalStat::Victories, 2, today);
  EXPECT_TRUE(Goals::AnyMissionReady(daily, config, today));
  ASSERT_TRUE(Goals::TryClaimDaily(daily, config, 0, today));
  EXPECT_TRUE(Goals::AnyMissionReady(daily, config, today));  // now the chest
  ASSERT_TRUE(Goals::TryClaimDailyChest(daily, config, today));
  EXPECT_FALSE(Goals::AnyMissionReady(daily, config, today));

  PlayerProfile achievement;
  achievement.SetTotal("UnitUpgrades", 3);
  EXPECT_TRUE(Goals::AnyMissionReady(achievement, config, today));
  ASSERT_TRUE(Goals::TryClaimAchievement(achievement, config.achievements[0]));
  EXPECT_FALSE(Goals::AnyMissionReady(achievement, config, today));  // the extra does not count
}

}  // namespace
}  // namespace Velmora::Ossward::Progress
