/*
 * Checks BattleEffects, which draws floating numbers, particles and screen shake, by calling it
 * directly and comparing what it holds with values worked out by hand. A test asks for an effect,
 * steps a headless host with Frames, then reads the result through Popups, Particles, Trauma and
 * ShakeOffset. Most expected values are closed formulas over an effect's age as a share of its
 * life. The host has to exist before the effects are created and is torn down after each test,
 * while the time scale is global and has to be put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "BattleTestSupport.h"
#include "battle_screen/BattleEffects.h"
#include "battle_screen/PlaceholderLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/GlobalRandom.h"
#include "engine/core/Time.h"
#include "engine/headless/TestHost.h"

namespace Velmora::Ossward::Battle {
namespace {

using Engine::Color;
using Engine::Vector3;

// Effects under a root of their own, stepped by whole frames of 1/64 s so
// ages add up exactly.
class BattleEffectsTest : public ::testing::Test {
 protected:
  // A power of two, so sums of it carry no rounding: 16 frames are exactly 0.25 s and 48 are
  // exactly 0.75 s. Effects therefore end on a known frame.
  static constexpr float Dt = 1.0f / 64;
  void SetUp() override {
    host = std::make_unique<Engine::TestHost>();
    auto* root = Engine::GameObject::Create("World");
    // The last argument is the ground height used when an effect names none of its own; shards
    // thrown without one later report -2.2.
    fx = BattleEffects::Create(&root->GetTransform(), nullptr, std::nullopt, -2.2f);
  }
  void TearDown() override {
    // The scale is global and the pause test leaves it at 0, which would freeze the tests that run
    // after it.
    Engine::Time::SetTimeScale(1);
    host.reset();
  }
  void Frames(int n) { host->Step(n, Dt); }

  std::unique_ptr<Engine::TestHost> host;
  BattleEffects* fx = nullptr;
};

TEST_F(BattleEffectsTest, NumbersRoundHalvesToEvenAndHideNothingValues) {
  struct Case {
    float value;
    const char* text;  // null: nothing shown
  };
  // Halves go to the even neighbour: 2.5 shows 2 while 3.5 shows 4. What rounds to zero or below
  // shows nothing, so 0.5 is hidden too, and so is NaN. 16777217 has no exact float and is already
  // 16777216 when passed in. Values too large for a signed 64-bit integer, infinity included, stop
  // at its maximum.
  const Case cases[] = {{0.4f, nullptr},
                        {0.5f, nullptr},
                        {-3, nullptr},
                        {1.5f, "2"},
                        {2.5f, "2"},
                        {3.5f, "4"},
                        {12.2f, "12"},
                        {16777217.0f, "16777216"},
                        {1e30f, "9223372036854775807"},
                        {std::numeric_limits<float>::infinity(), "9223372036854775807"},
                        {std::numeric_limits<float>::quiet_NaN(), nullptr}};
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto before = fx->Popups().size();
    // Far apart so that none climbs over another.
    fx->Number({0, y += 10, 0}, c.value, Color::White(), 1, false);
    if (!c.text) {
      EXPECT_EQ(fx->Popups().size(), before);
      continue;
    }
    ASSERT_EQ(fx->Popups().size(), before + 1);
    EXPECT_EQ(fx->Popups().back().text->GetText(), c.text);
  }
  // The last flag puts a plus sign before the number. The height of 500 is far from the cases
  // above, so this popup neither joins nor climbs over one of them.
  fx->Number({0, 500, 0}, 7, Color::White(), 1, true);
  EXPECT_EQ(fx->Popups().back().text->GetText(), "+7");
  EXPECT_EQ(fx->Popups().back().text->SortingOrder(), BattleEffects::NumberOrder);
  EXPECT_TRUE(fx->Popups().back().text->Bold());
}

TEST_F(BattleEffectsTest, NumbersAtOnePlaceClimbFourLinesAtMost) {
  // Six colours, so that none adds to another.
  for (int i = 0; i < 6; ++i) fx->Number({1, 2, 0}, 5, {1, 1, 0.1f * static_cast<float>(i), 1}, 1, false);
  ASSERT_EQ(fx->Popups().size(), 6u);
  // Each number starts one line of 0.4 above the one before it. The sixth would need 4.0, but the
  // climb stops at four lines, so it shares 3.6 with the fifth.
  const float expected[] = {2, 2.4f, 2.8f, 3.2f, 3.6f, 3.6f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(fx->Popups()[static_cast<std::size_t>(i)].start.y, expected[i], 1e-5) << i;
  // Once the first ones have risen clear a new number takes the base line.
  Frames(17);  // 0.265 s
  // After 17 frames the first number has risen about 0.51, more than a line of 0.4, so nothing is
  // left in the way at height 2.
  fx->Number({1, 2, 0}, 5, Color::White(), 1, false);
  EXPECT_NEAR(fx->Popups().back().start.y, 2, 1e-5);
}

// Hits on one body in a moment show as one sum per colour; a later hit, or
// one on another body, starts its own number.
TEST_F(BattleEffectsTest, NumbersOfOneColourAtOneBodyInAMomentAddUp) {
  // Ten hits of 7 in one colour at one place become a single popup reading 70, the first of the
  // four.
  for (int i = 0; i < 10; ++i) fx->Number({4, 1, 0}, 7, Color::White(), 1, false);
  fx->Number({4, 1, 0}, 30, {0.8f, 0.65f, 1, 1}, 1.2f, false);  // a spell: its own colour
  fx->Number({4, 1, 0}, 5, {0.5f, 1, 0.6f, 1}, 0.9f, true);     // a heal
  // The two heals share colour and place and follow within the same moment, so 5 and 6 read +11,
  // and the sum keeps its plus sign.
  fx->Number({4, 1, 0}, 6, {0.5f, 1, 0.6f, 1}, 0.9f, true);
  fx->Number({9, 1, 0}, 7, Color::White(), 1, false);  // another body
  ASSERT_EQ(fx->Popups().size(), 4u);
  EXPECT_EQ(fx->Popups()[0].text->GetText(), "70");
  EXPECT_EQ(fx->Popups()[1].text->GetText(), "30");
  EXPECT_EQ(fx->Popups()[2].text->GetText(), "+11");
  EXPECT_EQ(fx->Popups()[3].text->GetText(), "7");
  Frames(16);  // past the moment
  // Sixteen frames are 0.25 s, by which time the first sum no longer takes hits. The same colour
  // at the same place now opens a fifth popup.
  fx->Number({4, 1, 0}, 7, Color::White(), 1, false);
  ASSERT_EQ(fx->Popups().size(), 5u);
  EXPECT_EQ(fx->Popups()[4].text->GetText(), "7");
  EXPECT_EQ(fx->Popups()[0].text->GetText(), "70") << "a sum, once shown, is not changed by a later hit";
}

// The enemy base under a crowd: hits of three colours every twentieth of
// a second for three seconds. No two numbers still fully showing ever lie
// on one another.
TEST_F(BattleEffectsTest, AStreamOfHitsAtOneBodyStaysReadable) {
  const Color colours[] = {Color::White(), {1, 0.8f, 0.25f, 1}, {0.8f, 0.65f, 1, 1}};
  int overlaps = 0;
  for (int frame = 0; frame < 180; ++frame) {
    // A new hit lands every third frame and the colour changes with each one: frame 0 is white, 3
    // the second colour, 6 the third, 9 white again. Neighbouring hits thus cannot simply add up
    // and have to find room.
    if (frame % 3 == 0) fx->Number({20, 1, 0}, 10 + frame % 7, colours[frame / 3 % 3], 1, false);
    Frames(1);
    const auto& popups = fx->Popups();
    for (std::size_t i = 0; i < popups.size(); ++i)
      for (std::size_t j = i + 1; j < popups.size(); ++j) {
        const auto& a = popups[i];
        const auto& b = popups[j];
        // Popups that have begun to fade or are switched off may be crossed by newer ones, so
        // pairs with such a popup are not counted.
        if (a.text->GetColor().a < 1 || b.text->GetColor().a < 1 || !a.text->Owner().ActiveSelf() ||
            !b.text->Owner().ActiveSelf())
          continue;
        const Vector3 pa = a.text->GetTransform().Position(), pb = b.text->GetTransform().Position();
        // Lines a hair under their height apart (float rounding) still read apart.
        if (std::fabs(pa.x - pb.x) < BattleEffects::NumberOverlapWidth &&
            std::fabs(pa.y - pb.y) < BattleEffects::NumberHeight - 1e-3f)
          ++overlaps;
      }
  }
  EXPECT_EQ(overlaps, 0);
}

TEST_F(BattleEffectsTest, FortyShowingNumbersAreTakenOverInTurn) {
  // Five units between numbers keep them from adding up or climbing, so all 40 slots fill, one
  // number each.
  for (int i = 0; i < BattleEffects::MaxNumbers; ++i) fx->Number({i * 5.0f, 0, 0}, 3, Color::White(), 1, false);
  ASSERT_EQ(fx->Popups().size(), 40u);
  for (int i = 0; i < 41; ++i) {
    // With all slots showing, new numbers take slots 0 to 39 in order and then start over: the
    // 41st, with i = 40, lands in slot 0 at height 1200.
    const int expected = i % 40;
    fx->Number({-100, i * 5.0f + 1000, 0}, 9, Color::White(), 1, false);
    EXPECT_EQ(fx->Popups().size(), 40u);
    EXPECT_NEAR(fx->Popups()[static_cast<std::size_t>(expected)].start.y, i * 5.0f + 1000, 1e-3) << i;
  }
  // An expired popup is reused before any showing one.
  Frames(49);
  // After 49 frames, about 0.766 s, every popup is past its life of 0.75 s. Slot 1 would be next
  // in turn, yet the number goes to slot 0, the first expired one.
  fx->Number({0, 0, 0}, 4, Color::White(), 1, false);
  EXPECT_EQ(fx->Popups().size(), 40u);
  EXPECT_EQ(fx->Popups()[0].text->GetText(), "4");
}

TEST_F(BattleEffectsTest, NumberRisesPopsAndFades) {
  fx->Number({0, 1, 0}, 5, {1, 0, 0, 1}, 1.2f, false);
  const auto& p = fx->Popups()[0];
  // A number starts at 1.6 times its own scale, here 1.92, and has settled to 1.2 by half its
  // life.
  EXPECT_NEAR(p.text->GetTransform().LocalScale().x, 1.6f * 1.2f, 1e-5);
  Frames(24);  // 0.375 s, half its life
  // The rise slows down towards the end: at share a of the life it is 0.7 * (1 - (1 - a)^3), so
  // half the life already gives 0.6125 of the 0.7.
  EXPECT_NEAR(p.text->GetTransform().Position().y, p.start.y + 0.7f * (1 - 0.125f), 1e-4);
  EXPECT_NEAR(p.text->GetTransform().LocalScale().x, 1.2f, 1e-5);
  EXPECT_NEAR(p.text->GetColor().a, 1, 1e-5);
  EXPECT_NEAR(p.text->GetColor().r, 1, 1e-5);
  Frames(12);  // 0.5625 s: a = 0.75
  // Full opacity holds for the first half of the life and then falls evenly, so three quarters of
  // the way leaves half.
  EXPECT_NEAR(p.text->GetColor().a, 0.5f, 1e-4);
  Frames(12);
  // At 48 frames the life of 0.75 s is over. The popup's object is switched off but its entry
  // stays, ready for another number.
  EXPECT_FALSE(p.text->Owner().ActiveSelf());
}

TEST_F(BattleEffectsTest, BurstGrowsAndFadesAndItsRendererIsReused) {
  fx->Burst({0, 0, 0}, 1.2f, {1, 1, 1, 1});
  ASSERT_EQ(fx->Particles().size(), 1u);
  auto* renderer = fx->Particles()[0].sprite;
  EXPECT_EQ(renderer->GetSprite(), PlaceholderLook::Circle());
  EXPECT_EQ(renderer->SortingOrder(), BattleEffects::EffectOrder);
  Frames(1);
  // One frame is p = 0.0625 of the 0.25 s life. The size grows as 0.3 + 0.7 * (1 - (1 - p)^2) of
  // the full 1.2, quickly at first and then slowly.
  EXPECT_NEAR(renderer->GetTransform().LocalScale().x, 1.2f * (0.3f + 0.7f * (1 - 0.9375f * 0.9375f)), 1e-4);
  Frames(7);  // 0.125 s: p = 0.5
  EXPECT_NEAR(renderer->GetTransform().LocalScale().x, 1.2f * (0.3f + 0.7f * 0.75f), 1e-4);
  EXPECT_NEAR(renderer->GetColor().a, 0.5f, 1e-4);
  Frames(8);  // 0.25 s: gone
  // An ended particle leaves the list, and its renderer is switched off and kept in the free pool
  // for the next effect.
  EXPECT_TRUE(fx->Particles().empty());
  EXPECT_EQ(fx->FreeSprites(), 1u);
  EXPECT_FALSE(renderer->Owner().ActiveSelf());
  fx->Streak({0, 0, 0}, {3, 4, 0}, 0.1f, Color::White());
  EXPECT_EQ(fx->Particles()[0].sprite, renderer);
  EXPECT_EQ(fx->FreeSprites(), 0u);
  // The streak from (0, 0) to (3, 4) is stretched to its length of 5, centred at the midpoint and
  // turned to about 53.13 degrees, replacing the size and place the burst left on this renderer.
  EXPECT_NEAR(renderer->GetTransform().LocalScale().x, 5, 1e-5);
  EXPECT_NEAR(renderer->GetTransform().Position().x, 1.5f, 1e-5);
  EXPECT_NEAR(renderer->GetTransform().Rotation(), std::atan2(4.0f, 3.0f) * 180 / 3.14159265f, 1e-3);
  EXPECT_FALSE(renderer->FlipX());
}

TEST_F(BattleEffectsTest, DebrisFallsBouncesAndFades) {
  // The throw is random, so a fixed seed makes the run repeatable.
  Engine::GlobalRandom::Seed(7);
  fx->Debris({0, 0, 0}, {1, 0, 0, 1}, 1, 0.1f, -1.0f);
  ASSERT_EQ(fx->Particles().size(), 1u);
  // A copy, because the particle in the list changes with each frame while the hand calculation
  // needs the starting values.
  BattleEffects::Particle p = fx->Particles()[0];
  EXPECT_FLOAT_EQ(p.ground, -1);
  EXPECT_GT(p.velocity.y, 0);
  // Walk it by hand alongside, bouncing by the same rule.
  Engine::Vector2 v = p.velocity;
  float x = 0, y = 0, spin = p.spin;
  bool bounced = false;
  for (int frame = 1; frame <= 37; ++frame) {
    Frames(1);
    // Gravity changes the speed first and the new speed then moves the piece. The other order
    // would drift away from the checked positions.
    v.y += -14 * Dt;
    float ny = y + v.y * Dt;
    const float nx = x + v.x * Dt;
    // Only a falling piece bounces. It is set on the ground and keeps 0.35 of its vertical and
    // half of its sideways speed and spin, but the sideways step of this frame still uses the
    // speed from before the bounce.
    if (v.y < 0 && ny < -1) {
      EXPECT_NEAR(fx->Particles()[0].velocity.y, -0.35f * v.y, 1e-4) << frame;
      EXPECT_NEAR(fx->Particles()[0].velocity.x, 0.5f * v.x, 1e-4);
      EXPECT_NEAR(fx->Particles()[0].spin, 0.5f * spin, 1e-3);
      spin *= 0.5f;
      v = {0.5f * v.x, -0.35f * v.y};
      ny = -1;
      bounced = true;
    }
    x = nx;
    y = ny;
    ASSERT_EQ(fx->Particles().size(), 1u);
    EXPECT_NEAR(fx->Particles()[0].sprite->GetTransform().Position().x, x, 1e-3) << frame;
    EXPECT_NEAR(fx->Particles()[0].sprite->GetTransform().Position().y, y, 1e-3) << frame;
    EXPECT_GE(fx->Particles()[0].sprite->GetTransform().Position().y, -1 - 1e-4);
  }
  // Without a bounce the checks inside the branch above would not have run at all.
  EXPECT_TRUE(bounced);
  // 0.578 s of 0.6: p = 0.964, alpha 1 - 0.364 / 0.4.
  EXPECT_NEAR(fx->Particles()[0].sprite->GetColor().a, 1 - (37 * Dt / 0.6f - 0.6f) / 0.4f, 1e-3);
}

TEST_F(BattleEffectsTest, ProjectilesFlyTheirArcAndFaceTheirPath) {
  const Engine::Sprite* sprite = PlaceholderLook::Square();
  // A projectile without a sprite is dropped and adds no particle.
  fx->Projectile(nullptr, {0, 0, 0}, {1, 1, 0}, 1, 0, 0);
  EXPECT_TRUE(fx->Particles().empty());
  fx->Projectile(sprite, {0, 0, 0}, {4, 0, 0}, 0.5f, 1, 0);
  fx->Projectile(sprite, {0, 0, 0}, {3, 3, 0}, 0.5f, 0, 0);
  fx->Projectile(sprite, {0, 0, 0}, {3, 3, 0}, 0.5f, 0, 64);
  ASSERT_EQ(fx->Particles().size(), 3u);
  Engine::Transform& arced = fx->Particles()[0].sprite->GetTransform();
  Engine::Transform& straight = fx->Particles()[1].sprite->GetTransform();
  Engine::Transform& spinning = fx->Particles()[2].sprite->GetTransform();
  EXPECT_NEAR(straight.Rotation(), 45, 1e-3);
  EXPECT_NEAR(spinning.Rotation(), 0, 1e-5);
  Frames(16);  // half time
  // Halfway, the arc adds its full height of 1, following 4 * p * (1 - p). The heading looks 0.02
  // of the flight ahead, so at the top it already dips by about 1.15 degrees.
  EXPECT_NEAR(arced.Position().x, 2, 1e-4);
  EXPECT_NEAR(arced.Position().y, 1, 1e-4);
  // At the top of the arc it points level.
  EXPECT_NEAR(arced.Rotation(), std::atan2(4 * (0.52f * 0.48f - 0.25f), 0.08f) * 180 / 3.14159265f, 1e-2);
  EXPECT_NEAR(straight.Position().x, 1.5f, 1e-4);
  EXPECT_NEAR(straight.Position().y, 1.5f, 1e-4);
  EXPECT_NEAR(straight.Rotation(), 45, 1e-3);
  // A spinning projectile ignores its path: it starts at 0 and turns 64 degrees a second, which is
  // 16 after a quarter second.
  EXPECT_NEAR(spinning.Rotation(), 16, 1e-3);
}

TEST_F(BattleEffectsTest, SpritesGrowDriftAndShardsNeedSprites) {
  fx->Sprite(nullptr, {0, 0, 0}, 1, 1, {}, 0, false, 0, 0);
  const Engine::Sprite* none[] = {nullptr};
  // An empty sprite list and a count of zero both add nothing.
  fx->Shards(std::span<const Engine::Sprite* const>(), {0, 0, 0}, 5, std::nullopt);
  fx->Shards(none, {0, 0, 0}, 0, std::nullopt);
  EXPECT_TRUE(fx->Particles().empty());
  fx->Sprite(PlaceholderLook::Square(), {1, 1, 0}, 1, 2, {1, 0.5f}, 90, true, 0.5f, 30);
  ASSERT_EQ(fx->Particles().size(), 1u);
  Engine::SpriteRenderer* r = fx->Particles()[0].sprite;
  EXPECT_TRUE(r->FlipX());
  EXPECT_NEAR(r->GetTransform().LocalScale().x, 0.6f * 2, 1e-5);
  EXPECT_NEAR(r->GetTransform().Rotation(), 30, 1e-4);
  Frames(32);  // half its life
  // The size starts at 0.6 of the scale. By half the life that is over and growth alone counts: 2
  // * (1 + 0.5 * 0.5) = 2.5. The angle is the starting 30 plus 90 degrees a second for half a
  // second.
  EXPECT_NEAR(r->GetTransform().LocalScale().x, 2 * 1.25f, 1e-4);
  EXPECT_NEAR(r->GetTransform().Position().x, 1.5f, 1e-4);
  EXPECT_NEAR(r->GetTransform().Position().y, 1.25f, 1e-4);
  EXPECT_NEAR(r->GetTransform().Rotation(), 75, 1e-3);
  EXPECT_NEAR(r->GetColor().a, 1, 1e-5);
  Frames(16);
  EXPECT_NEAR(r->GetColor().a, 0.5f, 1e-4);
  // A null entry in the list does not stop the shards: three particles join the sprite that is
  // still alive.
  fx->Shards(none, {0, 0, 0}, 3, std::nullopt);
  ASSERT_EQ(fx->Particles().size(), 4u);
  EXPECT_FLOAT_EQ(fx->Particles()[1].ground, -2.2f);
  EXPECT_FLOAT_EQ(fx->Particles()[1].life, 0.84f);
}

TEST_F(BattleEffectsTest, ShakeCapsDecaysAndStaysInBounds) {
  fx->Shake(0.7f);
  fx->Shake(0.7f);
  // Two shakes of 0.7 add to 1.4 and are held at 1.
  EXPECT_FLOAT_EQ(fx->Trauma(), 1);
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_LE(std::fabs(fx->ShakeOffset().x), 0.3f);
    EXPECT_LE(std::fabs(fx->ShakeOffset().y), 0.3f);
    EXPECT_EQ(fx->ShakeOffset().z, 0);
    // Collected over all frames, since the offset of a single frame could happen to be zero.
    moved = moved || fx->ShakeOffset().x != 0 || fx->ShakeOffset().y != 0;
  }
  EXPECT_TRUE(moved);
  // Trauma falls by 1.8 a second: 20 frames take off 0.5625 and leave 0.4375. Another 20 would
  // take it below zero, where it stops at 0.
  EXPECT_NEAR(fx->Trauma(), 1 - 1.8f * 20 * Dt, 1e-4);
  Frames(20);
  EXPECT_FLOAT_EQ(fx->Trauma(), 0);
  EXPECT_EQ(fx->ShakeOffset().x, 0);
}

TEST_F(BattleEffectsTest, APauseFreezesEverything) {
  fx->Burst({0, 0, 0}, 1, Color::White());
  fx->Number({0, 0, 0}, 3, Color::White(), 1, false);
  fx->Shake(0.5f);
  Engine::Time::SetTimeScale(0);
  Frames(60);
  // At time scale 0 the frames still run but pass no time, so 60 of them neither age nor remove
  // anything.
  ASSERT_EQ(fx->Particles().size(), 1u);
  EXPECT_FLOAT_EQ(fx->Particles()[0].age, 0);
  EXPECT_FLOAT_EQ(fx->Popups()[0].age, 0);
  EXPECT_FLOAT_EQ(fx->Trauma(), 0.5f);
}

}  // namespace
}  // namespace Velmora::Ossward::Battle
