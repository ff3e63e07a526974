// The kingdom's side: soldiers paid from the threat budget, the special
// wave, reinforcement calls and the boss patterns.

#include <algorithm>
#include <cmath>

#include "battle/BattleSimulation.h"
#include "common/Numeric.h"

namespace Velmora::Ossward::Battle {

using Data::BossPattern;
using Data::StageMode;

// Threat grows with time and is spent on soldiers, who wait in m_Pending. One call adds at most
// one regular and one special wave soldier.
void BattleSimulation::SpawnEnemies(float deltaTime) {
  if (m_Stage->spawns.empty()) return;
  const float threatPerSecond = m_Config->ThreatPerSecond(m_Stage->number) * m_Stage->threatScale;
  m_ThreatBudget += threatPerSecond * deltaTime;
  // The pick is kept until the budget covers it. Picking anew each step would favour cheap
  // soldiers over their weights. At 2 threat per second a soldier of threat 5 takes 2.5 seconds
  // from an empty budget.
  if (m_NextEnemy == nullptr) m_NextEnemy = PickEnemy();
  if (m_NextEnemy != nullptr && m_ThreatBudget >= static_cast<float>(m_NextEnemy->Threat())) {
    m_ThreatBudget -= static_cast<float>(m_NextEnemy->Threat());
    const int lane = NextEnemyLane();
    m_Pending.push_back(&CreateEnemy(*m_NextEnemy, m_EnemyBase->X, lane));
    m_NextEnemy = nullptr;
  }

  // Tested against the objective, so on a boss stage the boss's Hp sets off the wave. The flag
  // lets it happen once per battle.
  if (!m_SpecialWaveTriggered && m_Objective->Hp <= m_Objective->MaxHp * m_Config->specialWaveBaseHpRatio) {
    m_SpecialWaveTriggered = true;
    // The wave has its own budget: 2 threat per second for 10 seconds gives 20, spent one soldier
    // at a time. The zero timer sends the first in this same call.
    m_WaveThreat = threatPerSecond * m_Config->specialWaveSeconds;
    m_WaveTimer = 0;
  }
  if (m_WaveThreat > 0) {
    m_WaveTimer -= deltaTime;
    if (m_WaveTimer <= 0) {
      const Data::EnemyData* enemy = PickEnemy();
      if (enemy != nullptr) {
        const int lane = NextEnemyLane();
        m_Pending.push_back(&CreateEnemy(*enemy, m_EnemyBase->X, lane));
        // The last soldier may overdraw: 3 left minus a threat of 5 is -2, which ends the wave.
        m_WaveThreat -= static_cast<float>(enemy->Threat());
      } else {
        m_WaveThreat = 0;
      }
      m_WaveTimer = SpecialWaveSpacing;
    }
  }
}

const Data::EnemyData* BattleSimulation::PickEnemy() {
  const auto& spawns = m_Stage->spawns;
  int total = 0;
  for (const auto& spawn : spawns) total = SaturatingAdd(total, spawn.Weight());
  int r = m_Random->Next(total);
  // Each weight takes its share off r, and the entry that brings it below 0 wins. With weights 3,
  // 1 and 2, r = 3 goes to 0, then -1, so the second is chosen.
  for (const auto& spawn : spawns) {
    r -= spawn.Weight();
    if (r < 0) return spawn.enemy;
  }
  return spawns.empty() ? nullptr : spawns.back().enemy;
}

int BattleSimulation::NextEnemyLane() {
  if (Mode() != StageMode::Graveyard) return 0;
  const int lanes = m_Stage->graveyardLanes;
  // A single lane needs no draw.
  return lanes > 1 ? m_Random->Next(lanes) : 0;
}

void BattleSimulation::CallReinforcements(Combatant& body, float deltaTime) {
  const Data::EnemyData& enemy = *body.Enemy;
  if (enemy.summons == nullptr || enemy.summonCount <= 0) return;
  // An interval of 0 or less would call on every step without end.
  if (!(enemy.summonInterval > 0)) return;
  body.SummonTimer -= deltaTime;
  if (body.SummonTimer > 0) return;
  // Set rather than added to, so a long step makes one call and drops the excess time.
  body.SummonTimer = enemy.summonInterval;
  const float baseX = m_EnemyBase->X;
  for (int i = 1; i <= enemy.summonCount; ++i) {
    // Recruits line up behind the caller, no further than the base: from 900 with the base at 950
    // they stand at 930, 950 and 950.
    const float x = std::min(baseX, body.X + SummonSpread * static_cast<float>(i));
    m_Pending.push_back(&CreateEnemy(*enemy.summons, x, body.Lane));
  }
}

// Handles the patterns that run on time; those tied to a blow are in StrikeWithPattern, and each
// switch passes over the other's.
void BattleSimulation::UsePattern(Combatant& boss, float deltaTime) {
  const Data::EnemyData& enemy = *boss.Enemy;
  switch (enemy.pattern) {
    case BossPattern::Polymorph: {
      boss.PatternTimer -= deltaTime;
      if (boss.PatternTimer > 0) return;
      // The wait restarts even if no unit turns out to be in reach.
      boss.PatternTimer = enemy.patternInterval;
      Combatant* nearest = nullptr;
      float best = 0;
      for (Combatant* body : m_Combatants) {
        // Units already changed are skipped, so the effect moves on to another instead of being
        // renewed.
        if (body->Kind != CombatantKind::Unit || !body->IsAlive() || body->IsPolymorphed()) continue;
        const float d = std::fabs(body->X - boss.X);
        if (d > enemy.patternRadius) continue;
        if (nearest == nullptr || d < best) {
          nearest = body;
          best = d;
        }
      }
      if (nearest != nullptr) nearest->PolymorphTimer = enemy.patternSeconds;
      return;
    }
    case BossPattern::Teleport: {
      boss.PatternTimer -= deltaTime;
      if (boss.PatternTimer > 0) return;
      boss.PatternTimer = enemy.patternInterval;
      const float r = m_Random->NextFloat();
      // The draw becomes a shift either way: r = 0.75 with radius 200 moves 100 to the right. SetX
      // keeps the position index in step with the move.
      SetX(boss, Clamp(boss.X + (2 * r - 1) * enemy.patternRadius, HeroMinX, m_EnemyBase->X));
      return;
    }
    case BossPattern::HolyAura: {
      // Scaling by the step length keeps damage per second even: a value of 10 over 0.1 seconds
      // deals 1.
      const float amount = enemy.patternValue * deltaTime;
      // By index: a listener of Damaged may bring a unit onto the field.
      for (std::size_t i = 0; i < m_Combatants.size(); ++i) {
        Combatant* body = m_Combatants[i];
        if (body->Team != Team::Undead || !body->IsAlive()) continue;
        if (std::fabs(body->X - boss.X) <= enemy.patternRadius) Damage(*body, amount, HitKind::Poison);
      }
      return;
    }
    default: return;
  }
}

// True means the pattern has dealt the blow itself; false means nothing was done and the strike is
// still the caller's to make.
bool BattleSimulation::StrikeWithPattern(Combatant& boss, Combatant& target, float damage) {
  const Data::EnemyData& enemy = *boss.Enemy;
  switch (enemy.pattern) {
    case BossPattern::ShieldBash:
      Damage(target, damage, HitKind::Attack);
      if (m_Random->NextFloat() < enemy.patternChance) {
        Knockback(target, enemy.patternValue);
        ApplyStun(target, enemy.patternSeconds, false);
      }
      return true;
    case BossPattern::Purify:
      // A unit loses all the Hp it has left; other kinds take the normal damage.
      Damage(target, target.Kind == CombatantKind::Unit ? target.Hp : damage, HitKind::Attack);
      return true;
    case BossPattern::Breath:
      m_Targets.clear();
      CollectAround(target.X, std::max(boss.AreaRadius, 1.0f), true, boss.Team, boss.Lane);
      for (std::size_t i = 0; i < m_Targets.size(); ++i) {
        Combatant* body = m_Targets[i];
        Damage(*body, damage, HitKind::Attack);
        // Each body caught gets its own stun roll.
        if (m_Random->NextFloat() < enemy.patternChance) ApplyStun(*body, enemy.patternSeconds, false);
      }
      return true;
    case BossPattern::Sweep:
      m_Targets.clear();
      CollectInFront(boss, boss.EngageRange());
      SortByDistance(m_Targets, boss.X);
      // Here patternValue is a number of targets, at least 1. Sorting first makes the cut keep the
      // nearest.
      Truncate(m_Targets, std::max(1, RoundToEven(enemy.patternValue)));
      for (std::size_t i = 0; i < m_Targets.size(); ++i) Damage(*m_Targets[i], damage, HitKind::Attack);
      return true;
    default: return false;
  }
}

}  // namespace Velmora::Ossward::Battle
