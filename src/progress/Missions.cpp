/*
 * Turns a finished battle into a star mask and books it on the profile. Evaluate asks IsMet about
 * the stage's missions, and Record merges the resulting mask into the stored one and pays gems
 * through Wallet. The two are separate calls, so evaluating a battle changes nothing until its
 * mask is recorded.
 */
#include "progress/Missions.h"

#include "progress/Wallet.h"

namespace Velmora::Ossward::Progress {

namespace {
constexpr int GradedMissions = 2;
}

int Missions::Evaluate(const Data::StageData& stage, const Battle::BattleSimulation& simulation) {
  if (simulation.Result() != Battle::BattleResult::Victory) return 0;
  int mask = ClearStar;
  const int count = static_cast<int>(stage.missions.size());
  // Later missions are ignored. A stage listing just one mission can reach mask 3 at most, so it
  // never completes AllStars.
  for (int i = 0; i < GradedMissions && i < count; ++i)
    if (IsMet(stage.missions[static_cast<std::size_t>(i)], simulation)) mask |= 1 << (i + 1);
  return mask;
}

// Every limit is inclusive. For the two Hp types the value is a fraction of MaxHp: 0.5 with MaxHp
// 200 needs 100.
bool Missions::IsMet(const Data::StageMission& mission, const Battle::BattleSimulation& simulation) {
  const float value = mission.value;
  switch (mission.type) {
    case Data::MissionType::ClearWithin: return simulation.Elapsed() <= value;
    case Data::MissionType::StaffKills: return static_cast<float>(simulation.SpellKills()) >= value;
    case Data::MissionType::MaxUnitLosses: return static_cast<float>(simulation.UnitLosses()) <= value;
    case Data::MissionType::HeroHpAbove: {
      const auto& hero = simulation.Hero();
      return hero.Hp >= hero.MaxHp * value;
    }
    case Data::MissionType::SummonUnit:
      return mission.unit != nullptr && static_cast<float>(simulation.SummonCount(*mission.unit)) >= value;
    // With no unit named there is nothing to forbid, so this passes where SummonUnit fails.
    case Data::MissionType::ForbidUnit: return mission.unit == nullptr || simulation.SummonCount(*mission.unit) == 0;
    case Data::MissionType::CartHpAbove: {
      const auto* cart = simulation.Cart();
      return cart != nullptr && cart->Hp >= cart->MaxHp * value;
    }
    case Data::MissionType::CardsLeft: return static_cast<float>(simulation.Cards().size()) >= value;
  }
  return false;
}

int Missions::Record(PlayerProfile& profile, const Data::ProgressionConfig& config, const Data::StageData& stage,
                     int mask) {
  const int old = profile.StarMask(stage.number);
  // Stars from separate wins add up: stored 3 with a new 5 gives 7 and pays, while repeating 5
  // later changes nothing.
  const int merged = old | mask;
  if (merged == old) return 0;
  profile.SetStarMask(stage.number, merged);
  if (old != AllStars && merged == AllStars) {
    Wallet::Earn(profile.gems, config.threeStarGems);
    return config.threeStarGems;
  }
  return 0;
}

int Missions::StarCount(int mask) {
  int count = 0;
  for (int bit = 0; bit < 3; ++bit)
    if ((mask >> bit) & 1) ++count;
  return count;
}

}  // namespace Velmora::Ossward::Progress
