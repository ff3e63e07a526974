// How a unit or a soldier acts in a step, the one damage rule every hit
// passes through, crowd control and graveyard scoring.

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/BattleSimulation.h"
#include "common/Numeric.h"

namespace Velmora::Ossward::Battle {

using Data::BossPattern;
using Data::StageMode;
using Data::UnitSkill;

// One body's turn in a step. A stunned body only runs down its stun; any other ticks its
// cooldowns, then either holds its ground to fight a target in reach or walks on.
void BattleSimulation::Act(Combatant& body, float deltaTime) {
  // The early return also freezes the attack cooldown and the polymorph timer. A stun that runs
  // out here still costs the whole step: 0.05 s left in a 0.1 s step becomes 0, and the body acts
  // from the next step on.
  if (body.IsStunned()) {
    body.StunTimer = std::max(0.0f, body.StunTimer - deltaTime);
    if (body.StunTimer <= 0) body.Frozen = false;
    body.IsMoving = false;
    return;
  }
  body.AttackCooldown = std::max(0.0f, body.AttackCooldown - deltaTime);
  if (body.Enemy != nullptr) {
    CallReinforcements(body, deltaTime);
    UsePattern(body, deltaTime);
  }
  if (body.PolymorphTimer > 0) body.PolymorphTimer = std::max(0.0f, body.PolymorphTimer - deltaTime);

  if (Combatant* target = FindTarget(body)) {
    body.IsMoving = false;
    // Having a target is enough to stop the body, so one without attack, on cooldown or
    // polymorphed stands in place without striking.
    if (body.Attack <= 0 || body.AttackCooldown > 0 || body.IsPolymorphed()) return;
    Strike(body, *target);
    // An aura bonus of 0.25 turns an interval of 2 s into 1.5 s. The floor at 0 keeps a bonus
    // above 1 from making the interval negative.
    const float f = body.InAura ? std::max(0.0f, 1 - m_Bonuses.auraAttackSpeed) : 1.0f;
    body.AttackCooldown = body.AttackInterval * f + Jitter(body.AttackIntervalJitter);
    if (body.Enemy != nullptr && body.Enemy->stealth) body.Exposed = true;
    return;
  }

  // The aura bonuses add up before they multiply: speed 10 with bonuses 0.2 and 0.1 gives 13, and
  // polymorph halves that to 6.5.
  const float a = body.InAura ? 1 + m_Config->auraMoveSpeedBonus + m_Bonuses.auraMoveSpeed : 1.0f;
  const float p = body.IsPolymorphed() ? 0.5f : 1.0f;
  const float speed = body.MoveSpeed * a * p;
  body.IsMoving = speed > 0;
  // Walking rearms the charge that RollSkill spends, so a unit that stays in one fight charges
  // once.
  if (speed > 0) body.ChargeReady = true;
  // A body already below the floor (a teleport may land there) stands
  // rather than being lifted onto it.
  const float lowest =
      body.Team == Team::Kingdom && Mode() != StageMode::Graveyard ? std::min(body.X, KingdomLowestX) : 0.0f;
  // Goes through SetX because the search index must follow every step. Kingdom bodies may walk
  // down to 0 only in Graveyard, where reaching it scores.
  SetX(body, Clamp(body.X + body.Direction() * speed * deltaTime, lowest, m_FieldLength));
  if (Mode() == StageMode::Graveyard) ScoreAtTheEnd(body);
}

// Both searches must pick the same body; the scan is the plain form to compare the indexed one
// against.
Combatant* BattleSimulation::FindTarget(const Combatant& body) {
  return m_ReferenceScans ? FindTargetByScan(body) : FindTargetIndexed(body);
}

namespace {
// The candidate tests shared by both searches. A hidden attacker only ever
// goes for the hero; it slips past everything else.
bool IsCandidate(const Combatant& body, const Combatant& other, bool attackerHidden) {
  // The dead have to be tested for, since a body killed earlier in the step stays on the field
  // until RemoveDead.
  if (other.Team == body.Team || other.Lane != body.Lane || !other.IsAlive() || !other.Targetable || other.IsHidden())
    return false;
  return !attackerHidden || other.Kind == CombatantKind::Hero;
}
}  // namespace

// The strict comparison keeps the first of equally near bodies. That is the earliest joined,
// because Add appends to the list and RemoveDead erases without reordering it.
Combatant* BattleSimulation::FindTargetByScan(const Combatant& body) {
  const bool hidden = body.IsHidden();
  const float reach = body.EngageRange();
  Combatant* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (Combatant* other : m_Combatants) {
    if (!IsCandidate(body, *other, hidden)) continue;
    const float dx = other->X - body.X;
    // Multiplying by the direction makes "ahead" positive for both sides. With direction -1, a
    // body at 10 seen from 8 gives -2, which is behind, and is skipped if that exceeds the
    // tolerance.
    if (body.Direction() * dx < -BehindTolerance) continue;
    // Distance runs to the edge of the other body: 5 away with radius 2 counts as 3, and standing
    // inside the radius counts as 0.
    const float d = std::max(0.0f, std::fabs(dx) - other->BodyRadius);
    if (d <= reach && d < bestDistance) {
      best = other;
      bestDistance = d;
    }
  }
  return best;
}

// Same choice as the scan: the smallest distance, and among equals the body
// that joined the field first. Radius-0 bodies are found by walking outward
// from the attacker in the sorted bucket; the few wide bodies are tested in
// full.
Combatant* BattleSimulation::FindTargetIndexed(const Combatant& body) {
  const bool hidden = body.IsHidden();
  const float reach = body.EngageRange();
  const float dir = body.Direction();
  Combatant* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  // The same tests as the scan, plus an explicit tie-break on joining order, since candidates do
  // not arrive in field order here.
  auto consider = [&](Combatant* other) {
    if (!IsCandidate(body, *other, hidden)) return;
    const float dx = other->X - body.X;
    if (dir * dx < -BehindTolerance) return;
    const float d = std::max(0.0f, std::fabs(dx) - other->BodyRadius);
    if (d > reach) return;
    if (d < bestDistance || (best != nullptr && d == bestDistance && other->m_JoinOrder < best->m_JoinOrder)) {
      best = other;
      bestDistance = d;
    }
  };

  // The hero is the only possible target, so the index is not needed. A dead or untargetable hero
  // still fails the tests and gives null.
  if (hidden) {
    consider(m_Hero);
    return best;
  }
  // Wide bodies are left out of the buckets because their edge distance does not follow the order
  // of X. Testing them first also lets a near one cut the walks below short.
  for (Combatant* wide : m_WideBodies) consider(wide);

  const Battle::Team other = body.Team == Team::Undead ? Team::Kingdom : Team::Undead;
  const auto& bucket = m_Index[static_cast<std::size_t>(IndexBucket(other, body.Lane))];
  const float x = body.X;
  const auto below = [](const IndexEntry& e, float v) { return e.x < v; };
  const auto above = [](float v, const IndexEntry& e) { return v < e.x; };
  // Bodies move little between steps, so the place found last time is
  // usually still right or a few entries off.
  auto start = bucket.begin() + static_cast<std::ptrdiff_t>(std::min(body.m_SearchHint, bucket.size()));
  // Moves to the first entry whose X is not below the attacker's, turning to a binary search after
  // eight steps. For x = 5 in 1, 3, 5, 5, 8 with hint 4 it steps back twice and stops at index 2.
  for (int tries = 0;; ++tries) {
    if (tries == 8) {
      start = std::lower_bound(bucket.begin(), bucket.end(), x, below);
      break;
    }
    if (start != bucket.begin() && !((start - 1)->x < x)) {
      --start;
    } else if (start != bucket.end() && start->x < x) {
      ++start;
    } else {
      break;
    }
  }
  // The bucket may have shrunk by the next search, which is why the hint is capped to its size
  // when read.
  body.m_SearchHint = static_cast<std::size_t>(start - bucket.begin());
  // Among the bodies at one X only the earliest joined candidate can win:
  // look for it from the end of the run where the index keeps the earliest
  // joined, and skip the rest of the run. Behind counts only within the
  // tolerance.
  const bool earliestFirst = TiesInJoiningOrder(other);
  // Stops at the first body that passes: the rest of the run has the same distance and joined
  // later.
  const auto considerRun = [&](auto first, auto end) {
    if (earliestFirst) {
      for (auto k = first; k != end; ++k) {
        if (IsCandidate(body, *k->body, hidden)) return consider(k->body);
      }
    } else {
      for (auto k = end; k != first;) {
        --k;
        if (IsCandidate(body, *k->body, hidden)) return consider(k->body);
      }
    }
  };
  // This loop covers larger X, which is behind for a side walking toward smaller X; there the
  // limit shrinks to the tolerance.
  const float aheadLimit = dir > 0 ? reach : std::min(reach, BehindTolerance);
  for (auto it = start; it != bucket.end();) {
    const float dx = it->x - x;
    // Only a strictly greater distance ends the walk. An entry exactly as far as the best so far
    // must still reach the tie-break, as it may have joined earlier.
    if (dx > aheadLimit || dx > bestDistance) break;
    const auto next = it + 1;
    const auto end =
        next == bucket.end() || next->x != it->x ? next : std::upper_bound(next, bucket.end(), it->x, above);
    considerRun(it, end);
    it = end;
  }
  const float backLimit = dir > 0 ? std::min(reach, BehindTolerance) : reach;
  // Entries before the start have a smaller X, so dx is positive here too. The best distance from
  // the first walk carries over and can end this one at once.
  for (auto it = start; it != bucket.begin();) {
    const auto last = it - 1;
    const float dx = x - last->x;
    if (dx > backLimit || dx > bestDistance) break;
    const auto first = last == bucket.begin() || (last - 1)->x < last->x
                           ? last
                           : std::lower_bound(bucket.begin(), last, last->x, below);
    considerRun(first, it);
    it = first;
  }
  return best;
}

// One attack. The damage gets its aura factor, the skill is rolled, listeners are told, and then
// exactly one of skill, boss pattern, area hit or single hit follows.
void BattleSimulation::Strike(Combatant& attacker, Combatant& target) {
  float damage = attacker.Attack;
  const float m = AuraAttackMultiplier(attacker);
  // RollSkill may spend a charge or draw a random number, so it must run just once per strike.
  const UnitSkill skill = attacker.Unit != nullptr && RollSkill(attacker) ? attacker.Unit->skill : UnitSkill::None;
  // Raised before any damage, so listeners still see the target as it was before the hit.
  Attacked.Raise(attacker, target, skill);
  damage = damage * m;
  if (skill != UnitSkill::None) {
    UseSkill(attacker, target, damage);
    return;
  }
  // A pattern that returns false leaves the strike to the ordinary attack below.
  if (attacker.Enemy != nullptr && attacker.Enemy->pattern != BossPattern::None &&
      StrikeWithPattern(attacker, target, damage))
    return;
  if (attacker.AreaRadius <= 0) {
    Damage(target, damage, HitKind::Attack);
    return;
  }
  // m_Targets is a shared scratch list that the collectors only append to, so it has to be emptied
  // first. The area is centred on the target, not on the attacker.
  m_Targets.clear();
  CollectAround(target.X, attacker.AreaRadius, true, attacker.Team, attacker.Lane);
  for (std::size_t i = 0; i < m_Targets.size(); ++i) Damage(*m_Targets[i], damage, HitKind::Attack);
}

// Bonuses add up rather than compound: 0.2 and 0.1 give 1.3, and a berserk bonus of 0.5 at low Hp
// makes it 1.8. Outside the aura even berserk does nothing.
float BattleSimulation::AuraAttackMultiplier(const Combatant& attacker) const {
  if (!attacker.InAura) return 1;
  float m = 1 + m_Config->auraAttackBonus + m_Bonuses.auraAttack;
  if (attacker.Hp < BerserkHpRatio * attacker.MaxHp) m += m_Bonuses.auraBerserk;
  return m;
}

// Decides whether this strike uses the unit's skill. Bulwark never triggers here; it works when
// the unit is hit, in Damage.
bool BattleSimulation::RollSkill(Combatant& attacker) {
  const Data::UnitData& unit = *attacker.Unit;
  switch (unit.skill) {
    case UnitSkill::None:
    case UnitSkill::Bulwark: return false;
    case UnitSkill::Charge:
      if (!attacker.ChargeReady) return false;
      attacker.ChargeReady = false;
      return true;
    default: break;
  }
  // Returns before the draw, so a unit barred from its skill leaves the random sequence untouched.
  if (unit.skillNeedsAura && !attacker.InAura) return false;
  const float bonus = attacker.InAura ? m_Config->auraSkillChanceBonus + m_Bonuses.auraSkillChance : 0.0f;
  return m_Random->NextFloat() < unit.skillChance + bonus;
}

// The damage passed in already carries the aura factor, and the skill multiplier comes on top of
// it.
void BattleSimulation::UseSkill(Combatant& attacker, Combatant& target, float damage) {
  const Data::UnitData& unit = *attacker.Unit;
  const float amount = unit.skillDamageMultiplier * damage;
  switch (unit.skill) {
    case UnitSkill::Jump:
    case UnitSkill::Charge:
      // Damage comes before the stun, and ApplyStun ignores the dead, so a killing blow stuns
      // nobody.
      Damage(target, amount, HitKind::Skill);
      ApplyStun(target, unit.skillStunSeconds, false);
      return;
    case UnitSkill::Freeze:
      Damage(target, amount, HitKind::Skill);
      ApplyStun(target, unit.skillStunSeconds, true);
      return;
    case UnitSkill::PiercingShot:
      m_Targets.clear();
      CollectInFront(attacker, attacker.EngageRange());
      SortByDistance(m_Targets, attacker.X);
      // Sorting first makes the cut keep the nearest bodies. A count of 0 or less still hits one.
      Truncate(m_Targets, std::max(1, unit.skillCount));
      for (std::size_t i = 0; i < m_Targets.size(); ++i) Damage(*m_Targets[i], amount, HitKind::Skill);
      return;
    case UnitSkill::Cleave:
    case UnitSkill::Bomb:
    case UnitSkill::FireBreath:
      m_Targets.clear();
      CollectAround(target.X, unit.skillRadius, true, attacker.Team, attacker.Lane);
      for (std::size_t i = 0; i < m_Targets.size(); ++i) {
        Combatant& hit = *m_Targets[i];
        Damage(hit, amount, HitKind::Skill);
        ApplyStun(hit, unit.skillStunSeconds, false);
      }
      return;
    case UnitSkill::Combo:
      // All blows land as one hit of the plain damage, without the skill multiplier: 3 blows of 10
      // deal 30 and raise Damaged once.
      Damage(target, static_cast<float>(std::max(1, unit.skillCount)) * damage, HitKind::Skill);
      Knockback(target, unit.skillKnockback);
      return;
    default: return;
  }
}

// A random offset within the range on either side: a draw of 0.75 with range 0.2 gives 0.1. A
// range that is zero, negative or NaN draws no number.
float BattleSimulation::Jitter(float range) {
  if (!(range > 0)) return 0;
  return (2 * m_Random->NextFloat() - 1) * range;
}

void BattleSimulation::CollectAround(float x, float radius, bool includeHidden, Battle::Team attackerTeam, int lane) {
  for (Combatant* body : m_Combatants) {
    if (body->Team == attackerTeam || body->Lane != lane || !body->IsAlive() || !body->Targetable) continue;
    if (!includeHidden && body->IsHidden()) continue;
    // Touching the edge is enough: a body of radius 1 at distance 3 is inside a radius of 2.
    if (std::fabs(body->X - x) <= body->BodyRadius + radius) m_Targets.push_back(body);
  }
}

void BattleSimulation::CollectInFront(const Combatant& attacker, float reach) {
  for (Combatant* body : m_Combatants) {
    if (body->Team == attacker.Team || body->Lane != attacker.Lane || !body->IsAlive() || !body->Targetable ||
        body->IsHidden())
      continue;
    const float a = attacker.Direction() * (body->X - attacker.X);
    // The near edge has to be in reach: with reach 5, a body 6 ahead with radius 2 counts as 4
    // away and is hit.
    if (a >= -BehindTolerance && a - body->BodyRadius <= reach) m_Targets.push_back(body);
  }
}

// Stable: bodies at the same distance keep the order they were collected in
// (field order), so a battle replays the same way.
void BattleSimulation::SortByDistance(std::vector<Combatant*>& list, float x) {
  std::sort(list.begin(), list.end(), [x](const Combatant* a, const Combatant* b) {
    const float da = std::fabs(a->X - x);
    const float db = std::fabs(b->X - x);
    if (da != db) return da < db;
    // std::sort is not stable by itself; the joining order, different for each body on the field,
    // makes the result unambiguous.
    return a->m_JoinOrder < b->m_JoinOrder;
  });
}

void BattleSimulation::Truncate(std::vector<Combatant*>& list, int count) {
  // A negative count would become a huge size in the cast below and cut nothing.
  if (count < 0) count = 0;
  if (list.size() > static_cast<std::size_t>(count)) list.resize(static_cast<std::size_t>(count));
}

void BattleSimulation::Damage(Combatant& target, float amount, HitKind kind) {
  // Written as !(amount > 0) so that NaN is turned away along with zero and negative amounts.
  if (!target.IsAlive() || !(amount > 0) || !target.Targetable) return;
  // Such an enemy ignores all but spells, and no Damaged event is raised for the ignored hit.
  if (target.Enemy != nullptr && target.Enemy->pattern == BossPattern::HeroOnly && kind != HitKind::Spell) return;
  if (target.Kind == CombatantKind::Hero) amount = amount * std::max(0.0f, 1 - m_Bonuses.heroDamageReduction);
  if (target.Team == Team::Undead && target.InAura) {
    // Reductions add up: 0.2 and 0.1 let 70 of 100 through. The floor at 0 keeps large bonuses
    // from turning a hit into healing.
    amount = amount * std::max(0.0f, 1 - m_Config->auraDamageReduction - m_Bonuses.auraDamageReduction);
    if (target.Unit != nullptr && target.Unit->skill == UnitSkill::Bulwark)
      amount = amount * target.Unit->skillDamageMultiplier;
  }
  target.Hp = std::max(0.0f, target.Hp - amount);
  // A new hit restarts the pause; pauses do not add up.
  if (&target == m_Cart) m_CartPause = m_Config->cartStopSeconds;
  // Counted once per body, since a dead target is turned away at the top. The body itself stays on
  // the field until RemoveDead.
  if (target.Hp <= 0 && target.Team == Team::Kingdom) {
    m_DefeatedEnemyHp += target.MaxHp;
    m_Defeated.push_back(&target);
    if (kind == HitKind::Spell) ++m_SpellKills;
  }
  // Reports the amount after reductions, not the Hp lost: a hit of 50 on a body with 10 Hp reports
  // 50.
  Damaged.Raise(target, amount, kind);
}

void BattleSimulation::ApplyStun(Combatant& target, float seconds, bool freeze) {
  if (!(seconds > 0) || !target.IsAlive() || target.Kind == CombatantKind::Base) return;
  if (target.IsBoss()) seconds = seconds * m_Config->bossCrowdControlScale;
  // The longer stun wins and brings its own frozen flag. With 3 s left, a 2 s freeze changes
  // nothing; a 4 s one replaces both values.
  if (seconds >= target.StunTimer) {
    target.StunTimer = seconds;
    target.Frozen = freeze;
  }
}

// Pushes a body back toward its own side: Kingdom to larger X, no farther than its base, and
// Undead to smaller X, no farther than 0.
void BattleSimulation::Knockback(Combatant& target, float distance) {
  if (!(distance > 0) || !target.IsAlive() || target.Kind == CombatantKind::Base) return;
  if (target.IsBoss()) distance = distance * m_Config->bossCrowdControlScale;
  if (target.Team == Team::Kingdom) {
    SetX(target, Clamp(target.X + distance, 0.0f, m_EnemyBase->X));
  } else {
    SetX(target, Clamp(target.X - distance, 0.0f, m_FieldLength));
  }
}

void BattleSimulation::ScoreAtTheEnd(Combatant& body) {
  if (body.Team == Team::Kingdom && body.X <= 0) {
    ++m_KingdomPoints;
  } else if (body.Team == Team::Undead && body.X >= m_FieldLength) {
    ++m_UndeadPoints;
  } else {
    return;
  }
  // Hp is set directly instead of through Damage, so a scoring body raises no Damaged event and
  // does not count as defeated. RemoveDead then takes it away, and Scored keeps it out of the unit
  // losses.
  body.Hp = 0;
  body.Scored = true;
}

}  // namespace Velmora::Ossward::Battle
