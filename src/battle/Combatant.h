#pragma once
// One body on the battlefield: the hero, a summoned unit, a kingdom soldier
// or boss, the enemy base or the escorted cart. The simulation owns every
// body it creates for its whole life and hands them out read-only, so a
// reader may keep a body it was given (a view, the loot roll) after the body
// has left the field.

#include <cstddef>
#include <string>

#include "battle/BattleTypes.h"

#include "data/EnemyData.h"
#include "data/UnitData.h"

namespace Velmora::Ossward::Battle {

class BattleSimulation;

class Combatant final {
 public:
  static constexpr float MeleeReach = 40;

  Combatant(int id, Battle::Team team, CombatantKind kind, std::string definitionId, float x, float maxHp, float attack,
            float attackInterval, float attackIntervalJitter, float moveSpeed, float range, float areaRadius,
            float bodyRadius);

  // Fixed when the body is built.
  int Id = 0;
  Battle::Team Team = Battle::Team::Undead;
  CombatantKind Kind = CombatantKind::Hero;
  std::string DefinitionId;
  float MaxHp = 0;
  float Attack = 0;  // 0 or less: never strikes
  float AttackInterval = 0;
  float AttackIntervalJitter = 0;
  float MoveSpeed = 0;
  float Range = 0;
  float AreaRadius = 0;  // 0: single target
  float BodyRadius = 0;

  // Changed by the simulation.
  const Data::UnitData* Unit = nullptr;
  const Data::EnemyData* Enemy = nullptr;
  bool Targetable = true;
  int Lane = 0;
  bool Scored = false;
  float X = 0;
  float Hp = 0;
  bool IsMoving = false;
  bool InAura = false;
  float StunTimer = 0;
  bool Frozen = false;
  float PoisonTimer = 0;
  float PoisonDamagePerSecond = 0;
  float RevealTimer = 0;
  bool Exposed = false;
  float PolymorphTimer = 0;
  float AttackCooldown = 0;
  float PatternTimer = 0;
  bool ChargeReady = false;
  float SummonTimer = 0;

  bool IsAlive() const { return Hp > 0; }
  bool IsBoss() const { return Enemy != nullptr && Enemy->isBoss; }
  bool ActsOnItsOwn() const { return Kind == CombatantKind::Unit || Kind == CombatantKind::Enemy; }
  float Direction() const { return Team == Battle::Team::Undead ? 1.0f : -1.0f; }
  bool IsHidden() const { return Enemy != nullptr && Enemy->stealth && !Exposed && RevealTimer <= 0; }
  float EngageRange() const { return Range > MeleeReach ? Range : MeleeReach; }
  bool IsStunned() const { return StunTimer > 0; }
  bool IsPoisoned() const { return PoisonTimer > 0; }
  bool IsPolymorphed() const { return PolymorphTimer > 0; }

 private:
  friend class BattleSimulation;
  // Place in the field list's joining order and in the simulation's
  // position index; only meaningful while the body is on the field.
  long long m_JoinOrder = 0;
  int m_IndexSlot = -1;
  // Where this body's last target search started in the other side's bucket.
  mutable std::size_t m_SearchHint = 0;
};

}  // namespace Velmora::Ossward::Battle
