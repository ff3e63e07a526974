#pragma once
// Sound effects of the battle's events. The audio player's per-id replay
// gaps keep crowded fights from stacking the same sound.

#include <span>
#include <string_view>
#include <utility>

#include "battle/BattleSimulation.h"

namespace Velmora::Ossward::Battle {

class BattleSounds {
 public:
  // Attack sounds by the attacker's definition id; melee has none of its own.
  static constexpr std::pair<std::string_view, std::string_view> Shots[] = {
      {"skeleton_archer", "arrow_shot"},
      {"hunter", "arrow_shot"},
      {"forest_ranger", "arrow_shot"},
      {"slinger", "arrow_shot"},
      {"plague_thrower", "splash"},
      {"bottle_thrower", "splash"},
      {"banshee", "wail"},
  };

  // Subscribes to the five events; never unsubscribes, so it must live as
  // long as the simulation holds its handlers.
  explicit BattleSounds(BattleSimulation& simulation);

  void OnSpawned(const Combatant& body);
  void OnAttacked(const Combatant& attacker, const Combatant& target, Data::UnitSkill skill);
  void OnDamaged(const Combatant& body, float amount, HitKind kind);
  void OnDied(const Combatant& body);
  void OnSpellCast(const Data::SpellData& spell, BattleSimulation::BodyList targets);

 private:
  BattleSimulation* m_Simulation;
};

}  // namespace Velmora::Ossward::Battle
