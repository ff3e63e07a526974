#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BattleTestSupport.h"
#include "battle_screen/PlaceholderLook.h"

namespace Velmora::Ossward::Battle {
namespace {

using Engine::Color;
using Testing::ExpectColor;

TEST(PlaceholderLookTest, ColorRowsBeatTheSideDefaults) {
  struct Case {
    std::string id;
    Team team;
    Color expected;
  };
  // The hero has one colour on both sides, so its row wins over the team. "Hero" with a capital
  // misses that row and gets the Kingdom default.
  const Case cases[] = {
      {"hero", Team::Kingdom, {0.55f, 0.35f, 0.85f, 1}},
      {"hero", Team::Undead, {0.55f, 0.35f, 0.85f, 1}},
      {"militia", Team::Undead, {0.88f, 0.58f, 0.36f, 1}},
      {"village_chief", Team::Kingdom, {0.95f, 0.80f, 0.35f, 1}},
      {"no_such_unit", Team::Undead, {0.70f, 0.75f, 0.70f, 1}},
      {"no_such_unit", Team::Kingdom, {0.80f, 0.40f, 0.40f, 1}},
      {"Hero", Team::Kingdom, {0.80f, 0.40f, 0.40f, 1}},
      {"", Team::Undead, {0.70f, 0.75f, 0.70f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ExpectColor(PlaceholderLook::ColorFor(c.id, c.team), c.expected);
  }
}

TEST(PlaceholderLookTest, SizesFallBackToTheDefault) {
  struct Case {
    std::string id;
    float w, h;
  };
  // ENEMY_BASE misses the 1.5 by 3.0 row because of its case and gets the default of 0.5 by 0.75.
  const Case cases[] = {{"skeleton_soldier", 0.5f, 0.75f}, {"enemy_base", 1.5f, 3.0f}, {"slinger", 0.4f, 0.6f},
                        {"village_chief", 1.1f, 1.6f},     {"militia", 0.5f, 0.75f},   {"ENEMY_BASE", 0.5f, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto s = PlaceholderLook::SizeFor(c.id);
    EXPECT_FLOAT_EQ(s.x, c.w);
    EXPECT_FLOAT_EQ(s.y, c.h);
  }
}

TEST(PlaceholderLookTest, GeneratedSpritesAreOneUnitWhiteAndCached) {
  const Engine::Sprite* square = PlaceholderLook::Square();
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square, PlaceholderLook::Square());
  EXPECT_FLOAT_EQ(square->WorldSize().x, 1);
  EXPECT_FLOAT_EQ(square->WorldSize().y, 1);
  EXPECT_EQ(square->GetTexture()->Filter(), Engine::FilterMode::Point);
  EXPECT_EQ(square->GetTexture()->GetPixel(3, 0), Color::White());

  const Engine::Sprite* circle = PlaceholderLook::Circle();
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle, PlaceholderLook::Circle());
  EXPECT_FLOAT_EQ(circle->WorldSize().x, 1);
  EXPECT_FLOAT_EQ(circle->Pivot().x, 0.5f);
  const Engine::Texture* t = circle->GetTexture();
  EXPECT_EQ(t->Width(), 64);
  // Alpha is (1 - d / 32) * 8 held within 0 and 1, where d runs from the centre at (32, 32) to the
  // middle of the pixel. Here d is about 0.71, giving 7.8 and so 1; at the corner d is about 44.5,
  // giving a negative value and so 0. The fade therefore starts at d = 28.
  EXPECT_NEAR(t->GetPixel(31, 31).a, 1, 1e-3);
  EXPECT_NEAR(t->GetPixel(0, 0).a, 0, 1e-3);
  EXPECT_NEAR(t->GetPixel(63, 63).a, 0, 1e-3);
  // On the fading rim: pixel (31, 1) lies 30.5 from the centre, alpha 0.374.
  const float d = std::sqrt(0.5f * 0.5f + 30.5f * 30.5f);
  // The tolerance allows for one step of an 8-bit channel.
  EXPECT_NEAR(t->GetPixel(31, 1).a, (1 - d / 32) * 8, 1.0 / 255 + 1e-3);
  EXPECT_GT(t->GetPixel(31, 1).a, 0.3f);
  EXPECT_LT(t->GetPixel(31, 1).a, 0.45f);
  // Only alpha fades; the colour stays white on the rim.
  EXPECT_NEAR(t->GetPixel(31, 1).r, 1, 1e-3);
}

}  // namespace
}  // namespace Velmora::Ossward::Battle
