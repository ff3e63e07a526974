// The player's undead joining the battle: summons for soul, the graveyard
// rally for mana, and the destiny hand.

#include <algorithm>
#include <cmath>

#include "battle/BattleSimulation.h"
#include "common/Numeric.h"

namespace Velmora::Ossward::Battle {

using Data::StageMode;

// The order of the checks decides the reason reported: a unit both on cooldown and too dear
// returns OnCooldown. Nothing is paid until all have passed.
SummonResult BattleSimulation::TrySummon(const Data::UnitData& unit, int level, int lane) {
  if (m_Result != BattleResult::InProgress) return SummonResult::BattleOver;
  if (Mode() == StageMode::Destiny) return SummonResult::NotAllowed;
  if (SummonCooldown(unit) > 0) return SummonResult::OnCooldown;
  if (m_Soul < static_cast<float>(unit.soulCost)) return SummonResult::NotEnoughSoul;

  m_Soul -= static_cast<float>(unit.soulCost);
  const float cooldown = SummonCooldownLength(unit);
  if (auto it = m_SummonCooldowns.find(unit.id); it != m_SummonCooldowns.end()) {
    it->second = cooldown;
  } else {
    m_SummonCooldowns.emplace(unit.id, cooldown);
  }
  ++m_SummonCounts[unit.id];
  // With 3 lanes a request for lane 5 becomes 2 and -1 becomes 0. Outside Graveyard the argument
  // is ignored.
  const int toLane = Mode() == StageMode::Graveyard ? Clamp(lane, 0, std::max(0, m_Stage->graveyardLanes - 1)) : 0;
  SpawnUnit(unit, level, UnitSpawnX, toLane);
  return SummonResult::Summoned;
}

// One mana payment puts a unit in every lane. Soul and summon cooldowns are neither checked nor
// changed.
bool BattleSimulation::TryRally(const Data::UnitData& unit, int level) {
  if (m_Result != BattleResult::InProgress || Mode() != StageMode::Graveyard) return false;
  if (m_Mana < static_cast<float>(m_Config->graveyardRallyMana)) return false;
  m_Mana -= static_cast<float>(m_Config->graveyardRallyMana);
  const int lanes = Lanes();
  for (int lane = 0; lane < lanes; ++lane) SpawnUnit(unit, level, UnitSpawnX, lane);
  m_SummonCounts[unit.id] += lanes;
  return true;
}

// Shared by summons, rallies and unit cards; costs and counts are left to the caller. Lane is set
// before Add because the position index is kept per lane.
Combatant& BattleSimulation::SpawnUnit(const Data::UnitData& unit, int level, float x, int lane) {
  // An area of 0 means single target, so a radius on a unit of another target style has no effect.
  const float area = unit.targetStyle == Data::TargetStyle::Area ? unit.areaRadius : 0.0f;
  Combatant& body = MakeBody(Team::Undead, CombatantKind::Unit, unit.id, x, static_cast<float>(unit.HpAt(level)),
                             static_cast<float>(unit.AttackAt(level)), unit.attackInterval, unit.attackIntervalJitter,
                             unit.moveSpeed, unit.range, area, 0.0f);
  body.Unit = &unit;
  body.ChargeReady = true;
  body.Lane = lane;
  return Add(body);
}

float BattleSimulation::SummonCooldown(const Data::UnitData& unit) const {
  const auto it = m_SummonCooldowns.find(unit.id);
  return it == m_SummonCooldowns.end() ? 0.0f : it->second;
}

// A length of 8 with a reduction of 0.25 gives 6; a reduction of 1 or more gives 0, not a negative
// time.
float BattleSimulation::SummonCooldownLength(const Data::UnitData& unit) const {
  return unit.summonCooldown * std::max(0.0f, 1 - m_Bonuses.summonCooldownReduction);
}

int BattleSimulation::SummonCount(const Data::UnitData& unit) const {
  const auto it = m_SummonCounts.find(unit.id);
  return it == m_SummonCounts.end() ? 0 : it->second;
}

// Entries stop at 0 and stay in the map, which reads the same as a unit never summoned.
void BattleSimulation::TickSummonCooldowns(float deltaTime) {
  for (auto& entry : m_SummonCooldowns) entry.second = std::max(0.0f, entry.second - deltaTime);
}

void BattleSimulation::TickCards(float deltaTime) {
  if (Mode() != StageMode::Destiny) return;
  const float interval = m_Config->destinyCardInterval;
  // A zero or negative interval would deal without end.
  if (!(interval > 0)) return;
  m_CardTimer += deltaTime;
  // A tiny interval can fall due thousands of times in one step, or stop
  // the timer from shrinking at all; past a full hand's worth of turns the
  // rest is only lost time, taken in one go.
  int turns = 0;
  // The remainder carries over: at interval 5 a timer of 5.1 deals one card and keeps 0.1.
  while (m_CardTimer >= interval) {
    if (++turns > 1024) {
      m_CardTimer = std::fmod(m_CardTimer, interval);
      break;
    }
    m_CardTimer -= interval;
    // A turn that falls due with a full hand is lost, since its time has already been taken off.
    if (static_cast<int>(m_Cards.size()) < m_Config->destinyMaxCards) DrawCard();
  }
}

void BattleSimulation::DrawCard() {
  const auto& units = m_Stage->destinyUnits;
  const auto& spells = m_Stage->destinySpells;
  const int u = static_cast<int>(units.size());
  const int s = static_cast<int>(spells.size());
  if (u == 0 && s == 0) return;
  // The share is rolled only when both lists have entries; otherwise the filled list is used
  // without that draw.
  const bool spell = u > 0 && s > 0 ? m_Random->NextFloat() < m_Config->destinySpellShare : u == 0;
  if (spell) {
    m_Cards.emplace_back(nullptr, spells[static_cast<std::size_t>(m_Random->Next(s))]);
  } else {
    m_Cards.emplace_back(units[static_cast<std::size_t>(m_Random->Next(u))], nullptr);
  }
}

bool BattleSimulation::PlayCard(int index, const LevelLookup& levelOf) {
  if (index < 0 || m_Result != BattleResult::InProgress || index >= static_cast<int>(m_Cards.size())) return false;
  // Copied because the erase destroys the original. The card leaves the hand before its effect, so
  // a listener cannot play it again.
  const DestinyCard card = m_Cards[static_cast<std::size_t>(index)];
  m_Cards.erase(m_Cards.begin() + index);
  if (card.unit != nullptr) {
    // A missing lookup gives level 1, and a result below 1 is raised to 1 when the unit is
    // spawned.
    const int level = levelOf ? levelOf(*card.unit) : 1;
    SpawnUnit(*card.unit, std::max(1, level), UnitSpawnX, 0);
    ++m_SummonCounts[card.unit->id];
  } else if (card.spell != nullptr) {
    // The 0 leaves out only the cast's own enhancement; Cast still adds the staff bonus.
    Cast(*card.spell, 0);
  }
  return true;
}

}  // namespace Velmora::Ossward::Battle
