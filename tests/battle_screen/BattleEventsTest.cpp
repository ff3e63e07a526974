/*
 * Checks how BattleController turns battle events into numbers, particles, shake and scenery, with
 * and without art. A test names the sprites and rigs it wants, boots a stage, adds bodies with
 * views, calls a handler such as ShowHit, ShowAttack, ShowSpell or RemoveView, and reads the
 * effects back through Fx, Count and Last. The catalogue reaches the booted screen through a
 * file-wide pointer, so Boot sets it before the screen is built. Most tests step no frames between
 * a call and its checks, so new particles still sit at their starting values and follow the older
 * ones in the list. The sound order and boss tests go through the simulation instead of calling
 * the handlers themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "battle_screen/BattleController.h"
#include "battle_screen/BattleScreen.h"
#include "data/ContentLoader.h"
#include "data/MenuCatalog.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screens.h"
#include "engine/core/World.h"
#include "engine/headless/FakeAudioDevice.h"
#include "engine/headless/TestHost.h"
#include "progress/ProfileStore.h"
#include "progress/StageSelection.h"

namespace Velmora::Ossward::Battle {
namespace {

using Motion = BattleEffects::Motion;
using Engine::Vector3;
using Testing::Body;

// The registered screen builder captures nothing and reads the catalogue from here while booting.
// Null selects the placeholder look. It points into the running fixture, so TearDown clears it.
const Data::ArtCatalog* s_Art = nullptr;

// The battle driver over the shipped content but with an art catalogue
// made by each test; the event handlers are called with bodies made here.
class BattleEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loaded profile is global, so it is dropped before and after each test and no progress
    // carries over from one to the next.
    Progress::ProfileStore::Unload();
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    host = std::make_unique<Engine::TestHost>(options);
    device = std::make_unique<Engine::FakeAudioDevice>();
    // This only registers the builder; it runs when Boot opens the screen, by which time the art
    // pointer and stage number are set.
    Engine::Screens::Register("FixtureBattle", [] {
      namespace Assets = Engine::Assets;
      Data::RegisterContentTypes();
      Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>()->SetOrthographicSize(4);
      Engine::GameObject::Create("Battle")->AddComponent<BattleController>([](BattleController& c) {
        c.config = Assets::Load<Data::BattleConfig>(Data::ContentNames::BattleConfig);
        c.catalog = Assets::Load<Data::StageCatalog>(Data::ContentNames::StageCatalog);
        c.progression = Assets::Load<Data::ProgressionConfig>(Data::ContentNames::ProgressionConfig);
        c.items = Assets::Load<Data::ItemCatalog>(Data::ContentNames::Items);
        c.deck = Data::MenuCatalog::Current()->units;
        c.art = s_Art;
      });
    });
  }
  void TearDown() override {
    s_Art = nullptr;
    // The host goes while the bodies, unit records and art that its views may refer to still
    // exist, since those are members that live until the fixture itself is destroyed.
    host.reset();
    device.reset();
    Progress::ProfileStore::Unload();
    // The selected stage is global too, so it goes back to the first.
    Progress::StageSelection::SetNumber(1);
  }
  // Sets the art and stage before the screen is built, as both are read during the boot. A test
  // may boot twice; the battle pointer then moves to the new driver, and references taken from the
  // earlier one must not be used again.
  BattleController& Boot(int stage, bool withArt) {
    s_Art = withArt ? &art.catalog : nullptr;
    Progress::StageSelection::SetNumber(stage);
    host->Boot("FixtureBattle");
    battle = Engine::World::Get().FindAnyOfType<BattleController>();
    // Fatal gtest assertions work only in functions that return void, so a missing driver is
    // reported by throwing.
    if (!battle) throw std::runtime_error("no battle driver");
    return *battle;
  }
  // Usable only after Boot, since the battle pointer is null until then.
  BattleEffects& Fx() { return *battle->Effects(); }
  // Counts the live particles of one motion. Expired ones leave the list, so after stepping frames
  // this is no total of what was ever shown.
  int Count(Motion motion) const {
    const auto& ps = battle->Effects()->Particles();
    return static_cast<int>(std::count_if(ps.begin(), ps.end(), [&](const auto& p) { return p.motion == motion; }));
  }
  // New particles go to the end of the list, so the search from the back finds the latest. The
  // pointer leads into the live list and should be read before more effects are added or frames
  // are stepped; it is null when nothing matches.
  const BattleEffects::Particle* Last(Motion motion) const {
    const auto& ps = battle->Effects()->Particles();
    for (auto it = ps.rbegin(); it != ps.rend(); ++it)
      if (it->motion == motion) return &*it;
    return nullptr;
  }
  // A body of the kingdom with a view, standing in front of the hero.
  Combatant& Soldier(int id, const std::string& definition = "militia") {
    bodies.push_back(Body(id, Team::Kingdom, CombatantKind::Enemy, definition, 600));
    // The soldiers share one enemy record, so its id is the definition of the soldier made last.
    // The body carries its own definition as well.
    enemy.id = definition;
    bodies.back()->Enemy = &enemy;
    battle->AddView(*bodies.back());
    return *bodies.back();
  }
  // Makes an undead body with a record of its own and a view. The range is left to the caller
  // because it decides whether an attack shows a shot, and the skill radius of 80 sets the size of
  // the bomb burst.
  Combatant& Undead(int id, const std::string& definition, float range) {
    units.push_back(std::make_unique<Data::UnitData>());
    units.back()->id = definition;
    units.back()->skillRadius = 80;
    bodies.push_back(std::make_unique<Combatant>(id, Team::Undead, CombatantKind::Unit, definition, 400, 100, 10, 1, 0,
                                                 50, range, 0, 0));
    bodies.back()->Hp = 100;
    bodies.back()->Unit = units.back().get();
    battle->AddView(*bodies.back());
    return *bodies.back();
  }

  std::unique_ptr<Engine::TestHost> host;
  std::unique_ptr<Engine::FakeAudioDevice> device;
  Testing::FixtureArt art;
  BattleController* battle = nullptr;
  Data::EnemyData enemy;
  // Held by pointer so that the references handed out by Soldier and Undead stay valid as the list
  // grows.
  std::vector<std::unique_ptr<Combatant>> bodies;
  std::vector<std::unique_ptr<Data::UnitData>> units;
};

TEST_F(BattleEventsTest, HitsShowNumbersByKindAndFlashesOnlyWithArt) {
  art.Rig("enemy_militia", {"body"}).Sprite("fx_hit_flash");
  BattleController& c = Boot(1, true);
  Combatant& foe = Soldier(900);
  CombatantView* view = c.ViewOf(900);
  ASSERT_TRUE(view->HasArt());
  const auto popups = Fx().Popups().size();
  // Poison hits pass without a number or a flash.
  c.ShowHit(foe, 12, HitKind::Poison);
  EXPECT_EQ(Fx().Popups().size(), popups);
  EXPECT_EQ(Count(Motion::Sprite), 0);
  // A spell hit shows a number in its own colour at scale 1.2 but no flash, even though the flash
  // sprite is there.
  c.ShowHit(foe, 12, HitKind::Spell);
  ASSERT_EQ(Fx().Popups().size(), popups + 1);
  EXPECT_FLOAT_EQ(Fx().Popups().back().scale, 1.2f);
  Testing::ExpectColor(Fx().Popups().back().text->GetColor(), {0.8f, 0.65f, 1, 1});
  EXPECT_EQ(Count(Motion::Sprite), 0);
  // A skill hit gets the larger scale of 1.35, its own colour and the flash sprite.
  c.ShowHit(foe, 30, HitKind::Skill);
  EXPECT_FLOAT_EQ(Fx().Popups().back().scale, 1.35f);
  Testing::ExpectColor(Fx().Popups().back().text->GetColor(), BattleController::SkillNumber);
  ASSERT_EQ(Count(Motion::Sprite), 1);
  EXPECT_EQ(Last(Motion::Sprite)->sprite->GetSprite()->Name(), "fx_hit_flash");
  // The second number climbed a line over the fresh first one.
  EXPECT_NEAR(Fx().Popups().back().start.y, view->Top().y + 0.4f, 1e-4);
  // Units and the cart show no number; a body without a view shows nothing.
  Combatant& unit = Undead(901, "skeleton_soldier", 40);
  const auto before = Fx().Popups().size();
  c.ShowHit(unit, 10, HitKind::Attack);
  // Made without AddView, so the driver knows no view for this id and has no place to put a
  // number.
  auto stranger = Body(999, Team::Kingdom, CombatantKind::Enemy, "militia");
  c.ShowHit(*stranger, 10, HitKind::Attack);
  EXPECT_EQ(Fx().Popups().size(), before);
}

TEST_F(BattleEventsTest, HeroHitsShakeByShareOfHealthWithinLimits) {
  BattleController& c = Boot(1, false);
  const Combatant& hero = c.Simulation()->Hero();
  struct Case {
    float share, trauma;
  };
  // The shake is three times the lost share of health, held between 0.05 and 0.4: 0.1 gives 0.3,
  // 0.01 would give 0.03 and is raised to 0.05, and 0.5 would give 1.5 and is cut to 0.4. Together
  // they make 0.75, below the limit of 1 on trauma, which would otherwise hide part of the last
  // step.
  const Case cases[] = {{0.1f, 0.3f}, {0.01f, 0.05f}, {0.5f, 0.4f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.share);
    const float before = Fx().Trauma();
    const auto popups = Fx().Popups().size();
    c.ShowHit(hero, k.share * hero.MaxHp, HitKind::Attack);
    EXPECT_NEAR(Fx().Trauma() - before, k.trauma, 1e-4);
    // Not strictly greater, because hits of one colour at one place within a moment add to the
    // popup already there.
    ASSERT_GE(Fx().Popups().size(), popups);
    Testing::ExpectColor(Fx().Popups().back().text->GetColor(), BattleController::HurtNumber);
  }
}

TEST_F(BattleEventsTest, OnlyLongRangeAttackersFireVisibleShots) {
  art.Rig("unit_skeleton_archer", {"body"}).Sprite("fx_proj_bone_arrow");
  BattleController& c = Boot(1, true);
  Combatant& foe = Soldier(900);
  // The two archers share definition and art and differ only in range: 60 still counts as close
  // and shows no shot, 61 fires one.
  Combatant& near = Undead(901, "skeleton_archer", 60);
  Combatant& far = Undead(902, "skeleton_archer", 61);
  ASSERT_TRUE(c.ViewOf(902)->HasArt());
  c.ShowAttack(near, foe, Data::UnitSkill::None);
  EXPECT_EQ(Count(Motion::Projectile), 0);
  c.ShowAttack(far, foe, Data::UnitSkill::None);
  ASSERT_EQ(Count(Motion::Projectile), 1);
  const auto* shot = Last(Motion::Projectile);
  // The shot is aimed at the centre of the target's view, not at its feet.
  EXPECT_NEAR(shot->to.x, c.ViewOf(900)->Center().x, 1e-4);
  EXPECT_FLOAT_EQ(shot->arc, 0.15f);
}

// Thrown things fly longer and higher than arrows, and tumble the way their
// thrower faces; arrows turn along their flight instead.
TEST_F(BattleEventsTest, ShotsFlyBySpriteTimeArcAndSpinOfTheirThrower) {
  struct Case {
    const char* id;
    Team team;
    const char* sprite;
    float timeFactor;
    float arc;
    float spin;
  };
  // Arrows have no spin, which makes them follow their path. The kingdom's throwers face left and
  // tumble with a negative spin, the undead one faces right with a positive spin.
  const Case cases[] = {
      {"hunter", Team::Kingdom, "fx_proj_kingdom_arrow", 1, 0.15f, 0},
      {"forest_ranger", Team::Kingdom, "fx_proj_kingdom_arrow", 1, 0.15f, 0},
      {"slinger", Team::Kingdom, "fx_proj_stone", 1.3f, 0.5f, -900},
      {"bottle_thrower", Team::Kingdom, "fx_proj_bottle", 1.5f, 0.8f, -600},
      {"plague_thrower", Team::Undead, "fx_proj_plague_flask", 1.5f, 0.7f, 720},
  };
  // Rigs are named by side, unit_ for the undead and enemy_ for the kingdom, followed by the
  // definition. Without a rig the thrower would have no art and the check below would stop the
  // test.
  for (const Case& k : cases) {
    art.Rig(std::string(k.team == Team::Undead ? "unit_" : "enemy_") + k.id, {"body"}).Sprite(k.sprite);
  }
  art.Rig("enemy_militia", {"body"}).Rig("unit_ghoul", {"body"});
  BattleController& c = Boot(1, true);
  Combatant& militia = Soldier(900);
  Combatant& ghoul = Undead(901, "ghoul", 40);
  int id = 910;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    Combatant& thrower = k.team == Team::Undead ? Undead(id++, k.id, 300) : Soldier(id++, k.id);
    // Puts every thrower well beyond the close range of 60, at which no shot is shown.
    thrower.Range = 300;
    const Combatant& target = k.team == Team::Undead ? militia : ghoul;
    CombatantView& view = *c.ViewOf(thrower.Id);
    ASSERT_TRUE(view.HasArt());
    const Vector3 at = c.ViewOf(target.Id)->Center();
    // Shots leave from in front of the body: 0.3 of the view's width ahead in the facing direction
    // and 0.1 of its height above the centre.
    const Vector3 from = view.Center() + Vector3{thrower.Direction() * view.Size().x * 0.3f, view.Size().y * 0.1f, 0};
    const float dx = at.x - from.x, dy = at.y - from.y;
    // The base time is the distance at 14 units a second, held between 0.08 and 0.35 s, and the
    // factor comes after that limit. Over 7 units the base is 0.5, cut to 0.35, and a bottle then
    // takes 0.525 s.
    const float seconds = std::clamp(std::sqrt(dx * dx + dy * dy) / 14, 0.08f, 0.35f) * k.timeFactor;
    // No frames pass inside the loop, so earlier shots are still in the list and each attack has
    // to add exactly one.
    const int before = Count(Motion::Projectile);
    c.ShowAttack(thrower, target, Data::UnitSkill::None);
    ASSERT_EQ(Count(Motion::Projectile), before + 1);
    const auto* shot = Last(Motion::Projectile);
    EXPECT_EQ(shot->sprite->GetSprite()->Name(), k.sprite);
    EXPECT_NEAR(shot->from.x, from.x, 1e-4);
    EXPECT_NEAR(shot->from.y, from.y, 1e-4);
    EXPECT_NEAR(shot->life, seconds, 1e-4);
    EXPECT_FLOAT_EQ(shot->arc, k.arc);
    EXPECT_FLOAT_EQ(shot->spin, k.spin);
  }
}

TEST_F(BattleEventsTest, SkillsWithoutArtFallBackToShapes) {
  // The knight has a rig but no effect sprites are registered, so this covers an attacker with art
  // whose skill has nothing to draw.
  art.Rig("unit_death_knight", {"body"});
  BattleController& c = Boot(1, true);
  Combatant& foe = Soldier(900);
  Combatant& knight = Undead(901, "death_knight", 40);
  ASSERT_TRUE(c.ViewOf(901)->HasArt());
  // Bulwark has no art of its own: the fallback burst.
  c.ShowAttack(knight, foe, Data::UnitSkill::Bulwark);
  ASSERT_EQ(Count(Motion::Burst), 1);
  EXPECT_NEAR(Last(Motion::Burst)->size.x, 0.7f, 1e-5);
  // With art, a skill whose sprite is missing still counts as drawn: no shapes.
  c.ShowAttack(knight, foe, Data::UnitSkill::Cleave);
  // The count still includes the Bulwark burst, as no time has passed; staying at 1 means that
  // Cleave added none.
  EXPECT_EQ(Count(Motion::Burst), 1);
  // Enemies show no skill effects.
  c.ShowAttack(foe, knight, Data::UnitSkill::Cleave);
  EXPECT_EQ(Count(Motion::Burst), 1);
}

TEST_F(BattleEventsTest, PlaceholderSkillShapes) {
  BattleController& c = Boot(1, false);
  Combatant& foe = Soldier(900);
  Combatant& golem = Undead(901, "corpse_golem", 40);
  const float before = Fx().Trauma();
  c.ShowAttack(golem, foe, Data::UnitSkill::Bomb);
  ASSERT_EQ(Count(Motion::Burst), 1);
  // The burst covers the skill's area: a radius of 80 pixels is 160 across, or 1.6 world units at
  // 100 pixels each.
  EXPECT_NEAR(Last(Motion::Burst)->size.x, 80 * 2 / 100.0f, 1e-5);
  Testing::ExpectColor(Last(Motion::Burst)->color, BattleController::SkillColor(Data::UnitSkill::Bomb));
  EXPECT_NEAR(Fx().Trauma() - before, 0.1f, 1e-5);
  c.ShowAttack(golem, foe, Data::UnitSkill::Charge);
  EXPECT_EQ(Count(Motion::Debris), 5);
  c.ShowAttack(golem, foe, Data::UnitSkill::PiercingShot);
  ASSERT_EQ(Count(Motion::Streak), 1);
  // The streak is as long as the attacker's engage range, turned from pixels into world units.
  EXPECT_NEAR(Last(Motion::Streak)->size.x, golem.EngageRange() / 100, 1e-4);
}

// The fallback landing and charge shapes sit on the battle's ground line,
// like every other placeholder marker, whatever lane the attacker fights in.
TEST_F(BattleEventsTest, PlaceholderLandingAndChargeShapesSitOnTheGroundLine) {
  BattleController& c = Boot(10, false);
  ASSERT_TRUE(c.Graveyard());
  Combatant& foe = Soldier(900);
  // Both bodies are put in another lane so that a shape placed by lane would land at a different
  // height from the ones expected here.
  foe.Lane = 2;
  Combatant& ghoul = Undead(901, "ghoul", 40);
  ghoul.Lane = 2;
  struct Case {
    Data::UnitSkill skill;
    Motion motion;
    float y;
  };
  for (const Case& k :
       {Case{Data::UnitSkill::Jump, Motion::Burst, -2.1f}, Case{Data::UnitSkill::Charge, Motion::Debris, -2.15f}}) {
    SCOPED_TRACE(static_cast<int>(k.skill));
    // Checked without stepping a frame, while the debris is still at the height where it was
    // thrown and gravity has not yet moved it.
    c.ShowAttack(ghoul, foe, k.skill);
    const BattleEffects::Particle* shape = Last(k.motion);
    ASSERT_NE(shape, nullptr);
    EXPECT_NEAR(shape->sprite->GetTransform().Position().y, k.y, 1e-4);
  }
}

TEST_F(BattleEventsTest, DeathsLeaveSmokeShardsOrDebrisButScorersJustFade) {
  art.Rig("enemy_militia", {"body"}).Rig("unit_ghoul", {"body"});
  art.Sprite("fx_exit_smoke").Sprite("fx_bone_shard_1").Sprite("fx_bone_shard_2");
  BattleController& c = Boot(1, true);
  Combatant& foe = Soldier(900);
  Combatant& ghoul = Undead(901, "ghoul", 40);
  Combatant& plain = Undead(902, "skeleton_soldier", 40);
  ASSERT_FALSE(c.ViewOf(902)->HasArt());
  // Read before the body is removed, because ViewOf no longer finds the view afterwards.
  const Engine::Color plainColor = c.ViewOf(902)->BaseColor();
  // Kept for the same reason: the driver forgets the view at once, but the view itself lives on
  // while it fades out.
  CombatantView* foeView = c.ViewOf(900);
  c.RemoveView(foe);
  EXPECT_EQ(c.ViewOf(900), nullptr);
  EXPECT_TRUE(foeView->Dying());
  ASSERT_EQ(Count(Motion::Sprite), 1);
  EXPECT_EQ(Last(Motion::Sprite)->sprite->GetSprite()->Name(), "fx_exit_smoke");
  c.RemoveView(ghoul);
  // An undead body with art breaks into five shards, which live 0.84 s.
  EXPECT_EQ(Count(Motion::Debris), 5);
  EXPECT_FLOAT_EQ(Last(Motion::Debris)->life, 0.84f);
  c.RemoveView(plain);
  // A body without art throws six pieces in its own base colour, on top of the five shards still
  // in flight.
  EXPECT_EQ(Count(Motion::Debris), 11);
  Testing::ExpectColor(Last(Motion::Debris)->color, plainColor);
  Combatant& scorer = Undead(903, "ghoul", 40);
  // A body that has scored leaves the field without dying, so its view goes without smoke, shards
  // or debris.
  scorer.Scored = true;
  const auto particles = Fx().Particles().size();
  c.RemoveView(scorer);
  EXPECT_EQ(Fx().Particles().size(), particles);
  // Twice is harmless.
  c.RemoveView(scorer);
  EXPECT_EQ(Fx().Particles().size(), particles);
}

TEST_F(BattleEventsTest, SpellsWithoutArtDrawShapesAndAFlashBand) {
  BattleController& c = Boot(1, false);
  Combatant& foe = Soldier(900);
  const Combatant& hero = c.Simulation()->Hero();
  Data::SpellData harvest;
  harvest.id = "soul_harvest";
  harvest.kind = Data::SpellKind::Harvest;
  const float before = Fx().Trauma();
  // With no bodies hit, the spell still draws its band but leaves the trauma alone.
  c.ShowSpell(harvest, {});
  EXPECT_FLOAT_EQ(Fx().Trauma(), before);
  Engine::GameObject* band = host->Find("World/SpellFlash");
  ASSERT_NE(band, nullptr);
  // This spell has no range, and the band keeps a least width of 0.01 instead of shrinking to
  // nothing.
  EXPECT_NEAR(band->GetTransform().LocalScale().x, 0.01f, 1e-6);
  EXPECT_NEAR(band->GetTransform().Position().x, hero.X / 100, 1e-4);
  EXPECT_NEAR(band->GetTransform().Position().y, -1.6f, 1e-5);
  EXPECT_EQ(band->GetComponent<Engine::SpriteRenderer>()->SortingOrder(), 3500);
  Testing::ExpectColor(band->GetComponent<Engine::SpriteRenderer>()->GetColor(), BattleController::HealFlashColor);
  // A Ref turns false once its object is destroyed, which a plain pointer could not tell. Twelve
  // steps are enough for the band to remove itself, so the search after the next cast finds the
  // new one.
  Engine::Ref<Engine::GameObject> flash(band);
  host->Step(12);  // 0.2 s
  EXPECT_FALSE(flash);

  Data::SpellData bolt;
  bolt.id = "soul_bolt";
  bolt.kind = Data::SpellKind::Bolt;
  bolt.range = 500;
  const Combatant* hits[] = {&foe};
  // One body hit gives one burst and one streak.
  c.ShowSpell(bolt, hits);
  EXPECT_EQ(Count(Motion::Burst), 1);
  EXPECT_EQ(Count(Motion::Streak), 1);
  Engine::GameObject* wide = host->Find("World/SpellFlash");
  ASSERT_NE(wide, nullptr);
  // The band runs from the hero to the spell's range: 500 pixels make it 5 units wide, with its
  // centre 2.5 ahead of the hero.
  EXPECT_NEAR(wide->GetTransform().LocalScale().x, 5, 1e-4);
  EXPECT_NEAR(wide->GetTransform().Position().x, hero.X / 100 + 2.5f, 1e-4);
  EXPECT_NEAR(Fx().Trauma() - before, 0.18f, 0.02f);
}

// With its own sprite a spell draws on each body it hit, and some kinds once
// more at the hero; the sprite's place, life, size, drift and growth are the
// kind's own.
TEST_F(BattleEventsTest, SpellArtDrawsEachKindOnItsTargetsAndAtTheHero) {
  using Data::SpellKind;
  struct Drawn {
    Vector3 offset;  // from the target's centre, or from the hero's for a cast-wide sprite
    float life, scale;
    Engine::Vector2 velocity;
    float spin, grow;
  };
  struct Case {
    SpellKind kind;
    Drawn onTarget;
    // Empty for kinds that draw only on the bodies they hit.
    std::optional<Drawn> atHero;
  };
  // Fire and Rot share the plain look, which Shriek and Harvest also use on their targets.
  // Lightning stands 0.9 above the body and does not drift. Mend rises faster than the others. At
  // the hero, Shriek's sprite flies forward at 3 units a second and Harvest's turns at 120 degrees
  // a second.
  const Case cases[] = {
      {SpellKind::Fire, {{0, 0, 0}, 0.55f, 0.9f, {0, 0.3f}, 0, 0.25f}, std::nullopt},
      {SpellKind::Rot, {{0, 0, 0}, 0.55f, 0.9f, {0, 0.3f}, 0, 0.25f}, std::nullopt},
      {SpellKind::Lightning, {{0, 0.9f, 0}, 0.35f, 1.2f, {0, 0}, 0, 0}, std::nullopt},
      {SpellKind::Mend, {{0, 0, 0}, 0.6f, 0.8f, {0, 0.6f}, 0, 0.15f}, Drawn{{0, 0, 0}, 0.6f, 1, {0, 0.6f}, 0, 0.15f}},
      {SpellKind::Shriek,
       {{0, 0, 0}, 0.55f, 0.9f, {0, 0.3f}, 0, 0.25f},
       Drawn{{0.6f, 0.2f, 0}, 0.5f, 1.4f, {3, 0}, 0, 0.8f}},
      {SpellKind::Harvest,
       {{0, 0, 0}, 0.55f, 0.9f, {0, 0.3f}, 0, 0.25f},
       Drawn{{0, 0, 0}, 0.7f, 1.2f, {0, 0}, 120, 0.3f}},
  };
  // The sprite for a spell is looked up as fx_spell_ followed by the spell's id, so these names
  // have to match the ids given to the casts below.
  for (const Case& k : cases) art.Sprite("fx_spell_art_" + std::to_string(static_cast<int>(k.kind)));
  BattleController& c = Boot(1, true);
  Combatant& foe = Soldier(900);
  const Vector3 center = c.ViewOf(900)->Center();
  const Vector3 heroCenter = c.ViewOf(c.Simulation()->Hero().Id)->Center();
  const Combatant* hits[] = {&foe};
  auto expect = [](const BattleEffects::Particle& p, Vector3 at, const Drawn& d) {
    EXPECT_EQ(p.motion, Motion::Sprite);
    EXPECT_NEAR(p.sprite->GetTransform().Position().x, at.x + d.offset.x, 1e-4);
    EXPECT_NEAR(p.sprite->GetTransform().Position().y, at.y + d.offset.y, 1e-4);
    EXPECT_FLOAT_EQ(p.life, d.life);
    EXPECT_FLOAT_EQ(p.size.x, d.scale);
    EXPECT_FLOAT_EQ(p.velocity.x, d.velocity.x);
    EXPECT_FLOAT_EQ(p.velocity.y, d.velocity.y);
    EXPECT_FLOAT_EQ(p.spin, d.spin);
    EXPECT_FLOAT_EQ(p.grow, d.grow);
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    Data::SpellData cast;
    cast.id = "art_" + std::to_string(static_cast<int>(k.kind));
    cast.kind = k.kind;
    cast.amount = 12;
    // No frame is stepped in the loop, so nothing expires and the new particles start at this
    // index.
    const std::size_t before = Fx().Particles().size();
    c.ShowSpell(cast, hits);
    // One body is hit, so Fire adds 1 sprite and 2 for the flash and ground, 3 in all. Mend adds 4
    // with its sprite at the hero, and Lightning adds 4 with its strike.
    const auto& ps = Fx().Particles();
    // Then the cast flash and the lit ground of the spell's area (no area
    // sprite here), and for the lightning the white strike where it lands.
    ASSERT_EQ(ps.size(), before + (k.atHero ? 2 : 1) + 2 + (k.kind == SpellKind::Lightning ? 1 : 0));
    // The order is part of the check: the sprites on the targets come first, then the one at the
    // hero.
    expect(ps[before], center, k.onTarget);
    if (k.atHero) expect(ps[before + 1], heroCenter, *k.atHero);
  }
  // Nothing of the placeholder path: no flash band.
  EXPECT_EQ(host->Find("World/SpellFlash"), nullptr);
}

TEST_F(BattleEventsTest, JudgmentArtGoesAheadOfTheHeroWithoutATarget) {
  art.Sprite("fx_spell_final_judgment");
  BattleController& c = Boot(1, true);
  Data::SpellData judgment;
  judgment.id = "final_judgment";
  judgment.kind = Data::SpellKind::Judgment;
  judgment.radius = 300;
  // Picks the judgment sprite by name, as each cast also adds a flash and lit ground. Some
  // particles may have no sprite, so that is tested first.
  auto drawn = [&] {
    std::vector<float> xs;
    for (const auto& p : Fx().Particles())
      if (p.sprite->GetSprite() && p.sprite->GetSprite()->Name() == "fx_spell_final_judgment")
        xs.push_back(p.sprite->GetTransform().Position().x);
    return xs;
  };
  c.ShowSpell(judgment, {});
  const Engine::Vector3 heroCenter = c.ViewOf(c.Simulation()->Hero().Id)->Center();
  ASSERT_EQ(drawn().size(), 1u);
  // With no one hit, the sprite goes 1.2 units ahead of the hero's centre.
  EXPECT_NEAR(drawn().back(), heroCenter.x + 1.2f, 1e-4);
  EXPECT_EQ(host->Find("World/SpellFlash"), nullptr);
  Combatant& foe = Soldier(900);
  const Combatant* hits[] = {&foe};
  c.ShowSpell(judgment, hits);
  // The sprite of the first cast is still there because no time has passed; the newest one now
  // stands on the body that was hit.
  ASSERT_EQ(drawn().size(), 2u);
  EXPECT_NEAR(drawn().back(), c.ViewOf(900)->Center().x, 1e-4);
}

// Every spell flashes at the staff and lights the whole stretch of field its
// rule reaches, with or without a body there: a cast on nothing still reads.
TEST_F(BattleEventsTest, EverySpellFlashesAndCoversItsWholeAreaEvenOnNothing) {
  using Data::SpellKind;
  struct Case {
    SpellKind kind;
    // Given in pixels, 100 to a world unit, unlike the expected values beside them.
    float range, radius;
    float centerFromHero, width;  // world units, with nothing hit
  };
  // Fire and Shriek cover the whole way from the hero to their range: 420 pixels give a width of
  // 4.2 centred at 2.1. Grip and Rot have fixed widths around the middle of their range. Tombstone
  // and Lightning also sit at the middle but take twice their radius, so 120 gives 2.4. Judgment
  // spans its radius to both sides of the hero, and Harvest has a fixed 1.6 around him.
  const Case cases[] = {
      {SpellKind::Fire, 420, 0, 2.1f, 4.2f},        {SpellKind::Shriek, 350, 0, 1.75f, 3.5f},
      {SpellKind::Grip, 400, 0, 2, 1.6f},           {SpellKind::Rot, 450, 0, 2.25f, 2.4f},
      {SpellKind::Tombstone, 500, 120, 2.5f, 2.4f}, {SpellKind::Lightning, 600, 100, 3, 2},
      {SpellKind::Judgment, 0, 180, 0, 3.6f},       {SpellKind::Harvest, 0, 0, 0, 1.6f},
  };
  for (const Case& k : cases) {
    const std::string id = "fx_spell_k" + std::to_string(static_cast<int>(k.kind));
    art.Sprite(id).Sprite(id + "_area", 200, 100);
  }
  BattleController& c = Boot(1, true);
  const float x0 = c.Simulation()->Hero().X / BattleController::PixelsPerUnit;
  const float ground = c.GroundFor(c.Simulation()->Hero());
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    Data::SpellData cast;
    cast.id = "k" + std::to_string(static_cast<int>(k.kind));
    cast.kind = k.kind;
    cast.range = k.range;
    cast.radius = k.radius;
    // The handler's own measure of the area is checked first, since the drawn sprites below are
    // compared with the same numbers.
    const auto span = c.SpellArea(cast, {});
    EXPECT_NEAR(span.center, x0 + k.centerFromHero, 1e-4);
    EXPECT_NEAR(span.width, k.width, 1e-4);
    const std::size_t before = Fx().Particles().size();
    c.ShowSpell(cast, {});
    const auto& ps = Fx().Particles();
    // After the kind's own sprites: the cast flash, then the lit ground
    // spanning the area (the fixture has no hit flash sprite).
    const auto flash = std::find_if(ps.begin() + static_cast<std::ptrdiff_t>(before), ps.end(),
                                    [](const auto& p) { return p.motion == Motion::Burst; });
    ASSERT_NE(flash, ps.end()) << "no cast flash";
    // The flash at the staff has a least size of 1.5, whatever the area of the spell.
    EXPECT_GE(flash->size.x, 1.5f);
    ASSERT_NE(flash + 1, ps.end());
    const BattleEffects::Particle& lit = *(flash + 1);
    EXPECT_NEAR(lit.sprite->GetTransform().Position().x, k.centerFromHero + x0, 1e-4);
    // The lit ground reaches a tenth beyond the area: Fire's 4.2 becomes 4.62.
    EXPECT_NEAR(lit.size.x, 1.1f * k.width, 1e-3);
    const std::string area = "fx_spell_" + cast.id + "_area";
    const auto drawn = std::find_if(ps.begin() + static_cast<std::ptrdiff_t>(before), ps.end(), [&](const auto& p) {
      return p.sprite->GetSprite() && p.sprite->GetSprite()->Name() == area;
    });
    ASSERT_NE(drawn, ps.end()) << "no area sprite";
    // Shriek is left out of the place check and, like Lightning, of the width check below; for it
    // only the area sprite's presence and life are tested.
    if (k.kind != SpellKind::Shriek) {
      EXPECT_NEAR(drawn->sprite->GetTransform().Position().x, x0 + k.centerFromHero, 1e-4);
      EXPECT_NEAR(drawn->sprite->GetTransform().Position().y, ground, 1e-4);
    }
    // The area sprites here are 2 by 1 world units.
    if (k.kind != SpellKind::Lightning && k.kind != SpellKind::Shriek) {
      // A sprite 2 units wide needs half the area's width as its scale, so Fire's 4.2 asks for
      // 2.1.
      EXPECT_NEAR(drawn->size.x * 2, k.width, 1e-3);
    }
    EXPECT_GE(drawn->life, 0.5f);
    if (k.kind == SpellKind::Tombstone) {
      // With nothing under it the stone still falls, onto the middle of its reach.
      const BattleEffects::Particle* stone = Last(Motion::Projectile);
      ASSERT_NE(stone, nullptr);
      EXPECT_NEAR(stone->to.x, x0 + k.centerFromHero, 1e-4);
    }
  }
  EXPECT_EQ(c.Effects()->Trauma(), 0) << "a cast that hits nothing does not shake";
}

// A spell that lands on one body lands on the one hit nearest the hero; the
// lightning's splash is centred among its hits.
TEST_F(BattleEventsTest, SpellAreasFollowTheBodiesTheyHit) {
  BattleController& c = Boot(1, true);
  Combatant& near = Soldier(900);
  near.X = 500;
  Combatant& far = Soldier(901);
  far.X = 700;
  // The far body comes first, so simply taking the first hit would give 7 instead of the expected
  // 5.
  const Combatant* hits[] = {&far, &near};
  Data::SpellData cast;
  cast.range = 600;
  cast.radius = 120;
  for (auto kind : {Data::SpellKind::Grip, Data::SpellKind::Rot, Data::SpellKind::Tombstone}) {
    cast.kind = kind;
    EXPECT_NEAR(c.SpellArea(cast, hits).center, 5, 1e-4);
  }
  cast.kind = Data::SpellKind::Lightning;
  // Lightning is centred between its hits at 500 and 700 pixels, which is 6 world units. Its width
  // stays twice the radius of 120 and does not stretch to reach both bodies.
  EXPECT_NEAR(c.SpellArea(cast, hits).center, 6, 1e-4);
  EXPECT_NEAR(c.SpellArea(cast, hits).width, 2.4f, 1e-4);
}

TEST_F(BattleEventsTest, WithArtTheWorldUsesTheBackdropMarkersAndGates) {
  art.Sprite("bg_sky").Sprite("bg_far").Sprite("bg_mid").Sprite("bg_ground", 400, 60);
  art.Sprite("fx_status_aura", 200, 50).Sprite("fx_touch_marker").Sprite("prop_goal_marker__goal");
  art.Sprite("prop_gate_undead__gate").Sprite("prop_gate_kingdom__gate");
  // Only the plain lane strip: every mood falls back to it.
  art.Sprite("bg_lane", 480, 60, 120);
  {
    // The inner block ends the life of this reference before the second boot replaces the battle.
    BattleController& c = Boot(7, true);
    EXPECT_NE(host->Find("World/Backdrop"), nullptr);
    EXPECT_NE(host->Find("World/Backdrop/Ground"), nullptr);
    // The placeholder ground is left out when the backdrop brings its own; both together would
    // cover one another.
    EXPECT_EQ(host->Find("World/Ground"), nullptr);
    Engine::GameObject& goal = host->Require("World/CartGoal");
    EXPECT_EQ(goal.GetComponent<Engine::SpriteRenderer>()->GetSprite()->Name(), "prop_goal_marker__goal");
    EXPECT_NEAR(goal.GetTransform().Position().y, -2.2f, 1e-5);
    // The aura sprite is stretched to the aura's width, but never taller than drawn.
    const float s = c.Simulation()->AuraRadius() * 2 / 100 / 2;
    // The aura's sprite is 2 units wide, so the scale is the aura's width halved. A radius of 150
    // pixels would be 3 units and a scale of 1.5 across, while the height would stop at 1.
    EXPECT_NEAR(c.AuraBand()->GetTransform().LocalScale().x, s, 1e-4);
    EXPECT_NEAR(c.AuraBand()->GetTransform().LocalScale().y, std::min(s, 1.0f), 1e-4);
    EXPECT_EQ(c.TargetMarker()->GetComponent<Engine::SpriteRenderer>()->GetSprite()->Name(), "fx_touch_marker");
  }
  BattleController& g = Boot(10, true);
  ASSERT_TRUE(g.Graveyard());
  EXPECT_NE(host->Find("World/Backdrop/Far"), nullptr);
  // The graveyard keeps the far backdrop but drops its ground, as the lanes bring strips of their
  // own, with soil below them.
  EXPECT_EQ(host->Find("World/Backdrop/Ground"), nullptr);
  auto* soil = host->Require("World/Backdrop/Soil").GetComponent<Engine::SpriteRenderer>();
  // The position is the soil's centre, so half its height is added to find the upper edge, which
  // has to meet -2.5 whatever the depth.
  EXPECT_NEAR(soil->GetTransform().Position().y + soil->GetTransform().LocalScale().y / 2, -2.5f, 1e-4);
  Engine::GameObject& gate = host->Require("World/UndeadGate_1");
  EXPECT_EQ(gate.GetComponent<Engine::SpriteRenderer>()->GetSprite()->Name(), "prop_gate_undead__gate");
  EXPECT_NEAR(gate.GetTransform().Position().y, 1.35f - 2.0f, 1e-4);
  // With art the lanes stand on their own strip, tiled past both gates.
  Engine::GameObject& lane = host->Require("World/Lane_0");
  // A fatal check, because the lines below read the first and last child.
  ASSERT_GE(lane.GetTransform().ChildCount(), 1);
  auto* strip = lane.GetTransform().Child(0)->Owner().GetComponent<Engine::SpriteRenderer>();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetSprite()->Name(), "bg_lane");
  EXPECT_EQ(strip->SortingOrder(), -10);
  EXPECT_NEAR(lane.GetTransform().Position().y, -2.0f, 1e-4);
  const float w = strip->GetSprite()->WorldSize().x;
  const float first = lane.GetTransform().Child(0)->Position().x - w / 2;
  const float last = lane.GetTransform().Child(lane.GetTransform().ChildCount() - 1)->Position().x + w / 2;
  // The field runs from 0 to its length, and the tiles have to reach at least half a unit past
  // both ends so that no bare edge shows by the gates. This relies on the children standing in
  // order from left to right.
  EXPECT_LE(first, -0.5f);
  EXPECT_GE(last, g.Simulation()->FieldLength() / 100 + 0.5f);
}

// Sees each sound the moment it starts, to check what was already drawn.
class ProbeDevice final : public Engine::IAudioDevice {
 public:
  // Called inside Start, before it returns, so the callback sees the battle exactly as it is when
  // the sound begins.
  std::function<void(const std::string&)> onStart;
  Engine::VoiceId Start(const Engine::AudioClip& clip, bool, float, bool) override {
    if (onStart) onStart(clip.Name());
    // Increased before it is returned, so the first voice gets id 1 and differs from the starting
    // 0.
    return ++m_Next;
  }
  void SetVolume(Engine::VoiceId, float, bool) override {}
  void Stop(Engine::VoiceId) override {}
  bool IsPlaying(Engine::VoiceId) override { return false; }

 private:
  Engine::VoiceId m_Next = 0;
};

TEST_F(BattleEventsTest, AttacksAreHeardBeforeTheyAreDrawnAndEverythingElseAfter) {
  art.Rig("unit_skeleton_archer", {"body"}).Sprite("fx_proj_bone_arrow");
  Testing::FixtureSounds fixture{{"summon", "arrow_shot", "hit_melee"}};
  BattleController& c = Boot(1, true);
  Audio::GameAudio::Instance()->SetCatalog(&fixture.catalog);
  ProbeDevice probe;
  // Put in place after the boot, so sounds from opening the battle are not recorded.
  Engine::AudioDevice::Set(&probe);
  BattleSimulation& sim = *c.MutableSimulation();
  Combatant& foe = Soldier(900);
  // Made by hand and without AddView, because the spawn event itself has to create the view. The
  // range of 200 is long enough for its attack to show an arrow.
  bodies.push_back(std::make_unique<Combatant>(950, Team::Undead, CombatantKind::Unit, "skeleton_archer", 300, 100, 10,
                                               1, 0, 50, 200, 0, 0));
  Combatant& archerBody = *bodies.back();
  units.push_back(std::make_unique<Data::UnitData>());
  units.back()->id = "skeleton_archer";
  archerBody.Unit = units.back().get();
  archerBody.Hp = 100;

  std::vector<std::string> seen;
  // Each clip writes down what is on screen at the moment it starts; clips with other names are
  // ignored.
  probe.onStart = [&](const std::string& clip) {
    if (clip == "summon") seen.push_back(c.ViewOf(950) ? "summon after the view" : "summon before the view");
    if (clip == "arrow_shot") seen.push_back(Count(Motion::Projectile) == 0 ? "shot before the arrow" : "shot after");
    if (clip == "hit_melee") seen.push_back(Fx().Popups().empty() ? "hit before the number" : "hit after the number");
  };
  // The events are raised directly, without stepping the battle, so just these three happen and in
  // this order.
  sim.Spawned.Raise(archerBody);
  sim.Attacked.Raise(archerBody, foe, Data::UnitSkill::None);
  sim.Damaged.Raise(foe, 12, HitKind::Attack);
  // The probe is a local and its callback refers to other locals, so it is taken out before they
  // go.
  Engine::AudioDevice::Set(nullptr);
  const std::vector<std::string> expected = {"summon after the view", "shot before the arrow", "hit after the number"};
  EXPECT_EQ(seen, expected);
  // The arrow does appear once the handler is done, so its absence when the sound began was a
  // matter of order.
  EXPECT_EQ(Count(Motion::Projectile), 1);
}

TEST_F(BattleEventsTest, ABossKilledInBattleIsFinishedOnceOnly) {
  BattleController& c = Boot(12, false);
  BattleSimulation& sim = *c.MutableSimulation();
  const Combatant& boss = sim.Objective();
  ASSERT_TRUE(boss.IsBoss());
  CombatantView* view = c.ViewOf(boss.Id);
  ASSERT_NE(view, nullptr);
  // Taken while the boss still lives. The finishing burst is 1.5 times the view's height, and that
  // size is what tells it from other bursts below.
  const float finish = view->Size().y * 1.5f;
  // The simulation hands out its objective as const, so the cast is needed to kill the boss
  // directly. The next step then notices the death and ends the battle in victory.
  const_cast<Combatant&>(boss).Hp = 0;
  host->Step(1);
  ASSERT_EQ(sim.Result(), BattleResult::Victory);
  EXPECT_TRUE(view->Dying());
  int finishes = 0;
  for (const auto& p : Fx().Particles())
    if (p.motion == Motion::Burst && std::fabs(p.size.x - finish) < 1e-4f) ++finishes;
  // The boss's death and the victory fall in the same step. A finish played for each of them would
  // raise both this count and the debris count.
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(Count(Motion::Debris), 12);
}

}  // namespace
}  // namespace Velmora::Ossward::Battle
