/*
 * Fixes the order of units from the strategy when the player is built, then tries that order
 * against the simulation on each Command call. The lane and the next staff carry over between
 * calls, so a repeatable battle needs a fresh player.
 */
#include "ScriptedPlayer.h"

#include <algorithm>

namespace Velmora::Ossward::Tools {
namespace {

constexpr float HeroBehindFront = 150;

}  // namespace

bool ParseStrategy(std::string_view name, Strategy& out) {
  if (name == "cheapest") {
    out = Strategy::Cheapest;
  } else if (name == "dearest") {
    out = Strategy::Dearest;
  } else if (name == "idle") {
    out = Strategy::Idle;
  } else {
    return false;
  }
  return true;
}

const char* StrategyName(Strategy strategy) {
  switch (strategy) {
    case Strategy::Idle: return "idle";
    case Strategy::Dearest: return "dearest";
    default: return "cheapest";
  }
}

ScriptedPlayer::ScriptedPlayer(const Data::GameContent& content, Strategy strategy, int level, int units, int enhance)
    : m_Strategy(strategy), m_Level(level), m_Enhance(enhance) {
  m_Units = content.menu->units;
  // Nulls go first, so they neither use up the first N nor reach the sort, which dereferences
  // every entry.
  std::erase(m_Units, nullptr);
  // The first N units of the army, as a player who has unlocked only those.
  if (units > 0 && static_cast<std::size_t>(units) < m_Units.size()) m_Units.resize(static_cast<std::size_t>(units));
  // Sorting after the cut keeps N in menu order, not the N cheapest.
  std::stable_sort(m_Units.begin(), m_Units.end(),
                   [](const Data::UnitData* a, const Data::UnitData* b) { return a->soulCost < b->soulCost; });
  if (strategy == Strategy::Dearest) std::reverse(m_Units.begin(), m_Units.end());
  m_Staffs = content.items->starterStaffs;
  std::erase(m_Staffs, nullptr);
}

void ScriptedPlayer::Command(Battle::BattleSimulation& sim) {
  if (m_Strategy == Strategy::Idle) return;
  const int level = m_Level;
  // A refused card ends the loop; it stays for a later call.
  while (!sim.Cards().empty() && sim.PlayCard(0, [level](const Data::UnitData&) { return level; })) {
  }
  // At most one summon per call, and the lane moves on only after a success.
  for (const Data::UnitData* unit : m_Units) {
    if (sim.TrySummon(*unit, level, m_Lane) == Battle::SummonResult::Summoned) {
      m_Lane = (m_Lane + 1) % sim.Lanes();
      break;
    }
  }
  if (!m_Units.empty()) sim.TryRally(*m_Units.front(), level);
  // A staff that cannot be cast yet keeps its turn, holding back the others.
  if (!m_Staffs.empty() && sim.TryCast(*m_Staffs[m_NextStaff], m_Enhance))
    m_NextStaff = (m_NextStaff + 1) % m_Staffs.size();

  float front = -1;
  for (const Battle::Combatant* body : sim.Combatants()) {
    if (body->Kind == Battle::CombatantKind::Unit && body->IsAlive()) front = std::max(front, body->X);
  }
  // A front at 400 sends the hero to 250; with no living unit the old target stands.
  if (front >= 0) sim.HeroTargetX = front - HeroBehindFront;
}

}  // namespace Velmora::Ossward::Tools
