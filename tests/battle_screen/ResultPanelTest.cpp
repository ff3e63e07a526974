/*
 * Checks the battle display's result panel: layout, texts for victory and defeat, chime timing,
 * buttons and art. No battle is fought; the tests pass result, rewards and level straight to the
 * display, then compare what it shows, what the audio device logged and what the driver was asked
 * to do. Missions, deck and art are set before Boot, since the screen is built from them.
 * BattleRewards::stars is read as bits, not as a count: 1 stands for the victory, 2 for the first
 * mission and 4 for the second.
 */
#include <string>
#include <string_view>
#include <vector>

#include "HudTestSupport.h"

namespace Velmora::Ossward::Battle::Testing {
namespace {

using Progress::BattleRewards;

class ResultPanelTest : public HudTest {
 protected:
  // The base runs first, then the stage gets two missions, whose order decides the rows:
  // clearWithin fills Mission_0 and staffKills fills Mission_1.
  void SetUp() override {
    HudTest::SetUp();
    clearWithin.type = Data::MissionType::ClearWithin;
    clearWithin.value = 180;
    staffKills.type = Data::MissionType::StaffKills;
    staffKills.value = 12;
    stage.missions = {clearWithin, staffKills};
  }
  float X(std::string_view path) { return At(path).Rect()->AnchoredPosition().x; }
  // Real time at which the result was shown.
  double Show(BattleResult result, bool hasNext, const BattleRewards& rewards, int level) {
    // Emptied before the result appears, so Plays and PlayTimes count just the sounds that follow
    // it.
    device.ClearLog();
    Hud().ShowResult(result, hasNext, rewards, level);
    // No frame is stepped between showing the result and reading the clock, so chime delays can be
    // measured from this value.
    return Engine::Time::RealtimeSinceStartup();
  }

  // Kept as members so that a test can put together a shorter mission list from them.
  Data::StageMission clearWithin, staffKills;
};

TEST_F(ResultPanelTest, BuildsHiddenWithEveryLineInPlace) {
  Boot();
  // Layout can be checked while the panel is hidden, because its lines already exist after Boot.
  EXPECT_FALSE(At("ResultPanel").ActiveSelf());
  ExpectRect(CanvasRect("ResultPanel"), 0, 1920, 0, 1080, "panel");
  EXPECT_EQ(ImageAt("ResultPanel")->GetColor(), BattleHud::Dim);
  EXPECT_TRUE(ImageAt("ResultPanel")->RaycastTarget());
  EXPECT_FALSE(Has("ResultPanel/ResultBanner")) << "no banner without its sprite";
  ExpectRect(CanvasRect("ResultPanel/ResultTitle"), 360, 1560, 800, 950, "title");
  ExpectRect(CanvasRect("ResultPanel/Stars"), 660, 1260, 700, 790, "stars");
  // The mark ends at x 500, where the mission text begins. Rows are 48 high and touch: the second
  // spans 608 to 656, the first 656 to 704, with y growing upwards.
  ExpectRect(CanvasRect("ResultPanel/MissionMark_1"), 440, 500, 608, 656, "second mark");
  ExpectRect(CanvasRect("ResultPanel/Mission_0"), 500, 1260, 656, 704, "first mission");
  EXPECT_EQ(At("ResultPanel/Mission_0").GetComponent<Engine::Text>()->Alignment(), Engine::TextAlign::Left);
  ExpectRect(CanvasRect("ResultPanel/Rewards"), 150, 1550, 543, 607, "rewards line");
  ExpectRect(CanvasRect("ResultPanel/Items"), 150, 1550, 401, 465, "items line");
  EXPECT_EQ(At("ResultPanel/LevelUp").GetComponent<Engine::Text>()->GetColor(), BattleHud::Highlight);
  // Built with their variables at 0, so nothing ever shows unformatted.
  EXPECT_EQ(TextAt("ResultPanel/Rewards"), "Gold +0   EXP +0");
}

TEST_F(ResultPanelTest, DefeatOffersRetryArmyAndStages) {
  Boot();
  // A next stage exists here, yet a defeat must not offer it; hasNext counts for a victory alone.
  const double shownAt = Show(BattleResult::Defeat, true, BattleRewards{.gold = 40, .exp = 25}, 3);
  EXPECT_TRUE(At("ResultPanel").ActiveSelf());
  EXPECT_EQ(TextAt("ResultPanel/ResultTitle"), "Defeat");
  // Three hollow stars: none was earned.
  EXPECT_EQ(TextAt("ResultPanel/Stars"), "\u2606\u2606\u2606");
  EXPECT_EQ(TextAt("ResultPanel/MissionMark_0"), "\u00B7");
  EXPECT_EQ(TextAt("ResultPanel/MissionMark_1"), "\u00B7");
  EXPECT_EQ(At("ResultPanel/MissionMark_0").GetComponent<Engine::Text>()->GetColor(), (Color{1, 1, 1, 1}));
  // The mission's 180 seconds are shown as 3 minutes.
  EXPECT_EQ(TextAt("ResultPanel/Mission_0"), "Clear within 3 min");
  EXPECT_EQ(TextAt("ResultPanel/Mission_1"), "Defeat 12 enemies with staff spells");
  EXPECT_EQ(TextAt("ResultPanel/Rewards"), "Gold +40   EXP +25");
  // Level 3 was passed in, but levelsGained is 0, so the line stays hidden. Gems and items are
  // hidden at 0 in the same way.
  EXPECT_FALSE(Active("ResultPanel/LevelUp"));
  EXPECT_FALSE(Active("ResultPanel/Gems"));
  EXPECT_FALSE(Active("ResultPanel/Items"));

  EXPECT_FALSE(Active("ResultPanel/NextButton"));
  EXPECT_TRUE(Active("ResultPanel/RetryButton"));
  // Three buttons stand 420 apart around the centre: -420, 0 and 420.
  EXPECT_FLOAT_EQ(X("ResultPanel/RetryButton"), -420);
  EXPECT_FLOAT_EQ(X("ResultPanel/ArmyButton"), 0);
  EXPECT_FLOAT_EQ(X("ResultPanel/StagesButton"), 420);
  EXPECT_FLOAT_EQ(At("ResultPanel/ArmyButton").Rect()->AnchoredPosition().y, -215);
  EXPECT_EQ(TextAt("ResultPanel/ArmyButton"), "Army");

  // Two seconds reach well past 0.6, when the first chime would sound.
  host->StepSeconds(2, 0.01f);
  EXPECT_EQ(Plays("star"), 0);
  EXPECT_EQ(Plays("level_up"), 0);
  (void)shownAt;
}

TEST_F(ResultPanelTest, DefeatThatRaisedTheLevelStillChimesTheLevelUp) {
  Boot();
  const double shownAt = Show(BattleResult::Defeat, true, BattleRewards{.exp = 300, .levelsGained = 1}, 4);
  EXPECT_TRUE(Active("ResultPanel/LevelUp"));
  EXPECT_EQ(TextAt("ResultPanel/LevelUp"), "Level up! Lv. 4");
  host->StepSeconds(1, 0.01f);
  const auto times = PlayTimes("level_up");
  // Stops the test here if the chime is absent, since the next line reads times[0].
  ASSERT_EQ(times.size(), 1u);
  // Steps are 0.01 s long, so the tolerance of 0.03 allows for about three frames.
  EXPECT_NEAR(times[0] - shownAt, 0.6, 0.03);
}

TEST_F(ResultPanelTest, VictoryMeetingTheSecondMissionChimesTwoStars) {
  Boot();
  const double shownAt =
      Show(BattleResult::Victory, true, BattleRewards{.gold = 100, .exp = 50, .gems = 3, .items = 2, .stars = 5}, 2);
  EXPECT_EQ(TextAt("ResultPanel/ResultTitle"), "Victory");
  // Filled stars are packed to the left, so the row shows how many were earned and the marks show
  // which.
  EXPECT_EQ(TextAt("ResultPanel/Stars"), "\u2605\u2605\u2606");
  EXPECT_EQ(TextAt("ResultPanel/MissionMark_0"), "\u00B7");
  EXPECT_EQ(TextAt("ResultPanel/MissionMark_1"), "\u2713");
  EXPECT_EQ(At("ResultPanel/MissionMark_1").GetComponent<Engine::Text>()->GetColor(), BattleHud::Highlight);
  EXPECT_TRUE(Active("ResultPanel/Gems"));
  EXPECT_EQ(TextAt("ResultPanel/Gems"), "Gems +3");
  EXPECT_EQ(TextAt("ResultPanel/Items"), "Items +2");
  EXPECT_TRUE(Active("ResultPanel/NextButton"));
  EXPECT_FALSE(Active("ResultPanel/RetryButton"));
  // Next takes the place that Retry has after a defeat.
  EXPECT_FLOAT_EQ(X("ResultPanel/NextButton"), -420);

  // Real time: a paused game does not hold the chimes back.
  Engine::Time::SetTimeScale(0);
  // Long enough to catch a chime too many: a third star would sound at 0.6 + 2 * 0.35 = 1.3 s.
  host->StepSeconds(1.5f, 0.01f);
  const auto times = PlayTimes("star");
  ASSERT_EQ(times.size(), 2u);
  EXPECT_NEAR(times[0] - shownAt, 0.6, 0.03);
  // The second star follows the first by 0.35 s.
  EXPECT_NEAR(times[1] - shownAt, 0.95, 0.03);
  EXPECT_EQ(Plays("level_up"), 0);
}

TEST_F(ResultPanelTest, VictoryOnTheLastStageOffersOnlyArmyAndStages) {
  stage.missions = {clearWithin};
  Boot();
  Show(BattleResult::Victory, false, BattleRewards{.stars = 1}, 1);
  EXPECT_FALSE(Active("ResultPanel/NextButton"));
  EXPECT_FALSE(Active("ResultPanel/RetryButton"));
  // With two buttons the 420 spacing is kept and centred again, giving -210 and 210.
  EXPECT_FLOAT_EQ(X("ResultPanel/ArmyButton"), -210);
  EXPECT_FLOAT_EQ(X("ResultPanel/StagesButton"), 210);
  EXPECT_TRUE(Active("ResultPanel/Mission_0"));
  EXPECT_FALSE(Active("ResultPanel/Mission_1")) << "a stage with one mission";
  EXPECT_FALSE(Active("ResultPanel/MissionMark_1"));
  EXPECT_EQ(TextAt("ResultPanel/Rewards"), "Gold +0   EXP +0") << "the rewards line is always shown";
  EXPECT_TRUE(Active("ResultPanel/Rewards"));
}

TEST_F(ResultPanelTest, StageWithoutMissionsHidesBothRows) {
  // Cleared before Boot, as the simulation is created from `stage` there.
  stage.missions.clear();
  Boot();
  Show(BattleResult::Victory, true, BattleRewards{.stars = 1}, 1);
  for (const char* row : {"MissionMark_0", "Mission_0", "MissionMark_1", "Mission_1"})
    EXPECT_FALSE(Active(std::string("ResultPanel/") + row)) << row;
}

TEST_F(ResultPanelTest, ShowRewardsRewritesTheDoubledFiguresWithoutChimingAgain) {
  Boot();
  Show(BattleResult::Victory, true, BattleRewards{.gold = 120, .exp = 80, .stars = 1}, 5);
  // Lets the star chime from the first showing play out, so a later one could come from
  // ShowRewards alone.
  host->StepSeconds(1.5f, 0.01f);
  EXPECT_EQ(Plays("star"), 1);
  EXPECT_FALSE(Active("ResultPanel/LevelUp"));
  Hud().ShowRewards(BattleRewards{.gold = 240, .exp = 160, .levelsGained = 1, .stars = 1}, 6);
  host->StepSeconds(1.5f, 0.01f);
  EXPECT_EQ(TextAt("ResultPanel/Rewards"), "Gold +240   EXP +160");
  EXPECT_TRUE(Active("ResultPanel/LevelUp"));
  EXPECT_EQ(TextAt("ResultPanel/LevelUp"), "Level up! Lv. 6");
  // The log was not cleared in between, so 1 is still the chime of the first showing.
  EXPECT_EQ(Plays("star"), 1);
  // The level-up line appears with the new figures, but in silence.
  EXPECT_EQ(Plays("level_up"), 0);
}

TEST_F(ResultPanelTest, TheResultReadsOnAWindowClearOfTheBottomRowOnEveryShape) {
  // Two units and two staffs, so that Summon_ghoul and Spell_1 exist in the bottom row compared
  // below.
  driver.deck = {&ghoul, &banshee};
  driver.staffs = {{&bolt, 0}, {&mend, 0}};
  Boot();
  EXPECT_EQ(ImageAt("ResultPanel/ResultWindow")->GetColor(), BattleHud::PanelBack) << "a plain panel without art";
  // Every optional line has something to show: gems, items, a level gained and, with 7 = 1 + 2 +
  // 4, all three stars.
  Show(BattleResult::Victory, true,
       BattleRewards{.gold = 120, .exp = 80, .gems = 5, .levelsGained = 1, .items = 2, .stars = 7}, 4);
  // Brings in DoubleButton and DoubleHint, which must fit inside the window as well.
  Menus().OfferDouble(BattleRewards{.gold = 120, .exp = 80}, {});
  // Phones from 16:9 to 20:9 and a tablet: the display keeps its height on
  // wide screens, so the 16:9 shape leaves the window the least room.
  for (const Engine::Vector2Int size : {Engine::Vector2Int{1920, 1080}, {2400, 1080}, {1440, 1080}}) {
    SCOPED_TRACE(size.x);
    host->Platform().SetScreenSize(size);
    // One frame lets the layout follow the new screen size before rects are read.
    host->Step();
    const Rect window = CanvasRect("ResultPanel/ResultWindow");
    for (const char* part : {"NextButton", "ArmyButton", "StagesButton", "DoubleButton", "DoubleHint", "Mission_0",
                             "Mission_1", "Rewards", "LevelUp", "Gems", "Items", "Stars"}) {
      const Rect r = CanvasRect(std::string("ResultPanel/") + part);
      EXPECT_GE(r.y, window.y) << part << " inside the window";
      EXPECT_LE(r.y + r.height, window.y + window.height) << part;
      const std::string_view name = part;
      if (!name.ends_with("Button") && name != "DoubleHint") continue;  // the lines' rects are wider than their texts
      EXPECT_GE(r.x, window.x) << part;
      EXPECT_LE(r.x + r.width, window.x + window.width) << part;
    }
    for (const char* bottom : {"Soul", "Mana", "Summon_ghoul", "Spell_1"}) {
      const Rect r = CanvasRect(bottom);
      // A rect's y is its lower edge, so this compares the window's bottom with the top of the
      // bottom-row element.
      EXPECT_GT(window.y, r.y + r.height) << "the window over " << bottom;
    }
    const Rect top = CanvasRect("HeroHp");
    EXPECT_LT(window.y + window.height, top.y) << "the window under the top bars";
  }
}

TEST_F(ResultPanelTest, BannerFollowsTheResultWhenItsArtExists) {
  // Must precede Boot: the banner is created with the panel, and only if its sprite is found.
  UseArt(Art::Full);
  Boot();
  ASSERT_TRUE(Has("ResultPanel/ResultBanner"));
  // Before a result is shown the banner already carries the victory sprite; the defeat below swaps
  // it.
  EXPECT_EQ(SpriteName("ResultPanel/ResultBanner"), "ui_result_victory");
  EXPECT_TRUE(ImageAt("ResultPanel/ResultBanner")->PreserveAspect());
  EXPECT_FALSE(ImageAt("ResultPanel/ResultBanner")->RaycastTarget());
  Show(BattleResult::Defeat, true, BattleRewards{}, 1);
  EXPECT_EQ(SpriteName("ResultPanel/ResultBanner"), "ui_result_defeat");
  // The window under the banner is the popups' frame, sliced, and takes no touches of its own.
  EXPECT_EQ(SpriteName("ResultPanel/ResultWindow"), "ui_window");
  EXPECT_EQ(ImageAt("ResultPanel/ResultWindow")->GetType(), Engine::ImageType::Sliced);
  EXPECT_FALSE(ImageAt("ResultPanel/ResultWindow")->RaycastTarget());
}

TEST_F(ResultPanelTest, ButtonsCallTheDriverAndThePanelBlocksTheDisplay) {
  driver.deck = {&ghoul};
  Boot();
  Show(BattleResult::Victory, true, BattleRewards{.stars = 1}, 1);
  host->Step();
  // The panel lies over the summon slots.
  EXPECT_EQ(host->Click("BattleHud/Summon_ghoul").hitPath, "BattleHud/ResultPanel");
  host->Click("BattleHud/ResultPanel/NextButton");
  host->Click("BattleHud/ResultPanel/ArmyButton");
  host->Click("BattleHud/ResultPanel/StagesButton");
  // The list holds no "Summon ghoul", so the click on the covered slot did not reach the driver.
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"PlayNextStage", "OpenArmy", "OpenStageSelect"}));

  driver.calls.clear();
  // With no screen name Retry just logs the call, and the display stays loaded.
  driver.retryScreen.clear();
  // The same panel is shown a second time, now as a defeat, so Retry has to replace Next.
  Show(BattleResult::Defeat, true, BattleRewards{}, 1);
  host->Step();
  host->Click("BattleHud/ResultPanel/RetryButton");
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"Retry"}));
}

}  // namespace
}  // namespace Velmora::Ossward::Battle::Testing
