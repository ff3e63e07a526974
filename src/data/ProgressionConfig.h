#pragma once
// Battle rewards and the hero's experience curve: one asset, named "ProgressionConfig".

namespace Velmora::Ossward::Data {

struct ProgressionConfig {
  // Gold
  float killGoldPerHp = 0.01f;
  int clearGoldPerStage = 500;
  // Experience
  float killExpPerHp = 0.05f;
  float clearExpBonus = 0.5f;
  float expCurveBase = 50;
  float expCurveDivisor = 20;
  int maxHeroLevel = 999;
  // Replays and gems
  float replayRewardRatio = 0.5f;  // 0 to 1
  int bossFirstClearGems = 20;
  int threeStarGems = 3;

  // Experience from hero level n to n + 1.
  int ExpToNextLevel(int n) const;
};

}  // namespace Velmora::Ossward::Data
