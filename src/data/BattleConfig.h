#pragma once
// Global battle settings: one asset, named "BattleConfig".

namespace Velmora::Ossward::Data {

struct BattleConfig {
  static constexpr int StageCount = 120;  // the last stage number
  // The most units the army may hold (MenuCatalog.units): the army screen
  // has room for three rows of three cards and the battle HUD for one summon
  // slot each. The content checker refuses a larger army.
  static constexpr int ArmySize = 9;

  // Field
  float stageLength = 2400;
  // Hero
  int heroHp = 2000;
  float heroMoveSpeed = 90;
  float auraRadius = 250;
  float spellCooldown = 0.5f;
  // Soul (summons)
  int soulStart = 50;
  int soulMax = 200;
  float soulPerSecond = 3;
  // Mana (spells)
  int manaStart = 50;
  int manaMax = 100;
  float manaPerSecond = 2;
  // Enemy base and waves
  int enemyBaseHpStage1 = 5000;
  float enemyBaseHpGrowth = 0.15f;
  float threatPerSecondFirst = 2.5f;
  float threatPerSecondLast = 8;
  float specialWaveBaseHpRatio = 0.5f;  // 0 to 1
  float specialWaveSeconds = 30;
  float hellWaveInterval = 30;  // authored, read by no rule
  int hellWaveSize = 8;         // authored, read by no rule
  // Aura
  float auraAttackBonus = 0.1f;
  float auraMoveSpeedBonus = 0.1f;
  float auraSkillChanceBonus = 0;
  float auraDamageReduction = 0;
  // Staffs
  float staffPowerPerEnhancement = 0.07f;
  // Special modes
  float cartStopSeconds = 1;
  float cartGoalDistance = 150;
  float destinyCardInterval = 2.5f;  // must be above 0
  int destinyMaxCards = 5;
  int destinyStartCards = 2;
  float destinySpellShare = 0.3f;  // 0 to 1
  int graveyardRallyMana = 90;
  // Crowd control
  float stunSeconds = 1;               // authored, read by no rule
  float knockbackDistance = 60;        // authored, read by no rule
  float bossCrowdControlScale = 0.5f;  // 0 to 1

  // The enemy base's HP at a stage; stages outside 1..StageCount count as the nearest end.
  int EnemyBaseHp(int stage) const;
  // Threat the enemy base sends per second, rising linearly from the first stage to the last.
  float ThreatPerSecond(int stage) const;
};

}  // namespace Velmora::Ossward::Data
