#pragma once
// One undead unit the player can own, upgrade and summon.

#include <string>

#include "data/BattleEnums.h"

namespace Velmora::Ossward::Data {

struct UnitData {
  static constexpr int MaxLevel = 20;

  std::string id;  // stable: save data and text keys use it
  // Cost
  int unlockGold = 0;  // 0 or less: owned at level 1 from the start
  int soulCost = 0;
  float summonCooldown = 0;
  int upgradeMultiplier = 1;
  // Combat (level 1)
  int hpLv1 = 0;
  int attackLv1 = 0;
  float attackInterval = 0;
  float attackIntervalJitter = 0;
  float moveSpeed = 0;
  float range = 0;
  AttackStyle attackStyle = AttackStyle::Melee;  // authored, read by no rule
  TargetStyle targetStyle = TargetStyle::Single;
  float areaRadius = 120;
  // Skill
  UnitSkill skill = UnitSkill::None;
  float skillChance = 0;  // 0 to 1
  float skillDamageMultiplier = 1;
  float skillStunSeconds = 0;
  float skillKnockback = 0;
  float skillRadius = 0;
  int skillCount = 0;
  bool skillNeedsAura = false;

  // A level-1 value at a level: doubles linearly up to MaxLevel; levels below 1 count as 1.
  static int Scale(int lv1, int level);
  int HpAt(int level) const { return Scale(hpLv1, level); }
  int AttackAt(int level) const { return Scale(attackLv1, level); }
  // Gold to raise the unit from `level` by one (levels clamp to 1..MaxLevel-1).
  int UpgradeCost(int level) const;

  std::string NameKey() const { return "unit." + id + ".name"; }
  std::string DescriptionKey() const { return "unit." + id + ".desc"; }
};

}  // namespace Velmora::Ossward::Data
