#pragma once
// One kingdom soldier or boss.

#include <string>

#include "data/BattleEnums.h"

namespace Velmora::Ossward::Data {

struct EnemyData {
  std::string id;  // stable: text keys and the codex use it
  // Combat
  int hp = 0;
  int attack = 0;
  float attackInterval = 0;
  float attackIntervalJitter = 0;
  float moveSpeed = 0;
  float range = 0;
  AttackStyle attackStyle = AttackStyle::Melee;  // authored, read by no rule
  TargetStyle targetStyle = TargetStyle::Single;
  float areaRadius = 120;
  int threat = 10;  // at least 1
  // Traits
  bool stealth = false;
  float stealthDelay = 3;
  bool isBoss = false;
  const EnemyData* summons = nullptr;  // shared content instance; may be this very enemy
  float summonInterval = 0;
  int summonCount = 0;
  // Boss pattern
  BossPattern pattern = BossPattern::None;
  float patternInterval = 8;
  float patternChance = 0.25f;  // 0 to 1
  float patternRadius = 400;
  float patternValue = 0;
  float patternSeconds = 1.5f;

  std::string NameKey() const { return "enemy." + id + ".name"; }
  // What sending this soldier costs the base; never below 1 so a badly authored
  // soldier cannot be sent for free.
  int Threat() const { return threat < 1 ? 1 : threat; }
};

}  // namespace Velmora::Ossward::Data
