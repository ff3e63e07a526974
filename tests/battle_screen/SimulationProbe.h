#pragma once
// The one friend of the simulation in this test binary (a second definition
// of it would break the one-definition rule): tests that need to set
// resources, scores or the result directly include this header.

#include "battle/BattleSimulation.h"

namespace Velmora::Ossward::Battle {

// Friend of the simulation: sets resources and scores directly.
class BattleSimulationProbe {
 public:
  static void SetSoul(BattleSimulation& sim, float soul) { sim.m_Soul = soul; }
  static void SetMana(BattleSimulation& sim, float mana) { sim.m_Mana = mana; }
  static void SetPoints(BattleSimulation& sim, int undead, int kingdom) {
    sim.m_UndeadPoints = undead;
    sim.m_KingdomPoints = kingdom;
  }
  static void SetSpellCooldown(BattleSimulation& sim, float seconds) { sim.m_SpellCooldown = seconds; }
  static void SetElapsed(BattleSimulation& sim, float seconds) { sim.m_Elapsed = seconds; }
  static void Decide(BattleSimulation& sim, BattleResult result) { sim.m_Result = result; }
  static void SetObjectiveHp(BattleSimulation& sim, float hp) { sim.m_Objective->Hp = hp; }
};

}  // namespace Velmora::Ossward::Battle
