/*
 * Checks the item rules on a player profile: adding, equipping, enhancing, selling and buying
 * items, the starter kit, and what the equipped items bring to a battle. An item enters the bag
 * under a uid from the profile's counter, and the slot lists refer to it by that uid, with 0 for
 * an empty slot. Battle staffs and armour bonuses are then read through the slots, the items and
 * the catalogue in turn. The fixture supplies a small catalogue and an empty profile for each
 * test, while table cases often use a fresh local profile so that they do not affect one another.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "RulesTestSupport.h"
#include "progress/HeroSkills.h"
#include "progress/Inventory.h"

namespace Velmora::Ossward::Progress {
namespace {

using Data::ArmorEffect;
using Data::ItemKind;
using Testing::Armor;
using Testing::Staff;

// GoogleTest builds a new fixture for each test, so changes to the catalogue, such as a smaller
// bag, do not reach the next test. Within one test they last until they are set again.
class InventoryTest : public ::testing::Test {
 protected:
  InventoryTest() {
    bolt = spells.Make("soul_bolt");
    mend = spells.Make("bone_mend");
    fire = spells.Make("grave_fire");
    rot = spells.Make("rot");
    // The spells must exist before this line, since the staffs are built from their pointers. The
    // prices 10 and 14 are chosen for the rounding cases of the sell test, where a quarter of each
    // ends in one half.
    catalog.staffs = {Staff(bolt, 200), Staff(mend, 150), Staff(fire, 10), Staff(rot, 14)};
    catalog.armor = {Armor("lucky_cloak", ArmorEffect::Luck, 0.1f, 0.02f, 300), Armor("sage_hood")};
  }

  // Goes through Inventory::Add, so it moves the uid counter and the list of seen items as in
  // play. A staff is filed under the id of its spell. A failed add is reported but does not stop
  // the test, and 0 is returned, which no slot treats as an item.
  int AddStaff(const Data::SpellData* spell, int enhancement = 0) {
    const auto item = Inventory::Add(profile, catalog, ItemKind::Staff, spell->id, enhancement);
    EXPECT_TRUE(item.has_value());
    return item ? item->uid : 0;
  }
  int AddArmor(const char* id, int enhancement = 0) {
    const auto item = Inventory::Add(profile, catalog, ItemKind::Armor, id, enhancement);
    EXPECT_TRUE(item.has_value());
    return item ? item->uid : 0;
  }

  Testing::SpellPool spells;
  const Data::SpellData* bolt;
  const Data::SpellData* mend;
  const Data::SpellData* fire;
  const Data::SpellData* rot;
  Data::ItemCatalog catalog;
  PlayerProfile profile;
};

TEST_F(InventoryTest, UidsCountUpAndAreNeverReused) {
  EXPECT_EQ(AddStaff(bolt), 1);
  EXPECT_EQ(AddStaff(mend), 2);
  // Selling the newest item is the hard case: a uid worked out from the items still in the bag
  // would give 2 again.
  ASSERT_TRUE(Inventory::TrySell(profile, catalog, 2));
  EXPECT_EQ(AddArmor("sage_hood"), 3);
  EXPECT_EQ(profile.nextItemUid, 4);
  // The sold bone_mend stays in the list, which records what was ever owned and not what is in the
  // bag.
  EXPECT_EQ(profile.seenItems, (std::vector<std::string>{"soul_bolt", "bone_mend", "sage_hood"}));
}

TEST_F(InventoryTest, FullBagOrExhaustedUidsAddNothing) {
  // The first case has a good counter and no room; the others have room and a bad counter. 0 would
  // clash with the mark for an empty slot, and INT_MAX leaves no higher value for the counter to
  // move to.
  struct Case {
    const char* name;
    int inventorySize;
    int nextUid;
  } cases[] = {
      {"full bag", 2, 3},
      {"damaged counter", 100, 0},
      {"counter at the top", 100, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    catalog.inventorySize = c.inventorySize;
    PlayerProfile p;
    p.items = {ItemEntry{1, ItemKind::Staff, "soul_bolt", 0}, ItemEntry{2, ItemKind::Staff, "soul_bolt", 0}};
    p.nextItemUid = c.nextUid;
    const PlayerProfile before = p;
    EXPECT_FALSE(Inventory::Add(p, catalog, ItemKind::Armor, "sage_hood", 0).has_value());
    EXPECT_EQ(p, before);
  }
}

TEST_F(InventoryTest, EquipGrowsTheSlotListAndMovesTheItem) {
  // Starting at 5 keeps the uid apart from the slot numbers, so a mix-up of the two would show.
  profile.nextItemUid = 5;
  const int uid = AddStaff(bolt);
  ASSERT_EQ(uid, 5);
  ASSERT_TRUE(Inventory::Equip(profile, catalog, 5, 2));
  // Slots before the chosen one are filled with 0. The list grows as needed and does not shrink
  // when the item moves to slot 0 or is taken off.
  EXPECT_EQ(profile.equippedStaffs, (std::vector<int>{0, 0, 5}));
  ASSERT_TRUE(Inventory::Equip(profile, catalog, 5, 0));
  EXPECT_EQ(profile.equippedStaffs, (std::vector<int>{5, 0, 0}));
  EXPECT_TRUE(Inventory::IsEquipped(profile, 5));
  EXPECT_TRUE(profile.equippedArmor.empty());

  const int other = AddStaff(mend);
  ASSERT_TRUE(Inventory::Equip(profile, catalog, other, 0));  // replaces: 5 becomes unequipped
  EXPECT_EQ(profile.equippedStaffs, (std::vector<int>{other, 0, 0}));
  EXPECT_FALSE(Inventory::IsEquipped(profile, 5));
  Inventory::Unequip(profile, other);
  EXPECT_EQ(profile.equippedStaffs, (std::vector<int>{0, 0, 0}));
}

TEST_F(InventoryTest, EquipRefusalsChangeNothingAndCanAgrees) {
  const int staff = AddStaff(bolt);
  const int armor = AddArmor("sage_hood");
  // With three staff slots, 3 is the first index out of range. Armour starts with two slots, so
  // index 2 is refused until the extra one is opened below. Uid 0 means no item and must not match
  // an empty slot.
  struct Case {
    const char* name;
    int uid;
    int slot;
  } cases[] = {
      {"negative slot", staff, -1},
      {"staff slot past the slots", staff, 3},
      {"armour in the closed extra slot", armor, 2},
      {"unknown uid", 99, 0},
      {"empty uid", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayerProfile before = profile;
    EXPECT_FALSE(Inventory::CanEquip(profile, catalog, c.uid, c.slot));
    EXPECT_FALSE(Inventory::Equip(profile, catalog, c.uid, c.slot));
    EXPECT_EQ(profile, before);
  }
  // The same armour and slot that were refused above are accepted once the extra slot is paid for,
  // so the closed slot was the only obstacle.
  profile.gems = 1000;
  ASSERT_TRUE(Inventory::TryOpenArmorSlot(profile, catalog));
  EXPECT_EQ(profile.gems, 0);
  EXPECT_EQ(Inventory::ArmorSlots(profile, catalog), 3);
  EXPECT_TRUE(Inventory::CanEquip(profile, catalog, armor, 2));
  EXPECT_TRUE(Inventory::Equip(profile, catalog, armor, 2));
  EXPECT_EQ(profile.equippedArmor, (std::vector<int>{0, 0, armor}));
}

TEST_F(InventoryTest, SlotReadsAndFreeSlots) {
  // No items are added here: these calls answer from the slot lists alone and do not look the uids
  // up in the bag.
  profile.equippedStaffs = {5, 0, 6};
  // An index past the end or below zero reads as an empty slot, so callers may ask about slots the
  // list has not grown to yet.
  EXPECT_EQ(Inventory::InSlot(profile, ItemKind::Staff, 7), 0);
  EXPECT_EQ(Inventory::InSlot(profile, ItemKind::Staff, -1), 0);
  EXPECT_EQ(Inventory::InSlot(profile, ItemKind::Staff, 2), 6);
  EXPECT_EQ(Inventory::FreeSlot(profile, catalog, ItemKind::Staff), 1);
  profile.equippedStaffs = {5, 7, 6};
  EXPECT_EQ(Inventory::FreeSlot(profile, catalog, ItemKind::Staff), -1);
  profile.equippedArmor = {4};
  // The list holds one entry, yet slot 1 is free: the search runs over the slots the player has,
  // not over the length of the list.
  EXPECT_EQ(Inventory::FreeSlot(profile, catalog, ItemKind::Armor), 1);
  EXPECT_FALSE(Inventory::IsEquipped(profile, 0));
}

TEST_F(InventoryTest, ExtraArmorSlotOpensOnceForGems) {
  profile.gems = 999;
  EXPECT_FALSE(Inventory::CanOpenArmorSlot(profile, catalog));
  EXPECT_FALSE(Inventory::TryOpenArmorSlot(profile, catalog));
  // Enough for two purchases at 1000 each, so the second refusal comes from the slot being open
  // already and not from a lack of gems.
  profile.gems = 2500;
  EXPECT_TRUE(Inventory::TryOpenArmorSlot(profile, catalog));
  EXPECT_FALSE(Inventory::CanOpenArmorSlot(profile, catalog));
  EXPECT_FALSE(Inventory::TryOpenArmorSlot(profile, catalog));
  EXPECT_EQ(profile.gems, 1500);
}

// The cap is 5 levels for each boss plus 5, up to 50: 5 bosses give 30 and 9 give exactly 50. The
// INT_MAX row guards against overflow, which would occur if the sum were made before the boss
// count is limited.
TEST_F(InventoryTest, EnhancementCapGrowsWithBossesUpToTheMaximum) {
  struct Case {
    int bosses, cap;
  } cases[] = {{0, 5}, {5, 30}, {9, 50}, {12, 50}, {INT_MAX, 50}};
  for (const auto& c : cases) {
    profile.bossesDefeated = c.bosses;
    EXPECT_EQ(Inventory::EnhancementCap(profile, catalog), c.cap) << c.bosses;
  }
}

TEST_F(InventoryTest, EnhanceCostsGemsUpToTheCap) {
  // No boss is defeated in these profiles, so the cap is 5 and +4 is the last level that can be
  // raised. A negative level is refused even with plenty of gems, and neither the level nor the
  // gems change.
  struct Case {
    const char* name;
    int enhancement;
    int gems;
    bool ok;
    int gemsAfter;
  } cases[] = {
      {"+4 costs 10", 4, 10, true, 0},
      {"short of gems", 4, 9, false, 9},
      {"at the cap", 5, 1000, false, 1000},
      {"damaged negative level", -3, 1000, false, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p;
    p.gems = c.gems;
    p.items = {ItemEntry{1, ItemKind::Staff, "soul_bolt", c.enhancement}};
    EXPECT_EQ(Inventory::CanEnhance(p, catalog, 1), c.ok);
    EXPECT_EQ(Inventory::TryEnhance(p, catalog, 1), c.ok);
    EXPECT_EQ(p.gems, c.gemsAfter);
    EXPECT_EQ(p.items[0].enhancement, c.enhancement + (c.ok ? 1 : 0));
  }
  // This profile owns nothing, so uid 1 is unknown and having gems does not help.
  PlayerProfile p;
  p.gems = 100;
  EXPECT_FALSE(Inventory::TryEnhance(p, catalog, 1));
}

TEST_F(InventoryTest, SellPaysTheSellPriceUnlessEquipped) {
  // The results fit a quarter of the price, where the price is the base times the level plus one:
  // 200 * 4 / 4 = 200 for the +3 staff. Halves round to the even number, so 2.5 gives 2 and 3.5
  // gives 4. An item the catalogue does not know can still be sold, for 0 gold, which lets the
  // player clear it from the bag.
  struct Case {
    const char* name;
    ItemKind kind;
    const char* id;
    int enhancement;
    int gold;
  } cases[] = {
      {"staff +3", ItemKind::Staff, "soul_bolt", 3, 200},
      {"2.5 rounds to 2", ItemKind::Staff, "grave_fire", 0, 2},
      {"3.5 rounds to 4", ItemKind::Staff, "rot", 0, 4},
      {"armour", ItemKind::Armor, "lucky_cloak", 0, 75},
      {"unknown to the catalogue", ItemKind::Armor, "ring_of_old", 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p;
    // The second item is there to show that only the sold one is removed.
    p.items = {ItemEntry{1, c.kind, c.id, c.enhancement}, ItemEntry{2, ItemKind::Staff, "bone_mend", 0}};
    ASSERT_TRUE(Inventory::CanSell(p, 1));
    ASSERT_TRUE(Inventory::TrySell(p, catalog, 1));
    EXPECT_EQ(p.gold, c.gold);
    ASSERT_EQ(p.items.size(), 1u);
    EXPECT_EQ(p.items[0].uid, 2);
  }
  const int uid = AddStaff(bolt);
  // An equipped item has to be taken off before it can be sold; otherwise its slot would keep the
  // uid of an item that is gone.
  ASSERT_TRUE(Inventory::Equip(profile, catalog, uid, 1));
  EXPECT_FALSE(Inventory::CanSell(profile, uid));
  EXPECT_FALSE(Inventory::TrySell(profile, catalog, uid));
  EXPECT_FALSE(Inventory::TrySell(profile, catalog, 77));
  EXPECT_EQ(profile.items.size(), 1u);
  Inventory::Unequip(profile, uid);
  EXPECT_TRUE(Inventory::TrySell(profile, catalog, uid));
}

TEST_F(InventoryTest, ShopSellsAtTheBossLevelForItsPrice) {
  // The shop level follows the boss count up to 9, and the price grows with it: three bosses give
  // 200 * 4 = 800, leaving 200 of 1000, and +9 costs 200 * 10 = 2000. An unknown item is refused
  // rather than given away for 0.
  struct Case {
    const char* name;
    int bosses;
    int gold;
    ItemKind kind;
    const char* id;
    bool ok;
    int level, goldAfter;
  } cases[] = {
      {"no boss", 0, 200, ItemKind::Staff, "soul_bolt", true, 0, 0},
      {"three bosses", 3, 1000, ItemKind::Staff, "soul_bolt", true, 3, 200},
      {"twelve bosses buy at +9", 12, 2000, ItemKind::Staff, "soul_bolt", true, 9, 0},
      {"short of gold", 0, 199, ItemKind::Staff, "soul_bolt", false, 0, 199},
      {"unknown item has no price", 0, 1000, ItemKind::Armor, "nothing", false, 0, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p;
    p.bossesDefeated = c.bosses;
    p.gold = c.gold;
    EXPECT_EQ(Inventory::ShopEnhancement(p, catalog), c.level);
    EXPECT_EQ(Inventory::CanBuy(p, catalog, c.kind, c.id), c.ok);
    const auto item = Inventory::TryBuy(p, catalog, c.kind, c.id);
    ASSERT_EQ(item.has_value(), c.ok);
    EXPECT_EQ(p.gold, c.goldAfter);
    if (c.ok) {
      EXPECT_EQ(item->enhancement, c.level);
      EXPECT_EQ(p.items, (std::vector<ItemEntry>{*item}));
    } else {
      EXPECT_TRUE(p.items.empty());
    }
  }
  // With no room in the bag the purchase is refused before any gold is taken.
  catalog.inventorySize = 0;
  PlayerProfile p;
  p.gold = 1000;
  EXPECT_FALSE(Inventory::CanBuy(p, catalog, ItemKind::Staff, "soul_bolt"));
  EXPECT_FALSE(Inventory::TryBuy(p, catalog, ItemKind::Staff, "soul_bolt").has_value());
  EXPECT_EQ(p.gold, 1000);
}

TEST_F(InventoryTest, StarterKitIsGivenOnceAndEquipsWhatFitsTheSlots) {
  // Four staffs for three slots: all four go into the bag, uids 1 to 3 are equipped in order, and
  // rot stays in the bag only.
  catalog.starterStaffs = {bolt, mend, fire, rot};
  Inventory::EnsureStarterKit(profile, catalog);
  EXPECT_TRUE(profile.starterKitGiven);
  ASSERT_EQ(profile.items.size(), 4u);
  EXPECT_EQ(profile.items[3].id, "rot");
  EXPECT_EQ(profile.equippedStaffs, (std::vector<int>{1, 2, 3}));
  Inventory::EnsureStarterKit(profile, catalog);
  EXPECT_EQ(profile.items.size(), 4u);
}

// The kit is marked as given even when nothing fitted. Making room later therefore brings no
// staffs, and the second call changes nothing.
TEST_F(InventoryTest, StarterKitWithAFullBagIsMarkedGivenAndNotOwedLater) {
  catalog.starterStaffs = {bolt};
  catalog.inventorySize = 0;
  Inventory::EnsureStarterKit(profile, catalog);
  EXPECT_TRUE(profile.starterKitGiven);
  EXPECT_TRUE(profile.items.empty());
  catalog.inventorySize = 100;
  Inventory::EnsureStarterKit(profile, catalog);
  EXPECT_TRUE(profile.items.empty());
}

TEST_F(InventoryTest, EquippedStaffsFollowTheSlotsAndSkipGapsAndUnknownItems) {
  // The bag order differs from the slot order on purpose: uid 7 sits in an earlier slot than uid
  // 3, so bolt must come first in the result.
  profile.items = {ItemEntry{3, ItemKind::Staff, "bone_mend", 2}, ItemEntry{7, ItemKind::Staff, "soul_bolt", 4},
                   ItemEntry{9, ItemKind::Staff, "lost_staff", 0}};
  profile.equippedStaffs = {0, 7, 3, 9};  // a fourth position beyond the slots is not read
  const auto staffs = Inventory::EquippedStaffs(profile, catalog);
  ASSERT_EQ(staffs.size(), 2u);
  EXPECT_EQ(staffs[0].spell, bolt);
  EXPECT_EQ(staffs[0].enhancement, 4);
  EXPECT_EQ(staffs[1].spell, mend);
  EXPECT_EQ(staffs[1].enhancement, 2);

  // Now the unknown staff is in a slot that is read, so it is dropped because the catalogue lacks
  // it and not because of its position.
  profile.equippedStaffs = {9, 0, 0};
  EXPECT_TRUE(Inventory::EquippedStaffs(profile, catalog).empty());
}

// Equip never puts an item in the other kind's slots, so a damaged save that
// does is not read as a staff or armour the player never owned.
TEST_F(InventoryTest, ItemInTheOtherKindsSlotsBringsNothingToTheBattle) {
  // Each id exists in the catalogue under the other kind, so a lookup by id alone would find a
  // match. Only a check of the item's kind keeps both out.
  profile.items = {ItemEntry{4, ItemKind::Armor, "soul_bolt", 3}, ItemEntry{5, ItemKind::Staff, "lucky_cloak", 5}};
  profile.equippedStaffs = {4};
  profile.equippedArmor = {5};
  EXPECT_TRUE(Inventory::EquippedStaffs(profile, catalog).empty());
  Battle::HeroBonuses bonuses;
  Inventory::AddArmorBonuses(bonuses, profile, catalog);
  EXPECT_EQ(bonuses.luck, 0.0f);
}

TEST_F(InventoryTest, ArmorBonusesUseTheArmorEnhancementBonus) {
  profile.items = {ItemEntry{1, ItemKind::Armor, "lucky_cloak", 5}};
  profile.equippedArmor = {1};
  Battle::HeroBonuses bonuses;
  bonuses.armorEnhancement = 2;
  bonuses.luck = 0.5f;
  Inventory::AddArmorBonuses(bonuses, profile, catalog);
  // The bonus level is added to the item's own: 5 + 2 = 7, so the cloak gives 0.1 + 0.14 = 0.24 on
  // top of the 0.5 already there.
  EXPECT_FLOAT_EQ(bonuses.luck, 0.5f + (0.1f + 0.02f * 7.0f));
  EXPECT_EQ(bonuses.armorEnhancement, 2);
}

TEST_F(InventoryTest, LearnedArmorEnhancementRaisesEveryEquippedPiece) {
  // The battle set-up sums the skills first, then adds the armour on top.
  Data::HeroSkillCatalog skills;
  Data::HeroSkill mastery;
  mastery.id = "armor_mastery";
  mastery.effect = Data::HeroSkillEffect::ArmorEnhancement;
  mastery.perLevel = 1;
  Data::HeroSkill greed;
  greed.id = "greed";
  greed.effect = Data::HeroSkillEffect::Gold;
  greed.perLevel = 0.05f;
  skills.skills = {mastery, greed};
  catalog.armor.push_back(Armor("robbers_gloves", ArmorEffect::Gold, 0.2f, 0.01f));
  profile.SetSkillLevel("armor_mastery", 2);
  profile.SetSkillLevel("greed", 4);
  profile.items = {ItemEntry{1, ItemKind::Armor, "lucky_cloak", 5}, ItemEntry{2, ItemKind::Armor, "robbers_gloves", 0}};
  profile.equippedArmor = {2, 1};

  // AddArmorBonuses reads armorEnhancement from the bonuses passed in, so the skill sum has to be
  // there first. The cloak then counts as +7 and gives 0.24, and the gloves as +2 and give 0.22,
  // which joins the 0.2 gold from greed.
  auto bonuses = HeroSkills::Bonuses(profile, &skills);
  Inventory::AddArmorBonuses(bonuses, profile, catalog);
  EXPECT_EQ(bonuses.armorEnhancement, 2);
  EXPECT_FLOAT_EQ(bonuses.luck, 0.24f);
  EXPECT_FLOAT_EQ(bonuses.gold, 0.05f * 4 + (0.2f + 0.01f * 2));
}

TEST_F(InventoryTest, EveryArmorEffectFeedsItsOwnBonus) {
  struct Case {
    ArmorEffect effect;
    float Battle::HeroBonuses::*field;
  } cases[] = {
      {ArmorEffect::Exp, &Battle::HeroBonuses::exp},
      {ArmorEffect::Gold, &Battle::HeroBonuses::gold},
      {ArmorEffect::Luck, &Battle::HeroBonuses::luck},
      {ArmorEffect::HeroHp, &Battle::HeroBonuses::heroHp},
      {ArmorEffect::HeroRegen, &Battle::HeroBonuses::heroRegen},
      {ArmorEffect::HeroMoveSpeed, &Battle::HeroBonuses::heroMoveSpeed},
      {ArmorEffect::ManaMax, &Battle::HeroBonuses::manaMax},
      {ArmorEffect::ManaRegen, &Battle::HeroBonuses::manaRegen},
      {ArmorEffect::SoulRegen, &Battle::HeroBonuses::soulRegen},
      {ArmorEffect::SoulMax, &Battle::HeroBonuses::soulMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.effect));
    // Base 3 and 1 per level make the +2 piece worth 5. The unequipped piece would add 3 and the
    // one in the closed slot 13, so a wrong read changes the sum. Small whole numbers are exact as
    // floats, which the byte comparison needs.
    catalog.armor = {Armor("piece", c.effect, 3, 1)};
    PlayerProfile p;
    p.items = {ItemEntry{1, ItemKind::Armor, "piece", 2}, ItemEntry{2, ItemKind::Armor, "piece", 0},
               ItemEntry{3, ItemKind::Armor, "piece", 10}};
    p.equippedArmor = {1, 0, 3};  // the third slot is closed
    Battle::HeroBonuses bonuses;
    Inventory::AddArmorBonuses(bonuses, p, catalog);
    EXPECT_EQ(bonuses.*c.field, 5.0f);
    Battle::HeroBonuses expected;
    expected.*c.field = 5.0f;
    EXPECT_EQ(0, std::memcmp(&bonuses, &expected, sizeof bonuses));
  }
}

}  // namespace
}  // namespace Velmora::Ossward::Progress
