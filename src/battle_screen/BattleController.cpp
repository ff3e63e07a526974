/*
 * Drives one battle on screen. Awake picks the stage and builds the simulation, Start builds the
 * visible scene and connects to the simulation's events, and Update then passes input in, steps
 * the rules and copies the new state to views, marker, camera and HUD. The simulation measures X
 * in pixels, so positions are divided by PixelsPerUnit on the way to the world and touches are
 * multiplied by it on the way back. Without a usable stage m_Simulation stays null, and Start,
 * Update and the player's battle commands then return at once.
 */
#include "battle_screen/BattleController.h"

#include <algorithm>
#include <cmath>

#include "audio/GameAudio.h"
#include "battle_screen/BattleHud.h"
#include "battle_screen/BattleMenus.h"
#include "battle_screen/BattlefieldTouch.h"
#include "common/Numeric.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screens.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/HeroSkills.h"
#include "progress/ProfileStore.h"
#include "progress/Progression.h"
#include "progress/StageSelection.h"

namespace Velmora::Ossward::Battle {

using Audio::GameAudio;
namespace Input = Engine::Input;
using Engine::Key;
using Engine::Vector2;
using Engine::Vector3;
using Progress::StageSelection;

// False without a simulation too, so callers need no check of their own.
bool BattleController::Graveyard() const { return m_Simulation && m_Simulation->Mode() == Data::StageMode::Graveyard; }

float BattleController::GroundFor(const Combatant& body) const {
  if (Graveyard()) return LaneY(body.Lane, m_Simulation->Lanes());
  return GroundY;
}

// Lowest (x) and highest (y) camera centre in world units, letting the view reach half a unit past
// each end of the field. With a half width of 8 and a field of 30 units this gives 7.5 to 22.5. A
// field of 10 units would give an upper bound of 2.5, so the max raises it to 7.5 and the camera
// stands still.
Vector2 BattleController::CameraRange() const {
  const float h = m_Camera ? m_Camera->OrthographicSize() * m_Camera->Aspect() : 0;
  const float length = m_Simulation ? m_Simulation->FieldLength() / PixelsPerUnit : 0;
  const float low = h - 0.5f;
  return {low, std::max(low, length - h + 0.5f)};
}

CombatantView* BattleController::ViewOf(int id) const {
  auto it = m_Views.find(id);
  return it == m_Views.end() ? nullptr : it->second;
}

int BattleController::LevelOf(const Data::UnitData& unit) const {
  return m_Profile ? Progress::Progression::UnitLevel(*m_Profile, unit) : 1;
}

void BattleController::Awake() {
  if (!config || !catalog) {
    Engine::Log::Error("Battle: the battle settings or the stage catalogue are missing; no battle is played");
    return;
  }
  m_Stage = catalog->Find(StageSelection::Number());
  // A selected number the catalogue does not hold falls back to the first stage that is not null.
  if (!m_Stage)
    for (const Data::StageData* s : catalog->stages)
      if (s) {
        m_Stage = s;
        break;
      }
  if (!m_Stage) {
    Engine::Log::Error("Battle: the stage catalogue holds no stage; no battle is played");
    return;
  }
  m_Profile = &Progress::ProfileStore::Current();
  if (items) {
    // Runs before staffs and armour are read, so that whatever it puts into the profile already
    // counts in this battle.
    Progress::Inventory::EnsureStarterKit(*m_Profile, *items);
    m_Staffs = Progress::Inventory::EquippedStaffs(*m_Profile, *items);
  }
  // The bonuses must be complete, armour included, before the constructor below: the simulation
  // keeps its own copy and would not see later additions.
  HeroBonuses bonuses = Progress::HeroSkills::Bonuses(*m_Profile, heroSkills);
  if (items) Progress::Inventory::AddArmorBonuses(bonuses, *m_Profile, *items);
  // Battles are not meant to be reproducible: the seed is the tick count.
  m_Simulation = std::make_unique<BattleSimulation>(*config, *m_Stage, Engine::Clock::TickCountMs(), bonuses);
  // Keeps the authored order, which matters: the first unlocked unit is the one Rally uses and the
  // one selected at the start.
  for (const Data::UnitData* unit : deck)
    if (unit && Progress::Progression::IsUnlocked(*m_Profile, *unit)) m_Deck.push_back(unit);
}

void BattleController::Start() {
  if (!m_Simulation) return;
  BattleSimulation& sim = *m_Simulation;
  m_Camera = Engine::Camera::Main();
  // The resting position without shake. Following changes only its x, so y and z stay as the scene
  // placed them.
  if (m_Camera) m_CameraHome = m_Camera->GetTransform().Position();
  m_World = &Engine::GameObject::Create("World")->GetTransform();
  m_Effects = BattleEffects::Create(m_World, font, damageNumberMaterial, GroundY);
  CreateGround();
  if (const Combatant* cart = sim.Cart()) {
    (void)cart;
    const float x = sim.CartGoalX() / PixelsPerUnit;
    if (!CreateSprite("CartGoal", Fx("prop_goal_marker__goal"), {x, GroundY, 0}, 2))
      CreateQuad("CartGoal", {x, -1.2f, 0}, {0.08f, 2}, GoalColor, 2);
  }
  const float auraWidth = sim.AuraRadius() * 2 / PixelsPerUnit;
  if (const Engine::Sprite* aura = Fx("fx_status_aura")) {
    m_AuraBand = CreateSprite("Aura", aura, {0, 0, 0}, 1);
    // Stretches the sprite to the aura's width but lets its height only shrink. For a sprite 2
    // units wide, an aura of 6 gives a scale of 3 by 1, and an aura of 1 gives 0.5 by 0.5.
    const float s = auraWidth / aura->WorldSize().x;
    m_AuraBand->GetTransform().SetLocalScale({s, std::min(s, 1.0f), 1});
  } else {
    m_AuraBand = CreateQuad("Aura", {0, 0, 0}, {auraWidth, 0.12f}, AuraColor, 1);
  }
  // Bodies made by the constructor were there before anyone listened.
  for (const Combatant* body : sim.Combatants()) AddView(*body);
  // Connected after the loop above, with no step in between, so each body gets its view by exactly
  // one of the two ways.
  sim.Spawned.Connect([this](const Combatant& b) { AddView(b); });
  sim.Died.Connect([this](const Combatant& b) { RemoveView(b); });
  sim.SpellCast.Connect([this](const Data::SpellData& s, BattleSimulation::BodyList hits) { ShowSpell(s, hits); });
  sim.Damaged.Connect([this](const Combatant& t, float amount, HitKind kind) { ShowHit(t, amount, kind); });
  m_Sounds = std::make_unique<BattleSounds>(sim);
  if (m_Stage->HasBoss()) {
    GameAudio::Music("bgm_boss");
    // The boss was spawned before the battle sounds listened.
    GameAudio::Play("boss_appear", 1);
  } else {
    GameAudio::Music("bgm_battle");
  }
  // After the sounds, so that an attack is heard before it is drawn.
  sim.Attacked.Connect(
      [this](const Combatant& a, const Combatant& t, Data::UnitSkill skill) { ShowAttack(a, t, skill); });
  if (!m_Deck.empty()) m_SelectedUnit = m_Deck.front();
  m_Hud = BattleHud::Create(this, font);
  if (m_Hud) m_Menus = BattleMenus::Create(this, m_Hud->Builder(), m_Hud->Canvas());
  if (UI::BattlefieldTouch* field = m_Hud ? m_Hud->Battlefield() : nullptr) {
    // In graveyard mode a press on the field chooses the lane for a summon; in the other modes a
    // touch sets the hero's walk target.
    if (Graveyard())
      field->Pressed.Connect([this](Vector2 at) { SummonInLane(at); });
    else
      field->Touched.Connect([this](Vector2 at) { MoveHeroTo(at); });
  }
  if (Graveyard()) m_AuraBand->SetActive(false);
  if (const Engine::Sprite* marker = Fx("fx_touch_marker"))
    m_TargetMarker = CreateSprite("HeroTarget", marker, {0, 0, 0}, 5);
  else
    m_TargetMarker = CreateQuad("HeroTarget", {0, 0, 0}, {0.08f, 0.6f}, TargetMarkerColor, 5);
  m_TargetMarker->SetActive(false);
  // Snaps, so the battle opens on its aim instead of gliding there.
  FollowHero(true);
}

// Buttons and keys add up, so opposite directions cancel to 0. Left button and left key together
// make -2, which the clamp brings back to -1.
float BattleController::ReadHeroInput() const {
  float input = m_Hud && m_Hud->LeftHeld() ? -1.0f : 0.0f;
  if (m_Hud && m_Hud->RightHeld()) input += 1;
  if (Input::KeyboardPresent()) {
    if (Input::GetKey(Key::Left) || Input::GetKey(Key::A)) input -= 1;
    if (Input::GetKey(Key::Right) || Input::GetKey(Key::D)) input += 1;
  }
  return Clamp(input, -1.0f, 1.0f);
}

void BattleController::Update() {
  if (!m_Simulation) return;
  BattleSimulation& sim = *m_Simulation;
  // A pause asked for now (its time scale reaches this frame's time) must
  // stop this step, the back key's too.
  if (m_Menus) m_Menus->HandleBackKey();
  sim.HeroInput = ReadHeroInput();
  // Under the pause menu or an advertisement the time scale is 0 and the
  // popups block every button; the spell keys must not reach the frozen
  // battle either.
  if (Input::KeyboardPresent() && Engine::Time::TimeScale() > 0) {
    if (Input::GetKeyDown(Key::Alpha1)) CastSpell(0);
    if (Input::GetKeyDown(Key::Alpha2)) CastSpell(1);
    if (Input::GetKeyDown(Key::Alpha3)) CastSpell(2);
  }
  // A frame longer than MaxStep advances the battle by MaxStep only, so a hitch slows the fight
  // instead of letting bodies leap.
  sim.Step(std::min(Engine::Time::DeltaTime(), MaxStep));
  // Views, marker, camera and HUD follow the step so that they show this frame's state. Step
  // raises Spawned and Died, whose handlers deal with views, so the loop must not run around it.
  for (auto& [id, view] : m_Views) view->Sync();
  if (m_AuraBand) m_AuraBand->GetTransform().SetPosition({sim.Hero().X / PixelsPerUnit, GroundY + 0.06f, 0});
  RefreshTargetMarker();
  FollowHero(false);
  if (m_Hud) m_Hud->Refresh(sim);
  // Comes last, so the deciding step has already reached the views and the HUD when the end is
  // handled.
  if (m_ShownResult == BattleResult::InProgress && sim.Result() != BattleResult::InProgress) EndBattle();
}

// Shows the marker only while a walk target is set; it vanishes by itself once the simulation
// clears the target.
void BattleController::RefreshTargetMarker() {
  if (!m_TargetMarker) return;
  const auto& target = m_Simulation->HeroTargetX;
  m_TargetMarker->SetActive(target.has_value());
  if (target) m_TargetMarker->GetTransform().SetPosition({*target / PixelsPerUnit, GroundY + 0.3f, 0});
}

// World X of the foremost living undead body. Starting from the hero's X gives an answer even when
// no other body qualifies.
float BattleController::UndeadFront() const {
  float front = m_Simulation->Hero().X;
  for (const Combatant* body : m_Simulation->Combatants())
    if (body && body->Team == Team::Undead && body->IsAlive()) front = std::max(front, body->X);
  return front / PixelsPerUnit;
}

// Where the camera wants to be, before smoothing. Needs a simulation and, in Destiny mode, a
// camera; FollowHero checks the camera before calling.
float BattleController::CameraAim() const {
  const BattleSimulation& sim = *m_Simulation;
  if (Graveyard()) return sim.FieldLength() / PixelsPerUnit / 2;
  const Vector2 range = CameraRange();
  if (sim.Mode() == Data::StageMode::Destiny) {
    // The hero never moves here: following it would keep the camera at the
    // field's left end while the fight walks off the right edge. The front
    // stays near the left edge instead, so the view shows all the way
    // ahead, the enemy base as soon as it fits.
    const float halfWidth = m_Camera->OrthographicSize() * m_Camera->Aspect();
    // The view's left edge lies half a width left of its centre, so it ends up DestinyFrontInset
    // behind the front. With a front at 12, a half width of 8 and an inset of 3, the aim is 17 and
    // the left edge 9, unless the range clamps it.
    return Clamp(UndeadFront() + halfWidth - DestinyFrontInset, range.x, range.y);
  }
  return Clamp(sim.Hero().X / PixelsPerUnit + CameraLookAhead, range.x, range.y);
}

void BattleController::FollowHero(bool snap) {
  if (!m_Camera) return;
  float target = CameraAim();
  if (!snap) {
    // Exponential smoothing: two frames of half the length cover the same share of the distance as
    // one whole frame, so the pace does not depend on the frame rate. A delta of 0 gives k = 0 and
    // the camera holds still.
    const float k = Clamp01(1 - std::exp(-CameraSmoothing * Engine::Time::DeltaTime()));
    target = m_CameraHome.x + (target - m_CameraHome.x) * k;
  }
  m_CameraHome.x = target;
  const Vector3 shake = m_Effects ? m_Effects->ShakeOffset() : Vector3{};
  // Shake is added to the placed position only, never to m_CameraHome, or each offset would feed
  // into the next frame's following.
  m_Camera->GetTransform().SetPosition(m_CameraHome + shake);
}

void BattleController::DenySoul() {
  if (m_Hud) m_Hud->Deny(BattleHud::Meter::Soul);
}

void BattleController::DenyMana() {
  if (m_Hud) m_Hud->Deny(BattleHud::Meter::Mana);
}

void BattleController::Summon(const Data::UnitData& unit) {
  if (!m_Simulation) return;
  // Here the button only selects the unit; the summon, and any refusal, happens when a lane is
  // pressed.
  if (Graveyard()) {
    m_SelectedUnit = &unit;
    return;
  }
  // Only a lack of soul is signalled; a cooldown or another refusal stays silent.
  if (m_Simulation->TrySummon(unit, LevelOf(unit), 0) == SummonResult::NotEnoughSoul) DenySoul();
}

void BattleController::SummonInLane(Vector2 screenPosition) {
  if (!m_Simulation || !m_SelectedUnit || m_Simulation->Result() != BattleResult::InProgress || !m_Camera) return;
  // Only the height of the press counts, as it picks the lane.
  const float y = m_Camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0}).y;
  const int lane = LaneAt(y, m_Simulation->Lanes());
  if (m_Simulation->TrySummon(*m_SelectedUnit, LevelOf(*m_SelectedUnit), lane) == SummonResult::NotEnoughSoul)
    DenySoul();
}

void BattleController::Rally() {
  if (!m_Simulation || m_Deck.empty()) return;
  // Any refusal flashes the mana meter as long as the battle is undecided.
  if (!m_Simulation->TryRally(*m_Deck.front(), LevelOf(*m_Deck.front())) &&
      m_Simulation->Result() == BattleResult::InProgress)
    DenyMana();
}

void BattleController::PlayCard(int index) {
  if (!m_Simulation) return;
  m_Simulation->PlayCard(index, [this](const Data::UnitData& unit) { return LevelOf(unit); });
}

void BattleController::CastSpell(int index) {
  if (!m_Simulation || index < 0 || index >= static_cast<int>(m_Staffs.size())) return;
  const Progress::EquippedStaff& staff = m_Staffs[static_cast<std::size_t>(index)];
  if (!staff.spell) return;
  // Read before the attempt, so the test after it compares the same mana and cost that the cast
  // was judged by.
  const float mana = m_Simulation->Mana();
  const int cost = m_Simulation->ManaCost(*staff.spell);
  const bool cast = m_Simulation->TryCast(*staff.spell, staff.enhancement);
  // Only a lack of mana is signalled; the shared cooldown refuses silently.
  if (!cast && mana < static_cast<float>(cost) && m_Simulation->Result() == BattleResult::InProgress) DenyMana();
}

void BattleController::MoveHeroTo(Vector2 screenPosition) {
  if (!m_Simulation || m_Simulation->Result() != BattleResult::InProgress || !m_Camera) return;
  m_Simulation->HeroTargetX = m_Camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0}).x * PixelsPerUnit;
}

void BattleController::Retry() { Engine::Screens::Load("Battle"); }

void BattleController::PlayNextStage() {
  // Set before the load, because the new battle's Awake reads the number to find its stage.
  if (m_Stage) StageSelection::SetNumber(m_Stage->number + 1);
  Engine::Screens::Load("Battle");
}

void BattleController::OpenStageSelect() { Engine::Screens::Load("StageSelect"); }
void BattleController::OpenArmy() { Engine::Screens::Load("Army"); }

}  // namespace Velmora::Ossward::Battle
