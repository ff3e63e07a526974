/*
 * Checks drop chances, item picks and whole rolls against scripted random numbers, so that both
 * the drops and the draws behind them can be asserted. The fixture builds a small catalog and
 * hands out bodies by kind; a test scripts integers and floats in two separate lists, rolls, then
 * compares the drops and often the recorded calls. A body that drops takes a chance float, a level
 * integer unless it is a boss or the spread is negative, a share float if both kinds of item can
 * drop, and an index integer. A draw added or moved in Loot therefore shifts these scripts.
 */
#include <gtest/gtest.h>

#include <deque>

#include "RulesTestSupport.h"
#include "progress/Loot.h"

namespace Velmora::Ossward::Progress {

// Found by argument-dependent lookup, so it lives beside Drop.
void PrintTo(const Drop& d, std::ostream* os) {
  *os << "{" << static_cast<int>(d.kind) << ", " << d.id << ", +" << d.enhancement << "}";
}

namespace {

using Battle::Combatant;
using Battle::CombatantKind;
using Battle::HeroBonuses;
using Data::ItemKind;
using Testing::Armor;
using Testing::ScriptedRandom;
using Testing::Staff;

class LootTest : public ::testing::Test {
 protected:
  LootTest() {
    soldierData.id = "militia";
    thiefData.id = "thief";
    thiefData.stealth = true;
    bossData.id = "giant";
    bossData.isBoss = true;
    bolt = spells.Make("soul_bolt");
    mend = spells.Make("bone_mend");
    // The staff without a spell cannot drop and is not counted when an index is drawn. Index 0
    // therefore means soul_bolt and index 1 bone_mend, although they stand second and third here.
    catalog.staffs = {Staff(nullptr), Staff(bolt), Staff(mend)};
    catalog.armor = {Armor("sage_hood"), Armor("bat_boots"), Armor("moss_robe")};
  }

  const Combatant* Body(CombatantKind kind, const Data::EnemyData* enemy) {
    // A deque that grows at its end leaves its elements where they are, so the pointers a test
    // already holds stay valid when it asks for another body. A vector could move them.
    auto& body =
        bodies.emplace_back(static_cast<int>(bodies.size()), Battle::Team::Kingdom, kind,
                            enemy ? enemy->id : "enemy_base", 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    body.Enemy = enemy;
    return &body;
  }
  const Combatant* Soldier() { return Body(CombatantKind::Enemy, &soldierData); }
  const Combatant* Thief() { return Body(CombatantKind::Enemy, &thiefData); }
  const Combatant* Boss() { return Body(CombatantKind::Enemy, &bossData); }
  const Combatant* Base() { return Body(CombatantKind::Base, nullptr); }

  std::vector<Drop> Roll(std::vector<const Combatant*> defeated, int stage, HeroBonuses bonuses,
                         ScriptedRandom& random) {
    // Starts from an empty list, so the result holds only what this one roll appended. The test of
    // appending calls Loot::Roll directly instead.
    std::vector<Drop> into;
    Loot::Roll(catalog, defeated, stage, bonuses, random, into);
    return into;
  }

  static HeroBonuses Bonus(float drop, float luck) {
    HeroBonuses b;
    b.drop = drop;
    b.luck = luck;
    return b;
  }

  Data::EnemyData soldierData, thiefData, bossData;
  std::deque<Combatant> bodies;
  Testing::SpellPool spells;
  const Data::SpellData* bolt;
  const Data::SpellData* mend;
  Data::ItemCatalog catalog;
};

TEST_F(LootTest, BaseChanceDependsOnTheKindOfBody) {
  EXPECT_FLOAT_EQ(Loot::DropChance(catalog, *Soldier()), 0.02f);
  EXPECT_FLOAT_EQ(Loot::DropChance(catalog, *Thief()), 0.05f);
  EXPECT_FLOAT_EQ(Loot::DropChance(catalog, *Boss()), 1.0f);
  EXPECT_FLOAT_EQ(Loot::DropChance(catalog, *Base()), 0.5f);
}

TEST_F(LootTest, BonusesRaiseTheChanceAndSoldiersAreCapped) {
  // Each bonus multiplies the chance by one plus its value: 0.02 x 1.5 x 2 = 0.06, and 0.02 x 4 x
  // 4 = 0.32, which is cut to 0.1. A thief would reach 0.8 and is cut as well. The base is not:
  // 0.5 x 2 = 1, so even the largest float below 1 drops. A draw equal to the chance is a miss.
  struct Case {
    const char* name;
    char body;  // s soldier, t thief, b base
    float drop, luck;
    float draw;
    bool drops;
  } cases[] = {
      {"soldier just below 0.02", 's', 0, 0, 0.0199f, true},
      {"soldier at 0.02", 's', 0, 0, 0.02f, false},
      {"bonuses make 0.06", 's', 0.5f, 1, 0.059f, true},
      {"bonuses make 0.06, above", 's', 0.5f, 1, 0.061f, false},
      {"0.32 is cut to the cap", 's', 3, 3, 0.0999f, true},
      {"0.32 is cut to the cap, above", 's', 3, 3, 0.1f, false},
      {"a thief is capped like a soldier", 't', 3, 3, 0.1f, false},
      {"the base with luck always drops", 'b', 0, 1, 0.99999994f, true},
      {"the base without luck", 'b', 0, 0, 0.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Combatant* body = c.body == 's' ? Soldier() : c.body == 't' ? Thief() : Base();
    ScriptedRandom random({0, 0}, {c.draw, 0.9f});
    const auto drops = Roll({body}, 1, Bonus(c.drop, c.luck), random);
    EXPECT_EQ(drops.size(), c.drops ? 1u : 0u);
    // A miss takes the chance draw and leaves the rest of the script unused, so only a drop can be
    // asked to have used up everything.
    EXPECT_TRUE(!c.drops || random.Exhausted());
  }
}

TEST_F(LootTest, LevelGrowsWithTheRegionAndStopsAtTheMaximum) {
  // The level is the zero-based region plus 0 to 2 for a soldier, or plus a fixed 3 for a boss,
  // then cut to the maximum. The rows fit twelve stages to a region: stage 30 is region 2, so its
  // boss gives 5; stage 120 is region 9, so a soldier gives 9 to 11.
  struct Case {
    const char* name;
    bool boss;
    int stage;
    // -1 marks a boss, for which no level is drawn.
    int levelDraw;
    int maxEnhancement;
    int level;
  } cases[] = {
      {"boss on stage 30", true, 30, -1, 50, 5},
      {"boss on stage 12", true, 12, -1, 50, 3},
      {"stage 120 lowest", false, 120, 0, 50, 9},
      {"stage 120 highest", false, 120, 2, 50, 11},
      {"stage 13 is the second region", false, 13, 1, 50, 2},
      {"capped", false, 120, 1, 4, 4},
      {"boss capped", true, 120, -1, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    catalog.maxEnhancement = c.maxEnhancement;
    std::vector<int> ints;
    if (c.levelDraw >= 0) ints.push_back(c.levelDraw);
    ints.push_back(1);  // the armour index
    ScriptedRandom random(ints, {0.0f, 0.0f});
    const auto drops = Roll({c.boss ? Boss() : Soldier()}, c.stage, Bonus(0, 0), random);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], (Drop{ItemKind::Armor, "bat_boots", c.level}));
    // The first 3 is the range of the level draw, the last one the number of armour pieces. A boss
    // shows only the latter.
    const std::vector<int> bounds = c.levelDraw >= 0 ? std::vector<int>{3, 3} : std::vector<int>{3};
    EXPECT_EQ(random.IntBounds(), bounds);
  }
}

TEST_F(LootTest, DrawsComeInOrderChanceLevelShareIndex) {
  ScriptedRandom random({2, 1}, {0.01f, 0.7f});
  const auto drops = Roll({Soldier()}, 1, Bonus(0, 0), random);
  using Call = ScriptedRandom::Call;
  // A float call is recorded with 0, an integer call with its bound. The last bound is 2, not 3,
  // because the staff without a spell is left out.
  EXPECT_EQ(random.Calls(), (std::vector<Call>{{'f', 0}, {'i', 3}, {'f', 0}, {'i', 2}}));
  // 0.7 is not below the armour share 0.55: a staff, among those with a spell.
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0], (Drop{ItemKind::Staff, "bone_mend", 2}));
}

TEST_F(LootTest, OneKindOfItemNeedsNoShareDraw) {
  struct Case {
    const char* name;
    bool staffs, armor;
    ItemKind kind;
    int bound;
  } cases[] = {{"staffs only", true, false, ItemKind::Staff, 2}, {"armour only", false, true, ItemKind::Armor, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Data::ItemCatalog only = catalog;
    if (!c.staffs) only.staffs.clear();
    if (!c.armor) only.armor.clear();
    ScriptedRandom random({0});
    const auto drop = Loot::Pick(only, random, 1);
    ASSERT_TRUE(drop.has_value());
    EXPECT_EQ(drop->kind, c.kind);
    // The single integer call proves that no share float was drawn, and its bound counts only
    // items that can drop.
    EXPECT_EQ(random.Calls(), (std::vector<ScriptedRandom::Call>{{'i', c.bound}}));
  }
}

TEST_F(LootTest, NothingToOwnDropsNothing) {
  Data::ItemCatalog empty;
  // The list is not empty, but its one staff has no spell, so there is still nothing to pick.
  empty.staffs = {Staff(nullptr)};
  ScriptedRandom pick;
  EXPECT_FALSE(Loot::Pick(empty, pick, 0).has_value());
  EXPECT_TRUE(pick.Calls().empty());

  catalog = empty;
  ScriptedRandom random({}, {0.0f});
  EXPECT_TRUE(Roll({Boss()}, 1, Bonus(0, 0), random).empty());
}

TEST_F(LootTest, RollAppendsInTheOrderOfDefeat) {
  std::vector<Drop> into{Drop{ItemKind::Staff, "kept", 7}};
  // The 0.5 is the first soldier's missed chance. The boss then takes two floats and the integer
  // 2, the last soldier two floats and the integers 0 and 0.
  ScriptedRandom random({2, 0, 0}, {0.5f, 0.0f, 0.0f, 0.0f, 0.0f});
  const std::vector<const Combatant*> defeated{Soldier(), Boss(), Soldier()};
  // Soldier misses; boss drops armour 2; soldier drops at level 0, armour 0.
  Loot::Roll(catalog, defeated, 1, Bonus(0, 0), random, into);
  EXPECT_EQ(into, (std::vector<Drop>{Drop{ItemKind::Staff, "kept", 7}, Drop{ItemKind::Armor, "moss_robe", 3},
                                     Drop{ItemKind::Armor, "sage_hood", 0}}));
  EXPECT_TRUE(random.Exhausted());

  ScriptedRandom none;
  Loot::Roll(catalog, {}, 1, Bonus(1, 1), none, into);
  EXPECT_EQ(into.size(), 3u);
  EXPECT_TRUE(none.Calls().empty());
}

TEST_F(LootTest, NegativeSpreadDrawsNoLevel) {
  // Without a level draw the soldier gets the bare region level, which is 2 on stage 25. The one
  // scripted integer is left for the armour index.
  catalog.dropEnhancementSpread = -4;
  ScriptedRandom random({0}, {0.0f, 0.0f});
  const auto drops = Roll({Soldier()}, 25, Bonus(0, 0), random);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].enhancement, 2);
  EXPECT_EQ(random.IntBounds(), (std::vector<int>{3}));
}

}  // namespace
}  // namespace Velmora::Ossward::Progress
