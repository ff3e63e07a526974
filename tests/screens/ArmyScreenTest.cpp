/*
 * Boots the Army screen in a test host and checks its cards, prices, purchases and art against the
 * unit data. Most cases narrow the catalog's unit list, build a profile with a chosen amount of
 * gold and unit levels, and boot; then they read rectangles, colours and label text by object
 * path. Purchases go through a click on a card's button or a direct call to the screen, and are
 * judged by the profile, the count of saves and the sounds played. The unit list is shared state,
 * so the fixture keeps a copy of it and puts it back after each case.
 */
#include <string>
#include <vector>

#include "TitleStageArmySupport.h"
#include "battle/BattleTypes.h"
#include "data/GoalsConfig.h"
#include "data/UnitData.h"
#include "engine/core/Files.h"
#include "engine/core/NumberFormat.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"
#include "progress/Goals.h"
#include "progress/Progression.h"
#include "screens/ArmyScreen.h"
#include "ui/PlaceholderColors.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

using Engine::Color;
using Engine::Image;
using A = ArmyScreen;

// Cases may replace the catalog's unit list freely, because the fixture works from its own copy.
// The expected texts are built from the unit data itself, so a change to prices or stats does not
// break the cases.
class ArmyScreenTest : public MenuScreenTest {
 protected:
  void SetUp() override {
    MenuScreenTest::SetUp();
    // The copy is taken before the first assertion below. googletest runs TearDown even when an
    // assertion has ended SetUp early, and an empty copy would then be written over the catalog's
    // list.
    realUnits = catalog->units;
    ASSERT_GE(realUnits.size(), 2u);
    soldier = Find("skeleton_soldier");
    archer = Find("skeleton_archer");
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(archer, nullptr);
    // The free unit and one with a price, which these cases lean on.
    ASSERT_LE(soldier->unlockGold, 0);
    ASSERT_GT(archer->unlockGold, 0);
  }
  // The list goes back first, while the catalog is still at hand, and the base cleans up
  // afterwards. The next case thus starts from the full list whatever this one assigned.
  void TearDown() override {
    if (catalog) MutableCatalog().units = realUnits;
    MenuScreenTest::TearDown();
  }

  // Searches the saved copy rather than the catalog, so the result does not depend on how a case
  // has narrowed the list. Null entries are skipped, and an unknown id gives null, which SetUp
  // turns into a failure.
  const Data::UnitData* Find(const std::string& id) const {
    for (const Data::UnitData* u : realUnits)
      if (u && u->id == id) return u;
    return nullptr;
  }

  // The profile must be in place before the boot, because the cards are drawn from it. The save
  // counter is cleared last, so that a case counts the saves made after the screen is up. A failed
  // assertion here returns from this helper alone, not from the calling case.
  void BootArmy(Progress::PlayerProfile p = {}) {
    SetProfile(std::move(p));
    host->Boot("Army");
    ASSERT_EQ(host->CurrentScreen(), "Army");
    saveCount = 0;
  }
  // Looks the component up on every call, so it follows a reload. A reference kept from before a
  // boot or a tab click may point at a screen that is gone.
  A& Screen() const { return *host->Require("ArmyScreen").GetComponent<A>(); }
  static std::string Card(const Data::UnitData* u) { return "Army/Unit_" + u->id; }
  std::string Text(const Data::UnitData* u, const std::string& child) const {
    return host->Text(Card(u) + "/" + child);
  }
  Engine::Button* Buy(const Data::UnitData* u) const { return ButtonAt(Card(u) + "/BuyButton"); }
  static std::string Gold(int n) { return Engine::NumberFormat::Format(n, "N0"); }
  // Rebuilds the whole stats line, including the two spaces between the figures, since the cases
  // compare complete strings.
  std::string Stats(const Data::UnitData* u, int level) const {
    return "HP " + Gold(u->HpAt(level)) + "  ATK " + Gold(u->AttackAt(level));
  }

  // Borrowed pointers: the fixture copies the list, not the units, and deletes none of them.
  std::vector<const Data::UnitData*> realUnits;
  const Data::UnitData* soldier = nullptr;
  const Data::UnitData* archer = nullptr;
};

// Row centres for four cards: two rows and one gap of 24 are 444 high, half is 222, less half a
// card (105) is 117, and 20 down gives 97. The next row is one pitch of 234 lower, at -137. For
// nine cards the height is 678, which gives 339 - 105 - 20 = 214 for the top row.
TEST_F(ArmyScreenTest, CardsFillAGridOfThreeColumnsCentredAndLoweredByTwenty) {
  struct Case {
    int count;
    std::vector<float> ys;  // one per row
  };
  // rows x 210 + gaps, halved, less half a card, then 20 down.
  const Case cases[] = {{1, {-20}}, {3, {-20}}, {4, {97, -137}}, {9, {214, -20, -254}}};
  for (const Case& c : cases) {
    // Without this check a catalog shorter than the case would send the iterator below past the
    // end of the list.
    ASSERT_LE(static_cast<std::size_t>(c.count), realUnits.size());
    MutableCatalog().units.assign(realUnits.begin(), realUnits.begin() + c.count);
    BootArmy();
    ASSERT_EQ(Screen().Cards().size(), static_cast<std::size_t>(c.count));
    for (int i = 0; i < c.count; ++i) {
      // The column pitch is a card's 560 plus a gap of 24, around the canvas centre at 960: the
      // three columns centre on 376, 960 and 1544. A row that is not full still starts at the left
      // column, so the fourth card sits at 376.
      const float x = 960 - 584 + 584.f * static_cast<float>(i % 3);
      const float y = 540 + c.ys[static_cast<std::size_t>(i / 3)];
      const std::string card = Card(realUnits[static_cast<std::size_t>(i)]);
      ExpectRect(CanvasRect(card), x - 280, x + 280, y - 105, y + 105, card + " of " + std::to_string(c.count));
    }
  }
}

// With no units there is nothing to lay out, yet the player must still be able to leave the
// screen, so the frame and its tab bar have to be there.
TEST_F(ArmyScreenTest, AnEmptyListBuildsNoCardsButStillTheFrame) {
  MutableCatalog().units.clear();
  BootArmy();
  EXPECT_TRUE(Screen().Cards().empty());
  ASSERT_NE(host->Find("Army/MenuFrame"), nullptr);
  ExpectRect(CanvasRect("Army/MenuFrame/TabBar/Tab_Army"), 520, 940, 8, 158, "selected army tab");
}

// The text rows are fractions of the 560 x 210 card with an inset of 4 on each side. The name, for
// instance, runs from 0.6 x 210 + 4 = 130 to 0.95 x 210 - 4 = 195.5 above the card's lower edge,
// and starts 0.22 x 560 + 4 = 127.2 from its left edge.
TEST_F(ArmyScreenTest, OneCardsElementsAndTheFrameAboveThem) {
  MutableCatalog().units = {soldier, archer};
  BootArmy();
  const Rect card = CanvasRect(Card(soldier));
  const float x0 = card.x, y0 = card.y;
  EXPECT_EQ(ImageAt(Card(soldier))->GetColor(), A::CardColor);
  ExpectRect(CanvasRect(Card(soldier) + "/Swatch"), x0 + 20, x0 + 112 - 20, y0 + 20, y0 + 190, "swatch");
  ExpectRect(CanvasRect(Card(soldier) + "/Name"), x0 + 0.22f * 560 + 4, x0 + ArmyScreen::ButtonLeft * 560 - 4,
             y0 + 0.6f * 210 + 4, y0 + 0.95f * 210 - 4, "name");
  ExpectRect(CanvasRect(Card(soldier) + "/Level"), x0 + 0.22f * 560 + 4, x0 + ArmyScreen::ButtonLeft * 560 - 4,
             y0 + 0.32f * 210 + 4, y0 + 0.6f * 210 - 4, "level");
  ExpectRect(CanvasRect(Card(soldier) + "/Stats"), x0 + 0.22f * 560 + 4, x0 + ArmyScreen::ButtonLeft * 560 - 4,
             y0 + 0.05f * 210 + 4, y0 + 0.32f * 210 - 4, "stats");
  ExpectRect(CanvasRect(Card(soldier) + "/BuyButton"), x0 + ArmyScreen::ButtonLeft * 560 + 16, x0 + 560 - 16, y0 + 16,
             y0 + 210 - 16, "button");
  ExpectRect(CanvasRect(Card(soldier) + "/BuyButton/Label"), x0 + ArmyScreen::ButtonLeft * 560 + 24, x0 + 560 - 24,
             y0 + 24, y0 + 210 - 24, "button label");
  EXPECT_EQ(ImageAt(Card(soldier) + "/BuyButton")->GetColor(), A::BuyColor);
  EXPECT_EQ(Buy(soldier)->TargetGraphic(), ImageAt(Card(soldier) + "/BuyButton"));

  EXPECT_EQ(Text(soldier, "Name"), "Skeleton Soldier");
  EXPECT_EQ(Get<Engine::Text>(Card(soldier) + "/Name")->Alignment(), Engine::TextAlign::Left);
  EXPECT_EQ(Get<Engine::Text>(Card(soldier) + "/BuyButton/Label")->Alignment(), Engine::TextAlign::Center);
  EXPECT_EQ(ImageAt(Card(soldier) + "/Swatch")->GetColor(),
            UI::PlaceholderColors::ColorFor(soldier->id, Battle::Team::Undead));
  // The frame has to come after the last card among the siblings, so that it is drawn over the
  // cards and not under them.
  EXPECT_GT(SiblingIndex("Army/MenuFrame"), SiblingIndex(Card(archer)));
  EXPECT_EQ(host->Find("Army/Backdrop"), nullptr);
}

// Each row of the table sits on one side of a limit: one gold short of a price, exactly at it, and
// at the top level. A locked unit shows the stats of level 1, so the player sees what the price
// buys.
TEST_F(ArmyScreenTest, EachCaseShowsItsLevelStatsAndButton) {
  MutableCatalog().units = {soldier, archer};
  struct Case {
    const char* what;
    int gold;
    int archerLevel;  // 0: no entry
    std::string level, action;
    int statsLevel;
    bool enabled;
  };
  const int price = archer->unlockGold;
  // The last row holds 1 << 30 gold, so its disabled button can come from the level alone and not
  // from a lack of money.
  const Case cases[] = {
      {"locked, one short", price - 1, 0, "Locked", "Unlock " + Gold(price), 1, false},
      {"locked, affordable", price, 0, "Locked", "Unlock " + Gold(price), 1, true},
      {"level 1", archer->UpgradeCost(1), 1, "Lv. 1", "Upgrade " + Gold(archer->UpgradeCost(1)), 1, true},
      {"level 7, short", archer->UpgradeCost(7) - 1, 7, "Lv. 7", "Upgrade " + Gold(archer->UpgradeCost(7)), 7, false},
      {"level 19", archer->UpgradeCost(19), 19, "Lv. 19", "Upgrade " + Gold(archer->UpgradeCost(19)), 19, true},
      {"level 20", 1 << 30, 20, "Lv. 20", "Max level", 20, false},
  };
  for (const Case& c : cases) {
    Progress::PlayerProfile p;
    p.gold = c.gold;
    if (c.archerLevel > 0) p.SetUnitLevel(archer->id, c.archerLevel);
    BootArmy(p);
    host->Step();
    EXPECT_EQ(Text(archer, "Level"), c.level) << c.what;
    EXPECT_EQ(Text(archer, "Stats"), Stats(archer, c.statsLevel)) << c.what;
    EXPECT_EQ(Text(archer, "BuyButton/Label"), c.action) << c.what;
    EXPECT_EQ(Buy(archer)->Interactable(), c.enabled) << c.what;
    // Having no entry means locked here because the archer has a price. A unit that costs nothing
    // counts as level 1 without an entry, as the next case shows.
    const bool locked = c.archerLevel == 0;
    EXPECT_EQ(ImageAt(Card(archer) + "/Swatch")->GetColor(),
              locked ? A::LockedTint : UI::PlaceholderColors::ColorFor(archer->id, Battle::Team::Undead))
        << c.what;
  }
}

// No level is stored for the soldier, and its unlock price is zero or less, so the screen must
// treat it as owned. The default profile cannot pay for the first upgrade, which leaves the button
// disabled.
TEST_F(ArmyScreenTest, AFreeUnitWithoutAnEntryIsLevelOneWithAnUpgradePrice) {
  MutableCatalog().units = {soldier};
  BootArmy();
  host->Step();
  EXPECT_EQ(Text(soldier, "Level"), "Lv. 1");
  EXPECT_EQ(Text(soldier, "BuyButton/Label"), "Upgrade " + Gold(soldier->UpgradeCost(1)));
  EXPECT_FALSE(Buy(soldier)->Interactable());
}

// The five gold left over prove that the exact price was taken, and they are too little for the
// first upgrade, so the button ends disabled. An unlock must not raise the upgrade total that the
// goals read.
TEST_F(ArmyScreenTest, UnlockingPlaysSavesOnceAndCountsNoUpgrade) {
  MutableCatalog().units = {soldier, archer};
  Progress::PlayerProfile p;
  p.gold = archer->unlockGold + 5;
  BootArmy(p);
  EXPECT_TRUE(host->Click(Card(archer) + "/BuyButton"));
  EXPECT_EQ(Progress::Progression::UnitLevel(Profile(), *archer), 1);
  EXPECT_EQ(Profile().gold, 5);
  EXPECT_EQ(Plays("unlock"), 1);
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Progress::Goals::Total(Profile(), Data::GoalStat::UnitUpgrades), 0);
  host->Step();
  EXPECT_EQ(Text(archer, "Level"), "Lv. 1");
  EXPECT_EQ(Text(archer, "BuyButton/Label"), "Upgrade " + Gold(archer->UpgradeCost(1)));
  EXPECT_FALSE(Buy(archer)->Interactable());
  EXPECT_EQ(host->Text("Army/MenuFrame/GoldPill/Gold"), "5");
}

// One gold above the price is left at the end, which shows that the level 19 price was charged
// once. Unlike an unlock, this step does count towards the upgrade goal.
TEST_F(ArmyScreenTest, TheLastUpgradeReachesMaxLevelAndCountsOneStep) {
  MutableCatalog().units = {archer};
  Progress::PlayerProfile p;
  p.SetUnitLevel(archer->id, 19);
  p.gold = archer->UpgradeCost(19) + 1;
  BootArmy(p);
  host->Click(Card(archer) + "/BuyButton");
  EXPECT_EQ(Progress::Progression::UnitLevel(Profile(), *archer), 20);
  EXPECT_EQ(Profile().gold, 1);
  EXPECT_EQ(Plays("unlock"), 1);
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Progress::Goals::Total(Profile(), Data::GoalStat::UnitUpgrades), 1);
  host->Step();
  EXPECT_EQ(Text(archer, "Level"), "Lv. 20");
  EXPECT_EQ(Text(archer, "Stats"), Stats(archer, 20));
  EXPECT_EQ(Text(archer, "BuyButton/Label"), "Max level");
  // At the top level no price is left to show. The label's cost variable stays in place but is set
  // to 0, instead of keeping the price last paid.
  EXPECT_EQ(Screen().Cards()[0].action->text.FindInt("cost")->Value(), 0);
  EXPECT_FALSE(Buy(archer)->Interactable());
}

// Covers three grounds for refusal: too little gold to unlock, too little to upgrade, and no level
// left to buy.
TEST_F(ArmyScreenTest, RefusedPurchasesChangeNothing) {
  MutableCatalog().units = {soldier, archer};
  struct Case {
    const char* what;
    int gold;
    int archerLevel;
  };
  for (const Case c : {Case{"unlock one short", archer->unlockGold - 1, 0},
                       Case{"upgrade one short", archer->UpgradeCost(3) - 1, 3}, Case{"at max", 1 << 30, 20}}) {
    Progress::PlayerProfile p;
    p.gold = c.gold;
    if (c.archerLevel > 0) p.SetUnitLevel(archer->id, c.archerLevel);
    BootArmy(p);
    EXPECT_FALSE(Buy(archer)->Interactable()) << c.what;
    // The sound count is compared with a reading taken in the same round, so the check does not
    // rest on the log being empty when a round begins.
    const int plays = Plays("unlock");
    // The rule refuses on its own too, not only the disabled button.
    Screen().Buy(*archer);
    host->Click(Card(archer) + "/BuyButton");
    EXPECT_EQ(Profile().gold, c.gold) << c.what;
    // The stored level is read instead of the effective one: 0 shows that a refused unlock left no
    // entry behind.
    EXPECT_EQ(Profile().StoredUnitLevel(archer->id), c.archerLevel) << c.what;
    EXPECT_EQ(Plays("unlock"), plays) << c.what;
    EXPECT_EQ(saveCount, 0) << c.what;
  }
}

// Writing to the profile tells nobody, so a step alone leaves the old button state on the card.
// The save is what triggers the redraw, and the button is already right before the next step.
TEST_F(ArmyScreenTest, AnySaveRedrawsTheCards) {
  MutableCatalog().units = {archer};
  BootArmy();
  EXPECT_FALSE(Buy(archer)->Interactable());
  Profile().gold = archer->unlockGold;
  host->Step();
  EXPECT_FALSE(Buy(archer)->Interactable());
  Progress::ProfileStore::Save();
  EXPECT_TRUE(Buy(archer)->Interactable());
  Profile().SetUnitLevel(archer->id, 4);
  Progress::ProfileStore::Save();
  host->Step();
  EXPECT_EQ(Text(archer, "Level"), "Lv. 4");
  EXPECT_EQ(Text(archer, "Stats"), Stats(archer, 4));
}

// A click on the tab that is already selected loads the screen again. The name stays the same, so
// the new load shows in the component's address; the old pointer is compared but never followed,
// as its object may be gone.
TEST_F(ArmyScreenTest, TheSelectedArmyTabReloadsTheScreen) {
  MutableCatalog().units = {archer};
  BootArmy();
  const auto* before = &Screen();
  host->Click("Army/MenuFrame/TabBar/Tab_Army");
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "Army");
  EXPECT_NE(&Screen(), before);
}

// The purchase must show even though the save never succeeds, so the screen cannot rely on the
// redraw that a save brings. The profile in memory is what the player sees.
TEST_F(ArmyScreenTest, AFailedSaveStillShowsThePurchase) {
  MutableCatalog().units = {archer};
  BootArmy();
  UnwritableDisk disk;
  Progress::ProfileStore::Unload();
  Progress::ProfileStore::SetFolderOverride(host->DataPath().string());
  Engine::Files::SetFileSystem(&disk);
  // The gold is set after the store has been unloaded and pointed at its new folder, so that it
  // lands in the profile the purchase works on.
  Profile().gold = archer->unlockGold + 5;
  Screen().Buy(*archer);
  // The file layer holds a pointer to the local disk object, so it has to be cleared before this
  // case returns and the object is destroyed.
  Engine::Files::SetFileSystem(nullptr);
  Progress::ProfileStore::SetFolderOverride({});

  EXPECT_EQ(saveCount, 0);
  EXPECT_EQ(Plays("unlock"), 1);
  EXPECT_EQ(Progress::Progression::UnitLevel(Profile(), *archer), 1);
  host->Step();
  EXPECT_EQ(Text(archer, "Level"), "Lv. 1");
  EXPECT_EQ(Text(archer, "BuyButton/Label"), "Upgrade " + Gold(archer->UpgradeCost(1)));
  EXPECT_FALSE(Buy(archer)->Interactable());
  // The frame's gold must agree with the cards, not keep the price unpaid.
  EXPECT_EQ(host->Text("Army/MenuFrame/GoldPill/Gold"), "5");
}

// Adds nothing to the fixture; the separate suite name lets the cases with and without skins be
// filtered apart.
class ArmyArtTest : public ArmyScreenTest {};

// The art set has a portrait for the archer and none for the soldier, so one boot covers both
// looks. The gold equals the unlock price exactly, which lets the click at the end succeed.
TEST_F(ArmyArtTest, PortraitsPanelsAndButtonSkins) {
  UseArt("title_stage_army_art");
  MutableCatalog().units = {soldier, archer};
  Progress::PlayerProfile p;
  p.gold = archer->unlockGold;
  BootArmy(p);

  ASSERT_NE(host->Find("Army/Backdrop"), nullptr);
  EXPECT_EQ(SiblingIndex("Army/Backdrop"), 0);
  EXPECT_EQ(ImageAt("Army/Backdrop")->GetSprite(), Art("bg_menu_common"));
  EXPECT_EQ(ImageAt(Card(archer))->GetSprite(), Art("ui_panel"));
  EXPECT_EQ(ImageAt(Card(archer) + "/BuyButton")->GetSprite(), Art("ui_button_large_normal"));

  const std::vector<A::Card>& cards = Screen().Cards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_FALSE(cards[0].portrait);
  EXPECT_TRUE(cards[1].portrait);
  // The pointer is kept across the click below: a purchase recolours the existing picture from the
  // locked tint to white, and does not build the card anew.
  Image* portrait = ImageAt(Card(archer) + "/Swatch");
  EXPECT_EQ(portrait->GetSprite(), Art("portrait_unit_skeleton_archer"));
  EXPECT_TRUE(portrait->PreserveAspect());
  const Rect card = CanvasRect(Card(archer));
  ExpectRect(CanvasRect(Card(archer) + "/Swatch"), card.x + 10, card.x + 0.21f * 560 - 10, card.y + 10, card.y + 200,
             "portrait");
  EXPECT_EQ(portrait->GetColor(), A::LockedPortrait);
  // A unit without a portrait keeps its placeholder colour.
  EXPECT_EQ(ImageAt(Card(soldier) + "/Swatch")->GetColor(),
            UI::PlaceholderColors::ColorFor(soldier->id, Battle::Team::Undead));

  host->Click(Card(archer) + "/BuyButton");
  EXPECT_EQ(portrait->GetColor(), (Color{1, 1, 1, 1}));
}

// Missing art must not leave holes: each part falls back to its flat colour on its own. The swatch
// has the locked tint because the default profile does not own the archer.
TEST_F(ArmyArtTest, AnUnreadablePortraitAndMissingPanelKeepTheFlatLook) {
  UseArt("title_stage_army_plain");
  MutableCatalog().units = {archer};
  BootArmy();
  EXPECT_EQ(host->Find("Army/Backdrop"), nullptr);
  EXPECT_FALSE(Screen().Cards()[0].portrait);
  EXPECT_EQ(ImageAt(Card(archer))->GetColor(), A::CardColor);
  EXPECT_EQ(ImageAt(Card(archer) + "/Swatch")->GetColor(), A::LockedTint);
  EXPECT_EQ(ImageAt(Card(archer) + "/BuyButton")->GetColor(), A::BuyColor);
}

// Each line of a wrapped text starts a word: a line that begins inside a
// word shows the word broken in two.
bool BreaksOnlyBetweenWords(Engine::Text& text) {
  const std::u32string chars = Engine::DecodeUtf8(text.GetText());
  const Engine::TextLayoutResult& layout = text.Layout();
  // Glyphs keep no spaces or line breaks: the index of each glyph's character.
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < chars.size(); ++i)
    if (chars[i] != U' ' && chars[i] != U'\n') at.push_back(i);
  // Starts at the second line, since the first cannot begin inside a broken word. In "Upgrade 120"
  // the glyph index 7 maps to character 8, and character 7 is a space, so a break there passes; a
  // line starting at glyph 3 would follow the letter "g" and fail.
  for (std::size_t l = 1; l < layout.lines.size(); ++l) {
    const std::size_t first = layout.lines[l].firstGlyph;
    // A line without a glyph of its own, or one that claims to start at the very first character,
    // has no character before it to inspect and counts as a failure.
    if (first >= at.size() || at[first] == 0) return false;
    const char32_t before = chars[at[first] - 1];
    if (before != U' ' && before != U'\n') return false;
  }
  return true;
}

// With the gold mark after every price, each card's action and cost keep
// their full size and whole words, for unlock prices and upgrade prices.
TEST_F(ArmyScreenTest, PricesWearTheGoldMarkAndKeepWholeWordsAtFullSize) {
  UseArt(".");
  Progress::PlayerProfile upgrades;
  // One level below the top is the highest at which a price is still shown; at the top level the
  // label would read "Max level" and have no mark to check.
  for (const Data::UnitData* unit : realUnits)
    if (unit) upgrades.units.push_back({unit->id, Data::UnitData::MaxLevel - 1});
  for (const Progress::PlayerProfile& p : {Progress::PlayerProfile{}, upgrades}) {
    BootArmy(p);
    host->Step();
    for (const Data::UnitData* unit : realUnits) {
      if (!unit) continue;
      SCOPED_TRACE(unit->id);
      const std::string button = Card(unit) + "/BuyButton";
      auto* text = Get<Engine::Text>(button + "/Label");
      // A label that had to shrink to fit its button would resolve to a smaller size than the one
      // asked for.
      EXPECT_FLOAT_EQ(text->ResolvedFontSize(), A::ActionFontSize) << text->GetText();
      EXPECT_TRUE(BreaksOnlyBetweenWords(*text)) << text->GetText();
      if (unit->unlockGold <= 0 && p.units.empty()) continue;  // the free unit's button reads no price
      ASSERT_NE(host->Find(button + "/PriceIcon"), nullptr);
      EXPECT_TRUE(ImageAt(button + "/PriceIcon")->Enabled()) << text->GetText();
      const Rect mark = CanvasRect(button + "/PriceIcon"), rect = CanvasRect(button);
      EXPECT_LE(mark.x + mark.width, rect.x + rect.width) << "the mark runs off the button";
    }
  }
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
