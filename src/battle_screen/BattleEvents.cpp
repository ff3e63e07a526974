// How the battle driver turns the simulation's events into views, numbers,
// particles, projectiles, camera shake and flash bands.

#include <algorithm>
#include <cmath>
#include <string>

#include "battle_screen/BattleController.h"
#include "battle_screen/PlaceholderLook.h"
#include "common/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/core/GlobalRandom.h"
#include "engine/core/World.h"

namespace Velmora::Ossward::Battle {

using Data::SpellKind;
using Data::UnitSkill;
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Straight-line distance in world units; the callers divide it by a speed to get a projectile's
// flight time.
float Distance(Vector3 a, Vector3 b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Tints the plain shapes that ShowAttack draws when a skill has no art. Jump and Combo have no
// case here and take the default pale yellow.
Color BattleController::SkillColor(UnitSkill skill) {
  switch (skill) {
    case UnitSkill::PiercingShot: return {0.75f, 0.55f, 1, 0.9f};
    case UnitSkill::Cleave: return {1, 0.55f, 0.45f, 0.6f};
    case UnitSkill::Bomb: return {0.55f, 0.95f, 0.3f, 0.6f};
    case UnitSkill::Charge: return {1, 0.95f, 0.8f, 0.7f};
    case UnitSkill::Freeze: return {0.6f, 0.85f, 1, 0.75f};
    case UnitSkill::FireBreath: return {0.5f, 1, 0.65f, 0.6f};
    default: return {1, 0.95f, 0.6f, 0.7f};
  }
}

// Tints the bursts and streaks of ShowSpell, which are drawn only when the spell has no sprite.
// The sprite path takes its colour from SpellGlow instead, so a change here does not reach it.
// Bolt, Lightning and Harvest share the default violet.
Color BattleController::SpellColor(SpellKind kind) {
  switch (kind) {
    case SpellKind::Grip: return {0.55f, 0.9f, 0.9f, 0.8f};
    case SpellKind::Fire: return {0.4f, 0.95f, 0.75f, 0.75f};
    case SpellKind::Shriek: return {0.85f, 0.85f, 1, 0.6f};
    case SpellKind::Judgment: return {0.6f, 0.2f, 0.85f, 0.8f};
    case SpellKind::Tombstone: return {0.7f, 0.7f, 0.75f, 0.8f};
    case SpellKind::Rot: return {0.55f, 0.95f, 0.35f, 0.7f};
    default: return {0.75f, 0.55f, 1, 0.85f};
  }
}

// Both spell paths ask for this only when the spell hit something, so a miss never shakes the
// camera. Kinds without a case, such as Mend, Harvest and Rot, give 0.
float BattleController::SpellShake(SpellKind kind) {
  switch (kind) {
    case SpellKind::Bolt:
    case SpellKind::Grip: return 0.18f;
    case SpellKind::Fire:
    case SpellKind::Shriek: return 0.25f;
    case SpellKind::Judgment:
    case SpellKind::Tombstone:
    case SpellKind::Lightning: return 0.4f;
    default: return 0;
  }
}

Color BattleController::SpellGlow(SpellKind kind) {
  switch (kind) {
    case SpellKind::Bolt: return {0.45f, 1, 0.9f, 0.9f};
    case SpellKind::Grip: return {0.72f, 0.55f, 1, 0.85f};
    case SpellKind::Fire: return {1, 0.62f, 0.18f, 0.9f};
    case SpellKind::Shriek: return {0.85f, 0.78f, 1, 0.85f};
    case SpellKind::Mend: return {0.55f, 1, 0.55f, 0.85f};
    case SpellKind::Harvest: return {0.4f, 1, 0.85f, 0.85f};
    case SpellKind::Judgment: return {1, 0.9f, 0.45f, 0.9f};
    case SpellKind::Tombstone: return {0.95f, 0.93f, 0.85f, 0.85f};
    case SpellKind::Rot: return {0.6f, 1, 0.3f, 0.85f};
    case SpellKind::Lightning: return {0.82f, 0.65f, 1, 0.9f};
  }
  // Reached by a kind with no case above, such as one newly added to the enum: it glows white
  // until it gets its own colour.
  return {1, 1, 1, 0.85f};
}

// Gives the centre and width, in world units, of the ground a spell covers. Body positions, range
// and radius come in pixels, so each is divided by PixelsPerUnit before it is mixed with a world
// value.
BattleController::SpellSpan BattleController::SpellArea(const Data::SpellData& cast,
                                                        BattleSimulation::BodyList hits) const {
  const float x0 = m_Simulation->Hero().X / PixelsPerUnit;
  const float reach = cast.range / PixelsPerUnit;
  const float radius = cast.radius / PixelsPerUnit;
  // A spell that lands on one body lands on the one hit nearest the hero; with
  // nothing hit, halfway along its reach, where the tombstone's rule drops it.
  auto landing = [&] {
    // The strict comparison keeps the earlier body in the list when two are equally near. With the
    // hero at 1 and a reach of 6, bodies at 5 and 3 give 3, and an empty list gives 1 + 6 / 2 = 4.
    const Combatant* nearest = nullptr;
    for (const Combatant* body : hits)
      if (!nearest || std::fabs(body->X / PixelsPerUnit - x0) < std::fabs(nearest->X / PixelsPerUnit - x0))
        nearest = body;
    return nearest ? nearest->X / PixelsPerUnit : x0 + reach / 2;
  };
  switch (cast.kind) {
    case SpellKind::Grip: return {landing(), 1.6f};
    case SpellKind::Rot: return {landing(), 2.4f};
    case SpellKind::Tombstone: return {landing(), 2 * radius};
    case SpellKind::Lightning: {
      // The empty case has to leave here, because front() on an empty list is undefined.
      if (hits.empty()) return {x0 + reach / 2, 2 * radius};
      float lo = hits.front()->X, hi = lo;
      for (const Combatant* body : hits) {
        lo = std::min(lo, body->X);
        hi = std::max(hi, body->X);
      }
      // The midpoint of the outermost bodies, not their average: bodies at 300, 320 and 500 pixels
      // centre on 400. The width stays at twice the radius however far apart they stand.
      return {(lo + hi) / 2 / PixelsPerUnit, 2 * radius};
    }
    case SpellKind::Judgment: return {x0, 2 * radius};
    // The aura's radius comes from the simulation, not from the spell's own data, so the drawn
    // width follows the rule that is in force.
    case SpellKind::Mend: return {x0, 2 * m_Simulation->AuraRadius() / PixelsPerUnit};
    case SpellKind::Harvest: return {x0, 1.6f};
    // A band whose near edge is the hero and whose far edge is the full reach. ShowSpellArea
    // counts on that near edge when it starts the Shriek's wave.
    default: return {x0 + reach / 2, reach};
  }
}

std::vector<const Engine::Sprite*> BattleController::BoneShards() const {
  return {Fx("fx_bone_shard_1"), Fx("fx_bone_shard_2"), Fx("fx_bone_shard_3")};
}

void BattleController::AddView(const Combatant& body) {
  // In the graveyard the hero and the base get no view, so code that looks one up must cope with
  // finding none, as ShowSpell does by working out the hero's centre from his position.
  if (Graveyard() && (body.Kind == CombatantKind::Hero || body.Kind == CombatantKind::Base)) return;
  m_Views[body.Id] = CombatantView::Create(body, m_World, GroundFor(body), art);
}

// Takes the view off the list first, then plays the exit that fits the body. The map holds plain
// pointers, so erasing the entry leaves the view alive for the effects and for Die.
void BattleController::RemoveView(const Combatant& body) {
  auto it = m_Views.find(body.Id);
  // A body may have no view, or may have lost it already: EndBattle takes the fallen one off the
  // list itself. Both cases end here without effect.
  if (it == m_Views.end()) return;
  CombatantView& view = *it->second;
  m_Views.erase(it);
  // Compared by address, so this holds only for the simulation's own objective object, not for a
  // copy of it. The objective gets the big finish instead of the ordinary exit.
  if (&body == &m_Simulation->Objective()) {
    Finish(view);
    return;
  }
  // Only a body that left without being scored gets smoke, shards or debris here; a scored one
  // goes straight to its death animation.
  if (!body.Scored) {
    const float ground = GroundFor(body);
    if (view.HasArt()) {
      if (body.Team == Team::Kingdom) {
        m_Effects->Sprite(Fx("fx_exit_smoke"), view.Center(), 0.6f, Clamp(view.Size().y, 0.7f, 1.4f), {1.6f, 0.4f}, 0,
                          false, 0.15f, 0);
      } else {
        const auto shards = BoneShards();
        m_Effects->Shards(shards, view.Center(), 5, ground);
      }
    } else {
      // Without art, the debris takes the view's own base colour: six pieces for the undead, four
      // for the others.
      m_Effects->Debris(view.Center(), view.BaseColor(), body.Team == Team::Undead ? 6 : 4, 0.12f, ground);
    }
  }
  view.Die();
}

// The grand exit of the body that decides the battle. Callers may pass a view that is still listed
// or one already erased. The effects read the view's centre and size, so they are started before
// Die.
void BattleController::Finish(CombatantView& view) {
  // The view destroys itself once its death has played: a view still listed
  // would be synced after it is gone.
  for (auto it = m_Views.begin(); it != m_Views.end(); ++it)
    if (it->second == &view) {
      // Erasing invalidates the iterator, so the loop must stop here rather than step on.
      m_Views.erase(it);
      break;
    }
  m_Effects->Burst(view.Center(), view.Size().y * 1.5f, Color::White());
  if (view.HasArt()) {
    m_Effects->Sprite(Fx("fx_exit_smoke"), view.Center(), 0.9f, view.Size().y * 0.8f, {0, 0.5f}, 0, false, 0.4f, 0);
    const auto shards = BoneShards();
    m_Effects->Shards(shards, view.Center(), 10, std::nullopt);
  } else {
    m_Effects->Debris(view.Center(), view.BaseColor(), 12, 0.18f, std::nullopt);
  }
  m_Effects->Shake(0.8f);
  view.Die();
}

// Shows one hit as a flinch, a flash, a number and, for the hero, a shake. The amount is only
// displayed; nothing here changes health.
void BattleController::ShowHit(const Combatant& target, float amount, HitKind kind) {
  // Poison shows nothing at all through this path: no flinch, number or shake.
  if (kind == HitKind::Poison) return;
  CombatantView* view = ViewOf(target.Id);
  if (!view) return;
  view->Hit();
  // Spell hits get no flash here, because ShowSpell draws their effects on the bodies itself.
  if ((kind == HitKind::Attack || kind == HitKind::Skill) && view->HasArt()) {
    if (&target == &m_Simulation->EnemyBase()) {
      // The keep takes no tint from a hit: a small flash on the wall it was
      // struck on, at the height of a soldier's blow, says it instead.
      const Vector3 feet = view->GetTransform().Position();
      const Vector3 wall{feet.x - 0.3f * view->Size().x, feet.y + Engine::GlobalRandom::Range(0.3f, 1.1f), 0};
      m_Effects->Sprite(Fx("fx_hit_flash"), wall, 0.18f, 0.6f, {}, 0, false, 0.15f,
                        Engine::GlobalRandom::Range(0, 360));
    } else {
      const Vector2 jitter = Engine::GlobalRandom::InsideUnitCircle() * 0.12f;
      const float angle = Engine::GlobalRandom::Range(0, 360);
      m_Effects->Sprite(Fx("fx_hit_flash"), view->Center() + Vector3(jitter), 0.18f, 0.8f, {}, 0, false, 0.15f, angle);
    }
  }
  if (target.Team == Team::Kingdom) {
    switch (kind) {
      case HitKind::Attack: m_Effects->Number(view->Top(), amount, AttackNumber, 1, false); break;
      case HitKind::Skill: m_Effects->Number(view->Top(), amount, SkillNumber, 1.35f, false); break;
      case HitKind::Spell: m_Effects->Number(view->Top(), amount, SpellNumber, 1.2f, false); break;
      // Kinds other than attack, skill and spell still make the body flinch but show no number.
      default: break;
    }
  } else if (&target == &m_Simulation->Hero()) {
    // Of the bodies outside the kingdom only the hero shows a number and shakes the camera, so
    // hits on his minions stay quiet.
    m_Effects->Number(view->Top(), amount, HurtNumber, 1, false);
    const float maxHp = target.MaxHp;
    // The shake is three times the share of health lost, held between 0.05 and 0.4. Losing 5 of
    // 100 gives 0.15; losing 20 would give 0.6 and is cut to 0.4. A maximum of zero skips the
    // division and uses 0.4.
    m_Effects->Shake(Clamp(maxHp > 0 ? amount / maxHp * 3 : 0.4f, 0.05f, 0.4f));
  }
}

// Plays an attack in layers: the lunge, the shot if the attacker has art and range, then the
// skill. Skill art comes first, and the plain shapes below serve only when ShowSkillArt draws
// nothing.
void BattleController::ShowAttack(const Combatant& attacker, const Combatant& target, UnitSkill skill) {
  CombatantView* view = ViewOf(attacker.Id);
  if (view) view->Lunge();
  CombatantView* targetView = ViewOf(target.Id);
  // A target without a view still gives the effects a place to land: its simulated position, a
  // little above the ground line.
  const Vector3 at = targetView ? targetView->Center() : Vector3{target.X / PixelsPerUnit, GroundY + 0.4f, 0};
  const bool art = view && view->HasArt();
  if (art) ShowShot(attacker, *view, at);
  // The skill's radius is read from the unit's data below, so an attacker without a unit stops
  // here.
  if (skill == UnitSkill::None || !attacker.Unit) return;
  if (art && ShowSkillArt(attacker, *view, skill, at, *attacker.Unit)) return;
  const Color color = SkillColor(skill);
  // The placeholder shapes mark the battle's ground line, not the attacker's lane.
  const float ground = GroundY;
  switch (skill) {
    case UnitSkill::Jump:
      m_Effects->Burst({at.x, ground + 0.1f, 0}, 1, color);
      m_Effects->Shake(0.1f);
      break;
    case UnitSkill::PiercingShot: {
      const Vector3 from = view ? view->Center() : at;
      // The engage range is in pixels and the direction gives the sign, so the streak runs the
      // full range forward, past the target if that stands closer.
      m_Effects->Streak(from, from + Vector3{attacker.EngageRange() / PixelsPerUnit * attacker.Direction(), 0, 0},
                        0.08f, color);
      break;
    }
    case UnitSkill::Cleave:
    case UnitSkill::Bomb:
    case UnitSkill::FireBreath:
      // Burst takes a diameter in world units, hence twice the radius over PixelsPerUnit.
      m_Effects->Burst(at, attacker.Unit->skillRadius * 2 / PixelsPerUnit, color);
      m_Effects->Shake(0.1f);
      break;
    case UnitSkill::Charge:
      m_Effects->Burst(at, 1.2f, color);
      m_Effects->Debris({at.x, ground + 0.05f, 0}, {0.55f, 0.45f, 0.35f, 1}, 5, 0.08f, std::nullopt);
      m_Effects->Shake(0.18f);
      break;
    default: m_Effects->Burst(at, 0.7f, color); break;
  }
}

// Picks the projectile by the attacker's definition id. An id without a branch shows no shot, so a
// new ranged unit needs one here.
void BattleController::ShowShot(const Combatant& attacker, CombatantView& view, Vector3 at) {
  // The range is in pixels; at 60 or less the attacker counts as a close fighter and the lunge
  // alone shows the blow.
  if (!(attacker.Range > 60)) return;
  const float dir = attacker.Direction();
  const Vector3 from = view.Center() + Vector3{dir * view.Size().x * 0.3f, view.Size().y * 0.1f, 0};
  // The limits keep a point-blank shot visible and a long one short. The thrown objects below
  // stretch the time after the clamp, so a bottle can fly for up to 0.35 * 1.5 = 0.525 seconds.
  const float seconds = Clamp(Distance(from, at) / ShotSpeed, 0.08f, 0.35f);
  const std::string& id = attacker.DefinitionId;
  const float ground = GroundFor(attacker);
  if (id == "skeleton_archer") {
    m_Effects->Projectile(Fx("fx_proj_bone_arrow"), from, at, seconds, 0.15f, 0);
  } else if (id == "hunter" || id == "forest_ranger") {
    m_Effects->Projectile(Fx("fx_proj_kingdom_arrow"), from, at, seconds, 0.15f, 0);
  } else if (id == "slinger") {
    // The spin takes the sign of the direction, so a stone turns the opposite way when thrown to
    // the left. The arrows above pass no spin, which lets them turn along their flight.
    m_Effects->Projectile(Fx("fx_proj_stone"), from, at, seconds * 1.3f, 0.5f, dir * 900);
  } else if (id == "bottle_thrower") {
    m_Effects->Projectile(Fx("fx_proj_bottle"), from, at, seconds * 1.5f, 0.8f, dir * 600);
  } else if (id == "plague_thrower") {
    m_Effects->Projectile(Fx("fx_proj_plague_flask"), from, at, seconds * 1.5f, 0.7f, dir * 720);
  } else if (id == "bone_dragon") {
    m_Effects->Sprite(Fx("fx_skill_dragon_flame"), {view.Center().x, ground, 0}, 0.35f, 1, {}, 0, dir < 0, 0.15f, 0);
  } else if (id == "banshee") {
    m_Effects->Sprite(Fx("fx_skill_ice_shards"), at, 0.3f, 0.6f, {}, 0, false, 0.15f, 0);
  }
}

// Returns true when it has drawn the skill. False sends ShowAttack on to its plain shapes, so a
// new case that draws must also return true.
bool BattleController::ShowSkillArt(const Combatant& attacker, CombatantView& view, UnitSkill skill, Vector3 at,
                                    const Data::UnitData& unit) {
  const float ground = GroundFor(attacker);
  const float dir = attacker.Direction();
  const bool mirrored = dir < 0;
  switch (skill) {
    case UnitSkill::Jump:
      m_Effects->Sprite(Fx("fx_skill_landing_shock"), {at.x, ground + 0.15f, 0}, EffectSeconds, 0.8f, {}, 0, false,
                        0.4f, 0);
      m_Effects->Shake(0.1f);
      return true;
    case UnitSkill::PiercingShot:
      // Placed half the engage range ahead, so the trail's middle sits midway along the shot's
      // path; it then drifts forward.
      m_Effects->Sprite(Fx("fx_skill_arrow_trail"),
                        view.Center() + Vector3{attacker.EngageRange() / PixelsPerUnit * dir * 0.5f, 0, 0},
                        EffectSeconds, 1, {2 * dir, 0}, 0, mirrored, 0.15f, 0);
      return true;
    case UnitSkill::Cleave:
      m_Effects->Sprite(Fx("fx_skill_swing_arc"), at, 0.3f, unit.skillRadius / PixelsPerUnit, {}, 0, mirrored, 0.3f, 0);
      m_Effects->Shake(0.1f);
      return true;
    case UnitSkill::Combo:
      m_Effects->Sprite(Fx("fx_skill_combo_sparks"), at, 0.3f, 1, {}, 180, false, 0.15f, 0);
      return true;
    case UnitSkill::Bomb:
      m_Effects->Sprite(Fx("fx_skill_plague_burst"), at, EffectSeconds, unit.skillRadius * 1.6f / PixelsPerUnit, {}, 0,
                        false, 0.3f, 0);
      m_Effects->Shake(0.1f);
      return true;
    case UnitSkill::Charge:
      // The dust goes behind the charge: an attacker at 4 leaves it at 3.5 when facing right and
      // at 4.5 when facing left.
      m_Effects->Sprite(Fx("fx_skill_charge_dust"), {view.Center().x - 0.5f * dir, ground + 0.25f, 0}, EffectSeconds, 1,
                        {}, 0, mirrored, 0.15f, 0);
      m_Effects->Sprite(Fx("fx_hit_flash"), at, 0.25f, 1.4f, {}, 0, false, 0.15f, 0);
      m_Effects->Shake(0.18f);
      return true;
    case UnitSkill::Freeze:
      m_Effects->Sprite(Fx("fx_skill_ice_shards"), at, EffectSeconds, 1, {}, 0, false, 0.15f, 0);
      return true;
    case UnitSkill::FireBreath:
      m_Effects->Sprite(Fx("fx_skill_dragon_flame"), {view.Center().x, ground, 0}, EffectSeconds, 1.2f, {}, 0, mirrored,
                        0.25f, 0);
      m_Effects->Shake(0.1f);
      return true;
    default: return false;
  }
}

// Shows a cast in one of two ways, chosen by whether a sprite exists for the spell's id: the full
// art of ShowSpellArt, or bursts, streaks and a flash band.
void BattleController::ShowSpell(const Data::SpellData& cast, BattleSimulation::BodyList hits) {
  const Color color = SpellColor(cast.kind);
  const Combatant& hero = m_Simulation->Hero();
  CombatantView* heroView = ViewOf(hero.Id);
  const Vector3 heroCenter = heroView ? heroView->Center() : Vector3{hero.X / PixelsPerUnit, GroundY + 0.5f, 0};
  if (heroView) heroView->Cast();
  if (const Engine::Sprite* sprite = Fx("fx_spell_" + cast.id)) {
    ShowSpellArt(cast, hits, sprite, heroCenter);
    return;
  }
  for (const Combatant* body : hits) {
    CombatantView* view = ViewOf(body->Id);
    if (!view) continue;
    if (cast.kind == SpellKind::Mend) {
      // The number is the spell's listed amount, the same over each body, not the health that body
      // really gained.
      m_Effects->Number(view->Top(), static_cast<float>(cast.amount), HealNumber, 0.9f, true);
      continue;
    }
    m_Effects->Burst(view->Center(), 0.9f, color);
    if (cast.kind == SpellKind::Bolt) m_Effects->Streak(heroCenter, view->Center(), 0.1f, color);
    if (cast.kind == SpellKind::Lightning)
      m_Effects->Streak(view->Center() + Vector3{0, 6, 0}, view->Center(), 0.14f, color);
  }
  if (!hits.empty()) m_Effects->Shake(SpellShake(cast.kind));
  const float x0 = hero.X / PixelsPerUnit;
  switch (cast.kind) {
    case SpellKind::Judgment: Flash(x0, 2 * cast.radius, SpellFlashColor); break;
    case SpellKind::Harvest: Flash(x0, 1, HealFlashColor); break;
    case SpellKind::Mend: Flash(x0, 2 * m_Simulation->AuraRadius(), HealFlashColor); break;
    default: {
      // From the hero forward over the spell's reach.
      const float w = std::max(cast.range, 2 * cast.radius) / PixelsPerUnit;
      // Flash takes its centre in world units but its width in pixels, so the width is turned back
      // into pixels here. Adding w / 2 puts the near edge on the hero.
      Flash(x0 + w / 2, PixelsPerUnit * w, SpellFlashColor);
      break;
    }
  }
}

void BattleController::Flash(float centerX, float widthPixels, Color color) {
  Engine::GameObject* band = CreateQuad("SpellFlash", {centerX, GroundY + 0.6f, 0},
                                        {widthPixels / PixelsPerUnit, 0.12f}, color, SpellFlashOrder);
  // The world removes the band after its time; the controller keeps no pointer to it.
  Engine::World::Get().Destroy(band, SpellFlashSeconds);
}

// Draws in three steps: a sprite for each hit body that has a view, then what the spell shows once
// around the hero, then the area and the shake.
void BattleController::ShowSpellArt(const Data::SpellData& cast, BattleSimulation::BodyList hits,
                                    const Engine::Sprite* sprite, Vector3 heroCenter) {
  for (const Combatant* body : hits) {
    CombatantView* view = ViewOf(body->Id);
    if (!view) continue;
    const Vector3 center = view->Center();
    const Vector3 feet = view->GetTransform().Position();
    switch (cast.kind) {
      case SpellKind::Bolt:
        // At 20 units a second a body 3 units away is reached in 0.15 seconds; from 5 units on,
        // the flight stays at 0.25 and the bolt simply moves faster.
        m_Effects->Projectile(sprite, heroCenter, center, Clamp(Distance(heroCenter, center) / 20, 0.06f, 0.25f), 0, 0);
        m_Effects->Sprite(Fx("fx_hit_flash"), center, 0.2f, 1, {}, 0, false, 0.15f, 0);
        break;
      case SpellKind::Grip:
        m_Effects->Sprite(sprite, feet + Vector3{0, 0.45f, 0}, 0.6f, 0.9f, {0, 0.3f}, 0, false, 0.15f, 0);
        break;
      case SpellKind::Mend:
        m_Effects->Number(view->Top(), static_cast<float>(cast.amount), HealNumber, 0.9f, true);
        m_Effects->Sprite(sprite, center, 0.6f, 0.8f, {0, 0.6f}, 0, false, 0.15f, 0);
        break;
      case SpellKind::Tombstone:
        // Any spin at all keeps the stone upright instead of turning it along its fall.
        m_Effects->Projectile(sprite, center + Vector3{0, 4, 0}, {center.x, feet.y + 0.55f, 0}, 0.22f, 0, 0.0001f);
        m_Effects->Sprite(Fx("fx_skill_landing_shock"), feet + Vector3{0, 0.1f, 0}, 0.5f, 1.2f, {}, 0, false, 0.5f, 0);
        break;
      case SpellKind::Lightning:
        m_Effects->Sprite(sprite, center + Vector3{0, 0.9f, 0}, 0.35f, 1.2f, {}, 0, false, 0, 0);
        break;
      default: m_Effects->Sprite(sprite, center, 0.55f, 0.9f, {0, 0.3f}, 0, false, 0.25f, 0); break;
    }
  }
  switch (cast.kind) {
    case SpellKind::Mend: m_Effects->Sprite(sprite, heroCenter, 0.6f, 1, {0, 0.6f}, 0, false, 0.15f, 0); break;
    case SpellKind::Shriek:
      m_Effects->Sprite(sprite, heroCenter + Vector3{0.6f, 0.2f, 0}, 0.5f, 1.4f, {3, 0}, 0, false, 0.8f, 0);
      break;
    case SpellKind::Harvest: m_Effects->Sprite(sprite, heroCenter, 0.7f, 1.2f, {}, 120, false, 0.3f, 0); break;
    case SpellKind::Judgment:
      // Judgment's sprite normally stands on the bodies it hit, through the default case above;
      // with none hit, one is shown beside the hero instead.
      if (hits.empty()) m_Effects->Sprite(sprite, heroCenter + Vector3{1.2f, 0.3f, 0}, 0.6f, 1, {}, 0, false, 0.15f, 0);
      break;
    default: break;
  }
  ShowSpellArea(cast, hits, heroCenter);
  if (!hits.empty()) m_Effects->Shake(SpellShake(cast.kind));
}

// Draws what belongs to the cast as a whole, hit or miss: the flash at the staff, the lit ground
// and the spell's area sprite. The cases that test for no hits stand in for the per-body sprites
// that ShowSpellArt had nobody to draw on.
void BattleController::ShowSpellArea(const Data::SpellData& cast, BattleSimulation::BodyList hits, Vector3 heroCenter) {
  const Combatant& hero = m_Simulation->Hero();
  const Color glow = SpellGlow(cast.kind);
  // The cast flash at the staff, whatever the spell meets: a cast that hits
  // nothing still reads as a cast.
  const Vector3 staff = heroCenter + Vector3{0.35f, 0.45f, 0};
  m_Effects->Burst(staff, 1.6f, glow);
  m_Effects->Sprite(Fx("fx_hit_flash"), staff, 0.3f, 1.3f, {}, 0, false, 0.3f, 0);
  const float reach = cast.range / PixelsPerUnit;
  if (cast.kind == SpellKind::Bolt) {
    // A bolt that finds no one flies out to its reach and is gone.
    if (hits.empty())
      m_Effects->Projectile(Fx("fx_spell_" + cast.id), heroCenter, heroCenter + Vector3{reach, 0, 0},
                            Clamp(reach / 20, 0.06f, 0.25f), 0, 0);
    // A bolt has no ground area, so it leaves before the span is worked out, whether it hit or
    // not.
    return;
  }
  const SpellSpan span = SpellArea(cast, hits);
  const float ground = GroundFor(hero);
  const float c = span.center, w = span.width;
  // Lit ground under the whole area, on any sky.
  m_Effects->Area(PlaceholderLook::Circle(), {c, ground + 0.05f, 0}, {w * 1.1f, 0.55f}, glow, AreaSeconds, {}, 0.1f);
  const Engine::Sprite* area = Fx("fx_spell_" + cast.id + "_area");
  const Color white = Color::White();
  switch (cast.kind) {
    case SpellKind::Fire: m_Effects->Area(area, {c, ground, 0}, {w, 1.9f}, white, AreaSeconds, {}, 0.1f); break;
    case SpellKind::Shriek: {
      // The wave sweeps from the hero to the end of its reach.
      const float from = c - w / 2 + 0.4f;
      m_Effects->Area(area, {from, heroCenter.y, 0}, {1.6f, 2.4f}, white, 0.7f, {(w - 0.4f) / 0.7f, 0}, 0.2f);
      break;
    }
    case SpellKind::Lightning:
      m_Effects->Area(area, {c, ground, 0}, {1.3f, 6.5f}, white, 0.5f, {}, 0);
      // The minimum keeps the strike's burst visible when the spell's radius is very small or
      // zero.
      m_Effects->Burst({c, ground + 0.4f, 0}, std::max(w, 1.2f), white);
      break;
    case SpellKind::Judgment: m_Effects->Area(area, {c, ground, 0}, {w, 6}, white, 0.9f, {}, 0.05f); break;
    case SpellKind::Rot: m_Effects->Area(area, {c, ground, 0}, {w, 1.8f}, white, 1.0f, {0, 0.15f}, 0.15f); break;
    case SpellKind::Grip: m_Effects->Area(area, {c, ground, 0}, {w, 1.2f}, white, AreaSeconds, {}, 0.1f); break;
    case SpellKind::Tombstone:
      // With bodies hit, ShowSpellArt has already dropped a stone on each one in view, so a single
      // stone falls here only on a miss.
      if (hits.empty())
        m_Effects->Projectile(Fx("fx_spell_" + cast.id), {c, ground + 4.6f, 0}, {c, ground + 0.55f, 0}, 0.22f, 0,
                              0.0001f);
      m_Effects->Area(area, {c, ground, 0}, {w, 0.8f}, white, 0.6f, {}, 0.3f);
      break;
    case SpellKind::Mend: m_Effects->Area(area, {c, ground, 0}, {w, 1.6f}, white, AreaSeconds, {0, 0.2f}, 0.1f); break;
    case SpellKind::Harvest: m_Effects->Area(area, {c, ground, 0}, {w, 2.2f}, white, 0.9f, {0, 0.3f}, 0.1f); break;
    default: break;
  }
}

}  // namespace Velmora::Ossward::Battle
