// Staff spells: when a cast is allowed, what it costs, and what each kind
// does. Spell cards cast through the same Cast.

#include <algorithm>
#include <cmath>

#include "battle/BattleSimulation.h"
#include "common/Numeric.h"

namespace Velmora::Ossward::Battle {

using Data::SpellKind;
using Data::StageMode;

// The discount is applied before rounding down, so cost 25 with a reduction of 0.1 gives 22.5 and
// costs 22. A reduction of 1 or more makes the spell free instead of giving mana back.
int BattleSimulation::ManaCost(const Data::SpellData& spell) const {
  return FloorToInt(static_cast<float>(spell.manaCost) * std::max(0.0f, 1 - m_Bonuses.manaCostReduction));
}

// A refused cast changes nothing. Mana and cooldown are settled before Cast, so a listener that
// casts again from inside an event meets the new values. Spell cards skip this method and pay
// neither.
bool BattleSimulation::TryCast(const Data::SpellData& spell, int enhancement) {
  const int cost = ManaCost(spell);
  if (m_Result != BattleResult::InProgress || Mode() == StageMode::Destiny || Mode() == StageMode::Graveyard)
    return false;
  if (m_SpellCooldown > 0 || m_Mana < static_cast<float>(cost)) return false;
  m_Mana -= static_cast<float>(cost);
  m_SpellCooldown = m_Config->spellCooldown;
  Cast(spell, enhancement);
  return true;
}

void BattleSimulation::Cast(const Data::SpellData& spell, int enhancement) {
  m_Targets.clear();
  // Both sources add up and the sum never goes below 0. With enhancement 3, staff 2 and 0.1 power
  // per point, e is 5, power 1.5, and a damage of 40 hits for 60.
  const int e = std::max(0, SaturatingAdd(enhancement, m_Bonuses.staffEnhancement));
  const float power = 1 + m_Config->staffPowerPerEnhancement * static_cast<float>(e);
  const float hit = power * static_cast<float>(spell.damage);
  Combatant& hero = *m_Hero;

  switch (spell.kind) {
    case SpellKind::Bolt: {
      CollectAhead(spell.range, false);
      SortByDistanceFromHero(m_Targets);
      // Only full steps count: e = 7 with one extra every 3 gives 2 more targets. The test also
      // keeps a 0 from being a divisor.
      const int extra = spell.extraTargetEvery >= 1 ? e / spell.extraTargetEvery : 0;
      Truncate(m_Targets, SaturatingAdd(spell.maxTargets, extra));
      for (std::size_t i = 0; i < m_Targets.size(); ++i) Damage(*m_Targets[i], hit, HitKind::Spell);
      break;
    }
    case SpellKind::Grip:
      if (Combatant* n = CollectNearestAhead(spell.range)) {
        Damage(*n, hit, HitKind::Spell);
        ApplyStun(*n, spell.duration, true);
      }
      break;
    case SpellKind::Fire:
      CollectAhead(spell.range, true);
      for (std::size_t i = 0; i < m_Targets.size(); ++i) Damage(*m_Targets[i], hit, HitKind::Spell);
      break;
    case SpellKind::Shriek:
      CollectAhead(spell.range, true);
      for (std::size_t i = 0; i < m_Targets.size(); ++i) {
        Knockback(*m_Targets[i], spell.knockback);
        ApplyStun(*m_Targets[i], spell.duration, false);
      }
      break;
    case SpellKind::Mend: {
      const float heal = power * static_cast<float>(spell.amount);
      const float radius = AuraRadius();
      for (Combatant* body : m_Combatants) {
        // A body at 0 Hp can stay in the list until the step ends, so without the alive check the
        // heal would bring it back.
        if (body->Team != Team::Undead || !body->IsAlive() || std::fabs(body->X - hero.X) > radius) continue;
        Heal(*body, heal);
        m_Targets.push_back(body);
      }
      break;
    }
    case SpellKind::Harvest: m_Soul = std::min(SoulMax(), m_Soul + power * static_cast<float>(spell.amount)); break;
    case SpellKind::Judgment: {
      CollectAround(hero.X, spell.radius, true, Team::Undead, 0);
      const float k =
          std::min(spell.killChanceMax, spell.killChance + spell.killChancePerEnhancement * static_cast<float>(e));
      for (std::size_t i = 0; i < m_Targets.size(); ++i) {
        Combatant& body = *m_Targets[i];
        // A boss skips the kill roll and its draw. Changing the order or number of draws changes
        // every later result from the same seed.
        if (!body.IsBoss() && m_Random->NextFloat() < k) {
          Damage(body, body.Hp, HitKind::Spell);
        } else {
          const float r = Clamp01(m_Random->NextFloat());
          const float low = static_cast<float>(spell.damageMin);
          // The roll runs from damageMin to damage: 20 to 60 with r = 0.25 gives 30, then power
          // applies.
          Damage(body, power * (low + (static_cast<float>(spell.damage) - low) * r), HitKind::Spell);
        }
      }
      break;
    }
    case SpellKind::Tombstone: {
      Combatant* n = CollectNearestAhead(spell.range);
      // With nothing ahead the blast lands at half range: hero at 200 and range 400 give 400.
      const float centre = n != nullptr ? n->X : hero.X + spell.range * 0.5f;
      // CollectNearestAhead leaves its pick in the list, which must not be there already when the
      // blast is gathered.
      m_Targets.clear();
      CollectAround(centre, spell.radius, true, Team::Undead, 0);
      for (std::size_t i = 0; i < m_Targets.size(); ++i) Damage(*m_Targets[i], hit, HitKind::Spell);
      break;
    }
    case SpellKind::Rot:
      if (Combatant* n = CollectNearestAhead(spell.range)) {
        // A second cast replaces the rate and restarts the timer; it does not stack.
        n->PoisonDamagePerSecond = hit;
        n->PoisonTimer = spell.duration;
      }
      break;
    case SpellKind::Lightning: {
      CollectAhead(spell.range, false);
      // Next needs at least one body to choose from. SpellCast is still raised, with an empty
      // list.
      if (m_Targets.empty()) break;
      Combatant& picked = *m_Targets[static_cast<std::size_t>(m_Random->Next(static_cast<int>(m_Targets.size())))];
      m_Targets.clear();
      CollectAround(picked.X, spell.radius, true, Team::Undead, 0);
      Damage(picked, hit, HitKind::Spell);
      for (std::size_t i = 0; i < m_Targets.size(); ++i) {
        // The picked body has already taken the full hit.
        if (m_Targets[i] != &picked) Damage(*m_Targets[i], hit * 0.5f, HitKind::Spell);
      }
      break;
    }
  }
  SpellCast.Raise(spell, m_Targets);
}

// Appends without clearing, so the caller must start with an empty list.
void BattleSimulation::CollectAhead(float reach, bool includeHidden) {
  const float heroX = m_Hero->X;
  for (Combatant* body : m_Combatants) {
    if (body->Team != Team::Kingdom || !body->IsAlive() || !body->Targetable) continue;
    if (!includeHidden && body->IsHidden()) continue;
    // Distance is taken to the near edge: a base at 1000 with radius 75 is 225 away from a hero at
    // 700.
    const float a = body->X - body->BodyRadius - heroX;
    if (a >= -BehindTolerance && a <= reach) m_Targets.push_back(body);
  }
}

// Discards whatever m_Targets held and leaves the pick as its only entry, which SpellCast then
// reports.
Combatant* BattleSimulation::CollectNearestAhead(float reach) {
  m_Targets.clear();
  CollectAhead(reach, false);
  SortByDistanceFromHero(m_Targets);
  Truncate(m_Targets, 1);
  return m_Targets.empty() ? nullptr : m_Targets.front();
}

void BattleSimulation::Heal(Combatant& body, float amount) { body.Hp = std::min(body.MaxHp, body.Hp + amount); }

}  // namespace Velmora::Ossward::Battle
