#pragma once
// Attendance, daily missions, the daily chest and achievements: one asset, named "Goals".

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Ossward::Data {

// The member names are keys in the profile.
enum class GoalStat {
  Victories,
  EnemiesDefeated,
  UnitUpgrades,
  GachaDraws,
  ItemEnhancements,
  HighestStage,
  BossesDefeated
};

inline std::span<const std::string_view> EnumNames(GoalStat) {
  static constexpr std::string_view names[] = {"Victories",        "EnemiesDefeated", "UnitUpgrades",  "GachaDraws",
                                               "ItemEnhancements", "HighestStage",    "BossesDefeated"};
  return names;
}

struct GoalReward {
  int gold = 0;
  int gems = 0;
};

struct GoalsConfig {
  struct DailyMission {
    std::string id;  // text key "mission.daily." + id
    GoalStat stat = GoalStat::Victories;
    int target = 0;
    GoalReward reward;
    std::string icon;  // sprite name
  };

  struct Achievement {
    std::string id;  // text keys "achievement." + id + ".name" / ".desc"
    GoalStat stat = GoalStat::Victories;
    std::string icon;
    std::vector<int> targets;         // tier thresholds, ascending
    std::vector<GoalReward> rewards;  // one per target
  };

  std::vector<GoalReward> attendance;  // days 1 to 7
  std::vector<DailyMission> daily;
  GoalReward dailyChest;
  std::vector<Achievement> achievements;
};

}  // namespace Velmora::Ossward::Data
