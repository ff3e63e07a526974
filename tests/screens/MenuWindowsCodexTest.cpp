/*
 * Checks the codex window and the entry lists behind it: units on page 0, soldiers on 1, bosses on
 * 2 and items on 3. Page and selection are arguments of MenuWindows::Codex, and a tap on a known
 * cell or on the other tab rebuilds the window with new ones. The profile decides what is known,
 * so the tests that need more than a new player's knowledge set it before they build entries or
 * boot. Opening and tapping are followed by a step before the new objects are read.
 */
#include <string>
#include <vector>

#include "MenuFrameTestSupport.h"
#include "data/ItemCatalog.h"
#include "data/UnitData.h"
#include "engine/core/NumberFormat.h"
#include "engine/render/Sprite.h"
#include "screens/MenuWindows.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

using Engine::Image;

const std::string Body = "Canvas/Popup/Window/Body";

// Cells count from 0 in the order of the page's entries, so Cell(k) shows entry k.
std::string Cell(int k, const std::string& rest = {}) {
  return Body + "/Entry_" + std::to_string(k) + (rest.empty() ? "" : "/" + rest);
}

class CodexTest : public MenuArtTest {
 protected:
  // Goes past the frame's menu button, so a test can start on any page with any selection, even
  // one that no tap could make.
  void OpenCodex(int page, int selected) {
    MenuWindows::Codex(Screen().Ui(), Screen().Canvas(), page, selected);
    host->Step();
  }
  // at() throws on an index outside the catalogue, so a shrunken catalogue stops the test instead
  // of reading past its end.
  const Data::UnitData& Unit(int index) const { return *catalog->units.at(static_cast<std::size_t>(index)); }
  // The range comes in already cut to an int. For whole ranges that agrees with the window's
  // rounding; fractions have a test of their own.
  std::string StatsText(int hp, int attack, int range) const {
    return "HP " + Engine::NumberFormat::Format(hp, "N0") + " · ATK " + Engine::NumberFormat::Format(attack, "N0") +
           " · Range " + std::to_string(range);
  }
  // Reduces entries to their keys so that one comparison covers the length and the order of a
  // page.
  static std::vector<std::string> NameKeys(const std::vector<MenuWindows::Entry>& entries) {
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.nameKey);
    return keys;
  }
};

TEST_F(CodexTest, NewProfileKnowsOnlyTheFreeUnits) {
  Boot();
  Screen().Frame()->OpenMenu("Menu_Codex");
  host->Step();
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Title"), "Codex");
  // Preconditions on the catalogue: the checks below need a free unit in cell 0 and a paid one in
  // cell 1.
  ASSERT_EQ(Unit(0).unlockGold, 0);
  ASSERT_GT(Unit(1).unlockGold, 0);
  EXPECT_TRUE(ButtonAt(Cell(0))->Interactable());
  EXPECT_EQ(ImageAt(Cell(0, "Picture"))->GetSprite(), UiSkin::Sprite("codex_unit_skeleton_soldier"));
  EXPECT_FALSE(ButtonAt(Cell(1))->Interactable());
  EXPECT_EQ(ImageAt(Cell(1, "Picture"))->GetSprite(), UiSkin::Sprite("icon_unknown"));
  EXPECT_EQ(host->Text(Body + "/Detail/Hint"), "Pick an entry to see its details");
  EXPECT_EQ(Get<Engine::Text>(Body + "/Detail/Hint")->GetColor(), MenuWindows::Dim);

  // An unknown cell ignores taps.
  host->Click(Cell(1));
  host->Step();
  EXPECT_NE(host->Find(Body + "/Detail/Hint"), nullptr);

  host->Click(Cell(0));
  host->Step();
  // Selecting rebuilds the window in place of the old one; a second popup would mean that the old
  // one was left open.
  ASSERT_EQ(Popup::OpenCount(), 1);
  EXPECT_EQ(host->Find(Body + "/Detail/Hint"), nullptr);
  EXPECT_EQ(ImageAt(Cell(0))->GetColor(), MenuWindows::TabSelected);
  // Any cell other than the picked one must keep the plain colour; cell 2 stands for them.
  EXPECT_EQ(ImageAt(Cell(2))->GetColor(), MenuWindows::RowColor);
  EXPECT_EQ(host->Text(Body + "/Detail/Name"), "Skeleton Soldier");
  EXPECT_EQ(ImageAt(Body + "/Detail/Picture")->GetSprite(), UiSkin::Sprite("codex_unit_skeleton_soldier"));
  ExpectRect(CanvasRect(Body + "/Detail/Picture"), 1280, 1660, 390, 770, "picture");
  // A free unit without a stored level shows its level-1 stats.
  EXPECT_EQ(host->Text(Body + "/Detail/Stats"),
            StatsText(Unit(0).HpAt(1), Unit(0).AttackAt(1), static_cast<int>(Unit(0).range)));
  // Browsing is read-only: neither opening the codex nor picking an entry may write the profile.
  EXPECT_EQ(saveCount, 0);
}

TEST_F(CodexTest, AKnownUnitShowsItsStatsAtItsLevel) {
  Progress::PlayerProfile p;
  // A stored level makes the paid unit known, and the same level sets the stats shown.
  p.SetUnitLevel(Unit(1).id, 7);
  SetProfile(p);
  Boot();
  OpenCodex(0, 1);
  // If both levels had equal health, the text below couldn't tell level 7 from a fallback to level
  // 1.
  ASSERT_NE(Unit(1).HpAt(7), Unit(1).HpAt(1));
  EXPECT_EQ(host->Text(Body + "/Detail/Stats"),
            StatsText(Unit(1).HpAt(7), Unit(1).AttackAt(7), static_cast<int>(Unit(1).range)));
  ExpectRect(CanvasRect(Body + "/Detail"), 1120, 1820, 110, 800, "detail");
  // No picture for it in the fixture: the panel goes without one.
  EXPECT_EQ(host->Find(Body + "/Detail/Picture"), nullptr);
  ExpectRect(CanvasRect(Body + "/Detail/Name"), 1150, 1790, 310, 370, "name");
  ExpectRect(CanvasRect(Body + "/Detail/Stats"), 1150, 1790, 240, 290, "stats");
}

TEST_F(CodexTest, RangeIsRoundedToEven) {
  MenuTestScreen& screen = Boot();
  struct Case {
    float range;
    int shown;
  };
  int i = 0;
  // Halves go to the even neighbour: 62.5 shows 62 and 63.5 shows 64. Rounding halves up would
  // give 63 for the first, and cutting off the fraction 63 for the second.
  for (const Case c : {Case{62.5f, 62}, Case{63.5f, 64}, Case{40.4f, 40}}) {
    auto* panel =
        UiBuilder::Place(screen.Canvas(), "Panel" + std::to_string(i++), UiBuilder::Center, {0, 0}, {700, 690});
    MenuWindows::Stats(screen.Ui(), panel, 1200, 35, c.range);
    host->Step();
    EXPECT_EQ(panel->GetTransform().Find("Stats")->Owner().GetComponent<Engine::Text>()->GetText(),
              "HP 1,200 · ATK 35 · Range " + std::to_string(c.shown));
  }
}

TEST_F(CodexTest, SoldiersAndBossesHaveTheirOwnPagesInCatalogueOrder) {
  Progress::PlayerProfile p;
  // One seen boss is enough to tell the known state apart: it must mark that entry and leave the
  // next one unknown.
  p.seenEnemies = {"militia_captain"};
  SetProfile(p);
  const std::vector<std::string> soldiers = {"militia",   "village_guard", "slinger",       "blacksmith",
                                             "hunter",    "thief",         "forest_ranger", "bottle_thrower",
                                             "mace_monk", "village_chief"};
  const std::vector<std::string> bosses = {"militia_captain", "court_magician", "iron_sentinel", "shadow_inquisitor",
                                           "high_priestess",  "grand_templar",  "dragon_rider",  "blessed_effigy",
                                           "royal_champion",  "kingdom_king"};
  // Builds the expected name keys, so "hunter" becomes "enemy.hunter.name".
  auto keys = [](const std::vector<std::string>& ids) {
    std::vector<std::string> out;
    for (const auto& id : ids) out.push_back("enemy." + id + ".name");
    return out;
  };
  // Entries come straight from the catalogue and the profile, so no Boot is needed here.
  const auto page1 = MenuWindows::CodexEntries(*catalog, 1);
  const auto page2 = MenuWindows::CodexEntries(*catalog, 2);
  EXPECT_EQ(NameKeys(page1), keys(soldiers));
  EXPECT_EQ(NameKeys(page2), keys(bosses));
  for (const auto& e : page1) EXPECT_FALSE(e.known) << e.nameKey;
  EXPECT_TRUE(page2[0].known);
  EXPECT_FALSE(page2[1].known);
  EXPECT_EQ(page2[0].sprite, "codex_enemy_militia_captain");
  EXPECT_EQ(page2[0].table, "Game");
}

TEST_F(CodexTest, SwitchingPagesDropsTheSelectionAndCellsFillSixColumns) {
  Progress::PlayerProfile p;
  // Level 1 makes unit 7 known; a selected cell has to be known for its colour to be checked.
  p.SetUnitLevel(Unit(7).id, 1);
  SetProfile(p);
  Boot();
  OpenCodex(0, 7);
  EXPECT_EQ(ImageAt(Cell(7))->GetColor(), MenuWindows::TabSelected);
  // Cells are 150 wide and 164 apart. Cell 5 starts at 100 + 5 * 164 = 920, and cell 6 goes back
  // to x 100 one step lower, at 650 - 164 = 486.
  ExpectRect(CanvasRect(Cell(0)), 100, 250, 650, 800, "cell 0");
  ExpectRect(CanvasRect(Cell(5)), 920, 1070, 650, 800, "cell 5");
  ExpectRect(CanvasRect(Cell(6)), 100, 250, 486, 636, "cell 6 starts the second row");
  // The open page's tab has no handler, so tapping it can't rebuild the window and lose the
  // selection.
  EXPECT_FALSE(ButtonAt(Body + "/CodexTab_0")->OnClick.HasSubscribers());

  device.ClearLog();
  host->Click(Body + "/CodexTab_1");
  host->Step();
  EXPECT_EQ(Popup::OpenCount(), 1);
  // Index 7 would mean a different entry on the soldiers' page, so the selection must not be
  // carried over.
  EXPECT_NE(host->Find(Body + "/Detail/Hint"), nullptr);
  EXPECT_EQ(host->Text(Cell(0, "Picture")), "");
  EXPECT_EQ(ImageAt(Cell(0, "Picture"))->GetSprite(), UiSkin::Sprite("icon_unknown"));
  EXPECT_FALSE(ButtonAt(Body + "/CodexTab_1")->OnClick.HasSubscribers());
  // Codex tabs click like any button, not like tabs.
  EXPECT_EQ(Plays("ui_tap"), 1);
  EXPECT_EQ(Plays("ui_tab"), 0);
}

TEST_F(CodexTest, ItemsListStaffsThenArmourWithDescriptions) {
  Progress::PlayerProfile p;
  p.seenItems = {"sage_hood", "soul_bolt"};
  SetProfile(p);
  const Data::ItemCatalog& items = *catalog->items;
  const auto entries = MenuWindows::CodexEntries(*catalog, 3);
  ASSERT_EQ(entries.size(), items.staffs.size() + items.armor.size());
  EXPECT_EQ(entries[0].sprite, "icon_staff_soul_bolt");
  EXPECT_EQ(entries[0].nameKey, "spell.soul_bolt.name");
  EXPECT_TRUE(entries[0].known);
  EXPECT_FALSE(entries[1].known);
  // Armour follows all the staffs, so the first armour piece sits at index staffs.size(). The
  // checks rely on the hood being that piece.
  const std::size_t hood = items.staffs.size();
  EXPECT_EQ(entries[hood].sprite, "icon_armor_sage_hood");
  EXPECT_EQ(entries[hood].nameKey, "armor.sage_hood.name");
  EXPECT_TRUE(entries[hood].known);
  // Any other page number is the items page.
  EXPECT_EQ(NameKeys(MenuWindows::CodexEntries(*catalog, 9)), NameKeys(entries));

  Boot();
  OpenCodex(3, static_cast<int>(hood));
  EXPECT_EQ(host->Text(Body + "/Detail/Name"), "Sage's Hood");
  EXPECT_EQ(host->Text(Body + "/Detail/Description"), "5% more EXP from every battle.");
  auto* label = Get<LocalizedLabel>(Body + "/Detail/Description");
  // Must stop here on null, because the next check reads through the same pointer.
  ASSERT_NE(label->text.FindFloat("value"), nullptr);
  // 0.05 shown as a percentage.
  EXPECT_FLOAT_EQ(label->text.FindFloat("value")->Value(), 5.f);
  EXPECT_TRUE(label->Label()->WordWrap());
  EXPECT_EQ(host->Find(Body + "/Detail/Stats"), nullptr);

  // The first window has to go before the second opens, or the shared path could still find the
  // hood's description.
  Popup::CloseTop();
  host->Step();
  OpenCodex(3, 0);
  auto* staff = Get<LocalizedLabel>(Body + "/Detail/Description");
  // An unenhanced staff's figure: the soul bolt's hit.
  EXPECT_FLOAT_EQ(staff->text.FindFloat("value")->Value(), 70.f);
  EXPECT_EQ(host->Text(Body + "/Detail/Description"),
            "Fires a bolt of soul at the nearest enemy ahead for 70 damage. Every 5 enhancement levels, it strikes one "
            "more enemy.");
}

TEST_F(CodexTest, ASelectionOutsideThePageShowsTheHint) {
  Boot();
  // Covers an index below the first cell and ones far beyond a page; each must end in the hint and
  // not in a read outside the list.
  for (int selected : {-1, 9, 400}) {
    OpenCodex(0, selected);
    EXPECT_NE(host->Find(Body + "/Detail/Hint"), nullptr) << selected;
    Popup::CloseTop();
    host->Step();
  }
}

TEST_F(CodexTest, WithoutTheMenuCatalogueOnlyTheSettingsOpen) {
  Boot();
  // The fixture's content root has no catalogue.
  Data::MenuCatalog::ForgetCurrent();
  // Confirms the setup: if a catalogue were still found, the loop below would test nothing about
  // its absence.
  ASSERT_EQ(Data::MenuCatalog::Current(), nullptr);
  for (const char* menu : {"Menu_Codex", "Menu_Attendance", "Menu_Missions"}) {
    Screen().Frame()->OpenMenu(menu);
    EXPECT_FALSE(Popup::AnyOpen()) << menu;
  }
  // Saving must also work with no catalogue, and the dots must stay off, since there are no goals
  // to claim.
  Progress::ProfileStore::Save();
  EXPECT_FALSE(Active("Canvas/MenuFrame/Menu_Attendance/Dot"));
  EXPECT_FALSE(Active("Canvas/MenuFrame/Menu_Missions/Dot"));
  // Settings needs nothing from the catalogue, so it proves that the frame still opens menus.
  Screen().Frame()->OpenMenu("Menu_Settings");
  EXPECT_TRUE(Popup::AnyOpen());
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
