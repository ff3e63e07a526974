/*
 * Pins the numbers, text keys and lookups that the data types derive from their authored fields.
 * The expected values rest on default-constructed objects with a field or two filled in, so
 * changing a default breaks a test just as changing a formula does. The case tables sample the
 * ends of a range, values past the ends and a few in between, where clamping and rounding show.
 * Only the item catalogue tests share a fixture; the others build what they need on the spot.
 */
#include <gtest/gtest.h>

#include "data/BattleConfig.h"
#include "data/EnemyData.h"
#include "data/ItemCatalog.h"
#include "data/ProgressionConfig.h"
#include "data/StageCatalog.h"
#include "data/UnitData.h"

namespace Velmora::Ossward::Data {
namespace {

// Each stage adds 750 to the 5000 of stage 1, so stage 60 gives 5000 + 59 * 750 = 49250. Stages
// below 1 count as 1 and stages above 120 as 120, where the sum is 5000 + 119 * 750 = 94250.
TEST(BattleConfigTest, EnemyBaseHpGrowsPerStageAndStopsAtTheEnds) {
  const BattleConfig config;
  struct Case {
    int stage;
    int hp;
  } cases[] = {{1, 5000}, {2, 5750}, {60, 49250}, {120, 94250}, {121, 94250}, {1000, 94250}, {0, 5000}, {-7, 5000}};
  for (const auto& c : cases) EXPECT_EQ(config.EnemyBaseHp(c.stage), c.hp) << "stage " << c.stage;
}

// The climb from 2.5 to 8.0 is spread over the 119 steps from stage 1 to 120, so stage 60 gives
// 2.5 + 5.5 * 59 / 119, about 5.2269. The literal is itself rounded, hence the tolerance on that
// line.
TEST(BattleConfigTest, ThreatPerSecondRisesLinearlyBetweenFirstAndLast) {
  const BattleConfig config;
  EXPECT_FLOAT_EQ(config.ThreatPerSecond(1), 2.5f);
  EXPECT_NEAR(config.ThreatPerSecond(60), 5.2269f, 0.0005f);
  EXPECT_FLOAT_EQ(config.ThreatPerSecond(120), 8.0f);
  EXPECT_FLOAT_EQ(config.ThreatPerSecond(500), 8.0f);
  EXPECT_FLOAT_EQ(config.ThreatPerSecond(-3), 2.5f);
}

// The bonus is (level - 1) / 19 of the level 1 value, with the level held to 1..20. Level 19 comes
// to 194.7 and expects 195, so the result is rounded to the nearest integer; truncation would give
// 194.
TEST(UnitDataTest, ScaleDoublesTheLevelOneValueAtTheTopLevel) {
  struct Case {
    int level;
    int value;
  } cases[] = {{1, 100}, {2, 105}, {10, 147}, {19, 195}, {20, 200}, {35, 200}, {0, 100}, {-4, 100}};
  for (const auto& c : cases) EXPECT_EQ(UnitData::Scale(100, c.level), c.value) << "level " << c.level;

  UnitData unit;
  unit.hpLv1 = 100;
  unit.attackLv1 = 20;
  EXPECT_EQ(unit.HpAt(10), 147);
  EXPECT_EQ(unit.AttackAt(20), 40);
}

// The curve climbs by 250 a level up to 2000 at level 8, then by 500 a level, so level 19 costs
// 2500 + 10 * 500 = 7500. Levels outside 1..19 take the cost of the nearer end.
TEST(UnitDataTest, UpgradeCostFollowsTheCurveTimesTheMultiplier) {
  UnitData unit;
  struct Case {
    int level;
    int cost;
  } cases[] = {{1, 250},  {0, 250},   {-2, 250},  {2, 500},   {8, 2000},
               {9, 2500}, {10, 3000}, {19, 7500}, {20, 7500}, {99, 7500}};
  for (const auto& c : cases) EXPECT_EQ(unit.UpgradeCost(c.level), c.cost) << "level " << c.level;
  unit.upgradeMultiplier = 3;
  EXPECT_EQ(unit.UpgradeCost(9), 7500);
}

// 7500 * 1,000,000 is 7.5 billion, past the int maximum of about 2.1 billion, so the product has
// to be formed in a wider type before it is capped.
TEST(UnitDataTest, UpgradeCostSaturatesInsteadOfWrapping) {
  UnitData unit;
  unit.upgradeMultiplier = 1'000'000;
  EXPECT_EQ(unit.UpgradeCost(19), std::numeric_limits<int>::max());
}

TEST(ContentKeysTest, TextKeysAreBuiltFromTheId) {
  UnitData unit;
  unit.id = "skeleton_archer";
  EXPECT_EQ(unit.NameKey(), "unit.skeleton_archer.name");
  EXPECT_EQ(unit.DescriptionKey(), "unit.skeleton_archer.desc");
  EnemyData enemy;
  enemy.id = "militia";
  EXPECT_EQ(enemy.NameKey(), "enemy.militia.name");
  SpellData spell;
  spell.id = "soul_bolt";
  EXPECT_EQ(spell.NameKey(), "spell.soul_bolt.name");
  EXPECT_EQ(spell.DescriptionKey(), "spell.soul_bolt.desc");
  ArmorItem armor;
  armor.id = "bat_boots";
  EXPECT_EQ(armor.NameKey(), "armor.bat_boots.name");
  EXPECT_EQ(armor.DescriptionKey(), "armor.bat_boots.desc");
}

// The floor is applied on reading: the public field keeps the authored 0 or -5, and only Threat()
// turns it into 1.
TEST(EnemyDataTest, ThreatIsNeverBelowOne) {
  EnemyData enemy;
  EXPECT_EQ(enemy.Threat(), 10);
  for (int authored : {0, -5}) {
    enemy.threat = authored;
    EXPECT_EQ(enemy.Threat(), 1) << authored;
  }
  enemy.threat = 37;
  EXPECT_EQ(enemy.Threat(), 37);
}

// A chapter holds 24 stages and both parts count from 1. Stage 48 has 47 stages before it: 47 / 24
// = 1 gives chapter 2, and the remainder 23 gives place 24.
TEST(StageDataTest, LabelGivesChapterAndPlace) {
  StageData stage;
  struct Case {
    int number;
    const char* label;
  } cases[] = {{1, "1-1"}, {24, "1-24"}, {25, "2-1"}, {48, "2-24"}, {120, "5-24"}};
  for (const auto& c : cases) {
    stage.number = c.number;
    EXPECT_EQ(stage.Label(), c.label);
  }
}

TEST(StageDataTest, BossAndSpawnWeight) {
  StageData stage;
  EXPECT_FALSE(stage.HasBoss());
  EnemyData boss;
  stage.boss = &boss;
  EXPECT_TRUE(stage.HasBoss());
  StageData::Spawn spawn;
  EXPECT_EQ(spawn.Weight(), 1);
  spawn.weight = -3;
  EXPECT_EQ(spawn.Weight(), 1);
  spawn.weight = 4;
  EXPECT_EQ(spawn.Weight(), 4);
}

TEST(StageCatalogTest, FindSkipsEmptyEntriesAndTakesTheFirstMatch) {
  StageData a, b, c;
  a.number = 3;
  b.number = 5;
  c.number = 5;
  StageCatalog catalog;
  // The null entries stand before and between the matches, so the search has to step over them
  // rather than stop. Stages b and c share number 5, and b wins by its position.
  catalog.stages = {nullptr, &a, nullptr, &b, &c};
  EXPECT_EQ(catalog.Find(3), &a);
  EXPECT_EQ(catalog.Find(5), &b);
  EXPECT_EQ(catalog.Find(4), nullptr);
  EXPECT_EQ(StageCatalog{}.Find(1), nullptr);
}

// The values fit 50 * level + 2.5 * level * level. Level 1 gives 52.5 and level 3 gives 172.5;
// both ties go down to the even neighbour, where rounding half up would give 53 and 173.
TEST(ProgressionConfigTest, ExpCurveIsSinglePrecisionWithTiesToEven) {
  const ProgressionConfig config;
  struct Case {
    int level;
    int exp;
  } cases[] = {{1, 52}, {2, 110}, {3, 172}, {4, 240}, {5, 312}, {7, 472}, {10, 750}, {20, 2000}};
  for (const auto& c : cases) EXPECT_EQ(config.ExpToNextLevel(c.level), c.exp) << "level " << c.level;
}

class ItemCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bolt.id = "soul_bolt";
    mend.id = "bone_mend";
    // The first staff has no spell to take an id from, and the next two share a spell at different
    // prices, so the price found tells which entry was chosen.
    catalog.staffs = {{nullptr, 999, true}, {&bolt, 200, true}, {&bolt, 50, true}, {&mend, 10, false}};
    ArmorItem hood;
    hood.id = "sage_hood";
    hood.shopPrice = 14;
    catalog.armor = {hood};
  }
  // The staffs point at these two spells. Declared before the catalogue, they are destroyed after
  // it.
  SpellData bolt, mend;
  ItemCatalog catalog;
};

TEST_F(ItemCatalogTest, FindStaffSkipsStaffsWithoutASpellAndTakesTheFirst) {
  ASSERT_NE(catalog.FindStaff("soul_bolt"), nullptr);
  EXPECT_EQ(catalog.FindStaff("soul_bolt")->shopPrice, 200);
  EXPECT_EQ(catalog.FindStaff("bone_mend"), &catalog.staffs[3]);
  EXPECT_EQ(catalog.FindStaff(""), nullptr);
  // Ids are compared with case.
  EXPECT_EQ(catalog.FindStaff("Soul_Bolt"), nullptr);
  EXPECT_EQ(catalog.FindArmor("sage_hood"), &catalog.armor[0]);
  EXPECT_EQ(catalog.FindArmor("soul_bolt"), nullptr);
}

// The shop price is the base price times (level + 1): 200 * 4 = 800 at level 3. Selling returns a
// quarter of that, 200. An unknown id costs 0 in both directions.
TEST_F(ItemCatalogTest, PricesAddThePriceAgainPerLevelAndSellAtTheRatio) {
  EXPECT_EQ(catalog.ShopPrice(ItemKind::Staff, "soul_bolt", 3), 800);
  EXPECT_EQ(catalog.SellPrice(ItemKind::Staff, "soul_bolt", 3), 200);
  EXPECT_EQ(catalog.ShopPrice(ItemKind::Staff, "no_such_item", 3), 0);
  EXPECT_EQ(catalog.SellPrice(ItemKind::Armor, "no_such_item", 3), 0);
  // The kind decides which list is searched.
  EXPECT_EQ(catalog.ShopPrice(ItemKind::Armor, "soul_bolt", 0), 0);
  // 2.5 and 3.5 round to the even neighbour.
  EXPECT_EQ(catalog.SellPrice(ItemKind::Staff, "bone_mend", 0), 2);
  EXPECT_EQ(catalog.SellPrice(ItemKind::Armor, "sage_hood", 0), 4);
  EXPECT_EQ(catalog.ShopPrice(ItemKind::Armor, "sage_hood", std::numeric_limits<int>::max()),
            std::numeric_limits<int>::max());
}

TEST(ItemCatalogGemCostTest, TwoPerLevelPlusTwo) {
  EXPECT_EQ(ItemCatalog::GemCost(0), 2);
  EXPECT_EQ(ItemCatalog::GemCost(9), 20);
  // A damaged save's level stops at the int range instead of wrapping.
  EXPECT_EQ(ItemCatalog::GemCost(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
  // Doubling the lowest int leaves the range at the other end, so the result is held there too.
  EXPECT_EQ(ItemCatalog::GemCost(std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
}

TEST(ArmorItemTest, ValueAtAddsPerEnhancement) {
  ArmorItem piece;
  piece.baseValue = 0.1f;
  piece.perEnhancement = 0.02f;
  EXPECT_FLOAT_EQ(piece.ValueAt(0), 0.1f);
  EXPECT_FLOAT_EQ(piece.ValueAt(5), 0.2f);
}

}  // namespace
}  // namespace Velmora::Ossward::Data
