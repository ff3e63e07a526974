/*
 * Walks the menu screens by clicking their on-screen paths and pressing the back key, checking
 * after each move which screen is current and what it shows. The parameterised fixture brings each
 * run to stage select before its test body starts, and its helpers build the tab paths and test
 * for the frame and for popups. A screen change is checked through ExpectScreen, which runs a
 * frame first because the load lands at that frame's end. Two plain tests at the end use the base
 * fixture directly, so they boot the title themselves.
 */
#include "MainRoadSupport.h"
#include "engine/core/Application.h"
#include "screens/MenuFrame.h"

namespace Velmora::Ossward::MainRoad {
namespace {

// Every menu screen reached the way a player reaches it, built with its
// frame, and left again with the back key; the whole way logs nothing at
// warning level or above. Once for a new player, once for a veteran.
class MenuTourTest : public MainRoadTest, public ::testing::WithParamInterface<bool> {
 protected:
  // A failed ASSERT leaves only the function it stands in, so each step is followed by a check for
  // fatal failure; without it the walk would go on with a half-prepared game. The veteran's
  // profile is filled before Boot so that the first screens are already built from it.
  void SetUp() override {
    MainRoadTest::SetUp();
    if (HasFatalFailure()) return;
    if (GetParam()) MakeVeteran(ProfileStore::Current());
    if (HasFatalFailure()) return;
    host->Boot("Title");
    Tap("Canvas/StartButton");
    ExpectScreen("StageSelect");
  }
  void TearDown() override {
    // The log belongs to the host, so it is read before the base TearDown destroys the host. The
    // host is null if set-up stopped before creating it.
    if (host) {
      EXPECT_EQ(WarningsAndErrors(), "");
    }
    MainRoadTest::TearDown();
  }

  void ExpectBuilt(const std::string& screen) {
    EXPECT_TRUE(Shown(screen + "/MenuFrame/TabBar")) << screen;
    EXPECT_TRUE(Shown(screen + "/MenuFrame/GoldPill")) << screen;
  }
  void Back(const std::string& expected) {
    host->TapKey(Key::Escape);
    ExpectScreen(expected);
  }
  std::string Tab(const std::string& screen, const std::string& tab) const {
    return screen + "/MenuFrame/TabBar/Tab_" + tab;
  }
  bool PopupOpen(const std::string& screen) const { return Shown(screen + "/Popup/Window"); }
};

TEST_P(MenuTourTest, EveryTabOpensItsScreenAndBackReturnsToStageSelect) {
  ExpectBuilt("StageSelect");
  // Tab and screen names are kept apart because they can differ: the Revenant tab opens the screen
  // called Hero.
  struct Stop {
    const char* tab;
    const char* screen;
  };
  for (const Stop& stop : {Stop{"Army", "Army"}, Stop{"Revenant", "Hero"}, Stop{"Shop", "Shop"}}) {
    SCOPED_TRACE(stop.tab);
    Tap(Tab("StageSelect", stop.tab));
    ExpectScreen(stop.screen);
    ExpectBuilt(stop.screen);
    // A tab bar on every screen: the selected tab reloads its own screen.
    Tap(Tab(stop.screen, stop.tab));
    ExpectScreen(stop.screen);
    ExpectBuilt(stop.screen);
    Back("StageSelect");
  }
  // The Battle tab on stage select does nothing.
  Tap(Tab("StageSelect", "Battle"));
  // A wrongly started load would need a frame to land, so time passes before the screen is
  // checked.
  host->Step(2);
  EXPECT_EQ(host->CurrentScreen(), "StageSelect");
  EXPECT_FALSE(PopupOpen("StageSelect"));
  // Every other screen's Battle tab leads back there.
  Tap(Tab("StageSelect", "Army"));
  ExpectScreen("Army");
  Tap(Tab("Army", "Battle"));
  ExpectScreen("StageSelect");
}

TEST_P(MenuTourTest, RevenantPagesSwitchBetweenSkillsAndGear) {
  Tap(Tab("StageSelect", "Revenant"));
  ExpectScreen("Hero");
  ASSERT_TRUE(Shown("Hero/GearPage"));
  Tap("Hero/GearPage");
  ExpectScreen("Equipment");
  ExpectBuilt("Equipment");
  // The gear page and the shop's items page are both the Equipment screen; the shop's page tabs
  // are what tells them apart.
  EXPECT_FALSE(Shown("Equipment/Page_Gold")) << "the gear page is not the shop";
  Tap("Equipment/SkillsPage");
  ExpectScreen("Hero");
  Tap("Hero/GearPage");
  ExpectScreen("Equipment");
  Back("StageSelect");
}

TEST_P(MenuTourTest, ShopPagesSwitchInPlaceAndItemsIsTheEquipmentShop) {
  Tap(Tab("StageSelect", "Shop"));
  ExpectScreen("Shop");
  for (const char* page : {"Gold", "Gems", "Gacha"}) {
    SCOPED_TRACE(page);
    Tap(std::string("Shop/Page_") + page);
    // These pages are swapped inside the Shop screen, so the screen name must stay the same while
    // the page holder has children again.
    host->Step();
    EXPECT_EQ(host->CurrentScreen(), "Shop");
    EXPECT_GT(host->Require("Shop/Page").GetTransform().ChildCount(), 0);
  }
  Tap("Shop/Page_Items");
  ExpectScreen("Equipment");
  ExpectBuilt("Equipment");
  ASSERT_TRUE(Shown("Equipment/Page_Gold")) << "the items page keeps the shop's page tabs";
  Tap("Equipment/Page_Gold");
  ExpectScreen("Shop");
  EXPECT_GT(host->Require("Shop/Page").GetTransform().ChildCount(), 0);
  Back("StageSelect");
  // Shop mode is read once: the gear page afterwards is plain again.
  Tap(Tab("StageSelect", "Revenant"));
  ExpectScreen("Hero");
  Tap("Hero/GearPage");
  ExpectScreen("Equipment");
  EXPECT_FALSE(Shown("Equipment/Page_Gold"));
}

TEST_P(MenuTourTest, BackOnTheBattleTabAsksToQuitAndClosesPopupsFirst) {
  host->TapKey(Key::Escape);
  host->Step();
  ASSERT_TRUE(Shown("StageSelect/Popup/Window/Body/Quit"));
  host->TapKey(Key::Escape);
  host->Step();
  EXPECT_FALSE(PopupOpen("StageSelect"));
  EXPECT_EQ(host->CurrentScreen(), "StageSelect");

  host->TapKey(Key::Escape);
  host->Step();
  Tap("StageSelect/Popup/Window/Body/KeepPlaying");
  host->Step();
  EXPECT_FALSE(PopupOpen("StageSelect"));
  // Checked before the Quit button is tapped below, since the same flag is then expected to be
  // set.
  EXPECT_FALSE(Engine::Application::QuitRequested());

  host->TapKey(Key::Escape);
  host->Step();
  Tap("StageSelect/Popup/Window/Body/Quit");
  EXPECT_TRUE(Engine::Application::QuitRequested());
}

TEST_P(MenuTourTest, EveryMenuWindowOpensOnEveryTabAndBackClosesItBeforeLeaving) {
  // The loop starts on stage select and ends on Army, which the last Back relies on. The name
  // serves as both tab and screen, which holds for Army but would not for Revenant, and a further
  // screen would first need a return to stage select.
  for (const char* screen : {"StageSelect", "Army"}) {
    if (std::string(screen) != "StageSelect") {
      Tap(Tab("StageSelect", screen));
      ExpectScreen(screen);
    }
    for (const auto& icon : UI::MenuFrame::MenuIcons) {
      const std::string name(icon.name);
      SCOPED_TRACE(std::string(screen) + " " + name);
      Tap(std::string(screen) + "/MenuFrame/" + name);
      host->Step();
      EXPECT_TRUE(PopupOpen(screen));
      host->TapKey(Key::Escape);
      host->Step();
      EXPECT_FALSE(PopupOpen(screen));
      EXPECT_EQ(host->CurrentScreen(), screen);
    }
  }
  Back("StageSelect");
}

// Bool() gives false and then true, so each of the five tests above runs twice, ten cases in all.
INSTANTIATE_TEST_SUITE_P(MainRoad, MenuTourTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Veteran" : "NewPlayer";
});

}  // namespace
}  // namespace Velmora::Ossward::MainRoad

namespace Velmora::Ossward::MainRoad {
namespace {

TEST_F(MainRoadTest, TheTitleIgnoresTheBackKeyAndALockedStageStaysShut) {
  host->Boot("Title");
  host->TapKey(Key::Escape);
  host->Step(2);
  EXPECT_EQ(host->CurrentScreen(), "Title");
  EXPECT_FALSE(Engine::Application::QuitRequested());
  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");
  ASSERT_FALSE(ButtonAt("StageSelect/Grid/Stage_2")->Interactable());
  // Clicked on the host directly, as Tap would also demand that the click land on this path; here
  // only the outcome counts. The stage number was reset to 1 before the test, so a 2 would show
  // that the locked stage had been chosen.
  host->Click("StageSelect/Grid/Stage_2");
  host->Step(2);
  EXPECT_EQ(host->CurrentScreen(), "StageSelect");
  EXPECT_EQ(StageSelection::Number(), 1);
}

TEST_F(MainRoadTest, BackFromTheItemsShopLeavesForStageSelect) {
  host->Boot("Title");
  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");
  Tap("StageSelect/MenuFrame/TabBar/Tab_Shop");
  ExpectScreen("Shop");
  Tap("Shop/Page_Items");
  ExpectScreen("Equipment");
  host->TapKey(Key::Escape);
  ExpectScreen("StageSelect");
  // The base fixture does not check the log on its way out, so this test does it itself.
  EXPECT_EQ(WarningsAndErrors(), "");
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
