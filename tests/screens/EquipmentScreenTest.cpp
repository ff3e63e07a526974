/*
 * Exercises the Equipment screen in its two modes, the bag with its slots and the shop list, and
 * checks what each tap does to the profile, the saves, the sounds and the picture. A case builds a
 * profile, boots it through one of two helpers, selects an item by click or by call, and reads the
 * detail panel and the rows back by object path. The mode is carried by a static flag that is set
 * before the boot and used up by it, so the fixture clears it around each case. Layout, sorting,
 * price and rounding rules are held to fixed numbers, while other prices come from the loaded item
 * catalog.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "ShopScreenTestSupport.h"
#include "data/BattleConfig.h"
#include "data/ItemCatalog.h"
#include "engine/core/Assets.h"
#include "engine/ui/ScrollRect.h"
#include "progress/Inventory.h"
#include "screens/EquipmentScreen.h"
#include "screens/ShopScreen.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

using E = EquipmentScreen;
using Data::ItemKind;
using Progress::Inventory;

// Boots the screen in either mode and reads rows back by name or by index. The item catalog it
// holds is the loaded asset itself, so a case that changes it has to restore it.
class EquipmentScreenTest : public ShopScreensTest {
 protected:
  void SetUp() override {
    ShopScreensTest::SetUp();
    // The flag is static and outlives a case. Clearing it here and in TearDown keeps a case that
    // failed before its boot from opening the next one in the shop.
    E::OpenOnShop = false;
    items = Engine::Assets::Load<Data::ItemCatalog>(Data::ContentNames::Items);
    ASSERT_NE(items, nullptr);
    // The layout cases below lean on the authored slot counts.
    ASSERT_EQ(items->staffSlots, 3);
    ASSERT_EQ(items->armorSlots, 2);
  }
  void TearDown() override {
    E::OpenOnShop = false;
    ShopScreensTest::TearDown();
  }

  void BootBag(Progress::PlayerProfile p) { BootOn("Equipment", std::move(p)); }
  // The flag has to be set before the boot, because the screen reads it while loading.
  void BootShop(Progress::PlayerProfile p) {
    E::OpenOnShop = true;
    BootOn("Equipment", std::move(p));
  }
  E& Screen() const { return *host->Require("EquipmentScreen").GetComponent<E>(); }
  // Gives the rows in display order. Rows are named after the item's id, so two copies of one item
  // give the same name twice.
  std::vector<std::string> Rows() const { return ChildNames("Equipment/List/Content"); }
  // Goes by index, not by path, because rows with equal names could not be told apart by their
  // path.
  std::string RowLevel(int index) const {
    Engine::Transform* row = host->Require("Equipment/List/Content").GetTransform().Child(index);
    return row->Find("Level")->Owner().GetComponent<Engine::Text>()->GetText();
  }

  const Data::ItemCatalog* items = nullptr;
};

// Boots by hand with an empty profile, because the save being counted happens during the boot
// itself. Equipped items are listed first, and by id among themselves, so the mend row standing
// ahead of the equipped bolt shows that both are equipped.
TEST_F(EquipmentScreenTest, FirstVisitGivesTheStarterKitWithOneSaveAndShowsItEquipped) {
  SetProfile({});
  host->Boot("Equipment");
  EXPECT_EQ(saveCount, 1);
  EXPECT_TRUE(Profile().starterKitGiven);
  ASSERT_EQ(Profile().items.size(), 2u);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Item_bone_mend", "Item_soul_bolt"}));
  EXPECT_TRUE(host->Find("Equipment/List/Content/Item_soul_bolt/Equipped"));
  EXPECT_EQ(host->Text("Equipment/List/Content/Item_soul_bolt/Equipped/Label"), "Equipped");
  EXPECT_EQ(Key("Equipment/StaffSlot_0/Name"), "spell.soul_bolt.name");
  EXPECT_EQ(host->Text("Equipment/StaffSlot_0/Name"), "Soul Bolt");
  EXPECT_EQ(host->Text("Equipment/StaffSlot_0/Level"), "+0");
  EXPECT_EQ(Key("Equipment/StaffSlot_2/Name"), "equipment.empty_slot");
  EXPECT_EQ(host->Text("Equipment/Capacity"), "2/100");
  EXPECT_FALSE(Active("Equipment/List/Empty"));
  // Nothing selected: the hint stands in for the panel.
  EXPECT_FALSE(Active("Equipment/Detail"));
  EXPECT_TRUE(Active("Equipment/SelectHint"));
  EXPECT_TRUE(host->Find("Equipment/SkillsPage"));
  EXPECT_TRUE(host->Find("Equipment/GearPage"));
}

// Positions are measured from the top left corner, so going down makes y more negative. Slots are
// 78 high with a gap of 8, a pitch of 86: -275, -361, -447 for the staffs and -603, -689, -775 for
// the armour.
TEST_F(EquipmentScreenTest, SlotsHeadingsListAndPanelSitWhereTheLayoutPutsThem) {
  BootBag(WithBag({}));
  struct Case {
    const char* path;
    Vector2 position, size;
  } cases[] = {
      {"Equipment/equipment.staffs", {60, -220}, {480, 50}}, {"Equipment/StaffSlot_0", {60, -275}, {480, 78}},
      {"Equipment/StaffSlot_1", {60, -361}, {480, 78}},      {"Equipment/StaffSlot_2", {60, -447}, {480, 78}},
      {"Equipment/equipment.armor", {60, -548}, {480, 50}},  {"Equipment/ArmorSlot_0", {60, -603}, {480, 78}},
      {"Equipment/ArmorSlot_1", {60, -689}, {480, 78}},      {"Equipment/ArmorSlot_2", {60, -775}, {480, 78}},
      {"Equipment/equipment.bag", {600, -220}, {480, 50}},   {"Equipment/Capacity", {1080, -220}, {220, 50}},
      {"Equipment/List", {600, -290}, {700, 584}},           {"Equipment/Detail", {1340, -210}, {520, 700}},
      {"Equipment/SelectHint", {1340, -530}, {520, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Anchored(c.path), c.position);
    EXPECT_EQ(host->Require(c.path).Rect()->SizeDelta(), c.size);
    EXPECT_EQ(host->Require(c.path).Rect()->AnchorMin(), UiBuilder::TopLeft);
  }
  // Two authored armour slots plus the one for sale make three, numbered 0 to 2; a fourth must not
  // appear.
  EXPECT_FALSE(host->Find("Equipment/ArmorSlot_3"));
  EXPECT_EQ(Get<Engine::ScrollRect>("Equipment/List")->ScrollSensitivity(), 40);
  // The bag is empty: the hint shows, and without art the slots keep their flat colour.
  EXPECT_TRUE(Active("Equipment/List/Empty"));
  EXPECT_EQ(host->Text("Equipment/List/Empty"), "Your bag is empty");
  EXPECT_EQ(ImageAt("Equipment/StaffSlot_0")->GetColor(), E::SlotColor);
  EXPECT_FALSE(host->Find("Equipment/StaffSlot_0/Icon"));
  // Before it is bought the last armour slot offers itself for gems.
  EXPECT_EQ(Key("Equipment/ArmorSlot_2/Name"), "equipment.open_slot");
  EXPECT_EQ(host->Text("Equipment/ArmorSlot_2/Name"), "Open slot · " + N0(items->extraArmorSlotGems) + " gems");
}

// Each sorting rule is tested against the one after it: the worn plate leads although it is
// armour, the +1 mend comes before the +9 bolt because the id outranks enhancement, and
// enhancement decides between the two hoods, +5 before +3.
TEST_F(EquipmentScreenTest, BagListsEquippedFirstThenStaffsThenIdThenHigherEnhancement) {
  auto p =
      WithBag({Staff(1, "soul_bolt", 9), Armor(2, "bone_plate", 2), Armor(3, "sage_hood", 3), Armor(4, "sage_hood", 5),
               Staff(5, "bone_mend", 1), Armor(6, "bat_boots", 0), Armor(7, "bat_boots", 0)});
  p.equippedArmor = {2};
  BootBag(std::move(p));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Item_bone_plate", "Item_bone_mend", "Item_soul_bolt", "Item_bat_boots",
                                              "Item_bat_boots", "Item_sage_hood", "Item_sage_hood"}));
  EXPECT_EQ(RowLevel(0), "+2");
  EXPECT_EQ(RowLevel(2), "+9");
  EXPECT_EQ(RowLevel(5), "+5");
  EXPECT_EQ(RowLevel(6), "+3");
  // Equal items keep their order in the bag: the first one is uid 6.
  Screen().SelectItem(6);
  host->Step();
  // Both pairs of boots share this path, which leads to the first of the two rows. Its selected
  // colour therefore shows that uid 6 is listed ahead of uid 7.
  EXPECT_EQ(ImageAt("Equipment/List/Content/Item_bat_boots")->GetColor(), E::RowSelected);
  EXPECT_EQ(host->Text("Equipment/Capacity"), "7/100");
}

// A bag longer than the list: at rest every row is either wholly inside the
// list or wholly below it, never cut through its name.
TEST_F(EquipmentScreenTest, ALongBagShowsWholeRowsOnly) {
  // Twelve rows are more than the list can show. With a padding of 10, rows of 76 and gaps of 6,
  // the eighth row would begin at 10 + 7 x 82 = 584, exactly the list's height, so seven rows show
  // whole and the eighth starts at the edge.
  std::vector<Progress::ItemEntry> bag;
  for (int uid = 1; uid <= 12; ++uid) bag.push_back(Armor(uid, "bone_plate", uid));
  BootBag(WithBag(bag));
  const Rect list = host->Require("Equipment/List").Rect()->CanvasRect();
  Engine::Transform& content = host->Require("Equipment/List/Content").GetTransform();
  ASSERT_EQ(content.ChildCount(), 12);
  int whole = 0;
  for (int i = 0; i < content.ChildCount(); ++i) {
    const Rect row = content.Child(i)->AsRect()->CanvasRect();
    // Canvas y grows upwards, so a row lies below the list when its top edge is no higher than the
    // list's bottom edge. Half a unit of tolerance absorbs rounding in the layout.
    const bool inside = row.y >= list.y - 0.5f && row.y + row.height <= list.y + list.height + 0.5f;
    const bool below = row.y + row.height <= list.y + 0.5f;
    EXPECT_TRUE(inside || below) << "row " << i << " is cut by the list's edge";
    whole += inside ? 1 : 0;
  }
  EXPECT_EQ(whole, E::VisibleRows);
}

// Walks through one session in which each tap starts from the state the last one left, so the
// order of the steps matters and the save count runs on. Selecting alone never saves; a changed
// slot saves once.
TEST_F(EquipmentScreenTest, ClickingRowsSelectsAndSlotTapsEquipSelectOrClear) {
  auto p = WithBag({Staff(1, "soul_bolt"), Staff(2, "bone_mend"), Armor(3, "bone_plate")});
  p.equippedStaffs = {1};
  BootBag(std::move(p));

  ASSERT_TRUE(host->Click("Equipment/List/Content/Item_bone_mend"));
  EXPECT_EQ(Screen().SelectedUid(), 2);
  EXPECT_TRUE(Active("Equipment/Detail"));
  EXPECT_FALSE(Active("Equipment/SelectHint"));
  EXPECT_EQ(host->Text("Equipment/Detail/Name"), host->Text("Equipment/List/Content/Item_bone_mend/Name"));
  EXPECT_EQ(Key("Equipment/Detail/Name"), "spell.bone_mend.name");
  EXPECT_EQ(saveCount, 0);

  // A staff selected and an armour slot tapped: the armour slot's occupant (none) is selected instead.
  ASSERT_TRUE(host->Click("Equipment/ArmorSlot_0"));
  EXPECT_EQ(Screen().SelectedUid(), 0);
  // An empty list and a 0 in the first place both mean that nothing is worn there, so either is
  // accepted.
  EXPECT_TRUE(Profile().equippedArmor.empty() || Profile().equippedArmor[0] == 0);
  EXPECT_EQ(saveCount, 0);

  // Selecting the staff again and tapping the occupied staff slot swaps it in, saving once, silently.
  Screen().SelectItem(2);
  // The sound log is emptied so that the check below covers the swap alone.
  device.ClearLog();
  ASSERT_TRUE(host->Click("Equipment/StaffSlot_0"));
  EXPECT_EQ(Inventory::InSlot(Profile(), ItemKind::Staff, 0), 2);
  EXPECT_FALSE(Inventory::IsEquipped(Profile(), 1));
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Plays("unlock"), 0);
  EXPECT_EQ(Screen().SelectedUid(), 2);
  EXPECT_EQ(ImageAt("Equipment/StaffSlot_0")->GetColor(), E::SlotSelected);

  // Tapping the slot that holds the selection keeps it and only redraws.
  ASSERT_TRUE(host->Click("Equipment/StaffSlot_0"));
  EXPECT_EQ(Screen().SelectedUid(), 2);
  EXPECT_EQ(saveCount, 1);

  // An empty staff slot takes the selected staff, which leaves its old slot.
  ASSERT_TRUE(host->Click("Equipment/StaffSlot_1"));
  EXPECT_EQ(Inventory::InSlot(Profile(), ItemKind::Staff, 1), 2);
  // Moving a staff leaves a 0 in its old slot. The list is not closed up, since an item's place in
  // it is its slot number.
  EXPECT_EQ(Inventory::InSlot(Profile(), ItemKind::Staff, 0), 0);
  EXPECT_EQ(saveCount, 2);
  EXPECT_EQ(Key("Equipment/StaffSlot_0/Name"), "equipment.empty_slot");

  // With the selection cleared, tapping an occupied slot selects its item.
  Screen().SelectItem(0);
  EXPECT_FALSE(Active("Equipment/Detail"));
  ASSERT_TRUE(host->Click("Equipment/StaffSlot_1"));
  EXPECT_EQ(Screen().SelectedUid(), 2);
  EXPECT_EQ(saveCount, 2);
}

// One gem short comes first: the tap must neither open the slot, nor save, nor play a sound. With
// enough gems the same tap buys it, and the five left over show that the exact price was taken.
TEST_F(EquipmentScreenTest, ExtraArmorSlotIsBoughtOnceWithGemsAndRefusedWithout) {
  BootBag(WithBag({Armor(1, "bone_plate")}, 0, items->extraArmorSlotGems - 1));
  ASSERT_TRUE(host->Click("Equipment/ArmorSlot_2"));
  EXPECT_FALSE(Profile().extraArmorSlot);
  EXPECT_EQ(saveCount, 0);
  EXPECT_EQ(Plays("unlock"), 0);

  // The gems are written straight to the profile with no redraw, so the tap has to judge by the
  // wallet as it is at that moment.
  Profile().gems = items->extraArmorSlotGems + 5;
  ASSERT_TRUE(host->Click("Equipment/ArmorSlot_2"));
  EXPECT_TRUE(Profile().extraArmorSlot);
  EXPECT_EQ(Profile().gems, 5);
  EXPECT_EQ(Plays("unlock"), 1);
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Key("Equipment/ArmorSlot_2/Name"), "equipment.empty_slot");

  // Now an ordinary slot: with the armour selected, a tap equips it there.
  Screen().SelectItem(1);
  ASSERT_TRUE(host->Click("Equipment/ArmorSlot_2"));
  EXPECT_EQ(Inventory::InSlot(Profile(), ItemKind::Armor, 2), 1);
  // The unchanged gems and sound count show that the tap equipped the armour, and did not buy the
  // slot a second time.
  EXPECT_EQ(Profile().gems, 5);
  EXPECT_EQ(Plays("unlock"), 1);
  EXPECT_EQ(saveCount, 2);
}

// A value is the base plus the step times the enhancement, and fractions are then shown times 100.
// Gold: 0.1 + 3 x 0.02 = 0.16, shown as 16; hero HP: 50 + 3 x 10 = 80, shown as it is.
TEST_F(EquipmentScreenTest, ArmorValuesShowFractionsAsPercentagesAndAmountsAsThey) {
  struct Case {
    Data::ArmorEffect effect;
    float base, per;
    int enhancement;
    float shown;
  } cases[] = {
      {Data::ArmorEffect::Gold, 0.1f, 0.02f, 3, 16.f},   {Data::ArmorEffect::HeroHp, 50, 10, 3, 80},
      {Data::ArmorEffect::ManaMax, 10, 2, 1, 12},        {Data::ArmorEffect::SoulMax, 20, 4, 0, 20},
      {Data::ArmorEffect::Exp, 0.05f, 0.01f, 0, 5.f},    {Data::ArmorEffect::SoulRegen, 0.08f, 0.015f, 2, 11.f},
      {Data::ArmorEffect::HeroMoveSpeed, 0.1f, 0, 0, 10}};
  for (const Case& c : cases) {
    Data::ArmorItem piece;
    piece.effect = c.effect;
    piece.baseValue = c.base;
    piece.perEnhancement = c.per;
    // The fractions have no exact binary form, so the comparison allows a small error.
    EXPECT_NEAR(E::ArmorDisplayValue(piece, c.enhancement), c.shown, 1e-4f) << static_cast<int>(c.effect);
  }
}

// The kind decides which field is read: damage for bolt, judgment and rot, amount for mend and
// harvest, duration for shriek. Power scales a hit or a heal, 40 x 1.25 = 50 and 60 x 1.5 = 90,
// but not the stun, which stays at 1.5 with power 3.
TEST_F(EquipmentScreenTest, StaffFiguresAreTheHitTheHealTheSoulOrTheStun) {
  using Data::SpellKind;
  struct Case {
    SpellKind kind;
    float power;
    float shown;
  } cases[] = {{SpellKind::Bolt, 1.25f, 50}, {SpellKind::Judgment, 1, 40}, {SpellKind::Rot, 2, 80},
               {SpellKind::Mend, 1.5f, 90},  {SpellKind::Harvest, 1, 60},  {SpellKind::Shriek, 3, 1.5f}};
  for (const Case& c : cases) {
    Data::SpellData spell;
    spell.kind = c.kind;
    spell.damage = 40;
    // Set to a value that no expected figure contains, so reading the minimum instead of the
    // damage would show.
    spell.damageMin = 10;
    spell.amount = 60;
    spell.duration = 1.5f;
    EXPECT_FLOAT_EQ(E::StaffDisplayValue(spell, c.power), c.shown) << static_cast<int>(c.kind);
  }
}

// The value 7 is no named kind. It must take the armour path and still give a usable key, so staff
// is the one kind that is tested for.
TEST_F(EquipmentScreenTest, IconAndNameKeysTreatEveryKindButStaffAsArmour) {
  EXPECT_EQ(E::IconName(ItemKind::Staff, "soul_bolt"), "icon_staff_soul_bolt");
  EXPECT_EQ(E::NameKey(ItemKind::Staff, "soul_bolt"), "spell.soul_bolt.name");
  EXPECT_EQ(E::IconName(ItemKind::Armor, "bone_plate"), "icon_armor_bone_plate");
  EXPECT_EQ(E::NameKey(ItemKind::Armor, "bone_plate"), "armor.bone_plate.name");
  EXPECT_EQ(E::IconName(static_cast<ItemKind>(7), "x"), "icon_armor_x");
  EXPECT_EQ(E::NameKey(static_cast<ItemKind>(7), "x"), "armor.x.name");
}

// The step of 0.125 is exact in binary, so one enhancement gives exactly 112.5 percent, a true
// tie. Rounding half up would show 113.
TEST_F(EquipmentScreenTest, StaffDetailShowsManaAndPowerRoundedToEven) {
  BootBag(WithBag({Staff(1, "soul_bolt", 1), Staff(2, "bone_mend", 0), Armor(3, "bone_plate", 3)}));
  Data::BattleConfig config;
  config.staffPowerPerEnhancement = 0.125f;
  // The screen keeps a pointer to this local object, which is why it is cleared again at the end
  // of the case.
  Screen().battleConfig = &config;
  Screen().SelectItem(1);
  const Data::StaffItem* bolt = items->FindStaff("soul_bolt");
  ASSERT_NE(bolt, nullptr);
  EXPECT_TRUE(Active("Equipment/Detail/Stats"));
  EXPECT_EQ(IntVar("Equipment/Detail/Stats", "power"), 112);  // 112.5 to the even neighbour
  EXPECT_EQ(IntVar("Equipment/Detail/Stats", "cost"), bolt->spell->manaCost);
  EXPECT_EQ(Key("Equipment/Detail/Info"), "spell.soul_bolt.desc");
  EXPECT_EQ(host->Text("Equipment/Detail/Level"), "+1");

  // The description reads the hit at that power: 70 x 1.125.
  EXPECT_EQ(host->Text("Equipment/Detail/Info"),
            "Fires a bolt of soul at the nearest enemy ahead for 79 damage. Every 5 enhancement levels, it strikes one "
            "more enemy.");

  // Without enhancement the power is the plain 100 percent, so the heal is shown at its authored
  // figure.
  Screen().SelectItem(2);
  EXPECT_EQ(IntVar("Equipment/Detail/Stats", "power"), 100);
  EXPECT_EQ(host->Text("Equipment/Detail/Info"),
            "Knits the wounds of the Revenant and of every ally in its aura, healing 300 HP.");

  Screen().SelectItem(3);
  // Armour has neither mana cost nor power, so the line for them is hidden and not left with the
  // last staff's numbers.
  EXPECT_FALSE(Active("Equipment/Detail/Stats"));
  EXPECT_EQ(Key("Equipment/Detail/Info"), "armor.bone_plate.desc");
  const Data::ArmorItem* plate = items->FindArmor("bone_plate");
  ASSERT_NE(plate, nullptr);
  // The text is given the same figure that the display function returns, which ties the
  // description to the table of values tested above.
  EXPECT_FLOAT_EQ(Label("Equipment/Detail/Info")->text.FindFloat("value")->Value(), E::ArmorDisplayValue(*plate, 3));
  Screen().battleConfig = nullptr;
}

// What a piece gives, and what enhancing it changes, is read in its text.
TEST_F(EquipmentScreenTest, ArmourDetailReadsThePiecesFigure) {
  BootBag(WithBag(
      {Armor(1, "bone_plate", 3), Armor(2, "sage_hood", 2), Armor(3, "moss_robe", 1), Armor(4, "jar_pack", 0)}));
  // One row for each form the figure can take: a plain amount, a whole percentage, and a
  // percentage that needs its decimal, since 0.6 rounded to a whole number would mislead.
  const struct {
    int uid;
    const char* shown;
  } cases[] = {{1, "Raises the Revenant's maximum HP by 320."},
               {2, "7% more EXP from every battle."},
               {3, "In battle the Revenant heals 0.6% of its maximum HP every second."},
               {4, "Raises the soul maximum by 20."}};
  for (const auto& c : cases) {
    Screen().SelectItem(c.uid);
    host->Step();
    EXPECT_EQ(host->Text("Equipment/Detail/Info"), c.shown) << c.uid;
  }
}

// The price is twice the next level: from +4 that is 2 x (4 + 1) = 10 gems. The case tries 9 gems,
// then exactly 10, then an item at the cap with gems to spare.
TEST_F(EquipmentScreenTest, EnhanceFollowsTheCapAndGemsAndRecordsTheGoal) {
  const int cap = items->enhancementCapBase;
  // A staff at +4 must still have a level to gain, or the first half of the case would meet the
  // cap and not the price.
  ASSERT_GE(cap, 5);
  BootBag(WithBag({Staff(1, "soul_bolt", 4), Armor(2, "bone_plate", cap)}, 0, 9));
  Screen().SelectItem(1);
  // +4 costs 10 gems; 9 are not enough.
  EXPECT_EQ(IntVar("Equipment/Detail/EnhanceButton/Label", "gems"), 10);
  EXPECT_FALSE(Interactable("Equipment/Detail/EnhanceButton"));
  // The click reports true even on a disabled button, so the refusal shows in the missing save and
  // not in the return value.
  ASSERT_TRUE(host->Click("Equipment/Detail/EnhanceButton"));
  EXPECT_EQ(saveCount, 0);

  Profile().gems = 10;
  // Gems set straight in the profile do not redraw the panel, so the button has to be brought up
  // to date by hand.
  Screen().Refresh();
  EXPECT_TRUE(Interactable("Equipment/Detail/EnhanceButton"));
  ASSERT_TRUE(host->Click("Equipment/Detail/EnhanceButton"));
  EXPECT_EQ(Inventory::Find(Profile(), 1)->enhancement, 5);
  EXPECT_EQ(Profile().gems, 0);
  EXPECT_EQ(Plays("unlock"), 1);
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Profile().Total("ItemEnhancements"), 1);
  EXPECT_EQ(Screen().SelectedUid(), 1);
  EXPECT_EQ(host->Text("Equipment/Detail/Level"), "+5");

  // At the cap: the capped text and a disabled button, whatever the gems.
  Profile().gems = 100000;
  Screen().SelectItem(2);
  EXPECT_EQ(Key("Equipment/Detail/EnhanceButton/Label"), "equipment.enhance_capped");
  EXPECT_EQ(host->Text("Equipment/Detail/EnhanceButton/Label"), "Max enhancement +" + std::to_string(cap));
  EXPECT_FALSE(Interactable("Equipment/Detail/EnhanceButton"));
}

// At -3 the formula gives a price of 2 x (-3 + 1) = -4, which any wallet could pay and which would
// hand out gems. The button and the action behind it must both refuse, so the action is also
// called directly.
TEST_F(EquipmentScreenTest, ANegativeLevelFromADamagedSaveCannotBeEnhanced) {
  BootBag(WithBag({Staff(1, "soul_bolt", -3)}, 0, 1000));
  Screen().SelectItem(1);
  EXPECT_FALSE(Interactable("Equipment/Detail/EnhanceButton"));
  Screen().Enhance();
  EXPECT_EQ(Profile().gems, 1000);
  EXPECT_EQ(saveCount, 0);
}

// Prices are held within the range of an int. Half the largest int is 1073741823; one more,
// doubled, is 2147483648, just past the largest value, so the price stops at 2147483647.
TEST_F(EquipmentScreenTest, ALevelFromADamagedSaveNamesAPriceThatDoesNotWrap) {
  // Twice the largest level would wrap to nothing; the price stays the
  // largest there is, and negative levels keep the plain formula.
  const struct {
    int level;
    int gems;
  } cases[] = {{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
               {std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max()},
               {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
               {-3, -4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    BootBag(WithBag({Staff(1, "soul_bolt", c.level)}, 0, 1000));
    Screen().SelectItem(1);
    EXPECT_EQ(IntVar("Equipment/Detail/EnhanceButton/Label", "gems"), c.gems);
    // The disabled state has a different cause from case to case: the two large levels cost more
    // than the 1000 gems, while the two negative levels have prices below zero and are refused all
    // the same.
    EXPECT_FALSE(Interactable("Equipment/Detail/EnhanceButton"));
  }
}

// The refusal has to come from the equip action itself, since the button stays enabled in the bag.
TEST_F(EquipmentScreenTest, EquippingWithoutAnySlotOfTheKindIsRefusedWithoutASave) {
  // The slot count is changed in the loaded catalog, which the screen and the fixture both use, so
  // the old value is kept and put back right after the click.
  auto* catalog = const_cast<Data::ItemCatalog*>(items);
  const int staffSlots = catalog->staffSlots;
  catalog->staffSlots = 0;
  BootBag(WithBag({Staff(1, "soul_bolt")}));
  Screen().SelectItem(1);
  EXPECT_TRUE(Interactable("Equipment/Detail/PrimaryButton"));
  ASSERT_TRUE(host->Click("Equipment/Detail/PrimaryButton"));
  catalog->staffSlots = staffSlots;
  EXPECT_TRUE(Profile().equippedStaffs.empty());
  EXPECT_FALSE(Inventory::IsEquipped(Profile(), 1));
  EXPECT_EQ(saveCount, 0);
}

// Selling needs the item to be taken off first; the sell price is the same before and after, and
// only the button's state changes. The sale clears the selection, so the panel cannot go on
// showing an item that no longer exists.
TEST_F(EquipmentScreenTest, EquippedItemsCannotBeSoldUntilUnequippedAndASaleClearsThePanel) {
  auto p = WithBag({Staff(1, "soul_bolt", 2)}, 100);
  p.equippedStaffs = {1};
  BootBag(std::move(p));
  Screen().SelectItem(1);
  const int price = items->SellPrice(ItemKind::Staff, "soul_bolt", 2);
  EXPECT_EQ(Key("Equipment/Detail/PrimaryButton/Label"), "equipment.unequip");
  EXPECT_EQ(IntVar("Equipment/Detail/SellButton/Label", "gold"), price);
  EXPECT_FALSE(Interactable("Equipment/Detail/SellButton"));
  // The equip button is never disabled.
  EXPECT_TRUE(Interactable("Equipment/Detail/PrimaryButton"));

  ASSERT_TRUE(host->Click("Equipment/Detail/PrimaryButton"));
  EXPECT_FALSE(Inventory::IsEquipped(Profile(), 1));
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Key("Equipment/Detail/PrimaryButton/Label"), "equipment.equip");
  EXPECT_TRUE(Interactable("Equipment/Detail/SellButton"));
  EXPECT_EQ(IntVar("Equipment/Detail/SellButton/Label", "gold"), price);
  EXPECT_EQ(host->Text("Equipment/Detail/SellButton/Label"), "Sell " + N0(price));

  ASSERT_TRUE(host->Click("Equipment/Detail/SellButton"));
  EXPECT_TRUE(Profile().items.empty());
  // The starting 100 gold makes sure that the price is added to the wallet and does not replace
  // it.
  EXPECT_EQ(Profile().gold, 100 + price);
  EXPECT_EQ(Plays("coin"), 1);
  EXPECT_EQ(saveCount, 2);
  EXPECT_EQ(Screen().SelectedUid(), 0);
  EXPECT_FALSE(Active("Equipment/Detail"));
  EXPECT_TRUE(Active("Equipment/SelectHint"));
  EXPECT_TRUE(Active("Equipment/List/Empty"));
}

// Runs equip, enhance, sell, slot purchase and unequip in one session with every save failing. A
// successful save would redraw the screen by itself, so each step here checks that the action does
// its own redraw.
TEST_F(EquipmentScreenTest, EveryActionRedrawsFromMemoryWhenItsSaveFails) {
  // Pays for the extra slot and leaves 40, of which the step from +1 to +2 takes 2 x (1 + 1) = 4.
  const int gems = items->extraArmorSlotGems + 40;
  BootBag(WithBag({Staff(1, "soul_bolt"), Staff(2, "bone_mend", 1), Armor(3, "bone_plate")}, 100, gems));
  // Created after the boot, so the screen comes up normally, and in force until the case ends.
  FailingSaves failing(host->DataPath());
  // Compares the frame with the profile in memory, not with fixed numbers, so it can be repeated
  // after each action that moves gold or gems.
  const auto frameShowsTheWallet = [this] {
    EXPECT_EQ(host->Text("Equipment/MenuFrame/GoldPill/Gold"), N0(Profile().gold));
    EXPECT_EQ(host->Text("Equipment/MenuFrame/GemsPill/Gems"), N0(Profile().gems));
  };

  ASSERT_TRUE(host->Click("Equipment/List/Content/Item_soul_bolt"));
  ASSERT_TRUE(host->Click("Equipment/Detail/PrimaryButton"));
  ASSERT_TRUE(Inventory::IsEquipped(Profile(), 1));
  EXPECT_EQ(Key("Equipment/Detail/PrimaryButton/Label"), "equipment.unequip");
  EXPECT_EQ(Key("Equipment/StaffSlot_0/Name"), "spell.soul_bolt.name");
  EXPECT_TRUE(host->Find("Equipment/List/Content/Item_soul_bolt/Equipped"));

  ASSERT_TRUE(host->Click("Equipment/List/Content/Item_bone_mend"));
  ASSERT_TRUE(host->Click("Equipment/Detail/EnhanceButton"));
  // The index follows the order of the bag in the profile, where the mend is second, and not the
  // sorted order on the screen.
  EXPECT_EQ(Profile().items[1].enhancement, 2);
  EXPECT_EQ(host->Text("Equipment/Detail/Level"), "+2");
  frameShowsTheWallet();

  ASSERT_TRUE(host->Click("Equipment/Detail/SellButton"));
  host->Step();
  EXPECT_EQ(Profile().items.size(), 2u);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Item_soul_bolt", "Item_bone_plate"}));
  EXPECT_FALSE(Active("Equipment/Detail"));
  frameShowsTheWallet();

  // The sale has cleared the selection, and the slot is not open yet, so this tap buys it. The
  // same tap further down, with the plate selected, equips.
  ASSERT_TRUE(host->Click("Equipment/ArmorSlot_2"));
  ASSERT_TRUE(Profile().extraArmorSlot);
  EXPECT_EQ(Key("Equipment/ArmorSlot_2/Name"), "equipment.empty_slot");
  frameShowsTheWallet();

  ASSERT_TRUE(host->Click("Equipment/List/Content/Item_bone_plate"));
  ASSERT_TRUE(host->Click("Equipment/ArmorSlot_2"));
  EXPECT_EQ(Key("Equipment/ArmorSlot_2/Name"), "armor.bone_plate.name");
  EXPECT_EQ(Key("Equipment/Detail/PrimaryButton/Label"), "equipment.unequip");
  ASSERT_TRUE(host->Click("Equipment/Detail/PrimaryButton"));
  EXPECT_EQ(Key("Equipment/ArmorSlot_2/Name"), "equipment.empty_slot");
  EXPECT_EQ(Key("Equipment/Detail/PrimaryButton/Label"), "equipment.equip");
  EXPECT_EQ(saveCount, 0) << "no save may have gone through";
}

// Buying has its own path, apart from the bag actions above, and must also bring the frame's gold
// up to date without the help of a save.
TEST_F(EquipmentScreenTest, AShopPurchaseWhoseSaveFailsStillShowsInTheFrame) {
  BootShop(WithBag({}, 600));
  FailingSaves failing(host->DataPath());
  ASSERT_TRUE(host->Click("Equipment/List/Content/Item_soul_bolt"));
  ASSERT_TRUE(host->Click("Equipment/Detail/PrimaryButton"));
  ASSERT_EQ(Profile().items.size(), 1u);
  EXPECT_EQ(saveCount, 0);
  EXPECT_EQ(host->Text("Equipment/MenuFrame/GoldPill/Gold"), N0(Profile().gold));
  // The expected state is worked out from the gold left and the price on the label, so the case
  // holds whatever the item costs.
  EXPECT_EQ(Interactable("Equipment/Detail/PrimaryButton"),
            Profile().gold >= IntVar("Equipment/Detail/PrimaryButton/Label", "gold"));
}

// With no slot free, the new staff takes the first one and the other two keep their places.
// Equipping is silent, so no sound of a purchase or sale may be heard.
TEST_F(EquipmentScreenTest, EquipWithEveryStaffSlotTakenReplacesSlotZero) {
  auto p = WithBag({Staff(1, "soul_bolt"), Staff(2, "bone_mend"), Staff(3, "grave_grip"), Staff(4, "hellfire")});
  p.equippedStaffs = {1, 2, 3};
  BootBag(std::move(p));
  Screen().SelectItem(4);
  ASSERT_TRUE(host->Click("Equipment/Detail/PrimaryButton"));
  EXPECT_EQ(Profile().equippedStaffs, (std::vector<int>{4, 2, 3}));
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Plays("unlock") + Plays("ui_buy") + Plays("coin"), 0);
}

TEST_F(EquipmentScreenTest, ShopModeListsWhatIsSoldAndBuysForGoldWhileTheBagHasRoom) {
  BootShop(WithBag({}, 600));
  EXPECT_EQ(Screen().Mode(), E::Tab::Shop);
  EXPECT_FALSE(E::OpenOnShop);
  EXPECT_FALSE(Active("Equipment/Capacity"));
  EXPECT_FALSE(Active("Equipment/List/Empty"));
  EXPECT_FALSE(host->Find("Equipment/StaffSlot_0"));
  EXPECT_TRUE(host->Find("Equipment/equipment.shop"));
  EXPECT_TRUE(host->Find("Equipment/Page_Items"));
  EXPECT_EQ(ImageAt("Equipment/Page_Items")->GetColor(), ShopScreen::TabSelected);
  EXPECT_EQ(ImageAt("Equipment/Page_Gacha")->GetColor(), ShopScreen::TabColor);
  EXPECT_FALSE(host->Find("Equipment/SkillsPage"));

  std::vector<std::string> expected;
  // Rebuilds the expected list from the catalog: staffs before armour, each in authored order and
  // not sorted as in the bag. A staff without a spell has no id to name its row and is left out.
  for (const auto& staff : items->staffs)
    if (staff.soldInShop && staff.spell) expected.push_back("Item_" + staff.spell->id);
  for (const auto& piece : items->armor)
    if (piece.soldInShop) expected.push_back("Item_" + piece.id);
  EXPECT_EQ(Rows(), expected);
  // The list above follows the catalog's own flags, so this line pins one staff that must not be
  // on sale whatever those flags say.
  EXPECT_EQ(std::find(expected.begin(), expected.end(), "Item_final_judgment"), expected.end());
  EXPECT_FALSE(host->Find("Equipment/List/Content/Item_soul_bolt/Equipped"));
  // The level of the goods depends on the profile, so it is read before the purchase and used for
  // both the row and the price.
  const int e = Inventory::ShopEnhancement(Profile(), *items);
  EXPECT_EQ(RowLevel(0), "+" + std::to_string(e));
  EXPECT_FALSE(Active("Equipment/Detail"));

  ASSERT_TRUE(host->Click("Equipment/List/Content/Item_soul_bolt"));
  const int price = items->ShopPrice(ItemKind::Staff, "soul_bolt", e);
  ASSERT_LE(price, 600);
  EXPECT_TRUE(Active("Equipment/Detail"));
  EXPECT_FALSE(Active("Equipment/Detail/EnhanceButton"));
  EXPECT_FALSE(Active("Equipment/Detail/SellButton"));
  EXPECT_EQ(Key("Equipment/Detail/PrimaryButton/Label"), "equipment.buy");
  EXPECT_EQ(IntVar("Equipment/Detail/PrimaryButton/Label", "gold"), price);
  EXPECT_TRUE(Interactable("Equipment/Detail/PrimaryButton"));
  ASSERT_TRUE(host->Click("Equipment/Detail/PrimaryButton"));
  ASSERT_EQ(Profile().items.size(), 1u);
  EXPECT_EQ(Profile().gold, 600 - price);
  EXPECT_EQ(Plays("ui_buy"), 1);
  EXPECT_EQ(saveCount, 1);
  // The selection stays, so the same item can be bought again; gold now falls short.
  EXPECT_TRUE(Active("Equipment/Detail"));
  EXPECT_EQ(Interactable("Equipment/Detail/PrimaryButton"), 600 - price >= price);
}

// The bag is filled to its limit and the gold is ample, so lack of room is the sole ground for
// refusal. The action is also called directly, to show that it does not lean on the disabled
// button.
TEST_F(EquipmentScreenTest, ShopBuyIsDisabledWithAFullBagEvenWithGold) {
  std::vector<Progress::ItemEntry> bag;
  for (int uid = 1; uid <= items->inventorySize; ++uid) bag.push_back(Armor(uid, "bat_boots"));
  BootShop(WithBag(std::move(bag), 1000000));
  Screen().SelectShop(ItemKind::Armor, "bone_plate");
  EXPECT_FALSE(Interactable("Equipment/Detail/PrimaryButton"));
  Screen().Primary();
  EXPECT_EQ(saveCount, 0);
  EXPECT_EQ(Plays("ui_buy"), 0);
  EXPECT_EQ(Profile().gold, 1000000);
}

// The first boot uses up the request for the shop. Without that, every later visit would open
// there as well.
TEST_F(EquipmentScreenTest, ShopModeIsConsumedSoTheNextLoadOpensTheBag) {
  BootShop(WithBag({}));
  host->Boot("Equipment");
  EXPECT_EQ(Screen().Mode(), E::Tab::Bag);
  EXPECT_TRUE(host->Find("Equipment/StaffSlot_0"));
}

// The art set has an icon for the bolt and none for the mend, so both row layouts appear side by
// side.
TEST_F(EquipmentScreenTest, WithArtRowsAndSlotsShowIconsSpritesAndTheEquippedTag) {
  UseArt("shop_screens_art");
  auto p = WithBag({Staff(1, "soul_bolt", 2), Staff(2, "bone_mend")});
  p.equippedStaffs = {1};
  BootBag(std::move(p));
  Screen().SelectItem(2);
  const std::string bolt = "Equipment/List/Content/Item_soul_bolt";
  const std::string mend = "Equipment/List/Content/Item_bone_mend";
  // The icon moves the name clear of it; a row without an icon sprite keeps the plain inset.
  ASSERT_TRUE(host->Find(bolt + "/Icon"));
  EXPECT_EQ(ImageAt(bolt + "/Icon")->GetSprite(), Art("icon_staff_soul_bolt"));
  // The left inset of 82 leaves room for the icon; a row without one keeps 4, so its name does not
  // start after a blank space.
  EXPECT_EQ(host->Require(bolt + "/Name").Rect()->OffsetMin(), (Vector2{82, 4}));
  EXPECT_FALSE(host->Find(mend + "/Icon"));
  EXPECT_EQ(host->Require(mend + "/Name").Rect()->OffsetMin(), (Vector2{4, 4}));
  // Rows wear the list-row sprites in white.
  EXPECT_EQ(ImageAt(mend)->GetSprite(), Art("ui_listrow_selected"));
  EXPECT_EQ(ImageAt(bolt)->GetSprite(), Art("ui_listrow_normal"));
  EXPECT_EQ(ImageAt(bolt)->GetColor(), (Color{1, 1, 1, 1}));
  // The tag sprite centres its label in white.
  EXPECT_EQ(ImageAt(bolt + "/Equipped")->GetSprite(), Art("ui_tag_equipped"));
  EXPECT_EQ(Get<Engine::Text>(bolt + "/Equipped/Label")->Alignment(), Engine::TextAlign::Center);
  EXPECT_EQ(Get<Engine::Text>(bolt + "/Equipped/Label")->GetColor(), (Color{1, 1, 1, 1}));

  // Slots: the item's icon where it has one, else the slot picture.
  ASSERT_TRUE(host->Find("Equipment/StaffSlot_0/Icon"));
  EXPECT_EQ(ImageAt("Equipment/StaffSlot_0/Icon")->GetSprite(), Art("icon_staff_soul_bolt"));
  EXPECT_EQ(ImageAt("Equipment/StaffSlot_1/Icon")->GetSprite(), Art("ui_slot"));
  EXPECT_EQ(host->Require("Equipment/StaffSlot_0/Name").Rect()->OffsetMin(), (Vector2{84, 4}));
  // Selecting an item also marks the slot that holds it, and choosing another returns the slot to
  // its normal sprite.
  Screen().SelectItem(1);
  EXPECT_EQ(ImageAt("Equipment/StaffSlot_0")->GetSprite(), Art("ui_listrow_selected"));
  Screen().SelectItem(2);
  EXPECT_EQ(ImageAt("Equipment/StaffSlot_0")->GetSprite(), Art("ui_listrow_normal"));
}

// The detail panel heads with the item's picture and sets the name and level
// beside it; an item without a picture gives their place back.
TEST_F(EquipmentScreenTest, TheDetailShowsTheItemsPictureWithTheNameBesideIt) {
  // Selects an item with a picture first and one without second, so the second half also proves
  // that the layout moves back and not just that it starts out right.
  UseArt("shop_screens_art");
  BootBag(WithBag({Staff(1, "soul_bolt", 2), Staff(2, "bone_mend")}));
  Screen().SelectItem(1);
  host->Step();
  ASSERT_TRUE(Active("Equipment/Detail/Icon"));
  EXPECT_EQ(ImageAt("Equipment/Detail/Icon")->GetSprite(), Art("icon_staff_soul_bolt"));
  EXPECT_TRUE(ImageAt("Equipment/Detail/Icon")->PreserveAspect());
  const Rect icon = CanvasRect("Equipment/Detail/Icon"), name = CanvasRect("Equipment/Detail/Name");
  const Rect level = CanvasRect("Equipment/Detail/Level"), panel = CanvasRect("Equipment/Detail");
  const Rect info = CanvasRect("Equipment/Detail/Info");
  EXPECT_GE(name.x, icon.x + icon.width + 8);
  EXPECT_GE(level.x, icon.x + icon.width + 8);
  EXPECT_LE(name.x + name.width, panel.x + panel.width - 24 + 0.5f);
  // With y growing upwards, the top of the description must not be higher than the bottom of the
  // picture.
  EXPECT_LE(info.y + info.height, icon.y + 0.5f) << "the description runs into the picture";
  EXPECT_EQ(host->Text("Equipment/Detail/Level"), "+2");

  Screen().SelectItem(2);
  host->Step();
  EXPECT_FALSE(Active("Equipment/Detail/Icon"));
  // With the picture hidden, the name returns to the panel's plain inset of 24.
  EXPECT_FLOAT_EQ(CanvasRect("Equipment/Detail/Name").x, panel.x + 24);
}

// Without the sprite the tag's image is made fully transparent and not removed, so the label keeps
// its parent, and the text alone has to stand out.
TEST_F(EquipmentScreenTest, WithoutTheTagSpriteTheEquippedLabelIsRightAlignedInGold) {
  auto p = WithBag({Staff(1, "soul_bolt")});
  p.equippedStaffs = {1};
  BootBag(std::move(p));
  const std::string tag = "Equipment/List/Content/Item_soul_bolt/Equipped";
  EXPECT_EQ(ImageAt(tag)->GetColor(), (Color{0, 0, 0, 0}));
  EXPECT_EQ(Get<Engine::Text>(tag + "/Label")->Alignment(), Engine::TextAlign::Right);
  EXPECT_EQ(Get<Engine::Text>(tag + "/Label")->GetColor(), E::Equipped);
}

TEST_F(EquipmentScreenTest, ALongBagScrollsInsideTheListByFortyPerNotch) {
  std::vector<Progress::ItemEntry> bag;
  for (int uid = 1; uid <= 12; ++uid) bag.push_back(Armor(uid, "bat_boots", uid));
  BootBag(WithBag(std::move(bag)));
  host->Step();
  Engine::RectTransform* content = host->Require("Equipment/List/Content").Rect();
  // Padding of 10 above and below, twelve rows of 76 and eleven gaps of 6 add up to 998. The rows
  // are 700 - 2 x 10 = 680 wide.
  EXPECT_FLOAT_EQ(content->Size().y, 10 + 10 + 12 * 76 + 11 * 6);
  EXPECT_FLOAT_EQ(content->Size().x, 700);
  EXPECT_FLOAT_EQ(host->Require("Equipment/List/Content").GetTransform().Child(0)->AsRect()->Size().x, 680);
  // One notch down moves the content up by the sensitivity of 40. The content is 998 - 584 = 414
  // taller than the list, so the movement is not cut short by the end of the range.
  host->Scroll("Equipment/List", -1);
  host->Step();
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 40);
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
