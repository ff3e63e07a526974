/*
 * Turns the events of a battle simulation into sound effects. The constructor connects one handler
 * to each of five signals, and each handler picks a sound from the kind or id of the body or spell
 * it is given. The handlers only read the simulation, so they do not affect the fight.
 */
#include "battle_screen/BattleSounds.h"

#include "audio/GameAudio.h"

namespace Velmora::Ossward::Battle {

using Audio::GameAudio;

// The connected lambdas hold this, so the object must stay at the same address for as long as the
// simulation can raise events.
BattleSounds::BattleSounds(BattleSimulation& simulation) : m_Simulation(&simulation) {
  simulation.Spawned.Connect([this](const Combatant& b) { OnSpawned(b); });
  simulation.Attacked.Connect(
      [this](const Combatant& a, const Combatant& t, Data::UnitSkill s) { OnAttacked(a, t, s); });
  simulation.Damaged.Connect([this](const Combatant& b, float amount, HitKind kind) { OnDamaged(b, amount, kind); });
  simulation.Died.Connect([this](const Combatant& b) { OnDied(b); });
  simulation.SpellCast.Connect([this](const Data::SpellData& s, BattleSimulation::BodyList t) { OnSpellCast(s, t); });
}

// Enemies that are not bosses arrive silently.
void BattleSounds::OnSpawned(const Combatant& body) {
  if (body.Kind == CombatantKind::Unit)
    GameAudio::Play("summon", 1);
  else if (body.IsBoss())
    GameAudio::Play("boss_appear", 1);
}

void BattleSounds::OnAttacked(const Combatant& attacker, const Combatant&, Data::UnitSkill) {
  const std::string* id = attacker.Unit ? &attacker.Unit->id : (attacker.Enemy ? &attacker.Enemy->id : nullptr);
  if (!id) return;
  // The first entry with the attacker's id wins, and an attacker not listed in Shots makes no
  // sound.
  for (const auto& [who, sound] : Shots)
    if (who == *id) {
      GameAudio::Play(sound, 0.8f);
      return;
    }
}

void BattleSounds::OnDamaged(const Combatant& body, float, HitKind kind) {
  // A spell already sounds once in OnSpellCast, so its hits add nothing; poison damage is silent
  // too.
  if (kind == HitKind::Spell || kind == HitKind::Poison) return;
  // The hero and the enemy base are recognised by address and tested before the kind, so neither
  // gets a common hit sound.
  if (&body == &m_Simulation->Hero())
    GameAudio::Play("hero_hurt", 1);
  else if (&body == &m_Simulation->EnemyBase())
    GameAudio::Play("base_hit", 1);
  else if (body.Kind == CombatantKind::Enemy)
    GameAudio::Play("hit_melee", 0.7f);
  else
    GameAudio::Play("hit_blade", 0.7f);
}

void BattleSounds::OnDied(const Combatant& body) {
  if (body.Kind == CombatantKind::Unit)
    GameAudio::Play("skeleton_die", 0.8f);
  else if (body.Kind == CombatantKind::Enemy)
    GameAudio::Play("enemy_die", 0.8f);
}

// Plays one sound per cast however many bodies it reaches. A spell with any other id gets the
// general one.
void BattleSounds::OnSpellCast(const Data::SpellData& spell, BattleSimulation::BodyList) {
  if (spell.id == "soul_bolt")
    GameAudio::Play("soul_bolt", 1);
  else if (spell.id == "bone_mend")
    GameAudio::Play("heal", 1);
  else
    GameAudio::Play("spell_big", 1);
}

}  // namespace Velmora::Ossward::Battle
