#pragma once
// One staff spell. Which fields a spell uses depends on its kind.

#include <string>

#include "data/BattleEnums.h"

namespace Velmora::Ossward::Data {

struct SpellData {
  std::string id;  // stable: items and text keys use it
  SpellKind kind = SpellKind::Bolt;
  int manaCost = 0;
  int damage = 0;     // top of the range for Judgment, per second for Rot
  int damageMin = 0;  // Judgment
  int amount = 0;     // Mend heal, Harvest soul
  int maxTargets = 1;
  float range = 400;
  float radius = 0;
  float duration = 0;
  float knockback = 0;
  float killChance = 0;  // 0 to 1
  // Enhancement
  int extraTargetEvery = 0;  // 0 = never
  float killChancePerEnhancement = 0;
  float killChanceMax = 1;  // 0 to 1

  std::string NameKey() const { return "spell." + id + ".name"; }
  std::string DescriptionKey() const { return "spell." + id + ".desc"; }
};

}  // namespace Velmora::Ossward::Data
