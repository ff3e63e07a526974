/*
 * Builds CharacterRig objects from a fixture art catalog and checks the resulting node tree,
 * sorting orders, rotations and scales. Each fixture test registers its parts in the catalog
 * first, then creates the rig, then advances it by hand with Tick, whose arguments are elapsed
 * seconds, distance moved, body offset and body scale. The host is not stepped here, so a pose is
 * a pure function of those ticks and can be compared with a closed formula.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "battle_screen/CharacterRig.h"
#include "engine/core/GameObject.h"
#include "engine/headless/TestHost.h"

namespace Velmora::Ossward::Battle {
namespace {

using Rigs = std::vector<const Data::ArtCatalog::Rig*>;

class CharacterRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<Engine::TestHost>();
    parent = &Engine::GameObject::Create("View")->GetTransform();
  }
  // The art for `id` has to be registered before this call. Seed 0 makes the idle breathing start
  // at phase zero, which the exact sine formulas below rely on.
  CharacterRig* Make(const std::string& id, float facing = 1, int order = 1000) {
    auto* rig = CharacterRig::Create(parent, facing, order, {art.catalog.FindRig(id)}, &art.catalog);
    rig->SetSeed(0);
    return rig;
  }
  // Find returns null for a part the rig left out, and this does not check for it, so pass a part
  // that is known to exist.
  float Rotation(CharacterRig* rig, const std::string& part) { return rig->Find(part)->node->LocalRotation(); }

  std::unique_ptr<Engine::TestHost> host;
  Engine::Transform* parent = nullptr;
  Testing::FixtureArt art;
};

TEST(CharacterRigCurve, StrikeGoesBackThenThroughThenHome) {
  struct Case {
    float t, degrees;
  };
  // The key angles are -55 at 0.35, 45 at 0.55 and 0 at 1. The others are midpoints: 0.45 lies
  // halfway from -55 to 45, giving -5. Past the end the curve stays at 0.
  const Case cases[] = {{0, 0}, {0.175f, -27.5f}, {0.35f, -55}, {0.45f, -5}, {0.55f, 45}, {1, 0}, {1.5f, 0}};
  for (const Case& c : cases) EXPECT_NEAR(CharacterRig::StrikeCurve(c.t), c.degrees, 1e-3) << c.t;
}

TEST_F(CharacterRigTest, PartsArePlacedOrderedAndTheShadowStaysOnTheGround) {
  art.Rig("unit_ghoul", {"shadow", "legs", "body", "arm_front"});
  // A part whose sprite is missing is left out.
  art.catalog.rigs.back().parts.push_back({"head", "no_such_sprite", {0, 1}, 9});
  // So is one whose image file is not there.
  art.catalog.sprites.push_back(
      {"unreadable", "/nonexistent/folder/unreadable.png", std::nullopt, {0.5f, 0.5f}, 100, {}});
  art.catalog.rigs.back().parts.push_back({"tail", "unreadable", {0, 1}, 9});
  // The catalog's vectors were edited directly, so its lookups are invalidated before the rig is
  // built from them.
  art.catalog.Invalidate();
  CharacterRig* rig = Make("unit_ghoul", 1, 1234);
  EXPECT_EQ(rig->Owner().Name(), "Rig");
  EXPECT_EQ(rig->SortingOrder(), 1234);
  // Four good parts plus two dropped ones: a part that cannot be loaded does not stop the rest
  // from being built.
  ASSERT_EQ(rig->Joints().size(), 4u);
  EXPECT_EQ(rig->Find("head"), nullptr);
  EXPECT_EQ(rig->Find("tail"), nullptr);
  const auto* shadow = rig->Find("shadow");
  // The shadow hangs from the rig's root while the legs hang from the pose node. That is why the
  // offset and squash given to Tick below leave the shadow alone.
  EXPECT_EQ(shadow->node->Parent(), &rig->GetTransform());
  EXPECT_EQ(rig->Find("legs")->node->Parent(), rig->Pose());
  // Part orders are relative to the rig: body has index 2 in the list above, although the rig as a
  // whole sorts at 1234.
  EXPECT_EQ(rig->Find("body")->renderer->SortingOrder(), 2);
  EXPECT_NEAR(rig->Find("body")->node->LocalPosition().x, 0.2f, 1e-6);

  rig->Tick(0.05f, 0, {0.3f, 0.1f}, {1.2f, 0.8f});
  EXPECT_NEAR(rig->Pose()->LocalPosition().x, 0.3f, 1e-6);
  EXPECT_NEAR(rig->Pose()->LocalScale().x, 1.2f, 1e-6);
  EXPECT_NEAR(rig->Pose()->LocalScale().y, 0.8f, 1e-6);
  EXPECT_NEAR(shadow->node->LocalPosition().x, 0, 1e-6);
  EXPECT_NEAR(shadow->node->LocalScale().x, 1, 1e-6);
  rig->SetColor({1, 1, 1, 0.25f});
  // The colour has to reach the shadow separately from the parts under the pose node, or a fading
  // body would leave its shadow behind.
  EXPECT_FLOAT_EQ(shadow->renderer->GetColor().a, 0.25f);
  EXPECT_FLOAT_EQ(rig->Find("legs")->renderer->GetColor().a, 0.25f);
}

TEST_F(CharacterRigTest, TwoRigsStackTwentyOrdersApartWithMergedBounds) {
  art.Rig("prop_coffin_cart_body", {"body"}, {-0.6f, 0, 1.2f, 0.8f});
  art.Rig("prop_coffin_cart_wheel", {"wheel_front"}, {-0.3f, -0.1f, 1.4f, 0.5f});
  auto* rig = CharacterRig::Create(
      parent, 1, 5, {art.catalog.FindRig("prop_coffin_cart_body"), art.catalog.FindRig("prop_coffin_cart_wheel")},
      &art.catalog);
  EXPECT_EQ(rig->Find("body")->renderer->SortingOrder(), 0);
  // The wheel is part 0 of the second rig, so its order is 20 + 0. A first rig with more than
  // twenty parts would overlap it.
  EXPECT_EQ(rig->Find("wheel_front")->renderer->SortingOrder(), 20);
  // The union of both boxes: x runs from -0.6 (body) to -0.3 + 1.4 = 1.1 (wheel), so the width is
  // 1.7; y runs from -0.1 (wheel) to 0.8 (body), so the height is 0.9.
  const Engine::Rect b = rig->Bounds();
  EXPECT_NEAR(b.x, -0.6f, 1e-6);
  EXPECT_NEAR(b.y, -0.1f, 1e-6);
  EXPECT_NEAR(b.width, 1.7f, 1e-5);
  EXPECT_NEAR(b.height, 0.9f, 1e-5);
  // Rolling one circumference to the right turns the wheel a full turn clockwise.
  rig->Tick(0.1f, 0.21f * 2 * 3.14159265f, {}, {1, 1});
  // The angle is distance over the 0.21 radius, and it is not wrapped: a full turn reads -360 and
  // not 0.
  EXPECT_NEAR(rig->Find("wheel_front")->node->LocalRotation(), -360, 1e-2);
}

TEST_F(CharacterRigTest, AKingdomStrikeMirrorsTheArmAndLeansForward) {
  art.Rig("enemy_militia", {"arm_front", "body"});
  // Facing -1 flips the sign of the strike curve: its -55 at t = 0.35 is expected as +55, and its
  // 45 at t = 0.55 as -45.
  CharacterRig* rig = Make("enemy_militia", -1);
  rig->Attack();
  // Two ticks to the top of the swing (t = 0.55), idle so the arm only breathes.
  rig->Tick(0.35f * CharacterRig::AttackSeconds, 0, {}, {1, 1});
  // T is the time since the rig was made. It feeds the breathing term, which keeps running under
  // the strike and is added to it.
  float T = 0.35f * CharacterRig::AttackSeconds;
  EXPECT_NEAR(Rotation(rig, "arm_front"), -2 * std::sin(2 * T) + 55, 1e-3);
  EXPECT_NEAR(Rotation(rig, "body"), 0, 1e-4);
  rig->Tick(0.2f * CharacterRig::AttackSeconds, 0, {}, {1, 1});
  T += 0.2f * CharacterRig::AttackSeconds;
  EXPECT_NEAR(Rotation(rig, "arm_front"), -2 * std::sin(2 * T) - 45, 1e-2);
  EXPECT_NEAR(Rotation(rig, "body"), 6, 1e-3);
  // One long tick that overshoots the end of the swing must bring the lean back to rest.
  rig->Tick(1, 0, {}, {1, 1});
  EXPECT_NEAR(Rotation(rig, "body"), 0, 1e-5);
}

TEST_F(CharacterRigTest, WalkingBlendsInAndOutInASixthOfASecond) {
  art.Rig("unit_skeleton_soldier", {"leg_front", "leg_back", "cape"});
  CharacterRig* rig = Make("unit_skeleton_soldier");
  const float dt = 1.0f / 60;
  for (int i = 0; i < 5; ++i) rig->Tick(dt, 0.02f, {}, {1, 1});
  // Five ticks of 1/60 s are 1/12 s, half of the sixth of a second the blend needs.
  EXPECT_NEAR(rig->WalkBlend(), 0.5f, 1e-4);
  for (int i = 0; i < 5; ++i) rig->Tick(dt, 0.02f, {}, {1, 1});
  EXPECT_NEAR(rig->WalkBlend(), 1, 1e-6);
  const float phase = rig->WalkPhase();
  // The phase runs at the full rate from the first moving tick, unaffected by the blend, which
  // scales the leg angle instead.
  EXPECT_NEAR(phase, 10 * dt * CharacterRig::WalkRate, 1e-4);
  const float g = std::sin(phase);
  EXPECT_NEAR(Rotation(rig, "leg_front"), 10 * g, 1e-3);
  EXPECT_NEAR(Rotation(rig, "leg_back"), -10 * g, 1e-3);
  for (int i = 0; i < 10; ++i) rig->Tick(dt, 0, {}, {1, 1});
  EXPECT_NEAR(rig->WalkBlend(), 0, 1e-6);
  // The phase stops as soon as the rig stands still. The legs come to rest because the blend falls
  // to 0, not because the phase returns to a neutral point.
  EXPECT_FLOAT_EQ(rig->WalkPhase(), phase);
  EXPECT_NEAR(Rotation(rig, "leg_front"), 0, 1e-5);
}

TEST_F(CharacterRigTest, AnAuraRigHoversAndPulses) {
  art.Rig("unit_banshee", {"body", "aura"});
  CharacterRig* rig = Make("unit_banshee");
  ASSERT_TRUE(rig->Floats());
  // The start values lie outside the expected ranges, so the first tick replaces them.
  float low = 1, high = -1, small = 2, big = 0;
  // Four seconds in small steps, long enough for the hover and the pulse to reach both extremes.
  for (int i = 0; i < 400; ++i) {
    rig->Tick(0.01f, 0, {}, {1, 1});
    const float y = rig->Pose()->LocalPosition().y;
    low = std::min(low, y);
    high = std::max(high, y);
    const float s = rig->Find("aura")->node->LocalScale().x;
    small = std::min(small, s);
    big = std::max(big, s);
  }
  // Breathing adds up to 0.008 either way.
  EXPECT_GT(low, -0.0081f);
  // The hover itself spans 0 to 0.1; with breathing the lowest point falls between -0.008 and 0.01
  // and the highest between 0.09 and 0.108.
  EXPECT_LT(low, 0.01f);
  EXPECT_GT(high, 0.09f);
  EXPECT_LT(high, 0.1081f);
  EXPECT_NEAR(small, 0.94f, 2e-3);
  EXPECT_NEAR(big, 1.06f, 2e-3);
}

TEST_F(CharacterRigTest, TheCastArmSwapsWithTheFrontArmAndHidingHidesTheShadow) {
  art.Rig("hero", {"shadow", "arm_front", "arm_front_cast"});
  CharacterRig* rig = Make("hero");
  auto active = [&](const char* part) { return rig->Find(part)->node->Owner().ActiveSelf(); };
  EXPECT_FALSE(active("arm_front_cast"));
  rig->Cast();
  rig->Tick(0.1f, 0, {}, {1, 1});
  EXPECT_TRUE(active("arm_front_cast"));
  EXPECT_FALSE(active("arm_front"));
  // Hiding switches off the pose node and the shadow, and leaves the choice between the two arms
  // as it was. Showing the rig again therefore brings back the cast arm.
  rig->SetVisible(false);
  EXPECT_FALSE(active("shadow"));
  EXPECT_FALSE(rig->Pose()->Owner().ActiveSelf());
  rig->SetVisible(true);
  EXPECT_TRUE(active("shadow"));
  EXPECT_TRUE(rig->Find("arm_front_cast")->node->Owner().ActiveInHierarchy());
  EXPECT_FALSE(rig->Find("arm_front")->node->Owner().ActiveInHierarchy());
  // 0.1 + 0.41 s passes the half second of the cast, so the normal arm returns.
  rig->Tick(0.41f, 0, {}, {1, 1});
  EXPECT_FALSE(active("arm_front_cast"));
  EXPECT_TRUE(active("arm_front"));
  // A new cast mid-way restarts the half second.
  rig->Cast();
  rig->Tick(0.3f, 0, {}, {1, 1});
  rig->Cast();
  rig->Tick(0.3f, 0, {}, {1, 1});
  // Without the restart 0.6 s would have passed and the cast arm would be gone; with it, 0.2 s
  // remain.
  EXPECT_TRUE(active("arm_front_cast"));
}

}  // namespace
}  // namespace Velmora::Ossward::Battle
