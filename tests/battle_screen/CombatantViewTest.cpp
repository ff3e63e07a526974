/*
 * Checks how the view of one fighter turns the fields of its simulation body into what is drawn:
 * name, sorting order, health bar, tints, overlays, rig and death. Each test builds a bare body,
 * creates a view for it, changes the body's fields by hand and reads the view back, mostly after
 * Sync. Hit, Lunge and Die start timed effects: hits and jabs show through Sync, while dying runs
 * on from the host's Step alone. Without an art catalogue the view draws a placeholder body; with
 * one it looks for a rig and for status sprites.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BattleTestSupport.h"
#include "battle_screen/CombatantView.h"
#include "battle_screen/PlaceholderLook.h"
#include "common/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"

namespace Velmora::Ossward::Battle {
namespace {

using Engine::Color;
using Testing::Body;
using Testing::ExpectColor;

// Boots a fresh host for each test and holds the art and enemy data that the views and bodies
// point at.
class CombatantViewTest : public ::testing::Test {
 protected:
  // A power of two, so multiples such as 3 * Dt are exact in floating point and the expected
  // values can be worked out from the same formulas.
  static constexpr float Dt = 1.0f / 64;
  void SetUp() override {
    host = std::make_unique<Engine::TestHost>();
    world = &Engine::GameObject::Create("World")->GetTransform();
    boss.id = "village_chief";
    boss.isBoss = true;
    sneak.id = "thief";
    sneak.stealth = true;
  }
  // The time scale is global, so it goes back to 1 here even if a test ends while time is stopped.
  // The host goes first, while the art catalogue and enemy data still exist.
  void TearDown() override {
    Engine::Time::SetTimeScale(1);
    host.reset();
  }
  // Placeholder by default: without withArt the view gets a null catalogue, even if the test has
  // filled art.
  CombatantView* View(const Combatant& c, bool withArt = false) {
    return CombatantView::Create(c, world, -2.2f, withArt ? &art.catalog : nullptr);
  }
  // One frame, then the driver's sync.
  void Frame(CombatantView* v, int n = 1) {
    // Step must come before Sync, because Sync counts its effects down by the delta time of the
    // latest step. After Hit and one Frame, a full Dt has already been used up.
    for (int i = 0; i < n; ++i) {
      host->Step(1, Dt);
      v->Sync();
    }
  }

  std::unique_ptr<Engine::TestHost> host;
  Engine::Transform* world = nullptr;
  Testing::FixtureArt art;
  // Bodies hold plain pointers to these, so they live in the fixture and not in a test's inner
  // scope.
  Data::EnemyData boss, sneak;
};

// Undead sort from 1000 and the kingdom from 2000, plus the id, so the kingdom draws in front; the
// base stays at 0, behind both. Large ids wrap inside their block: 905 gives 1005, not 1905.
// Bosses, the base and the hero carry no bar above them, and heavy bodies (boss, base, cart) shake
// instead of squashing.
TEST_F(CombatantViewTest, NamesOrdersAndBarsFollowKindAndSide) {
  struct Case {
    int id;
    Team team;
    CombatantKind kind;
    std::string definition;
    bool boss;
    std::string name;
    int order, bodyOrder;
    bool bar, shakes;
  };
  const Case cases[] = {
      {905, Team::Undead, CombatantKind::Unit, "ghoul", false, "Unit_ghoul_905", 1005, 10, true, false},
      {12, Team::Kingdom, CombatantKind::Enemy, "militia", false, "Enemy_militia_12", 2012, 11, true, false},
      {37, Team::Kingdom, CombatantKind::Enemy, "village_chief", true, "Enemy_village_chief_37", 2037, 11, false, true},
      {1, Team::Kingdom, CombatantKind::Base, "enemy_base", false, "Base_enemy_base_1", 0, 0, false, true},
      {0, Team::Undead, CombatantKind::Hero, "hero", false, "Hero_hero_0", 1000, 10, false, false},
      {3, Team::Undead, CombatantKind::Cart, "coffin_cart", false, "Cart_coffin_cart_3", 1003, 10, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto body = Body(c.id, c.team, c.kind, c.definition);
    // Set before the view is created, since the missing bar and the shake are checked without any
    // Sync.
    if (c.boss) body->Enemy = &boss;
    CombatantView* v = View(*body);
    EXPECT_EQ(v->Owner().Name(), c.name);
    EXPECT_EQ(v->Order(), c.order);
    ASSERT_NE(v->Body(), nullptr);
    EXPECT_EQ(v->Body()->SortingOrder(), c.bodyOrder);
    EXPECT_EQ(v->HpBack() != nullptr, c.bar);
    EXPECT_EQ(v->ShakesOnHit(), c.shakes);
    const auto size = PlaceholderLook::SizeFor(c.definition);
    EXPECT_FLOAT_EQ(v->Size().x, size.x);
    if (c.bar) {
      // The bar takes 70% of the body's width, kept between 0.5 and 1.2: a body 0.5 wide would
      // give 0.35 and gets 0.5, one 2 wide would give 1.4 and gets 1.2.
      EXPECT_NEAR(v->HpBack()->LocalScale().x, Clamp(size.x * 0.7f, 0.5f, 1.2f), 1e-6);
      EXPECT_NEAR(v->HpBack()->LocalPosition().y, size.y + 0.15f, 1e-6);
      ExpectColor(v->HpFill()->Owner().GetComponent<Engine::SpriteRenderer>()->GetColor(),
                  c.team == Team::Undead ? CombatantView::UndeadBar : CombatantView::KingdomBar);
    }
    Engine::World::Get().Destroy(&v->Owner());
  }
}

TEST_F(CombatantViewTest, BodiesPopInSquashOrShakeAndLunge) {
  auto militia = Body(5, Team::Kingdom, CombatantKind::Enemy, "militia");
  CombatantView* v = View(*militia);
  const auto size = v->Size();
  // Pop-in overshoots past its size, then settles.
  float tallest = 0;
  // 16 frames are 0.25 s, enough for the pop-in to finish; the peak has to be caught on the way,
  // as the last frame shows just the settled size.
  for (int i = 0; i < 16; ++i) {
    Frame(v);
    tallest = std::max(tallest, v->Body()->GetTransform().LocalScale().y);
  }
  EXPECT_GT(tallest, size.y * 1.05f);
  EXPECT_NEAR(v->Body()->GetTransform().LocalScale().y, size.y, 1e-5);
  v->Hit();
  Frame(v);
  // The squash starts at 0.18 and fades evenly over 0.14 s. After one frame 0.124 s remain, so s
  // is about 0.16: the body is 1.16 times as wide and 0.84 times as tall.
  const float s = (0.14f - Dt) / 0.14f * 0.18f;
  EXPECT_NEAR(v->Body()->GetTransform().LocalScale().x, (1 + s) * size.x, 1e-4);
  EXPECT_NEAR(v->Body()->GetTransform().LocalScale().y, (1 - s) * size.y, 1e-4);
  EXPECT_NEAR(v->Body()->GetTransform().LocalPosition().x, 0, 1e-6);
  // Ten more frames (0.156 s) outlast the squash, so the jab is measured alone.
  Frame(v, 10);
  v->Lunge();
  Frame(v, 5);  // 5/64 s into a 0.16 s jab toward the left
  // The jab is half a sine wave, out and back. Five frames are 0.49 of its length, so this is
  // close to the full reach of 0.18, negative because the kingdom faces left.
  EXPECT_NEAR(v->Body()->GetTransform().LocalPosition().x, -std::sin((5 * Dt / 0.16f) * 3.14159265f) * 0.18f, 1e-4);
  // A second lunge in the middle of the first starts over: one frame later the offset is about
  // 0.05, not further along the old curve.
  v->Lunge();
  Frame(v);
  EXPECT_NEAR(v->Body()->GetTransform().LocalPosition().x, -std::sin((Dt / 0.16f) * 3.14159265f) * 0.18f, 1e-4);

  auto chief = Body(6, Team::Kingdom, CombatantKind::Enemy, "village_chief");
  chief->Enemy = &boss;
  CombatantView* b = View(*chief);
  Frame(b, 16);
  b->Hit();
  Frame(b, 3);
  const float left = 0.14f - 3 * Dt;
  // The shake swings sideways and dies down with the time left. With 0.093 s left the strength is
  // 0.67 and the sine about -0.98, so the body stands about 0.04 to the left, and its height does
  // not change.
  EXPECT_NEAR(b->Body()->GetTransform().LocalPosition().x, (left / 0.14f) * std::sin(left * 120) * 0.06f, 1e-4);
  EXPECT_NEAR(b->Body()->GetTransform().LocalScale().y, b->Size().y, 1e-5);
}

TEST_F(CombatantViewTest, PlaceholderTintsStatusesAndTheHiddenAlpha) {
  auto body = Body(8, Team::Kingdom, CombatantKind::Enemy, "thief");
  CombatantView* v = View(*body);
  Frame(v, 12);
  const Color base = PlaceholderLook::ColorFor("thief", Team::Kingdom);
  ExpectColor(v->Body()->GetColor(), base);
  body->StunTimer = 1;
  body->Frozen = true;
  v->Sync();
  // Frozen and stunned together give the frozen tint alone; the stun shows once the ice is gone,
  // as its timer is still running.
  ExpectColor(v->Body()->GetColor(), CombatantView::Lerp(base, CombatantView::FrozenTint, 0.6f));
  body->Frozen = false;
  v->Sync();
  ExpectColor(v->Body()->GetColor(), CombatantView::Lerp(base, CombatantView::StunnedTint, 0.6f));
  body->StunTimer = 0;
  body->PoisonTimer = 1;
  body->PolymorphTimer = 1;
  v->Sync();
  // Poison and polymorph do stack, in this order: poison is mixed in at 0.4, then the flower at
  // 0.7 over the result, which leaves 0.18 of the base colour. Swapping the two would give another
  // colour.
  ExpectColor(v->Body()->GetColor(), CombatantView::Lerp(CombatantView::Lerp(base, CombatantView::PoisonTint, 0.4f),
                                                         CombatantView::FlowerTint, 0.7f));
  // A polymorphed placeholder stays visible and is merely tinted, unlike a rig, which is hidden
  // behind the flower sprite.
  EXPECT_TRUE(v->Body()->Owner().ActiveInHierarchy());
  body->PoisonTimer = 0;
  body->PolymorphTimer = 0;
  body->Enemy = &sneak;
  v->Sync();
  EXPECT_FLOAT_EQ(v->Body()->GetColor().a, CombatantView::HiddenAlpha);
  // Stealth fades the body but not its health bar.
  EXPECT_FLOAT_EQ(v->HpFill()->Owner().GetComponent<Engine::SpriteRenderer>()->GetColor().a, 1);
  v->Hit();
  v->Sync();
  EXPECT_GT(v->Body()->GetColor().r, base.r);
}

TEST_F(CombatantViewTest, TheHealthBarShrinksFromTheRight) {
  auto body = Body(8, Team::Undead, CombatantKind::Unit, "skeleton_soldier", 250, 80);
  CombatantView* v = View(*body);
  // 0.5 * 0.7 is 0.35, raised to the minimum, so w is 0.5.
  const float w = Clamp(0.5f * 0.7f, 0.5f, 1.2f);
  body->Hp = 20;
  v->Sync();
  EXPECT_NEAR(v->HpFill()->LocalScale().x, 0.25f * w, 1e-6);
  // The fill is placed by its centre, so it has to move left as it shrinks. At 20 of 80 health it
  // is 0.125 wide and centred at -0.1875, which keeps its left edge at -0.25, the left edge of the
  // bar.
  EXPECT_NEAR(v->HpFill()->LocalPosition().x, 0.25f * w / 2 - w / 2, 1e-6);
  // A hundred simulation units make one world unit: 250 becomes 2.5.
  EXPECT_NEAR(v->GetTransform().Position().x, 2.5f, 1e-6);
  // A maximum of zero must give an empty bar and not a division by zero, even though Hp is still
  // 20.
  body->MaxHp = 0;
  v->Sync();
  EXPECT_NEAR(v->HpFill()->LocalScale().x, 0, 1e-6);
}

TEST_F(CombatantViewTest, RigsAreChosenBySideAndFallBackToPlaceholders) {
  // The rig id is the definition with a prefix for its kind, unit_ or enemy_; the hero's has none.
  art.Rig("hero", {"body"}).Rig("unit_ghoul", {"body"}).Rig("enemy_militia", {"body"});
  art.Rig("tiny", {"body"}, {-0.1f, 0, 0.2f, 0.25f});
  auto hero = Body(0, Team::Undead, CombatantKind::Hero, "hero");
  auto ghoul = Body(1, Team::Undead, CombatantKind::Unit, "ghoul");
  auto militia = Body(2, Team::Kingdom, CombatantKind::Enemy, "militia");
  auto unknown = Body(3, Team::Kingdom, CombatantKind::Enemy, "thief");
  CombatantView* h = View(*hero, true);
  ASSERT_TRUE(h->HasArt());
  EXPECT_EQ(h->Rig()->Joints()[0].renderer->GetSprite()->Name(), "hero__body");
  EXPECT_EQ(h->Body(), nullptr);
  // A rigged hero's base colour is the placeholder colour moved 30% towards white.
  ExpectColor(h->BaseColor(),
              CombatantView::Lerp(PlaceholderLook::ColorFor("hero", Team::Undead), Color::White(), 0.3f));
  EXPECT_TRUE(View(*ghoul, true)->HasArt());
  CombatantView* m = View(*militia, true);
  ASSERT_TRUE(m->HasArt());
  EXPECT_EQ(m->Rig()->SortingOrder(), 2002);
  EXPECT_NEAR(m->Size().y, 1.2f, 1e-6);
  // No enemy_thief rig exists yet, so this view falls back to the placeholder even with a
  // catalogue.
  EXPECT_FALSE(View(*unknown, true)->HasArt());
  // The mounted hero wins once the catalogue has it.
  art.Rig("hero_mounted", {"rider"});
  CombatantView* mounted = View(*hero, true);
  ASSERT_TRUE(mounted->HasArt());
  // The plain hero rig has just a "body" part, so finding "rider" proves which rig was taken.
  EXPECT_NE(mounted->Rig()->Find("rider"), nullptr);
  // Rig bounds under 0.3 count as 0.3.
  art.catalog.rigs.back().id = "enemy_thief";
  art.catalog.rigs.back().bounds = {-0.1f, 0, 0.2f, 0.25f};
  art.catalog.Invalidate();
  CombatantView* small = View(*unknown, true);
  ASSERT_TRUE(small->HasArt());
  EXPECT_FLOAT_EQ(small->Size().x, 0.3f);
  EXPECT_FLOAT_EQ(small->Size().y, 0.3f);
  // 0.3 * 0.7 is 0.21, so the bar too is raised to its minimum.
  EXPECT_NEAR(small->HpBack()->LocalScale().x, 0.5f, 1e-6);
}

TEST_F(CombatantViewTest, RigStatusOverlaysAndPolymorph) {
  art.Rig("enemy_militia", {"shadow", "body"});
  art.Sprite("fx_status_stun_stars").Sprite("fx_status_frozen").Sprite("fx_status_flower");
  auto body = Body(4, Team::Kingdom, CombatantKind::Enemy, "militia");
  CombatantView* v = View(*body, true);
  ASSERT_TRUE(v->HasArt());
  // Overlays are children of the view named after their sprite. They are made when first needed
  // and later switched off rather than removed, so null means never shown so far.
  auto overlay = [&](const char* name) { return v->GetTransform().Find(name); };
  const auto* part = v->Rig()->Find("body");
  body->StunTimer = 1;
  body->Frozen = true;
  v->Sync();
  ASSERT_NE(overlay("fx_status_frozen"), nullptr);
  EXPECT_TRUE(overlay("fx_status_frozen")->Owner().ActiveSelf());
  // Ice hides the stun here as well: the stars are not even created while the body is frozen.
  EXPECT_EQ(overlay("fx_status_stun_stars"), nullptr);
  auto* ice = overlay("fx_status_frozen")->Owner().GetComponent<Engine::SpriteRenderer>();
  EXPECT_EQ(ice->SortingOrder(), 2004 + 50);
  EXPECT_FLOAT_EQ(ice->GetColor().a, 0.85f);
  // Rig parts are tinted from white, at weaker strengths than the placeholder: 0.5 for ice and 0.3
  // for poison, against 0.6 and 0.4.
  ExpectColor(part->renderer->GetColor(), CombatantView::Lerp(Color::White(), CombatantView::FrozenTint, 0.5f));
  body->Frozen = false;
  v->Sync();
  EXPECT_FALSE(overlay("fx_status_frozen")->Owner().ActiveSelf());
  ASSERT_NE(overlay("fx_status_stun_stars"), nullptr);
  EXPECT_TRUE(overlay("fx_status_stun_stars")->Owner().ActiveSelf());
  // On a rig the stars alone show a stun; the parts take no tint.
  ExpectColor(part->renderer->GetColor(), Color::White());
  // Poison bubbles have no sprite in this catalogue: simply left out.
  body->StunTimer = 0;
  body->PoisonTimer = 1;
  v->Sync();
  EXPECT_EQ(overlay("fx_status_poison_bubbles"), nullptr);
  ExpectColor(part->renderer->GetColor(), CombatantView::Lerp(Color::White(), CombatantView::PoisonTint, 0.3f));
  v->Hit();
  v->Sync();
  // The hit tint goes on last, over the poison, and fades over 0.1 s. There was no Step since the
  // hit, yet Sync still takes off the current delta time, so the expected value reads it from
  // Time.
  ExpectColor(part->renderer->GetColor(),
              CombatantView::Lerp(CombatantView::Lerp(Color::White(), CombatantView::PoisonTint, 0.3f),
                                  CombatantView::HitTint, Clamp01((0.1f - Engine::Time::DeltaTime()) / 0.1f)));
  body->PoisonTimer = 0;
  body->PolymorphTimer = 2;
  v->Sync();
  EXPECT_FALSE(v->Rig()->Pose()->Owner().ActiveSelf());
  // ActiveSelf looks at the node's own switch, so the shadow must be turned off itself and not
  // just along with the pose.
  EXPECT_FALSE(v->Rig()->Find("shadow")->node->Owner().ActiveSelf());
  EXPECT_TRUE(overlay("fx_status_flower")->Owner().ActiveSelf());
  body->PolymorphTimer = 0;
  v->Sync();
  EXPECT_TRUE(v->Rig()->Pose()->Owner().ActiveSelf());
  EXPECT_FALSE(overlay("fx_status_flower")->Owner().ActiveSelf());
  body->Enemy = &sneak;
  v->Sync();
  EXPECT_FLOAT_EQ(part->renderer->GetColor().a, CombatantView::HiddenAlpha);
}

TEST_F(CombatantViewTest, TheBaseSwapsRigsByDamageStage) {
  art.Rig("enemy_base_100", {"tower_a"}).Rig("enemy_base_50", {"tower_b"}).Rig("enemy_base_25", {"tower_c"});
  auto base = Body(1, Team::Kingdom, CombatantKind::Base, "enemy_base", 2000, 1000);
  CombatantView* v = View(*base, true);
  struct Case {
    float hp;
    int stage;
    const char* part;
  };
  // Stages change at exactly half and a quarter of 1000 health, with the limit counted as the more
  // damaged stage: 510 is stage 0, 500 is 1, 250 is 2. The last case goes from 0 back to 900 to
  // show that a healed base gets its first rig back.
  const Case cases[] = {{510, 0, "tower_a"}, {500, 1, "tower_b"}, {260, 1, "tower_b"},
                        {250, 2, "tower_c"}, {0, 2, "tower_c"},   {900, 0, "tower_a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    base->Hp = c.hp;
    Frame(v);
    EXPECT_EQ(v->BaseStage(), c.stage);
    ASSERT_TRUE(v->HasArt());
    EXPECT_NE(v->Rig()->Find(c.part), nullptr);
    EXPECT_EQ(v->Rig()->SortingOrder(), 0);
  }
  // A missing stage rig keeps the current one until it appears.
  art.catalog.rigs[1].id = "gone";
  art.catalog.Invalidate();
  // 400 of 1000 calls for stage 1, whose rig has just been renamed away. BaseStage therefore tells
  // which stage is shown, not which one the health asks for.
  base->Hp = 400;
  Frame(v);
  EXPECT_EQ(v->BaseStage(), 0);
  EXPECT_NE(v->Rig()->Find("tower_a"), nullptr);
  art.catalog.rigs[1].id = "enemy_base_50";
  art.catalog.Invalidate();
  // Health has not changed since the failed swap, so the view must try again on a later Sync and
  // not just when the stage changes.
  Frame(v);
  EXPECT_EQ(v->BaseStage(), 1);
}

TEST_F(CombatantViewTest, DyingHidesTheBarFlashesWhiteAndDestroysItself) {
  auto body = Body(9, Team::Undead, CombatantKind::Unit, "ghoul");
  CombatantView* v = View(*body);
  Frame(v, 12);
  // The reference turns false once the object is destroyed, so the end of the fade can be tested
  // without touching the dead view.
  Engine::Ref<Engine::GameObject> object(&v->Owner());
  v->Die();
  EXPECT_FALSE(v->HpBack()->Owner().ActiveSelf());
  EXPECT_FALSE(v->HpFill()->Owner().ActiveSelf());
  host->Step(1, Dt);
  const float q = Dt / 0.35f;
  // The colour runs from white back to the base colour in the first half of the 0.35 s, hence
  // twice q, while alpha falls over the whole time. After one frame q is 0.045: alpha 0.955 and a
  // body 1.3% larger.
  const float k = 2 * q;
  const Color base = v->BaseColor();
  ExpectColor(v->Body()->GetColor(), {1 + (base.r - 1) * k, 1 + (base.g - 1) * k, 1 + (base.b - 1) * k, 1 - q});
  EXPECT_NEAR(v->Body()->GetTransform().LocalScale().x, (1 + 0.3f * q) * v->Size().x, 1e-5);
  // Twelve frames in all make q 0.54, so the colour has stopped at the base and alpha is 0.46.
  host->Step(11, Dt);  // past half-way: back to its own colour
  ExpectColor(v->Body()->GetColor(), {base.r, base.g, base.b, 1 - 12 * Dt / 0.35f}, 1e-4f);
  Engine::Time::SetTimeScale(0);
  // Sixty frames would be far more than the fade needs, but with time stopped it must not move on.
  host->Step(60, Dt);
  EXPECT_TRUE(object);
  Engine::Time::SetTimeScale(1);
  // 24 counted frames are 0.375 s, just past the 0.35 s of the fade.
  host->Step(12, Dt);
  EXPECT_FALSE(object);
}

// A rigged body falls over backwards about its feet (away from its walk: the
// undead lean left, the kingdom right), lies there fading, and is gone.
TEST_F(CombatantViewTest, ARiggedBodyFallsBackwardsThenFadesWhereItLies) {
  art.Rig("unit_ghoul", {"shadow", "body"}).Rig("enemy_militia", {"shadow", "body"});
  for (Team team : {Team::Undead, Team::Kingdom}) {
    SCOPED_TRACE(static_cast<int>(team));
    auto body = Body(9, team, team == Team::Undead ? CombatantKind::Unit : CombatantKind::Enemy,
                     team == Team::Undead ? "ghoul" : "militia");
    CombatantView* v = View(*body, true);
    ASSERT_TRUE(v->HasArt());
    Frame(v, 12);
    Engine::Ref<Engine::GameObject> object(&v->Owner());
    // A lean to the left is a positive rotation. Multiplying by side turns both falls into a
    // growing positive angle, so the same checks serve both teams.
    const float side = team == Team::Undead ? 1.0f : -1.0f;
    v->Die();
    EXPECT_FALSE(v->Rig()->Find("shadow")->node->Owner().ActiveSelf());
    const auto* part = v->Rig()->Find("body");
    float last = 0;
    // The fall takes the first 60% of FallSeconds and the fade the rest. Rounding down keeps the
    // loop inside the fall, where alpha must still be 1.
    const int fallen = static_cast<int>(0.6f * CombatantView::FallSeconds / Dt);
    for (int i = 0; i < fallen; ++i) {
      host->Step(1, Dt);
      const float angle = side * v->Rig()->GetTransform().LocalRotation();
      EXPECT_GT(angle, last) << "frame " << i;
      last = angle;
      EXPECT_FLOAT_EQ(part->renderer->GetColor().a, 1) << "it falls before it fades";
    }
    // Rounding down lost less than one frame, so two more are sure to pass the landing and start
    // the fade.
    host->Step(2, Dt);
    EXPECT_NEAR(side * v->Rig()->GetTransform().LocalRotation(), CombatantView::FallAngle, 1e-3);
    EXPECT_LT(part->renderer->GetColor().a, 1);
    host->Step(static_cast<int>(CombatantView::FallSeconds / Dt), Dt);
    EXPECT_FALSE(object);
  }
}

// The health bar is framed dark, with a light band along its fill that
// shrinks with it; the keep takes no tint from a blow, every other body does.
TEST_F(CombatantViewTest, BarsAreFramedAndOnlyTheKeepTakesNoHitTint) {
  auto unit = Body(9, Team::Undead, CombatantKind::Unit, "ghoul");
  CombatantView* v = View(*unit);
  ASSERT_NE(v->HpFrame(), nullptr);
  // The expected widths are taken from the bar's dark back, so this test does not depend on the
  // ghoul's size.
  const float w = v->HpBack()->LocalScale().x;
  EXPECT_NEAR(v->HpFrame()->LocalScale().x, w + 2 * CombatantView::BarOutline, 1e-6);
  EXPECT_NEAR(v->HpFrame()->LocalScale().y, CombatantView::BarHeight + 2 * CombatantView::BarOutline, 1e-6);
  // The frame is larger than the back by the outline on each side and must sort below it, or it
  // would cover the bar instead of edging it.
  EXPECT_LT(v->HpFrame()->Owner().GetComponent<Engine::SpriteRenderer>()->SortingOrder(),
            v->HpBack()->Owner().GetComponent<Engine::SpriteRenderer>()->SortingOrder());
  unit->Hp = unit->MaxHp / 2;
  Frame(v);
  EXPECT_NEAR(v->HpShine()->LocalScale().x, w / 2, 1e-6);
  EXPECT_NEAR(v->HpShine()->LocalPosition().x, v->HpFill()->LocalPosition().x, 1e-6);
  v->Die();
  EXPECT_FALSE(v->HpFrame()->Owner().ActiveSelf());
  EXPECT_FALSE(v->HpShine()->Owner().ActiveSelf());

  // One base rig is enough, as the base stays at full health and so at stage 0.
  art.Rig("enemy_base_100", {"tower"}).Rig("enemy_militia", {"body"});
  auto base = Body(1, Team::Kingdom, CombatantKind::Base, "enemy_base", 2000, 1000);
  auto soldier = Body(2, Team::Kingdom, CombatantKind::Enemy, "militia");
  CombatantView* keep = View(*base, true);
  CombatantView* man = View(*soldier, true);
  keep->Hit();
  man->Hit();
  keep->Sync();
  man->Sync();
  ExpectColor(keep->Rig()->Find("tower")->renderer->GetColor(), Color::White());
  // Starting from white, a green value under 0.9 shows that the hit tint reached the soldier,
  // while the same blow left the keep pure white.
  EXPECT_LT(man->Rig()->Find("body")->renderer->GetColor().g, 0.9f);
}

}  // namespace
}  // namespace Velmora::Ossward::Battle
