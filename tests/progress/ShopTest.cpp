/*
 * Runs the shop's rules over a small in-memory catalogue: prices, refusals, duplicates, and gold
 * and gem packs. A ScriptedRandom supplies the pool index of each draw, so a test picks what comes
 * out. TryDraw changes the profile it is given, so the tests check both the returned draws and the
 * gems, items and uids left behind. Expected prices rest on the defaults of ShopConfig and
 * ProgressionConfig.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RulesTestSupport.h"
#include "progress/Shop.h"

namespace Velmora::Ossward::Progress {
namespace {

using Data::ItemKind;
using Testing::Armor;
using Testing::ScriptedRandom;
using Testing::Staff;

// The catalogue gives a pool of four: 0 soul_bolt, 1 bone_mend, 2 sage_hood, 3 bat_boots. The
// scripted numbers below are these indices.
class ShopTest : public ::testing::Test {
 protected:
  ShopTest() {
    bolt = spells.Make("soul_bolt");
    mend = spells.Make("bone_mend");
    items.staffs = {Staff(bolt), Staff(mend)};
    items.armor = {Armor("sage_hood"), Armor("bat_boots")};
  }

  // Uids run from 1 to count, so the caller must set nextItemUid to count + 1 to keep new uids
  // unique.
  static std::vector<ItemEntry> Bag(int count) {
    std::vector<ItemEntry> bag;
    for (int i = 1; i <= count; ++i) bag.push_back(ItemEntry{i, ItemKind::Armor, "sage_hood", 0});
    return bag;
  }

  Testing::SpellPool spells;
  const Data::SpellData* bolt;
  const Data::SpellData* mend;
  Data::ItemCatalog items;
  Data::ShopConfig shop;
  PlayerProfile profile;
};

// Nine draws cost 9 x 30 = 270, while twelve cost the same flat 300 as ten, not 360.
TEST_F(ShopTest, PriceIsPerDrawBelowTenAndTheTenPriceFromTenOn) {
  struct Case {
    int count, price;
  } cases[] = {{1, 30}, {9, 270}, {10, 300}, {12, 300}};
  for (const auto& c : cases) EXPECT_EQ(Shop::GachaPrice(shop, c.count), c.price) << c.count;
}

// The bag's limit is 100: 90 + 10 fits, 91 + 10 does not. At 30 gems a draw, -3 draws would cost
// -90 and so add gems.
TEST_F(ShopTest, CanDrawNeedsGemsRoomAndAPool) {
  struct Case {
    const char* name;
    int owned;
    int count;
    int gems;
    bool emptyCatalogue;
    bool ok;
  } cases[] = {
      {"ten with 90 items", 90, 10, 300, false, true}, {"ten with 91 items", 91, 10, 300, false, false},
      {"short of gems", 0, 1, 29, false, false},       {"empty catalogue", 0, 1, 1000, true, false},
      {"no draws", 0, 0, 1000, false, false},          {"negative count would pay gems", 0, -3, 1000, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Data::ItemCatalog catalogue = c.emptyCatalogue ? Data::ItemCatalog{} : items;
    PlayerProfile p;
    p.items = Bag(c.owned);
    p.nextItemUid = c.owned + 1;
    p.gems = c.gems;
    const PlayerProfile before = p;
    EXPECT_EQ(Shop::CanDraw(p, catalogue, shop, c.count), c.ok);
    // A negative count converted to a vector size would be enormous, so such cases get an empty
    // script.
    ScriptedRandom random(std::vector<int>(c.count > 0 ? c.count : 0, 0));
    const auto draws = Shop::TryDraw(p, catalogue, shop, c.count, random);
    EXPECT_EQ(draws.has_value(), c.ok);
    if (!c.ok) {
      // A refusal must leave the whole profile as it was and use up no random number.
      EXPECT_EQ(p, before);
      EXPECT_TRUE(random.Calls().empty());
    }
  }
}

// Room is checked for the worst case, a new uid on each draw. Ten draws from INT_MAX - 9 would use
// INT_MAX itself and push nextItemUid past the int range; nine leave it at INT_MAX at most. The
// gems cover both counts, so only the uids can refuse.
TEST_F(ShopTest, DrawsNeedAFreshUidForEveryNewCopy) {
  profile.gems = 300;
  profile.nextItemUid = INT_MAX - 9;
  EXPECT_FALSE(Shop::CanDraw(profile, items, shop, 10));
  EXPECT_TRUE(Shop::CanDraw(profile, items, shop, 9));
  ScriptedRandom random(std::vector<int>(9, 0));
  const auto draws = Shop::TryDraw(profile, items, shop, 9, random);
  ASSERT_TRUE(draws.has_value());
  // One copy raised to the cap of 5, then three more copies.
  EXPECT_EQ(draws->back().uid, INT_MAX - 6);
  EXPECT_EQ(profile.nextItemUid, INT_MAX - 5);
}

// The staff without a spell stands first but takes no index, so 0 still means soul_bolt and the
// random bound stays 4.
TEST_F(ShopTest, PoolIsStaffsWithASpellThenArmour) {
  items.staffs.insert(items.staffs.begin(), Staff(nullptr));
  EXPECT_EQ(Shop::PoolSize(items), 4);
  profile.gems = 120;
  ScriptedRandom random({0, 1, 2, 3});
  const auto draws = Shop::TryDraw(profile, items, shop, 4, random);
  ASSERT_TRUE(draws.has_value());
  std::vector<std::string> ids;
  for (const auto& d : *draws) ids.push_back(d.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"soul_bolt", "bone_mend", "sage_hood", "bat_boots"}));
  EXPECT_EQ((*draws)[2].kind, ItemKind::Armor);
  EXPECT_EQ(random.IntBounds(), (std::vector<int>{4, 4, 4, 4}));
  EXPECT_EQ(profile.gems, 0);
}

// Only the best copy is a candidate for raising. With +3 and +5 under a cap of 5, the +5 is full
// and the +3 is passed over, so a new +0 copy arrives with uid 3. One boss lifts the cap to 10,
// and the +5 becomes +6.
TEST_F(ShopTest, DuplicateRaisesTheBestOwnedCopyElseAddsANewOne) {
  struct Case {
    const char* name;
    std::vector<int> owned;  // enhancements of owned soul_bolt copies, uids 1...
    int bosses;              // the cap is 5 + 5 per boss
    int raisedUid;           // 0: a new copy is added
    int level;
  } cases[] = {
      {"copies at +3 and +5 with cap 5", {3, 5}, 0, 0, 0},
      {"two at +2: the earlier is raised", {2, 2}, 0, 1, 3},
      {"the higher one is raised", {1, 4}, 0, 2, 5},
      {"a higher cap raises the +5", {3, 5}, 1, 2, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p;
    for (int i = 0; i < static_cast<int>(c.owned.size()); ++i)
      p.items.push_back(ItemEntry{i + 1, ItemKind::Staff, "soul_bolt", c.owned[static_cast<std::size_t>(i)]});
    p.nextItemUid = static_cast<int>(c.owned.size()) + 1;
    p.bossesDefeated = c.bosses;
    p.gems = 30;
    ScriptedRandom random({0});
    const auto draws = Shop::TryDraw(p, items, shop, 1, random);
    ASSERT_TRUE(draws.has_value());
    ASSERT_EQ(draws->size(), 1u);
    const GachaDraw& d = (*draws)[0];
    EXPECT_FALSE(d.firstCopy);
    EXPECT_EQ(d.enhanced, c.raisedUid != 0);
    EXPECT_EQ(d.enhancement, c.level);
    if (c.raisedUid != 0) {
      EXPECT_EQ(d.uid, c.raisedUid);
      EXPECT_EQ(p.items.size(), c.owned.size());
    } else {
      EXPECT_EQ(d.uid, static_cast<int>(c.owned.size()) + 1);
      ASSERT_EQ(p.items.size(), c.owned.size() + 1);
      EXPECT_EQ(p.items.back().enhancement, 0);
    }
  }
}

// Index 1 is bone_mend. Draw 0 adds uid 1, draws 1 to 5 raise it to +5, and draws 6 to 9 add uids
// 2 to 5 at +0, because the best copy is then at the cap. That leaves five items but one seenItems
// entry.
TEST_F(ShopTest, TenDrawsOfOneStaffSeeEachOther) {
  profile.gems = 300;
  ScriptedRandom random(std::vector<int>(10, 1));
  const auto draws = Shop::TryDraw(profile, items, shop, 10, random);
  ASSERT_TRUE(draws.has_value());
  ASSERT_EQ(draws->size(), 10u);
  const GachaDraw first{ItemKind::Staff, "bone_mend", 1, 0, true, false};
  EXPECT_EQ((*draws)[0], first);
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ((*draws)[static_cast<std::size_t>(i)], (GachaDraw{ItemKind::Staff, "bone_mend", 1, i, false, true}));
  for (int i = 6; i < 10; ++i)
    EXPECT_EQ((*draws)[static_cast<std::size_t>(i)], (GachaDraw{ItemKind::Staff, "bone_mend", i - 4, 0, false, false}));
  EXPECT_EQ(profile.items.size(), 5u);
  EXPECT_EQ(profile.items[0].enhancement, 5);
  EXPECT_EQ(profile.gems, 0);
  EXPECT_EQ(profile.seenItems, (std::vector<std::string>{"bone_mend"}));
  EXPECT_TRUE(random.Exhausted());
}

// Clear gold here is 500 x stage, with 0 cleared counted as stage 1. Stage 7 at half gives 3500 x
// 0.5 = 1750, and 500 x 0.001 = 0.5 ends as 0.
TEST_F(ShopTest, GoldPacksPayTheClearGoldOfTheHighestStage) {
  Data::ProgressionConfig progression;
  struct Case {
    int highestCleared;
    float multiple;
    int gold;
  } cases[] = {{0, 1, 500}, {1, 1, 500}, {30, 2, 30000}, {7, 0.5f, 1750}, {5, 0.5f, 1250}, {0, 0.001f, 0}};
  for (const auto& c : cases) {
    PlayerProfile p;
    p.highestCleared = c.highestCleared;
    Data::ShopConfig::GoldPack pack{10, c.multiple};
    EXPECT_EQ(Shop::GoldFor(p, progression, pack), c.gold) << c.highestCleared << " x" << c.multiple;
  }
}

// One gem short buys nothing and adds no gold; the exact price is enough.
TEST_F(ShopTest, GoldPackCostsItsGems) {
  Data::ProgressionConfig progression;
  const Data::ShopConfig::GoldPack pack{50, 1};
  profile.gems = 49;
  EXPECT_FALSE(Shop::CanBuyGold(profile, pack));
  EXPECT_FALSE(Shop::TryBuyGold(profile, progression, pack));
  EXPECT_EQ(profile.gold, 0);
  profile.gems = 50;
  EXPECT_TRUE(Shop::CanBuyGold(profile, pack));
  EXPECT_TRUE(Shop::TryBuyGold(profile, progression, pack));
  EXPECT_EQ(profile.gems, 0);
  EXPECT_EQ(profile.gold, 500);
}

TEST_F(ShopTest, GemPacksAndNoAdsAreGrantedAtOnce) {
  profile.gems = 5;
  Shop::GrantGemPack(profile, Data::ShopConfig::GemPack{"gems_small", 100, 1200, 0.99f});
  EXPECT_EQ(profile.gems, 105);
  Shop::GrantNoAds(profile);
  EXPECT_TRUE(profile.noAds);
}

}  // namespace
}  // namespace Velmora::Ossward::Progress
