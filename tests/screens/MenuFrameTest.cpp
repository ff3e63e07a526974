/*
 * Checks the menu frame from the outside: a test puts a profile, goals or a tab in place, boots
 * the small test screen, then reads rectangles, texts, colours and flags by object path, or
 * presses buttons and keys. That state goes in before Boot, because the frame is built from it
 * there; later profile edits show after a ProfileStore save. A screen change is read after a host
 * step, or through Requested when no step is taken. Popups are counted in static state, so a test
 * that opens several in turn closes one before the next.
 */
#include <string>

#include "MenuFrameTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/render/Sprite.h"
#include "screens/MenuWindows.h"
#include "screens/ShopScreen.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

using Engine::Image;
using Tab = MenuFrame::Tab;

constexpr const char* Frame = "Canvas/MenuFrame";

// Builds paths below the frame. Popups and the Revenant page buttons hang directly on the canvas,
// so their paths are spelled out without this helper.
std::string At(const std::string& rest) { return std::string(Frame) + "/" + rest; }

// Runs without sprites, so its tests see the plain colours, such as BarColor and TabColor, on the
// images.
class MenuFrameTest : public MenuTest {};
// Runs with the fixture's sprites, for what changes once a skin is found: sprite, tint and button
// transition.
class MenuFrameArtTest : public MenuArtTest {};

TEST_F(MenuFrameTest, TopBarPlacesRingLevelExperiencePillsAndMenuButtons) {
  Progress::PlayerProfile p;
  p.heroLevel = 12;
  p.gold = 1234567;
  p.gems = 42;
  SetProfile(p);
  Boot();

  // The numbers are left, right, bottom and top, with y counted from the bottom edge. The ring's
  // 964 to 1064 thus leaves 16 free below the top of 1080.
  ExpectRect(CanvasRect(Frame), 0, 1920, 0, 1080, "frame root");
  ExpectRect(CanvasRect(At("LevelRing")), 24, 124, 964, 1064, "ring");
  ExpectRect(CanvasRect(At("LevelRing/Number")), 38, 110, 978, 1050, "number");
  EXPECT_EQ(host->Text(At("LevelRing/Number")), "12");
  EXPECT_EQ(ImageAt(At("LevelRing"))->GetColor(), MenuFrame::BarColor);
  EXPECT_FALSE(ImageAt(At("LevelRing"))->RaycastTarget());

  ExpectRect(CanvasRect(At("HeroLevel")), 140, 440, 1018, 1058, "level label");
  EXPECT_EQ(host->Text(At("HeroLevel")), "Lv. 12");
  ExpectRect(CanvasRect(At("Exp")), 140, 440, 984, 1010, "exp track");
  // The fill is inset by 3 on each side, 140 + 3 to 440 - 3. This rectangle is not what shows
  // progress; FillAmount does that.
  ExpectRect(CanvasRect(At("Exp/Fill")), 143, 437, 987, 1007, "exp fill");
  EXPECT_EQ(ImageAt(At("Exp"))->GetColor(), MenuFrame::ExpBack);
  EXPECT_EQ(ImageAt(At("Exp/Fill"))->GetType(), Image::Type::Filled);

  ExpectRect(CanvasRect(At("GoldPill")), 480, 800, 992, 1056, "gold pill");
  ExpectRect(CanvasRect(At("GoldPill/Gold")), 544, 784, 996, 1052, "gold text");
  EXPECT_EQ(host->Text(At("GoldPill/Gold")), "1,234,567");
  EXPECT_EQ(ImageAt(At("GoldPill"))->GetColor(), MenuFrame::PillColor);
  ExpectRect(CanvasRect(At("GemsPill")), 830, 1110, 992, 1056, "gems pill");
  // The gold text ends 16 short of its pill, but this one ends 70 short (1040 of 1110), because
  // the + button takes 1046 to 1102.
  ExpectRect(CanvasRect(At("GemsPill/Gems")), 894, 1040, 996, 1052, "gems text leaves room for +");
  EXPECT_EQ(host->Text(At("GemsPill/Gems")), "42");
  ExpectRect(CanvasRect(At("GemsPill/BuyGems")), 1046, 1102, 996, 1052, "buy gems");
  EXPECT_EQ(host->Text(At("GemsPill/BuyGems/Label")), "+");
  EXPECT_EQ(ImageAt(At("GemsPill/BuyGems"))->GetColor(), MenuFrame::PlusColor);
  // The real art catalogue has no sprites: no icons are made.
  EXPECT_EQ(host->Find(At("GoldPill/Icon")), nullptr);

  const char* menus[] = {"Menu_Attendance", "Menu_Missions", "Menu_Codex", "Menu_Settings"};
  for (int i = 0; i < 4; ++i) {
    // The buttons are 116 wide, 132 apart and counted from the right edge: i = 3 ends at 1920 - 24
    // = 1896, i = 0 at 1896 - 396 = 1500 and so starts at 1384.
    const float right = 1920 - 24 - 132.f * static_cast<float>(3 - i);
    ExpectRect(CanvasRect(At(menus[i])), right - 116, right, 954, 1070, menus[i]);
    EXPECT_EQ(ImageAt(At(menus[i]))->GetColor(), MenuFrame::TabColor) << menus[i];
  }
  // A dot of 36 centred 12 inside the button's top right corner, at 1500 - 12 = 1488 and 1070 - 12
  // = 1058, so it sticks out by 6 both ways.
  ExpectRect(CanvasRect(At("Menu_Attendance/Dot")), 1470, 1506, 1040, 1076, "attendance dot");
  EXPECT_EQ(ImageAt(At("Menu_Attendance/Dot"))->GetColor(), MenuFrame::DotColor);
  // This says that a missions dot was made, not that it shows; Active tells that.
  EXPECT_NE(host->Find(At("Menu_Missions/Dot")), nullptr);
  EXPECT_EQ(host->Find(At("Menu_Codex/Dot")), nullptr);
}

TEST_F(MenuFrameTest, TabBarMarksTheScreensTabAndDrawsAboveTheContent) {
  Boot(Tab::Army);
  ExpectRect(CanvasRect(At("TabBar")), 0, 1920, 0, 140, "tab bar");
  EXPECT_EQ(ImageAt(At("TabBar"))->GetColor(), MenuFrame::BarColor);
  struct Case {
    const char* name;
    float centre;
    bool selected;
    const char* text;
  };
  const Case cases[] = {{"Tab_Battle", 270, false, "Battle"},
                        {"Tab_Army", 730, true, "Army"},
                        {"Tab_Revenant", 1190, false, "Revenant"},
                        {"Tab_Shop", 1650, false, "Shop"}};
  for (const Case& c : cases) {
    const std::string tab = At(std::string("TabBar/") + c.name);
    // The selected tab grows both ways. Army spans 730 - 210 = 520 to 940 and reaches y = 158,
    // above the bar's 140, while the others stop at 130.
    const float w = c.selected ? 420 : 400, h = c.selected ? 150 : 122;
    ExpectRect(CanvasRect(tab), c.centre - w / 2, c.centre + w / 2, 8, 8 + h, c.name);
    EXPECT_EQ(ImageAt(tab)->GetColor(), c.selected ? MenuFrame::TabSelected : MenuFrame::TabColor) << c.name;
    const float labelY = 8 + (c.selected ? 18.f : 8.f);
    ExpectRect(CanvasRect(tab + "/Label"), c.centre - w / 2 + 10, c.centre + w / 2 - 10, labelY, labelY + 40,
               std::string(c.name) + " label");
    EXPECT_EQ(host->Text(tab + "/Label"), c.text);
  }
  // The tab spans 990 to 1390 and ends at y = 130. The dot's centre is 70 in from its right edge
  // and 8 below its top, so 10 of the dot rises above the tab.
  ExpectRect(CanvasRect(At("TabBar/Tab_Revenant/Dot")), 1302, 1338, 104, 140, "revenant dot");
  // Made after the screen's content, so it draws above it.
  EXPECT_GT(host->Require(Frame).GetTransform().SiblingIndex(),
            host->Require("Canvas/Content").GetTransform().SiblingIndex());
  // The test screen asks for no music itself. The id is optional, so its presence is asserted
  // before it is dereferenced.
  ASSERT_TRUE(Audio::GameAudio::Instance()->MusicId().has_value());
  EXPECT_EQ(*Audio::GameAudio::Instance()->MusicId(), "bgm_home");
}

TEST_F(MenuFrameTest, ExperienceFillIsClampedAndEmptyWithoutARequirement) {
  // Taken from the loaded config, so the cases survive a change of the numbers there. At zero,
  // need * 3 and need / 2 would be the same case.
  const int need = progression->ExpToNextLevel(5);
  ASSERT_GT(need, 0);
  struct Case {
    int exp;
    float fill;
  };
  // The expected value of the last case repeats the integer halving: a need of 25 gives 12, and so
  // 12 / 25 = 0.48, not 0.5.
  for (const Case c : {Case{need * 3, 1.f}, Case{-40, 0.f}, Case{need / 2, static_cast<float>(need / 2) / need}}) {
    Progress::PlayerProfile p;
    p.heroLevel = 5;
    p.heroExp = c.exp;
    SetProfile(p);
    Boot();
    EXPECT_FLOAT_EQ(ImageAt(At("Exp/Fill"))->FillAmount(), c.fill) << c.exp;
  }
  // Without a config there is no requirement to measure against, so even a count that filled the
  // level before must leave the bar empty. SetUp restores the pointer for the next test.
  MenuScreenState::config = nullptr;
  Progress::PlayerProfile p;
  p.heroLevel = 5;
  p.heroExp = need;
  SetProfile(p);
  Boot();
  EXPECT_FLOAT_EQ(ImageAt(At("Exp/Fill"))->FillAmount(), 0.f);
}

TEST_F(MenuFrameTest, SavesRedrawCountersAndDots) {
  Progress::PlayerProfile p;
  p.skillPoints = 1;
  p.gold = 10;
  SetProfile(p);
  Boot();
  EXPECT_TRUE(Active(At("TabBar/Tab_Revenant/Dot")));
  // A new player can claim today's attendance and has nothing else ready.
  EXPECT_TRUE(Active(At("Menu_Attendance/Dot")));

  Profile().skillPoints = 0;
  Profile().gold = 2500;
  Profile().heroLevel = 3;
  // Nothing redraws without a save.
  host->Step();
  EXPECT_TRUE(Active(At("TabBar/Tab_Revenant/Dot")));
  EXPECT_EQ(host->Text(At("GoldPill/Gold")), "10");

  Progress::ProfileStore::Save();
  EXPECT_FALSE(Active(At("TabBar/Tab_Revenant/Dot")));
  EXPECT_EQ(host->Text(At("GoldPill/Gold")), "2,500");
  EXPECT_EQ(host->Text(At("LevelRing/Number")), "3");
  // The level label is read one step after the save, whereas the counters and the dot are checked
  // as soon as Save returns.
  host->Step();
  EXPECT_EQ(host->Text(At("HeroLevel")), "Lv. 3");

  Profile().attendanceCount = 1;
  // The same day as the fixture's clock, so today's attendance counts as taken.
  Profile().attendanceDate = "2026-03-10";
  Progress::ProfileStore::Save();
  EXPECT_FALSE(Active(At("Menu_Attendance/Dot")));

  // A disabled frame no longer listens; enabled again, it listens anew.
  Screen().Frame()->SetEnabled(false);
  // This save passes the disabled frame by: the profile holds 77 while the pill keeps 2,500. The
  // 77 is checked after one more save, so the test does not settle whether enabling alone redraws.
  Profile().gold = 77;
  Progress::ProfileStore::Save();
  EXPECT_EQ(host->Text(At("GoldPill/Gold")), "2,500");
  Screen().Frame()->SetEnabled(true);
  Progress::ProfileStore::Save();
  EXPECT_EQ(host->Text(At("GoldPill/Gold")), "77");
}

TEST_F(MenuFrameTest, MissionsDotFollowsAReadyMission) {
  Data::GoalsConfig goals;
  goals.daily.push_back({"win_battles", Data::GoalStat::Victories, 1, {100, 0}, ""});
  UseGoals(&goals);
  Boot();
  EXPECT_FALSE(Active(At("Menu_Missions/Dot")));
  // The daily count goes with a day, so dailyDate is set to the clock's day along with it. One
  // victory then meets the goal's 1.
  Profile().dailyDate = "2026-03-10";
  Profile().SetDaily("Victories", 1);
  Progress::ProfileStore::Save();
  EXPECT_TRUE(Active(At("Menu_Missions/Dot")));
}

TEST_F(MenuFrameTest, WithoutGoalsTheDotsStayHiddenAndTheWindowsDoNotOpen) {
  UseGoals(nullptr);
  Boot();
  // A new player does see this dot when goals are loaded, as the save test shows, so its absence
  // here comes from the null goals.
  EXPECT_FALSE(Active(At("Menu_Attendance/Dot")));
  EXPECT_FALSE(Active(At("Menu_Missions/Dot")));
  host->Click(At("Menu_Attendance"));
  host->Step(10);
  host->Click(At("Menu_Missions"));
  EXPECT_FALSE(Popup::AnyOpen());
  // The presses still click.
  EXPECT_EQ(Plays("ui_tap"), 2);
}

TEST_F(MenuFrameTest, MenuButtonsOpenTheirWindows) {
  Boot();
  struct Case {
    const char* button;
    const char* title;
  };
  for (const Case c : {Case{"Menu_Attendance", "Attendance"}, Case{"Menu_Missions", "Missions"},
                       Case{"Menu_Codex", "Codex"}, Case{"Menu_Settings", "Settings"}}) {
    host->Click(At(c.button));
    // Closing and stepping at the end of each round lets the next one find a count of 1 again, and
    // its own window at the same path.
    ASSERT_EQ(Popup::OpenCount(), 1) << c.button;
    EXPECT_EQ(host->Text("Canvas/Popup/Window/Title"), c.title);
    Popup::CloseTop();
    host->Step();
  }
  // The codex opens on its units page with nothing selected; missions on the daily tab.
  Screen().Frame()->OpenMenu("Menu_Codex");
  EXPECT_NE(host->Find("Canvas/Popup/Window/Body/Detail/Hint"), nullptr);
  // The page already shown has no click handler, the same rule as for the frame's selected Battle
  // tab.
  EXPECT_FALSE(ButtonAt("Canvas/Popup/Window/Body/CodexTab_0")->OnClick.HasSubscribers());
  Popup::CloseTop();
  host->Step();
  Screen().Frame()->OpenMenu("Menu_Missions");
  EXPECT_NE(host->Find("Canvas/Popup/Window/Body/DailyChest"), nullptr);
  Popup::CloseTop();
  host->Step();
  // An unknown name is ignored and opens nothing.
  Screen().Frame()->OpenMenu("Menu_Nothing");
  EXPECT_FALSE(Popup::AnyOpen());
}

TEST_F(MenuFrameTest, BackKeyClosesPopupsNewestFirstThenLeavesForStageSelect) {
  MenuTestScreen& screen = Boot(Tab::Army);
  // A closed popup is freed with its frame, so both are held by checked references.
  Engine::Ref<Popup> older = Popup::Open(screen.Ui(), screen.Canvas(), "reward.title", {700, 520});
  Engine::Ref<Popup> newer = Popup::Open(screen.Ui(), screen.Canvas(), "", {400, 300});
  host->TapKey(Engine::Key::Escape);
  // Either outcome counts as closed: the reference has gone null with the freed popup, or the
  // popup is still there but shut.
  EXPECT_TRUE(!newer || !newer->IsOpen());
  ASSERT_TRUE(older);
  EXPECT_TRUE(older->IsOpen());
  host->TapKey(Engine::Key::Escape);
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_EQ(host->CurrentScreen(), "MenuTest");
  // With no popup left, the key leaves the screen itself.
  host->TapKey(Engine::Key::Escape);
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "StageSelect");
}

TEST_F(MenuFrameTest, BackKeyOnTheBattleTabAsksToQuit) {
  Boot(Tab::Battle);
  host->TapKey(Engine::Key::Escape);
  ASSERT_EQ(Popup::OpenCount(), 1);
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Title"), "Quit the game?");
  EXPECT_EQ(host->Find("Canvas/Popup/Window/CloseButton"), nullptr);
  // A window of 760 x 420 centred on the canvas: 960 - 380 = 580 and 540 - 210 = 330.
  ExpectRect(CanvasRect("Canvas/Popup/Window"), 580, 1340, 330, 750, "quit window");
  // Body: 620..1300 by 370..630; buttons at the bottom centre (960, 370).
  ExpectRect(CanvasRect("Canvas/Popup/Window/Body/KeepPlaying"), 640, 940, 390, 500, "keep playing");
  // Both buttons are 300 x 110, centred 170 to either side of 960 and 20 above the body's lower
  // edge: Quit runs from 1130 - 150 = 980 to 1280, 40 away from its neighbour.
  ExpectRect(CanvasRect("Canvas/Popup/Window/Body/Quit"), 980, 1280, 390, 500, "quit");
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Body/KeepPlaying/Label"), "Keep playing");
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Body/Quit/Label"), "Quit");
  EXPECT_EQ(ImageAt("Canvas/Popup/Window/Body/KeepPlaying")->GetColor(), MenuFrame::BarColor);
  EXPECT_EQ(ImageAt("Canvas/Popup/Window/Body/Quit")->GetColor(), MenuFrame::PlusColor);

  // A second back key closes the question and the screen stays.
  host->TapKey(Engine::Key::Escape);
  EXPECT_FALSE(Popup::AnyOpen());
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "MenuTest");

  // Keep playing is tried first, while no quit has been requested. Once Quit has set the request,
  // the check could no longer show that the other button leaves it alone.
  Screen().Frame()->AskToQuit();
  host->Click("Canvas/Popup/Window/Body/KeepPlaying");
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_FALSE(Engine::Application::QuitRequested());
  Screen().Frame()->AskToQuit();
  host->Click("Canvas/Popup/Window/Body/Quit");
  EXPECT_TRUE(Engine::Application::QuitRequested());
}

TEST_F(MenuFrameTest, WithoutAKeyboardTheBackKeyIsNeverSeen) {
  Boot(Tab::Battle);
  // On this tab the key would otherwise open the quit question, as the test above shows, so the
  // lack of a popup proves that it was not read.
  host->SetKeyboardPresent(false);
  host->TapKey(Engine::Key::Escape);
  EXPECT_FALSE(Popup::AnyOpen());
}

TEST_F(MenuFrameTest, SelectedBattleTabIsInertOtherTabsLoadTheirScreens) {
  Boot(Tab::Battle);
  EXPECT_FALSE(ButtonAt(At("TabBar/Tab_Battle"))->OnClick.HasSubscribers());
  // There is no handler to run, yet the tab sound is still expected, so the sound does not depend
  // on OnClick subscribers.
  host->Click(At("TabBar/Tab_Battle"));
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "MenuTest");
  EXPECT_GE(Plays("ui_tab"), 1);

  struct Case {
    Tab tab;
    const char* button;
    const char* screen;
  };
  // The first case presses the tab that is already selected: Army still loads its screen there,
  // whereas a selected Battle tab does nothing. Revenant leads to Hero and Battle to StageSelect,
  // so screen names cannot be derived from tab names.
  for (const Case c : {Case{Tab::Army, "Tab_Army", "Army"}, Case{Tab::Battle, "Tab_Revenant", "Hero"},
                       Case{Tab::Battle, "Tab_Shop", "Shop"}, Case{Tab::Army, "Tab_Battle", "StageSelect"}}) {
    Boot(c.tab);
    host->Click(At(std::string("TabBar/") + c.button));
    host->Step();
    EXPECT_EQ(host->CurrentScreen(), c.screen) << c.button;
  }
}

TEST_F(MenuFrameTest, BuyGemsOpensTheShopOnItsGemsPage) {
  Boot();
  // Starts on another page, so that Gems below can come from the press alone.
  ShopScreen::OpenOn = ShopScreen::Page::Gacha;
  ButtonAt(At("GemsPill/BuyGems"))->Press();
  EXPECT_EQ(ShopScreen::OpenOn, ShopScreen::Page::Gems);
  EXPECT_EQ(Engine::Screens::Requested(), "Shop");
  // Whoever opens the shop next starts from its default page again.
  ShopScreen::OpenOn = ShopScreen::Page::Gacha;
}

TEST_F(MenuFrameTest, RevenantPagesSitOnTheCanvasAndOnlyTheOtherPageLoads) {
  Boot(Tab::Revenant, MenuScreenState::Pages::Skills);
  ExpectRect(CanvasRect("Canvas/SkillsPage"), 60, 270, 872, 938, "skills page");
  ExpectRect(CanvasRect("Canvas/GearPage"), 280, 490, 872, 938, "gear page");
  EXPECT_EQ(host->Text("Canvas/SkillsPage/Label"), "Skills");
  EXPECT_EQ(host->Text("Canvas/GearPage/Label"), "Gear");
  EXPECT_EQ(ImageAt("Canvas/SkillsPage")->GetColor(), MenuFrame::TabSelected);
  EXPECT_EQ(ImageAt("Canvas/GearPage")->GetColor(), MenuFrame::TabColor);
  EXPECT_EQ(ButtonAt("Canvas/GearPage")->GetTransition(), Engine::Selectable::Transition::ColorTint);
  // The current page has no handler, whichever of the two it is; the second boot checks the
  // reverse. Skills leads to Hero and Gear to Equipment.
  EXPECT_FALSE(ButtonAt("Canvas/SkillsPage")->OnClick.HasSubscribers());
  host->Click("Canvas/GearPage");
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "Equipment");
  EXPECT_GE(Plays("ui_tab"), 1);

  Boot(Tab::Revenant, MenuScreenState::Pages::Gear);
  EXPECT_FALSE(ButtonAt("Canvas/GearPage")->OnClick.HasSubscribers());
  host->Click("Canvas/SkillsPage");
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "Hero");
}

TEST_F(MenuFrameArtTest, DressedExperienceBarKeepsFillingAndIconButtonsSwapSprites) {
  Progress::PlayerProfile p;
  // Counts on a default profile being at level 1. Integer halving can land a little below 0.5,
  // which the range of 0.4 to 0.6 allows for.
  p.heroExp = progression->ExpToNextLevel(1) / 2;
  SetProfile(p);
  Boot();
  Image* track = ImageAt(At("Exp"));
  Image* fill = ImageAt(At("Exp/Fill"));
  EXPECT_EQ(track->GetSprite(), UiSkin::Sprite("ui_xp_track"));
  EXPECT_EQ(track->GetType(), Image::Type::Sliced);
  EXPECT_EQ(fill->GetSprite(), UiSkin::Sprite("ui_xp_fill"));
  // The track becomes Sliced with its sprite, but the fill has to stay Filled, the type that
  // FillAmount works on; otherwise the bar would stop showing progress.
  EXPECT_EQ(fill->GetType(), Image::Type::Filled);
  EXPECT_EQ(fill->GetFillMethod(), Engine::FillMethod::Horizontal);
  EXPECT_EQ(fill->FillOrigin(), 0);
  EXPECT_GT(fill->FillAmount(), 0.4f);
  EXPECT_LT(fill->FillAmount(), 0.6f);

  auto* menu = ButtonAt(At("Menu_Codex"));
  EXPECT_EQ(ImageAt(At("Menu_Codex"))->GetSprite(), UiSkin::Sprite("ui_iconbutton_normal"));
  // White shows the sprite in its own colours; without art the same button carries TabColor.
  EXPECT_EQ(ImageAt(At("Menu_Codex"))->GetColor(), Color::White());
  EXPECT_EQ(menu->GetTransition(), Engine::Selectable::Transition::SpriteSwap);
  EXPECT_EQ(menu->Sprites().pressed, UiSkin::Sprite("ui_iconbutton_pressed"));
  // Icons exist only where the fixture has them.
  EXPECT_NE(host->Find(At("GoldPill/Icon")), nullptr);
  EXPECT_EQ(host->Find(At("Menu_Codex/Icon")), nullptr);
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
