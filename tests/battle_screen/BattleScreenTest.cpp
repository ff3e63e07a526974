/*
 * Plays battles under a headless host, mostly on the registered "Battle" screen, and checks views,
 * camera, input, sounds, rewards and the saved profile. Boot picks the stage, loads the screen and
 * keeps its controller; tests then use keys, pointer events or direct calls and step frames. Many
 * outcomes are forced by writing health or elapsed time into the simulation and letting the next
 * step find the result. A hundred simulation units make one world unit. Time scale, profile and
 * stage choice are process-wide, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "SimulationProbe.h"
#include "battle_screen/BattleController.h"
#include "battle_screen/BattleMenus.h"
#include "battle_screen/BattleScreen.h"
#include "battle_screen/PlaceholderLook.h"
#include "common/Numeric.h"
#include "data/ContentLoader.h"
#include "data/MenuCatalog.h"
#include "engine/core/Assets.h"
#include "engine/core/Screens.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headless/FakeAudioDevice.h"
#include "engine/headless/TestHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/Goals.h"
#include "progress/ProfileStore.h"
#include "progress/StageSelection.h"

namespace Velmora::Ossward::Battle {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Progress::ProfileStore;
using Progress::StageSelection;

// The fixture's sound catalogue is built from these names, and the tests pass the same strings to
// Played.
const std::vector<std::string> SoundIds = {
    "summon",       "boss_appear", "hit_melee",  "hit_blade", "hero_hurt",      "base_hit",      "enemy_die",
    "skeleton_die", "arrow_shot",  "splash",     "wail",      "soul_bolt",      "heal",          "spell_big",
    "mana_deny",    "ui_error",    "bgm_battle", "bgm_boss",  "jingle_victory", "jingle_defeat", "ad_gem"};

// The real "Battle" screen over the shipped content (which has no art, so
// every body is a placeholder), with sounds logged by a fake device.
class BattleScreenTest : public ::testing::Test {
 protected:
  // Drops a profile left loaded by an earlier test before the host starts. The catalogue is set
  // only once the host exists, and the subscription comes last, so that saved counts the saves
  // from here on.
  void SetUp() override {
    ProfileStore::Unload();
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    host = std::make_unique<Engine::TestHost>(options);
    device = std::make_unique<Engine::FakeAudioDevice>();
    Audio::GameAudio::Instance()->SetCatalog(&sounds.catalog);
    RegisterBattleScreen();
    saves = ProfileStore::Saved.Connect([this] { ++saved; });
  }
  // The callback captures this, so it is disconnected before anything goes. The host is destroyed
  // before the sound device, so the device is still there while the screen is torn down.
  void TearDown() override {
    Engine::Time::SetTimeScale(1);
    saves.Disconnect();
    host.reset();
    device.reset();
    ProfileStore::Unload();
    StageSelection::SetNumber(1);
  }

  // The stage number has to be set before the screen loads, because the driver takes its stage
  // from it. A failure throws, since GoogleTest's fatal assertions cannot be used in a function
  // that returns a value. Booting again replaces the screen, so references from an earlier call
  // must not be used afterwards.
  BattleController& Boot(int stage) {
    StageSelection::SetNumber(stage);
    host->Boot("Battle");
    battle = Engine::World::Get().FindAnyOfType<BattleController>();
    if (!battle) throw std::runtime_error("no battle driver on the screen");
    return *battle;
  }
  // Valid only after Boot and while that screen lives; a screen reloaded by Retry or PlayNextStage
  // has a new driver that this pointer does not follow.
  BattleSimulation& Sim() { return *battle->MutableSimulation(); }
  // Counts from the last ClearLog, so a test that cares about one action clears the log just
  // before it.
  int Played(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(device->Log().begin(), device->Log().end(), [&](const auto& s) { return s.clip == clip; }));
  }
  Engine::Camera& Cam() { return *Engine::Camera::Main(); }
  // Screen pixels of a world point, through the battle camera.
  Vector2 ScreenOf(Vector3 world) { return Cam().WorldToScreenPoint(world); }

  Testing::FixtureSounds sounds{SoundIds};
  std::unique_ptr<Engine::TestHost> host;
  std::unique_ptr<Engine::FakeAudioDevice> device;
  BattleController* battle = nullptr;
  int saved = 0;
  Connection saves;
};

TEST_F(BattleScreenTest, FirstRunBuildsPlaceholderWorldAndPlaysBattleMusic) {
  BattleController& c = Boot(1);
  ASSERT_NE(c.Simulation(), nullptr);
  EXPECT_EQ(c.Stage()->number, 1);
  const Combatant& hero = c.Simulation()->Hero();
  const Combatant& base = c.Simulation()->EnemyBase();
  CombatantView* heroView = c.ViewOf(hero.Id);
  CombatantView* baseView = c.ViewOf(base.Id);
  ASSERT_NE(heroView, nullptr);
  ASSERT_NE(baseView, nullptr);
  EXPECT_EQ(heroView->Owner().Name(), "Hero_hero_" + std::to_string(hero.Id));
  EXPECT_FALSE(heroView->HasArt());
  ASSERT_NE(heroView->Body(), nullptr);
  EXPECT_EQ(heroView->Body()->SortingOrder(), 10);
  EXPECT_EQ(baseView->Body()->SortingOrder(), 0);
  EXPECT_EQ(heroView->HpBack(), nullptr);
  EXPECT_EQ(baseView->HpBack(), nullptr);
  Testing::ExpectColor(heroView->Body()->GetColor(), PlaceholderLook::ColorFor("hero", Team::Undead));
  EXPECT_NEAR(heroView->Size().y, 1.1f, 1e-5);
  EXPECT_NEAR(heroView->GetTransform().Position().x, hero.X / 100, 1e-4);
  EXPECT_NEAR(heroView->GetTransform().Position().y, -2.2f, 1e-5);

  Engine::GameObject* ground = host->Find("World/Ground");
  ASSERT_NE(ground, nullptr);
  const float length = c.Simulation()->FieldLength() / 100;
  // The ground reaches two world units past both ends of the field. With a field of 20 it is 24
  // wide and centred on 10, so it spans -2 to 22.
  EXPECT_NEAR(ground->GetTransform().Position().x, (length + 4) / 2 - 2, 1e-4);
  EXPECT_NEAR(ground->GetTransform().LocalScale().x, length + 4, 1e-4);
  EXPECT_EQ(ground->GetComponent<Engine::SpriteRenderer>()->SortingOrder(), -10);
  ASSERT_NE(c.AuraBand(), nullptr);
  EXPECT_TRUE(c.AuraBand()->ActiveSelf());
  // The aura is given as a radius, so the band is twice that wide.
  EXPECT_NEAR(c.AuraBand()->GetTransform().LocalScale().x, c.Simulation()->AuraRadius() * 2 / 100, 1e-4);
  ASSERT_NE(c.TargetMarker(), nullptr);
  EXPECT_FALSE(c.TargetMarker()->ActiveSelf());
  EXPECT_EQ(host->Find("World/CartGoal"), nullptr);

  EXPECT_EQ(Played("bgm_battle"), 1);
  EXPECT_EQ(Played("bgm_boss"), 0);
  EXPECT_EQ(Played("boss_appear"), 0);
}

TEST_F(BattleScreenTest, ABossStagePlaysItsEntranceOnce) {
  BattleController& c = Boot(12);
  ASSERT_TRUE(c.Stage()->HasBoss());
  // Thirty frames give a repeated entrance the time to show up in the log; a single frame would
  // not tell once from every frame.
  host->Step(30);
  EXPECT_EQ(Played("bgm_boss"), 1);
  EXPECT_EQ(Played("boss_appear"), 1);
  const Combatant& boss = c.Simulation()->Objective();
  CombatantView* view = c.ViewOf(boss.Id);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->ShakesOnHit());
  EXPECT_EQ(view->HpBack(), nullptr);
  // One above the hero's 10, so the boss is drawn in front of the undead where they overlap.
  EXPECT_EQ(view->Body()->SortingOrder(), 11);
}

TEST_F(BattleScreenTest, TheCameraSnapsAheadOfTheHeroThenFollowsSmoothly) {
  BattleController& c = Boot(1);
  const Vector2 range = c.CameraRange();
  const float h = Cam().OrthographicSize() * Cam().Aspect();
  EXPECT_NEAR(range.x, h - 0.5f, 1e-5);
  const float length = c.Simulation()->FieldLength() / 100;
  // The limits keep the view from passing more than half a unit beyond either end of the field.
  // With h = 9 and a field of 30 the centre may run from 8.5 to 21.5. On a field narrower than the
  // view the upper limit would fall below the lower one, and the max makes them equal instead.
  EXPECT_NEAR(range.y, std::max(h - 0.5f, length - h + 0.5f), 1e-4);
  auto target = [&] { return Clamp(c.Simulation()->Hero().X / 100 + 3, range.x, range.y); };
  host->Step(1);
  // The snap of the first run, then one smoothed frame of nearly nothing.
  EXPECT_NEAR(Cam().GetTransform().Position().x, target(), 0.05f);
  EXPECT_NEAR(Cam().GetTransform().Position().y, BattleCameraY, 0.35f);
  EXPECT_NEAR(Cam().GetTransform().Position().z, BattleCameraZ, 1e-5);
  // Walk right: each frame the camera closes the same share of its gap to
  // the look-ahead point.
  host->HoldKey(Engine::Key::D, true);
  // Share of the gap closed in one frame of 1/60 s: 1 - exp(-0.1), about 0.095. A gap of 2 units
  // shrinks by about 0.19.
  const float share = Clamp01(1 - std::exp(-6.0f / 60));
  bool leftTheEdge = false;
  for (int i = 0; i < 300; ++i) {
    // The camera's position includes the shake, so the offset is taken off to get the smoothed
    // value the next frame starts from.
    const float x = Cam().GetTransform().Position().x - c.Effects()->ShakeOffset().x;
    host->Step(1);
    // A shaking frame would add an offset to the new position and blur the comparison.
    if (c.Effects()->Trauma() > 0) continue;
    leftTheEdge = leftTheEdge || target() > range.x;
    // target() is read after the step, so the camera is expected to follow where the hero stands
    // at the end of the frame, not where he stood before it.
    EXPECT_NEAR(Cam().GetTransform().Position().x, x + (target() - x) * share, 2e-3) << i;
  }
  // Without this the loop could pass with the aim held at the left limit the whole time, where
  // there is no gap to close.
  EXPECT_TRUE(leftTheEdge);
}

// In Destiny the hero never moves, so the camera follows the army's front:
// at every shape the game is played in, the foremost undead body stays in
// view, and the enemy base shows as soon as the front is near enough for
// both to fit. Every card is played as it comes, so the army marches.
TEST_F(BattleScreenTest, ADestinyBattleKeepsItsFrontAndTheEnemyBaseInView) {
  const float margin = 0.5f;  // world units of a body that must show
  for (const Engine::Vector2Int shape :
       {Engine::Vector2Int{1440, 1080}, {1920, 1080}, {2340, 1080}, {2400, 1080}, {2732, 2048}}) {
    const std::string name = std::to_string(shape.x) + "x" + std::to_string(shape.y);
    // The old host is destroyed before the next one is made, so that two never exist at once.
    host.reset();
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    options.width = shape.x;
    options.height = shape.y;
    host = std::make_unique<Engine::TestHost>(options);
    BattleController& c = Boot(4);
    ASSERT_EQ(c.Simulation()->Mode(), Data::StageMode::Destiny);
    const float h = Cam().OrthographicSize() * Cam().Aspect();
    const float base = c.Simulation()->EnemyBase().X / 100;
    // World x of the foremost living undead body, or 0 when there is none ahead of that.
    auto front = [&] {
      float x = 0;
      for (const Combatant* body : c.Simulation()->Combatants())
        if (body->Team == Team::Undead && body->IsAlive()) x = std::max(x, body->X / 100);
      return x;
    };
    float farthest = 0, settledSince = front();
    int settled = 0, baseShown = 0, frontLost = 0, baseLost = 0;
    // At 60 frames a second this is at most one minute of battle, and less if a result comes
    // first.
    for (int frame = 0; frame < 60 * 60 && c.Simulation()->Result() == BattleResult::InProgress; ++frame) {
      // Runs from the last card to the first because playing a card moves the later ones down a
      // slot. Going upwards would skip the card that slid into the freed place.
      for (int k = static_cast<int>(c.Simulation()->Cards().size()) - 1; k >= 0; --k)
        if (c.Simulation()->Cards()[static_cast<std::size_t>(k)].unit) c.PlayCard(k);
      host->Step(1);
      const float now = front();
      // The camera eases toward its aim; a front that just jumped (its
      // leading body fell) is judged once the camera had a second for it.
      if (std::abs(now - settledSince) > 0.3f) {
        settledSince = now;
        settled = 0;
      }
      // A frame is judged once the front has stayed within 0.3 of its reference point for 60
      // frames. A larger move sets a new reference and starts the count again.
      if (++settled < 60) continue;
      farthest = std::max(farthest, now);
      const float cam = Cam().GetTransform().Position().x - c.Effects()->ShakeOffset().x;
      if (now < cam - h + margin || now > cam + h - margin) ++frontLost;
      // Both fit when their distance is at most the view's width less 4 units. With h = 9 the base
      // is expected in view from a distance of 14 downwards.
      if (base - now <= 2 * h - 4) {
        if (base + margin > cam + h + 1)
          ++baseLost;
        else
          ++baseShown;
      }
    }
    EXPECT_EQ(frontLost, 0) << name << ": frames with the front out of view";
    EXPECT_EQ(baseLost, 0) << name << ": frames with the front near the enemy base and the base out of view";
    // The camera starts no further left than h - 0.5, so 2 * h - 0.5 is the right edge of the
    // first view. Passing it proves that the camera had to move; without this and the next check,
    // an army that never marched would pass with zero lost frames.
    EXPECT_GT(farthest, 2 * h - 0.5f) << name << ": the army never marched past the first view";
    EXPECT_GT(baseShown, 0) << name << ": the front never came near the base";
  }
}

TEST_F(BattleScreenTest, KeysMoveTheHeroAndOppositeKeysCancel) {
  BattleController& c = Boot(1);
  EXPECT_FLOAT_EQ(c.ReadHeroInput(), 0);
  host->HoldKey(Engine::Key::D, true);
  host->Step(1);
  EXPECT_FLOAT_EQ(c.Simulation()->HeroInput, 1);
  host->HoldKey(Engine::Key::Left, true);
  host->Step(1);
  EXPECT_FLOAT_EQ(c.Simulation()->HeroInput, 0);
  // Left is still held from above, so two keys now point the same way and the input must stop at
  // -1 instead of adding up to -2.
  host->HoldKey(Engine::Key::D, false);
  host->HoldKey(Engine::Key::A, true);
  host->Step(1);
  EXPECT_FLOAT_EQ(c.Simulation()->HeroInput, -1);
  host->HoldKey(Engine::Key::Left, false);
  host->HoldKey(Engine::Key::A, false);
  // With no keyboard present, a key that is held has to count for nothing.
  host->SetKeyboardPresent(false);
  host->HoldKey(Engine::Key::D, true);
  host->Step(1);
  EXPECT_FLOAT_EQ(c.Simulation()->HeroInput, 0);
}

TEST_F(BattleScreenTest, TheDisplaysArrowsAddToTheKeys) {
  BattleController& c = Boot(1);
  ASSERT_NE(host->Find("BattleHud/MoveLeft"), nullptr);
  host->PointerDown(host->ScreenCenter("BattleHud/MoveLeft"));
  host->Step(1);
  EXPECT_FLOAT_EQ(c.Simulation()->HeroInput, -1);
  host->HoldKey(Engine::Key::D, true);
  host->Step(1);
  // Arrow and key are summed: -1 + 1 = 0. Letting go of the arrow leaves the key's 1.
  EXPECT_FLOAT_EQ(c.Simulation()->HeroInput, 0);
  host->PointerUp(host->ScreenCenter("BattleHud/MoveLeft"));
  host->Step(1);
  EXPECT_FLOAT_EQ(c.Simulation()->HeroInput, 1);
}

TEST_F(BattleScreenTest, ATouchSetsTheHerosWalkTargetAndShowsTheMarker) {
  BattleController& c = Boot(1);
  const float x = c.Simulation()->Hero().X / 100 + 2;
  // The call takes screen pixels, so the world point is projected first and the driver has to turn
  // it back. The target is kept in simulation units, hence x * 100.
  c.MoveHeroTo(ScreenOf({x, -1, 0}));
  ASSERT_TRUE(c.Simulation()->HeroTargetX.has_value());
  EXPECT_NEAR(*c.Simulation()->HeroTargetX, x * 100, 0.5f);
  host->Step(1);
  ASSERT_TRUE(c.TargetMarker()->ActiveSelf());
  EXPECT_NEAR(c.TargetMarker()->GetTransform().Position().x, *c.Simulation()->HeroTargetX / 100, 1e-4);
  EXPECT_NEAR(c.TargetMarker()->GetTransform().Position().y, -1.9f, 1e-5);
  // The simulation clears the target itself on arrival, and the marker has to follow on the next
  // frame. 600 frames are the upper limit for a walk of 2 units.
  ASSERT_TRUE(host->StepUntil([&] { return !c.Simulation()->HeroTargetX.has_value(); }, 600));
  host->Step(1);
  EXPECT_FALSE(c.TargetMarker()->ActiveSelf());
  // A tap on the open battlefield reaches the driver through the display's touch layer.
  const Vector2 tap = ScreenOf({c.Simulation()->Hero().X / 100 + 1.5f, 0.5f, 0});
  host->PointerDown(tap);
  host->PointerUp(tap);
  ASSERT_TRUE(c.Simulation()->HeroTargetX.has_value());
  EXPECT_NEAR(*c.Simulation()->HeroTargetX / 100, Cam().ScreenToWorldPoint({tap.x, tap.y, 0}).x, 0.2f);
}

TEST_F(BattleScreenTest, ASummonedUnitGetsAViewAboveTheUndeadAndItsSound) {
  BattleController& c = Boot(1);
  ASSERT_FALSE(c.Deck().empty());
  // Plenty of soul so that the summon goes through.
  host->Step(600);
  device->ClearLog();
  const auto before = c.Views().size();
  c.Summon(*c.Deck().front());
  // Checked without a step in between: the view has to exist as soon as Summon returns.
  ASSERT_EQ(c.Views().size(), before + 1);
  const Combatant* unit = nullptr;
  for (const Combatant* b : c.Simulation()->Combatants())
    if (b->Kind == CombatantKind::Unit) unit = b;
  ASSERT_NE(unit, nullptr);
  CombatantView* view = c.ViewOf(unit->Id);
  ASSERT_NE(view, nullptr);
  // The remainder keeps the order between 1000 and 1899 however high ids climb; id 905 gives 1005.
  // The health bar's 3001 lies above that whole range.
  EXPECT_EQ(view->Order(), 1000 + unit->Id % 900);
  EXPECT_EQ(view->Body()->SortingOrder(), 10);
  ASSERT_NE(view->HpFill(), nullptr);
  EXPECT_EQ(view->HpFill()->Owner().GetComponent<Engine::SpriteRenderer>()->SortingOrder(), 3001);
  EXPECT_EQ(Played("summon"), 1);
}

TEST_F(BattleScreenTest, OnlyALackOfSoulOrManaIsSignalled) {
  BattleController& c = Boot(1);
  ASSERT_FALSE(c.Staffs().empty());
  BattleSimulation& sim = Sim();
  const Data::SpellData& spell = *c.Staffs()[0].spell;
  device->ClearLog();
  const int cost = sim.ManaCost(spell);
  ASSERT_GE(sim.Mana(), cost);
  // A cast inside the shared cooldown with mana to spare is refused silently.
  c.CastSpell(0);
  ASSERT_GT(sim.SpellCooldown(), 0);
  ASSERT_GE(sim.Mana(), cost);
  c.CastSpell(0);
  c.CastSpell(7);
  c.CastSpell(-1);
  EXPECT_EQ(Played("mana_deny"), 0);
  // Spend the mana; then too little mana during the cooldown still signals.
  while (sim.Mana() >= cost) {
    // Each cast has to wait out the cooldown, or it would be refused, spend nothing and keep the
    // loop running.
    ASSERT_TRUE(host->StepUntil([&] { return sim.SpellCooldown() <= 0; }, 2000));
    c.CastSpell(0);
  }
  ASSERT_GT(sim.SpellCooldown(), 0);
  // Now the cooldown runs and mana is short as well. The lack of mana decides, so the sound plays
  // once, here through the key for the first slot.
  host->TapKey(Engine::Key::Alpha1);
  EXPECT_EQ(Played("mana_deny"), 1);
}

// The same driver on a screen of its own, with battle settings that start
// without soul.
TEST_F(BattleScreenTest, ASummonWithoutSoulIsSignalled) {
  Data::RegisterContentTypes();
  const auto* real = Engine::Assets::Load<Data::BattleConfig>(Data::ContentNames::BattleConfig);
  ASSERT_NE(real, nullptr);
  // Changes a copy, because the loaded settings are shared with whatever else reads that asset.
  // With no soul at the start and none gained, the summon below cannot be paid for.
  Data::BattleConfig poor = *real;
  poor.soulStart = 0;
  poor.soulPerSecond = 0;
  Engine::Screens::Register("PoorBattle", [&poor] {
    Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
    Engine::GameObject::Create("Battle")->AddComponent<BattleController>([&poor](BattleController& c) {
      c.config = &poor;
      c.catalog = Engine::Assets::Load<Data::StageCatalog>(Data::ContentNames::StageCatalog);
      c.items = Engine::Assets::Load<Data::ItemCatalog>(Data::ContentNames::Items);
      c.deck = Data::MenuCatalog::Current()->units;
    });
  });
  StageSelection::SetNumber(1);
  host->Boot("PoorBattle");
  auto* c = Engine::World::Get().FindAnyOfType<BattleController>();
  ASSERT_NE(c, nullptr);
  ASSERT_FALSE(c->Deck().empty());
  device->ClearLog();
  const auto before = c->Simulation()->Combatants().size();
  c->Summon(*c->Deck().front());
  EXPECT_EQ(c->Simulation()->Combatants().size(), before);
  EXPECT_EQ(Played("ui_error"), 1);
  // Without a progression asset the end of the battle still runs and saves.
  const_cast<Combatant&>(c->Simulation()->EnemyBase()).Hp = 0;
  saved = 0;
  host->Step(1);
  EXPECT_EQ(c->ShownResult(), BattleResult::Victory);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(c->Rewards().gold, 0);
}

TEST_F(BattleScreenTest, AGraveyardStageHasLanesGatesAndNoHeroOrBaseViews) {
  BattleController& c = Boot(10);
  ASSERT_TRUE(c.Graveyard());
  const BattleSimulation& sim = *c.Simulation();
  // Hero and base still exist in the simulation here, which is why their ids can be asked for;
  // they just have no view.
  EXPECT_EQ(c.ViewOf(sim.Hero().Id), nullptr);
  EXPECT_EQ(c.ViewOf(sim.EnemyBase().Id), nullptr);
  EXPECT_FALSE(c.AuraBand()->ActiveSelf());
  EXPECT_EQ(host->Find("World/Ground"), nullptr);
  const float length = sim.FieldLength() / 100;
  for (int i = 0; i < sim.Lanes(); ++i) {
    SCOPED_TRACE(i);
    // Three lanes fit 1.35 apart above the display's bottom row.
    const float y = i * 1.35f - 2.0f;
    Engine::GameObject& lane = host->Require("World/Lane_" + std::to_string(i));
    EXPECT_NEAR(lane.GetTransform().Position().y, y - 0.08f, 1e-4);
    EXPECT_NEAR(lane.GetTransform().LocalScale().x, length, 1e-4);
    Engine::GameObject& undead = host->Require("World/UndeadGate_" + std::to_string(i));
    EXPECT_NEAR(undead.GetTransform().Position().y, y + 0.4f, 1e-4);
    Testing::ExpectColor(undead.GetComponent<Engine::SpriteRenderer>()->GetColor(), BattleController::AuraColor);
    Engine::GameObject& kingdom = host->Require("World/KingdomGate_" + std::to_string(i));
    EXPECT_NEAR(kingdom.GetTransform().Position().x, length, 1e-4);
    EXPECT_EQ(kingdom.GetComponent<Engine::SpriteRenderer>()->SortingOrder(), -9);
  }
  host->Step(2);
  EXPECT_NEAR(Cam().GetTransform().Position().x, length / 2, 0.35f);
  // Five lanes close up to share the same band: the highest feet line stays under the top of the display.
  EXPECT_NEAR(BattleController::LaneY(0, 5), -2.0f, 1e-5);
  // Lanes start at -2. Three of them at 1.35 end at 0.7; five at that distance would reach 3.4, so
  // they share 3.85 instead: 3.85 / 4 = 0.9625 apart, with the top one at 1.85.
  EXPECT_NEAR(BattleController::LaneY(4, 5), 1.85f, 1e-5);
  EXPECT_NEAR(BattleController::LaneY(1, 5) - BattleController::LaneY(0, 5), 0.9625f, 1e-5);
  EXPECT_EQ(BattleController::LaneAt(1.85f, 5), 4);
  // Halfway between the two highest lines belongs to the lower lane, so a lane reaches less than
  // half a gap below its own feet line.
  EXPECT_EQ(BattleController::LaneAt(1.85f - 0.9625f / 2, 5), 3);
}

TEST_F(BattleScreenTest, GraveyardTouchesPickTheLaneByHeight) {
  BattleController& c = Boot(10);
  BattleSimulation& sim = Sim();
  ASSERT_GE(sim.Lanes(), 3);
  ASSERT_NE(c.SelectedUnit(), nullptr);
  host->Step(900);  // soul for several summons
  struct Case {
    float worldY;
    int lane;
  };
  // Lane 1 has its feet line at -0.65. A touch 0.3 below it still picks lane 1, and one 0.4 below
  // picks lane 0. Touches far outside the field go to the nearest outer lane instead of being
  // refused.
  const Case cases[] = {{-0.65f, 1}, {-0.95f, 1}, {-1.05f, 0}, {-9, 0}, {40, sim.Lanes() - 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.worldY);
    // Clear the summon cooldown between touches.
    host->Step(600);
    const auto before = sim.Combatants().size();
    c.SummonInLane(ScreenOf({3, k.worldY, 0}));
    ASSERT_EQ(sim.Combatants().size(), before + 1);
    // The new unit is last in the list, which the size check just above makes certain.
    const Combatant& unit = *sim.Combatants().back();
    EXPECT_EQ(unit.Kind, CombatantKind::Unit);
    EXPECT_EQ(unit.Lane, k.lane);
    CombatantView* view = c.ViewOf(unit.Id);
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->GetTransform().Position().y, k.lane * 1.35f - 2.0f, 1e-4);
  }
  // The summon bar only selects on this stage.
  const auto before = sim.Combatants().size();
  // Selecting must not spend soul or add a body; on the lane stage a unit appears through
  // SummonInLane.
  c.Summon(*c.Deck().back());
  EXPECT_EQ(c.SelectedUnit(), c.Deck().back());
  EXPECT_EQ(sim.Combatants().size(), before);
}

TEST_F(BattleScreenTest, AnEscortStageMarksTheCartGoal) {
  BattleController& c = Boot(7);
  ASSERT_NE(c.Simulation()->Cart(), nullptr);
  Engine::GameObject& goal = host->Require("World/CartGoal");
  EXPECT_NEAR(goal.GetTransform().Position().x, c.Simulation()->CartGoalX() / 100, 1e-4);
  EXPECT_NEAR(goal.GetTransform().Position().y, -1.2f, 1e-5);
  CombatantView* cart = c.ViewOf(c.Simulation()->Cart()->Id);
  ASSERT_NE(cart, nullptr);
  EXPECT_TRUE(cart->ShakesOnHit());
  // The cart keeps a health bar over its body, unlike the hero, the enemy base and the boss.
  EXPECT_NE(cart->HpBack(), nullptr);
}

TEST_F(BattleScreenTest, VictoryPaysSavesOnceFinishesTheBaseAndNeverRepeats) {
  BattleController& c = Boot(1);
  host->Step(5);
  // Taken after the first frames and before the win, so the differences below come from the
  // rewards alone.
  const int goldBefore = ProfileStore::Current().gold;
  const int victoriesBefore = Progress::Goals::Total(ProfileStore::Current(), Data::GoalStat::Victories);
  saved = 0;
  device->ClearLog();
  const Combatant& base = c.Simulation()->EnemyBase();
  CombatantView* baseView = c.ViewOf(base.Id);
  ASSERT_NE(baseView, nullptr);
  // Copied now because the view and its object are destroyed later, while the name is still needed
  // to prove that.
  const std::string baseName = baseView->Owner().Name();
  const_cast<Combatant&>(base).Hp = 0;
  host->Step(1);
  ASSERT_EQ(c.Simulation()->Result(), BattleResult::Victory);
  EXPECT_EQ(c.ShownResult(), BattleResult::Victory);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Played("jingle_victory"), 1);
  EXPECT_EQ(Played("jingle_defeat"), 0);
  const auto& rewards = c.Rewards();
  EXPECT_GT(rewards.gold, 0);
  EXPECT_EQ(ProfileStore::Current().gold, goldBefore + rewards.gold);
  EXPECT_EQ(rewards.stars & 1, 1);
  // The profile may hold more stars than this battle earned, so the check asks that the earned
  // bits are in it, not that both are equal.
  EXPECT_EQ(ProfileStore::Current().StarMask(1) & rewards.stars, rewards.stars);
  EXPECT_EQ(Progress::Goals::Total(ProfileStore::Current(), Data::GoalStat::Victories), victoriesBefore + 1);
  // The fallen base was taken out of the map and fades away.
  EXPECT_EQ(c.ViewOf(base.Id), nullptr);
  EXPECT_TRUE(baseView->Dying());
  EXPECT_GE(c.Effects()->Trauma(), 0.7f);

  // What the save wrote is already the paid profile.
  const auto written = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->gold, ProfileStore::Current().gold);
  EXPECT_EQ(written->StarMask(1), ProfileStore::Current().StarMask(1));

  // Two more seconds after the end: the result must not be paid, saved or sounded again, and the
  // fading object must be gone by then.
  host->Step(120);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Played("jingle_victory"), 1);
  EXPECT_EQ(ProfileStore::Current().gold, goldBefore + c.Rewards().gold);
  EXPECT_EQ(host->FindDeep(baseName), nullptr);
}

TEST_F(BattleScreenTest, TheThirdStarOfAReplayPaysItsGemsIntoTheRewards) {
  // Stage 1 asks for two staff kills and the hero above half health; the
  // earlier clear met the kills, this quick win meets the health.
  ProfileStore::Current().SetStarMask(1, 0b011);
  BattleController& c = Boot(1);
  host->Step(5);
  const int gemsBefore = ProfileStore::Current().gems;
  const_cast<Combatant&>(c.Simulation()->EnemyBase()).Hp = 0;
  host->Step(1);
  ASSERT_EQ(c.ShownResult(), BattleResult::Victory);
  const int threeStarGems = c.ProgressionSettings()->threeStarGems;
  ASSERT_GT(threeStarGems, 0);
  // The rewards list what this battle earned, 0b101, while the profile joins it with the earlier
  // 0b011 to 0b111. The gems are due because that union is complete for the first time.
  EXPECT_EQ(c.Rewards().stars, 0b101);
  EXPECT_EQ(c.Rewards().starGems, threeStarGems);
  EXPECT_GE(c.Rewards().gems, threeStarGems);
  EXPECT_EQ(ProfileStore::Current().gems, gemsBefore + c.Rewards().gems);
  EXPECT_EQ(ProfileStore::Current().StarMask(1), 0b111);
}

TEST_F(BattleScreenTest, TheSavedFileHoldsTheSeenEnemiesAndTheirCount) {
  BattleController& c = Boot(1);
  BattleSimulation& sim = Sim();
  int frame = 0;
  ASSERT_TRUE(host->StepUntil(
      [&] {
        // A unit every half second builds an army strong enough to bring down a first enemy;
        // summons refused for lack of soul do no harm here.
        if (++frame % 30 == 0) c.Summon(*c.Deck().front());
        return !sim.Defeated().empty();
      },
      6000));
  int enemies = 0;
  // The list of the fallen holds the player's own units as well. They have no Enemy data and are
  // left out.
  for (const Combatant* b : sim.Defeated()) enemies += b->Enemy ? 1 : 0;
  ASSERT_GT(enemies, 0);
  const int before = Progress::Goals::Total(ProfileStore::Current(), Data::GoalStat::EnemiesDefeated);
  const_cast<Combatant&>(sim.EnemyBase()).Hp = 0;
  host->Step(1);
  ASSERT_EQ(c.ShownResult(), BattleResult::Victory);
  // The base fell to no hit here, so only the soldiers count.
  const int counted = Progress::Goals::Total(ProfileStore::Current(), Data::GoalStat::EnemiesDefeated) - before;
  // At least, not exactly: the step that ended the battle may have felled further enemies after
  // the count was taken.
  EXPECT_GE(counted, enemies);
  const auto written = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(Progress::Goals::Total(*written, Data::GoalStat::EnemiesDefeated), before + counted);
  for (const Combatant* b : sim.Defeated()) {
    if (!b->Enemy) continue;
    EXPECT_NE(std::find(written->seenEnemies.begin(), written->seenEnemies.end(), b->Enemy->id),
              written->seenEnemies.end())
        << b->Enemy->id;
  }
  EXPECT_EQ(written->items.size(), ProfileStore::Current().items.size());
}

TEST_F(BattleScreenTest, DoublingKeepsTheDoubledGoldAndExperienceOnly) {
  BattleController& c = Boot(1);
  host->Step(5);
  const_cast<Combatant&>(c.Simulation()->EnemyBase()).Hp = 0;
  host->Step(1);
  ASSERT_EQ(c.ShownResult(), BattleResult::Victory);
  // A copy, since the driver's rewards change when they are doubled and the test compares both
  // states.
  const Progress::BattleRewards first = c.Rewards();
  ASSERT_GT(first.gold, 0);
  ASSERT_NE(c.Menus(), nullptr);
  Engine::Button* button = c.Menus()->DoubleButton();
  ASSERT_NE(button, nullptr);
  const int goldBefore = ProfileStore::Current().gold;
  saved = 0;
  host->Step(60);  // let the result panel settle before the tap
  button->OnClick.Raise();
  host->StepSeconds(3);
  ASSERT_EQ(c.Rewards().gold, 2 * first.gold);
  EXPECT_EQ(c.Rewards().exp, 2 * first.exp);
  EXPECT_GE(c.Rewards().levelsGained, first.levelsGained);
  EXPECT_EQ(c.Rewards().gems, first.gems);
  EXPECT_EQ(c.Rewards().items, first.items);
  EXPECT_EQ(c.Rewards().stars, first.stars);
  EXPECT_EQ(c.Rewards().starGems, first.starGems);
  // The first share was paid when the battle ended, so doubling adds just one more. With 120 gold
  // the rewards read 240 and the profile rises by 120, in a single further save.
  EXPECT_EQ(ProfileStore::Current().gold, goldBefore + first.gold);
  EXPECT_EQ(saved, 1);
}

TEST_F(BattleScreenTest, DefeatStillGrantsButRecordsNoVictory) {
  BattleController& c = Boot(1);
  host->Step(5);
  const int victoriesBefore = Progress::Goals::Total(ProfileStore::Current(), Data::GoalStat::Victories);
  saved = 0;
  device->ClearLog();
  const Combatant& hero = c.Simulation()->Hero();
  const_cast<Combatant&>(hero).Hp = 0;
  host->Step(1);
  ASSERT_EQ(c.Simulation()->Result(), BattleResult::Defeat);
  // A lost battle is saved once as well, with what it earned, but without stars or a counted
  // victory.
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Played("jingle_defeat"), 1);
  EXPECT_EQ(c.Rewards().stars, 0);
  EXPECT_EQ(Progress::Goals::Total(ProfileStore::Current(), Data::GoalStat::Victories), victoriesBefore);
  EXPECT_EQ(c.ViewOf(hero.Id), nullptr);
  // Rallying, casting or touching after the end does nothing and signals nothing.
  host->Step(30);
  device->ClearLog();
  c.Rally();
  c.CastSpell(0);
  c.MoveHeroTo({100, 100});
  EXPECT_FALSE(c.Simulation()->HeroTargetX.has_value());
  EXPECT_EQ(Played("mana_deny"), 0);
  EXPECT_EQ(saved, 1);
}

TEST_F(BattleScreenTest, AStageMissingFromTheCatalogueFallsBackToTheFirst) {
  BattleController& c = Boot(9999);
  ASSERT_NE(c.Stage(), nullptr);
  EXPECT_EQ(c.Stage()->number, 1);
  // A checked reference empties itself when the driver is destroyed, which shows that Retry built
  // a new screen. After the step c no longer refers to a living object.
  Engine::Ref<BattleController> first(&c);
  c.Retry();
  host->Step(1);
  EXPECT_FALSE(first);
  BattleController* again = Engine::World::Get().FindAnyOfType<BattleController>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Stage()->number, 1);
  again->PlayNextStage();
  host->Step(1);
  // The next stage follows from the one really played: the fallback stage 1 leads to 2, not 9999
  // to 10000.
  EXPECT_EQ(StageSelection::Number(), 2);
  EXPECT_EQ(Engine::World::Get().FindAnyOfType<BattleController>()->Stage()->number, 2);
}

TEST_F(BattleScreenTest, MissingBattleContentLeavesAnEmptyScreenAndAMessage) {
  Engine::Screens::Register("EmptyBattle", [] {
    Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
    Engine::GameObject::Create("Battle")->AddComponent<BattleController>();
  });
  // Emptied before the boot so that the count covers this screen alone. One message after ten
  // frames also shows that the warning is not repeated per frame.
  host->ClearLog();
  host->Boot("EmptyBattle");
  host->Step(10);
  auto* c = Engine::World::Get().FindAnyOfType<BattleController>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Simulation(), nullptr);
  EXPECT_EQ(c->World(), nullptr);
  EXPECT_EQ(host->CountWarnings("no battle is played"), 1);
  // With no simulation behind them, these calls have to return quietly and must not save.
  c->Rally();
  c->CastSpell(0);
  c->MoveHeroTo({10, 10});
  c->SummonInLane({10, 10});
  EXPECT_EQ(saved, 0);
}

TEST_F(BattleScreenTest, APauseStepsNothingAndFreezesTheViews) {
  BattleController& c = Boot(1);
  host->HoldKey(Engine::Key::D, true);
  host->Step(10);
  const float x = c.Simulation()->Hero().X;
  const float elapsed = c.Simulation()->Elapsed();
  Engine::Time::SetTimeScale(0);
  host->Step(30);
  EXPECT_FLOAT_EQ(c.Simulation()->Hero().X, x);
  EXPECT_FLOAT_EQ(c.Simulation()->Elapsed(), elapsed);
  Engine::Time::SetTimeScale(1);
  host->Step(2);
  // The key was held throughout, so the hero walks on as soon as time runs, without a new press.
  EXPECT_GT(c.Simulation()->Hero().X, x);
}

// A pause holds from the frame it is asked for: an escort 5 ms from its time
// limit is still running under the pause menu, whichever way it paused,
// even on a long frame.
TEST_F(BattleScreenTest, APauseTakesEffectInTheFrameItIsAskedFor) {
  enum class Way { Button, BackKey, Background };
  for (const Way way : {Way::Button, Way::BackKey, Way::Background}) {
    SCOPED_TRACE(static_cast<int>(way));
    BattleController& c = Boot(7);
    ASSERT_EQ(c.Simulation()->Mode(), Data::StageMode::Escort);
    const float limit = c.Stage()->timeLimit;
    ASSERT_GT(limit, 0);
    host->Step(3);
    const Engine::Vector2 button = host->ScreenCenter("BattleHud/PauseButton");
    // A click needs a press and a release. The press is made beforehand, so that the release,
    // which asks for the pause, falls into the frame under test.
    if (way == Way::Button) host->PointerDown(button);
    BattleSimulationProbe::SetElapsed(Sim(), limit - 0.005f);
    switch (way) {
      case Way::Button:
        // Queued instead of sent at once, so that the step itself delivers the release, as it does
        // with the key and the application pause.
        host->Platform().Queue().pointers.push_back({Engine::PointerEvent::Kind::Up, 0, button, {}, false});
        break;
      case Way::BackKey: host->HoldKey(Engine::Key::Escape, true); break;
      case Way::Background: host->Platform().Queue().pauses.push_back(true); break;
    }
    // The frame is 0.1 s long and 0.005 s are left. If the simulation ran before the pause took
    // hold, the escort would time out in this very frame.
    host->Step(1, 0.1f);
    host->HoldKey(Engine::Key::Escape, false);
    ASSERT_NE(c.Menus(), nullptr);
    EXPECT_TRUE(c.Menus()->Paused());
    EXPECT_EQ(c.Simulation()->Result(), BattleResult::InProgress);
    EXPECT_FLOAT_EQ(c.Simulation()->Elapsed(), limit - 0.005f);
    host->Step(30, 0.1f);
    EXPECT_EQ(c.Simulation()->Result(), BattleResult::InProgress);
    EXPECT_EQ(c.ShownResult(), BattleResult::InProgress);
    // The menu is still open and holds time at 0; the next round needs a running battle again.
    Engine::Time::SetTimeScale(1);
  }
}

TEST_F(BattleScreenTest, AViewFinishedWhileListedLeavesTheListAndDiesAlone) {
  BattleController& c = Boot(1);
  host->Step(2);
  const int id = c.Simulation()->EnemyBase().Id;
  CombatantView* view = c.ViewOf(id);
  ASSERT_NE(view, nullptr);
  // The base is still standing in the simulation, so the later checks also show that the driver
  // does not make a new view for a living body whose view was finished.
  c.Finish(*view);
  EXPECT_EQ(c.ViewOf(id), nullptr);
  host->Step(120);
  EXPECT_EQ(c.ViewOf(id), nullptr);
}

}  // namespace
}  // namespace Velmora::Ossward::Battle
