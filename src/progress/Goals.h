#pragma once
// Goal counters, daily missions and the daily chest, the attendance cycle
// and tiered achievements with their one extra claim.
//
// Every rule that depends on the day takes `today` from the caller (the
// device's local date and time); none reads a clock or saves. A refused
// Try... changes nothing but the daily roll-over that the reads perform,
// and each Can... refuses exactly what its Try... refuses.

#include <string>

#include "data/GoalsConfig.h"
#include "progress/LocalDate.h"
#include "progress/PlayerProfile.h"

namespace Velmora::Ossward::Progress {

class Goals {
 public:
  // Daily missions are told apart by the bits of one int.
  static constexpr int DailyBits = 32;
  static constexpr int AttendanceCycle = 7;

  // "yyyy-MM-dd".
  static std::string DayKey(const LocalDateTime& day);
  // Starts the day's counters and claims afresh when the day key changed.
  static void StartDay(PlayerProfile& profile, const LocalDateTime& today);

  static void Record(PlayerProfile& profile, Data::GoalStat stat, int amount, const LocalDateTime& today);
  static int Total(const PlayerProfile& profile, Data::GoalStat stat);
  static void Grant(PlayerProfile& profile, const Data::GoalReward& reward);

  // Daily missions.
  static int DailyProgress(PlayerProfile& profile, const Data::GoalsConfig::DailyMission& mission,
                           const LocalDateTime& today);
  // A bit outside the int reads as not claimed; such a mission cannot be
  // claimed either.
  static bool IsDailyClaimed(PlayerProfile& profile, int index, const LocalDateTime& today);
  static int DailyDone(PlayerProfile& profile, const Data::GoalsConfig& config, const LocalDateTime& today);
  static bool CanClaimDaily(PlayerProfile& profile, const Data::GoalsConfig& config, int index,
                            const LocalDateTime& today);
  static bool TryClaimDaily(PlayerProfile& profile, const Data::GoalsConfig& config, int index,
                            const LocalDateTime& today);
  static bool CanClaimDailyChest(PlayerProfile& profile, const Data::GoalsConfig& config, const LocalDateTime& today);
  static bool TryClaimDailyChest(PlayerProfile& profile, const Data::GoalsConfig& config, const LocalDateTime& today);

  // Attendance: the cycle day (1 to 7) that the next claim pays.
  static int AttendanceDay(const PlayerProfile& profile);
  // Whether today's key is still unclaimed; the overload with the content
  // also needs a reward to pay, as the claim does.
  static bool CanClaimAttendance(const PlayerProfile& profile, const LocalDateTime& today);
  static bool CanClaimAttendance(const PlayerProfile& profile, const Data::GoalsConfig& config,
                                 const LocalDateTime& today);
  static bool TryClaimAttendance(PlayerProfile& profile, const Data::GoalsConfig& config, const LocalDateTime& today);

  // Achievements.
  static int Tier(const PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement);
  static bool IsComplete(const PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement);
  // The next tier's target, or the last one once complete; 0 without targets.
  static int Target(const PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement);
  static bool CanClaimAchievement(const PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement);
  static bool TryClaimAchievement(PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement);
  static bool CanClaimAchievementExtra(const PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement);
  static bool TryClaimAchievementExtra(PlayerProfile& profile, const Data::GoalsConfig::Achievement& achievement);

  // The menu badge: a daily mission, the chest or an achievement tier ready.
  static bool AnyMissionReady(PlayerProfile& profile, const Data::GoalsConfig& config, const LocalDateTime& today);
};

}  // namespace Velmora::Ossward::Progress
