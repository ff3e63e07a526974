#pragma once
// Value types shared by the battle rules and their readers (the battle
// screen, the reward grant, the loot roll and the mission rules).

#include "data/SpellData.h"
#include "data/UnitData.h"

namespace Velmora::Ossward::Battle {

enum class Team { Undead, Kingdom };
enum class CombatantKind { Hero, Unit, Enemy, Base, Cart };
enum class HitKind { Attack, Skill, Spell, Poison };
enum class BattleResult { InProgress, Victory, Defeat };
enum class SummonResult { Summoned, NotEnoughSoul, OnCooldown, BattleOver, NotAllowed };

// Summed from learned hero skills and equipped armour before a battle; the
// simulation keeps its own copy. Shares are fractions (0.1 = 10%).
struct HeroBonuses {
  float heroHp = 0;
  float heroRegen = 0;
  float heroMoveSpeed = 0;
  float heroDamageReduction = 0;
  float manaMax = 0;
  float manaRegen = 0;
  float manaCostReduction = 0;
  float soulMax = 0;
  float soulRegen = 0;
  float summonCooldownReduction = 0;
  float auraAttack = 0;
  float auraMoveSpeed = 0;
  float auraDamageReduction = 0;
  float auraSkillChance = 0;
  float auraRegen = 0;
  float auraAttackSpeed = 0;
  float auraRadius = 0;
  float auraBerserk = 0;
  // Read by the reward grant and the loot roll, not by the battle.
  float exp = 0;
  float gold = 0;
  float drop = 0;
  float luck = 0;
  int staffEnhancement = 0;
  // Read when armour bonuses are summed, not by the battle.
  int armorEnhancement = 0;
};

// One card of the destiny hand: exactly one of the two is set.
struct DestinyCard {
  DestinyCard(const Data::UnitData* unitCard, const Data::SpellData* spellCard) : unit(unitCard), spell(spellCard) {}
  const Data::UnitData* unit = nullptr;
  const Data::SpellData* spell = nullptr;
};

}  // namespace Velmora::Ossward::Battle
