/*
 * Keeps the player's goals in the profile: daily missions with their chest, attendance rewards and
 * tiered achievements. Recorded events raise a daily and a lifetime counter, and the claim methods
 * compare those with the targets in the content. Each claim follows one pattern: a CanClaim test,
 * then the reward and the mark that stops a second payment. Daily state belongs to one date and is
 * cleared by StartDay, which the daily queries call themselves; that is why even some reading
 * methods take a profile they can change.
 */
#include "progress/Goals.h"

#include <cstdio>

#include "data/BattleEnums.h"
#include "progress/Wallet.h"

namespace Velmora::Ossward::Progress {

namespace {

// Counters are keyed by the stat's declared name.
std::string_view StatName(Data::GoalStat stat) { return Data::EnumName(stat); }

// Unlike plain %, the result is never negative for a positive divisor: -1 with divisor 7 gives 6.
// A damaged negative count thus still yields a usable index.
int Modulo(int value, int divisor) {
  const int r = value % divisor;
  return r < 0 ? r + divisor : r;
}

}  // namespace

// Zero-padded so that equal dates give equal text: day 7 of month 3 ends in "-03-07". The keys are
// only compared for equality.
std::string Goals::DayKey(const LocalDateTime& day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

// Any change of date resets the day, whether the clock went forward or back. Lifetime totals,
// attendance and achievements are left alone, and a second call on the same day changes nothing.
void Goals::StartDay(PlayerProfile& profile, const LocalDateTime& today) {
  std::string key = DayKey(today);
  if (profile.dailyDate == key) return;
  profile.dailyDate = std::move(key);
  profile.daily.clear();
  profile.dailyClaimed = 0;
  profile.dailyChestClaimed = false;
}

// The roll-over has to come before the addition, or today's amount would be added to an earlier
// day's count and then wiped by the next query.
void Goals::Record(PlayerProfile& profile, Data::GoalStat stat, int amount, const LocalDateTime& today) {
  if (amount <= 0) return;
  StartDay(profile, today);
  const std::string_view name = StatName(stat);
  if (name.empty()) return;
  profile.SetDaily(name, SaturatingAdd(profile.Daily(name), amount));
  profile.SetTotal(name, SaturatingAdd(profile.Total(name), amount));
}

// These two stats are read from the profile's own fields, not from the counters Record writes.
// DailyProgress makes no such exception and reads the daily counter for every stat.
int Goals::Total(const PlayerProfile& profile, Data::GoalStat stat) {
  switch (stat) {
    case Data::GoalStat::BossesDefeated: return profile.bossesDefeated;
    case Data::GoalStat::HighestStage: return profile.highestCleared;
    default: return profile.Total(StatName(stat));
  }
}

// Pays without any check or mark; callers must have passed their CanClaim test and must record the
// claim themselves.
void Goals::Grant(PlayerProfile& profile, const Data::GoalReward& reward) {
  Wallet::Earn(profile.gold, reward.gold);
  Wallet::Earn(profile.gems, reward.gems);
}

// Capped for display: a count of 12 against a target of 10 gives 10.
int Goals::DailyProgress(PlayerProfile& profile, const Data::GoalsConfig::DailyMission& mission,
                         const LocalDateTime& today) {
  StartDay(profile, today);
  const int count = profile.Daily(StatName(mission.stat));
  return count < mission.target ? count : mission.target;
}

// Each mission has one bit in dailyClaimed, chosen by its index. A negative index would make the
// shift invalid, so it is answered before the shift.
bool Goals::IsDailyClaimed(PlayerProfile& profile, int index, const LocalDateTime& today) {
  StartDay(profile, today);
  if (index < 0) return false;
  return (static_cast<unsigned>(profile.dailyClaimed) >> (index % DailyBits) & 1u) != 0;
}

// Counts missions whose reward was claimed, not those merely completed, so the chest waits until
// each one has been collected.
int Goals::DailyDone(PlayerProfile& profile, const Data::GoalsConfig& config, const LocalDateTime& today) {
  int done = 0;
  const int count = static_cast<int>(config.daily.size());
  for (int i = 0; i < count; ++i)
    if (IsDailyClaimed(profile, i, today)) ++done;
  return done;
}

bool Goals::CanClaimDaily(PlayerProfile& profile, const Data::GoalsConfig& config, int index,
                          const LocalDateTime& today) {
  // Must come first, as the index is used on config.daily right after.
  if (index < 0 || index >= static_cast<int>(config.daily.size())) return false;
  const auto& mission = config.daily[static_cast<std::size_t>(index)];
  if (IsDailyClaimed(profile, index, today)) return false;
  return DailyProgress(profile, mission, today) >= mission.target;
}

bool Goals::TryClaimDaily(PlayerProfile& profile, const Data::GoalsConfig& config, int index,
                          const LocalDateTime& today) {
  if (!CanClaimDaily(profile, config, index, today)) return false;
  // One int holds the day's claims: missions 32 apart share a bit.
  profile.dailyClaimed = static_cast<int>(static_cast<unsigned>(profile.dailyClaimed) | (1u << (index % DailyBits)));
  // The bit is already set at this point. With mission 0 claimed and index 2, the mask goes from 1
  // to 5.
  Grant(profile, config.daily[static_cast<std::size_t>(index)].reward);
  return true;
}

bool Goals::CanClaimDailyChest(PlayerProfile& profile, const Data::GoalsConfig& config, const LocalDateTime& today) {
  // Tested as stored, before the roll-over that DailyDone performs.
  if (profile.dailyChestClaimed) return false;
  return DailyDone(profile, config, today) >= static_cast<int>(config.daily.size());
}

bool Goals::TryClaimDailyChest(PlayerProfile& profile, const Data::GoalsConfig& config, const LocalDateTime& today) {
  if (!CanClaimDailyChest(profile, config, today)) return false;
  profile.dailyChestClaimed = true;
  Grant(profile, config.dailyChest);
  return true;
}

// Counted from 1 for display: a count of 0 is day 1, and a count equal to AttendanceCycle is day 1
// again.
int Goals::AttendanceDay(const PlayerProfile& profile) { return Modulo(profile.attendanceCount, AttendanceCycle) + 1; }

bool Goals::CanClaimAttendance(const PlayerProfile& profile, const LocalDateTime& today) {
  return profile.attendanceDate != DayKey(today);
}

// The check for an empty list also protects TryClaimAttendance, which divides by the number of
// rewards.
bool Goals::CanClaimAttendance(const PlayerProfile& profile, const Data::GoalsConfig& config,
                               const LocalDateTime& today) {
  return !config.attendance.empty() && CanClaimAttendance(profile, today);
}

bool Goals::TryClaimAttendance(PlayerProfile& profile, const Data::GoalsConfig& config, const LocalDateTime& today) {
  if (!CanClaimAttendance(profile, config, today)) return false;
  const int rewards = static_cast<int>(config.attendance.size());
  // Position in the cycle first, then wrapped into the list, so a list shorter than the cycle
  // repeats: with 3 rewards, position 4 pays index 1.
  const int index = Modulo(Modulo(profile.attendanceCount, AttendanceCycle), rewards);
  Grant(profile, config.attendance[static_cast<std::size_t>(index)]);
  // Moves only on a claim, so a missed day delays the next reward instead of skipping it.
  profile.attendanceCount = SaturatingAdd(profile.attendanceCount, 1);
  profile.attendanceDate = DayKey(today);
  return true;
}

// The number of tiers already claimed, which is also the index of the next one to claim.
int Goals::Tier(const PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement) {
  return profile.AchievementTier(achievement.id);
}

// An achievement without targets is complete from tier 0.
bool Goals::IsComplete(const PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement) {
  return Tier(profile, achievement) >= static_cast<int>(achievement.targets.size());
}

// Once all tiers are claimed the last target stays in view: with targets 10, 50, 100 and tier 3,
// the index is clamped to 2 and the result is 100.
int Goals::Target(const PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement) {
  const int count = static_cast<int>(achievement.targets.size());
  if (count == 0) return 0;
  const int index = Clamp(Tier(profile, achievement), 0, count - 1);
  return achievement.targets[static_cast<std::size_t>(index)];
}

bool Goals::CanClaimAchievement(const PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement) {
  const int tier = Tier(profile, achievement);
  // A damaged tier or content with fewer rewards than targets has nothing
  // to pay at this tier.
  if (tier < 0 || tier >= static_cast<int>(achievement.rewards.size())) return false;
  // Needed because Target clamps: past the end it would return the last target again, which the
  // total has already reached.
  if (IsComplete(profile, achievement)) return false;
  return Total(profile, achievement.stat) >= Target(profile, achievement);
}

// Claims one tier per call. A total that passes several targets at once needs a call for each,
// paid in order.
bool Goals::TryClaimAchievement(PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement) {
  if (!CanClaimAchievement(profile, achievement)) return false;
  const int tier = Tier(profile, achievement);
  Grant(profile, achievement.rewards[static_cast<std::size_t>(tier)]);
  profile.SetAchievementTier(achievement.id, tier + 1);
  return true;
}

// The extra pays the reward of the latest claimed tier once more, so at least one tier must have
// been claimed normally.
bool Goals::CanClaimAchievementExtra(const PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement) {
  const int tier = Tier(profile, achievement);
  // A stored tier beyond the rewards (the content lost tiers) pays nothing.
  if (tier <= 0 || tier > static_cast<int>(achievement.rewards.size())) return false;
  return profile.AchievementExtraTier(achievement.id) < tier;
}

bool Goals::TryClaimAchievementExtra(PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement) {
  if (!CanClaimAchievementExtra(profile, achievement)) return false;
  const int tier = Tier(profile, achievement);
  Grant(profile, achievement.rewards[static_cast<std::size_t>(tier - 1)]);
  // Set to the tier itself, not raised by one. With tier 3 and extra tier 1, this pays only the
  // third reward, and the extra for tier 2 can no longer be claimed.
  profile.SetAchievementExtraTier(achievement.id, tier);
  return true;
}

// Covers daily missions, the chest and achievements; attendance and achievement extras are not
// looked at.
bool Goals::AnyMissionReady(PlayerProfile& profile, const Data::GoalsConfig& config, const LocalDateTime& today) {
  const int count = static_cast<int>(config.daily.size());
  for (int i = 0; i < count; ++i)
    if (CanClaimDaily(profile, config, i, today)) return true;
  // With at least one mission, the loop above has already rolled the day over, so the chest flag
  // read here is today's. An empty mission list never reports a chest.
  if (count > 0 && !profile.dailyChestClaimed && DailyDone(profile, config, today) == count) return true;
  for (const auto& achievement : config.achievements)
    if (CanClaimAchievement(profile, achievement)) return true;
  return false;
}

}  // namespace Velmora::Ossward::Progress
