/*
 * Exercises the missions window on both of its tabs: daily missions with their chest, and tiered
 * achievements with an extra claim paid after an advertisement. SetUp installs a small goals table
 * that tests may still edit before Boot, and the profile supplies progress and earlier claims. A
 * claim pays, saves, rebuilds the window and opens a reward on top, so the tests close that reward
 * before they read on. The expected counts of popups and saves tell a granted claim from a refused
 * one.
 */
#include <string>

#include "MenuFrameTestSupport.h"
#include "engine/core/Input.h"
#include "engine/render/Sprite.h"
#include "screens/MenuWindows.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

using Data::GoalStat;
using Engine::Image;

const std::string Body = "Canvas/Popup/Window/Body";

class MissionsTest : public MenuArtTest {
 protected:
  // The base fixture is set up first, since UseGoals builds on it.
  void SetUp() override {
    MenuArtTest::SetUp();
    // Each row is an id, a stat, a target, a reward of gold and gems, and an icon. The order
    // matters: the claimed mask in the profile uses bit 0 for the first row, bit 1 for the second
    // and so on.
    goals.daily = {{"win_battles", GoalStat::Victories, 1, {100, 0}, "icon_goal_victories"},
                   {"defeat_enemies", GoalStat::EnemiesDefeated, 10, {200, 0}, "icon_goal_enemies"},
                   {"draw_lottery", GoalStat::GachaDraws, 2, {0, 3}, "icon_goal_gacha"}};
    goals.dailyChest = {0, 25};
    // Targets and rewards pair up by index: 10 victories pay 100 gold, 50 pay 200 gold and 100 pay
    // 30 gems.
    goals.achievements = {
        {"victories", GoalStat::Victories, "icon_goal_victories", {10, 50, 100}, {{100, 0}, {200, 0}, {0, 30}}}};
    // Passed by address, so later edits of the member, such as clearing the daily list, reach the
    // window.
    UseGoals(&goals);
  }

  // Calls the window directly because a test needs to choose the tab; the menu button gives no
  // such choice.
  void OpenMissions(bool achievements = false) {
    MenuWindows::Missions(Screen().Ui(), Screen().Canvas(), achievements);
    host->Step();
  }
  // Daily progress counts only for its own date, and this is the fixture's current day. Call it
  // before setting daily numbers that should be claimable.
  static void Today(Progress::PlayerProfile& p) { p.dailyDate = "2026-03-10"; }
  std::string Text(const std::string& rest) const { return host->Text(Body + "/" + rest); }
  Engine::Button* Button(const std::string& rest) const { return ButtonAt(Body + "/" + rest); }
  // Expects the reward on top. What stays open is the missions window that was rebuilt under it.
  void CloseReward() {
    Popup::CloseTop();
    host->Step();
  }

  // A member, so that it lives as long as the test whose windows read it through the pointer.
  Data::GoalsConfig goals;
};

TEST_F(MissionsTest, DailyRowsShowProgressRewardsAndClaims) {
  Progress::PlayerProfile p;
  Today(p);
  p.SetDaily("Victories", 1);
  // 4 of 10 leaves this mission unfinished beside a finished one, so both states of the claim
  // button show in one window.
  p.SetDaily("EnemiesDefeated", 4);
  SetProfile(p);
  Boot();
  OpenMissions();
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Title"), "Missions");
  // Rows are 116 high and 130 apart, so the second one lies at 684 - 130 = 554.
  ExpectRect(CanvasRect(Body + "/Daily_win_battles"), 100, 1320, 684, 800, "first row");
  ExpectRect(CanvasRect(Body + "/Daily_defeat_enemies"), 100, 1320, 554, 670, "second row");
  // The button ends 16 units before the row's right edge, 1320 - 16 = 1304, and is centred on the
  // row's middle at 742.
  ExpectRect(CanvasRect(Body + "/Daily_win_battles/Claim"), 1124, 1304, 704, 780, "claim");
  EXPECT_EQ(Text("Daily_win_battles/Text"), "Win a battle");
  EXPECT_EQ(Text("Daily_defeat_enemies/Text"), "Defeat 10 enemies");
  EXPECT_EQ(Text("Daily_defeat_enemies/Count"), "4/10");
  EXPECT_FLOAT_EQ(ImageAt(Body + "/Daily_defeat_enemies/Progress/Fill")->FillAmount(), 0.4f);
  EXPECT_EQ(Text("Daily_defeat_enemies/RewardAmount"), "200");
  EXPECT_EQ(Text("Daily_draw_lottery/RewardAmount"), "3");
  EXPECT_EQ(ImageAt(Body + "/Daily_draw_lottery/RewardIcon")->GetSprite(), UiSkin::Sprite("icon_currency_gem"));
  EXPECT_TRUE(Button("Daily_win_battles/Claim")->Interactable());
  EXPECT_FALSE(Button("Daily_defeat_enemies/Claim")->Interactable());
  ExpectRect(CanvasRect(Body + "/DailyChest"), 1340, 1820, 294, 800, "chest panel");
  // The panel has a hint of its own, apart from the rows, and it takes the dim colour.
  EXPECT_EQ(Get<Engine::Text>(Body + "/DailyChest/Hint")->GetColor(), MenuWindows::Dim);
  // The daily tab is the selected one and does nothing.
  EXPECT_FALSE(Button("DailyTab")->OnClick.HasSubscribers());
  EXPECT_EQ(ImageAt(Body + "/DailyTab")->GetSprite(), UiSkin::Sprite("ui_tab_selected"));
  // No unselected-tab art in the fixture: the flat colour comes back.
  EXPECT_EQ(ImageAt(Body + "/AchievementsTab")->GetColor(), MenuWindows::TabColor);

  const int gold = Profile().gold;
  host->Click(Body + "/Daily_win_battles/Claim");
  EXPECT_EQ(Profile().gold, gold + 100);
  EXPECT_EQ(saveCount, 1);
  // The rebuilt missions window and the reward on top of it.
  EXPECT_EQ(Popup::OpenCount(), 2);
  host->Step();
  EXPECT_FALSE(Button("Daily_win_battles/Claim")->Interactable());
  EXPECT_EQ(Text("Daily_win_battles/Claim/Label"), "Claimed");
}

TEST_F(MissionsTest, TheChestOpensOnceEveryDailyMissionIsClaimed) {
  Progress::PlayerProfile p;
  Today(p);
  p.SetDaily("Victories", 1);
  p.SetDaily("EnemiesDefeated", 10);
  p.SetDaily("GachaDraws", 2);
  // Bits 0 and 1 mark the first two missions as claimed. The third is finished but not claimed, so
  // the title reads 2/3: the chest counts claims, not finished missions.
  p.dailyClaimed = 0b011;
  SetProfile(p);
  Boot();
  OpenMissions();
  EXPECT_EQ(Text("DailyChest/Title"), "Today 2/3");
  EXPECT_FLOAT_EQ(ImageAt(Body + "/DailyChest/Progress/Fill")->FillAmount(), 2.f / 3);
  EXPECT_FALSE(Button("DailyChest/ClaimChest")->Interactable());
  EXPECT_EQ(ImageAt(Body + "/DailyChest/Chest")->GetSprite(), UiSkin::Sprite("icon_reward_chest_closed"));

  const int gems = Profile().gems;
  // This third claim completes the mask, and it alone is what makes the chest ready.
  host->Click(Body + "/Daily_draw_lottery/Claim");
  EXPECT_EQ(Profile().gems, gems + 3);
  CloseReward();
  EXPECT_EQ(Text("DailyChest/Title"), "Today 3/3");
  ASSERT_TRUE(Button("DailyChest/ClaimChest")->Interactable());

  host->Click(Body + "/DailyChest/ClaimChest");
  // The chest's 25 gems come on top of the mission's 3, both measured from the balance read before
  // the first click.
  EXPECT_EQ(Profile().gems, gems + 3 + 25);
  EXPECT_TRUE(Profile().dailyChestClaimed);
  // One save for the mission and one for the chest.
  EXPECT_EQ(saveCount, 2);
  CloseReward();
  EXPECT_EQ(ImageAt(Body + "/DailyChest/Chest")->GetSprite(), UiSkin::Sprite("icon_reward_chest_open"));
  EXPECT_EQ(Text("DailyChest/ClaimChest/Label"), "Claimed");
  EXPECT_FALSE(Button("DailyChest/ClaimChest")->Interactable());
}

TEST_F(MissionsTest, AnEmptyDailyListLeavesTheChestClaimableAtOnce) {
  // None of none counts as all claimed, so the chest is ready at once. The fill must still come
  // out as 0 and not as a division 0 / 0.
  goals.daily.clear();
  Boot();
  OpenMissions();
  EXPECT_EQ(Text("DailyChest/Title"), "Today 0/0");
  EXPECT_FLOAT_EQ(ImageAt(Body + "/DailyChest/Progress/Fill")->FillAmount(), 0.f);
  EXPECT_EQ(Text("DailyChest/Count"), "0/0");
  EXPECT_TRUE(Button("DailyChest/ClaimChest")->Interactable());
}

TEST_F(MissionsTest, AClaimThatTheNewDayNoLongerAllowsChangesNothing) {
  Progress::PlayerProfile p;
  Today(p);
  p.SetDaily("Victories", 1);
  SetProfile(p);
  Boot();
  OpenMissions();
  ASSERT_TRUE(Button("Daily_win_battles/Claim")->Interactable());
  // Midnight passes while the window is open and no step is run, so the button still looks ready.
  // The claim has to check the date again when it's clicked.
  host->AdvanceClock(86400);
  const int gold = Profile().gold;
  host->Click(Body + "/Daily_win_battles/Claim");
  EXPECT_EQ(Profile().gold, gold);
  EXPECT_EQ(saveCount, 0);
  // No reward popup, no save and no claim sound: a refusal leaves no trace.
  EXPECT_EQ(Popup::OpenCount(), 1);
  EXPECT_EQ(Plays("ui_claim"), 0);
}

TEST_F(MissionsTest, TabsRebuildTheWindowOnTheOtherTab) {
  Boot();
  OpenMissions();
  device.ClearLog();
  host->Click(Body + "/AchievementsTab");
  host->Step();
  // The tab replaces the window instead of stacking a second one on it.
  EXPECT_EQ(Popup::OpenCount(), 1);
  EXPECT_NE(host->Find(Body + "/Achievement_victories"), nullptr);
  EXPECT_EQ(host->Find(Body + "/DailyChest"), nullptr);
  EXPECT_FALSE(Button("AchievementsTab")->OnClick.HasSubscribers());
  // These tabs have a sound of their own, unlike the codex's, which click like buttons.
  EXPECT_EQ(Plays("ui_tab"), 1);
  host->Click(Body + "/DailyTab");
  host->Step();
  EXPECT_NE(host->Find(Body + "/DailyChest"), nullptr);
  // Changing tabs only changes the view and must not write the profile.
  EXPECT_EQ(saveCount, 0);
}

// Both tab names show at their full size, clear of the tab's rims.
TEST_F(MissionsTest, TabNamesKeepTheirFullSizeClearOfTheTabsEdges) {
  Boot();
  OpenMissions();
  for (const char* tab : {"DailyTab", "AchievementsTab"}) {
    SCOPED_TRACE(tab);
    auto* text = Get<Engine::Text>(Body + "/" + tab + "/Label");
    // The resolved size is the one used after shrinking to fit, so 32 means that the name wasn't
    // shrunk.
    EXPECT_FLOAT_EQ(text->ResolvedFontSize(), 32);
    const Rect button = CanvasRect(Body + "/" + tab), label = CanvasRect(Body + "/" + tab + "/Label");
    const Engine::TextLine& line = text->Layout().lines.at(0);
    // Measures the drawn line and not the label's box: line.x counts from the label's left edge,
    // so adding label.x turns it into a canvas position.
    EXPECT_GE(label.x + line.x - button.x, MenuWindows::TabLabelInset);
    EXPECT_GE(button.x + button.width - (label.x + line.x + line.width), MenuWindows::TabLabelInset);
  }
}

TEST_F(MissionsTest, AchievementTiersAdvanceAndTheExtraClaimPaysTheLatestTierAgain) {
  Progress::PlayerProfile p;
  // 60 wins with one tier claimed: the row shows the second tier, whose target of 50 is met, and
  // its count is cut to 50/50.
  p.SetTotal("Victories", 60);
  p.SetAchievementTier("victories", 1);
  SetProfile(p);
  Boot();
  OpenMissions(true);
  const std::string row = "Achievement_victories/";
  ExpectRect(CanvasRect(Body + "/Achievement_victories"), 100, 1820, 700, 800, "row");
  EXPECT_EQ(Text(row + "Tier"), "II");
  EXPECT_EQ(Text(row + "Name"), "Conqueror");
  EXPECT_EQ(Text(row + "Desc"), "Win 50 battles");
  EXPECT_EQ(Text(row + "Count"), "50/50");
  EXPECT_FLOAT_EQ(ImageAt(Body + "/" + row + "Progress/Fill")->FillAmount(), 1.f);
  EXPECT_EQ(Text(row + "RewardAmount"), "200");
  EXPECT_TRUE(Button(row + "Claim")->Interactable());
  // The extra claim belongs to the tier already claimed, so it's open at the same time as the
  // ordinary claim for the next one.
  EXPECT_TRUE(Button(row + "Extra")->Interactable());
  // Right edge 16 units inside the row, 1820 - 16 = 1804, and 220 wide.
  ExpectRect(CanvasRect(Body + "/" + row + "Extra"), 1584, 1804, 712, 788, "extra");
  // The advertisement skin: tinting, and the label leaves room for the mark.
  EXPECT_EQ(ImageAt(Body + "/" + row + "Extra")->GetSprite(), UiSkin::Sprite("ui_button_ad_small_normal"));
  EXPECT_EQ(Button(row + "Extra")->GetTransition(), Engine::Selectable::Transition::ColorTint);
  EXPECT_FLOAT_EQ(CanvasRect(Body + "/" + row + "Extra/Label").x, 1584 + 60);

  const int gold = Profile().gold;
  host->Click(Body + "/" + row + "Claim");
  EXPECT_EQ(Profile().gold, gold + 200);
  CloseReward();
  // With two tiers claimed the row moves on to the third, where 60 of 100 isn't enough to claim.
  EXPECT_EQ(Text(row + "Tier"), "III");
  EXPECT_EQ(Text(row + "Count"), "60/100");
  EXPECT_EQ(Text(row + "RewardAmount"), "30");
  EXPECT_FALSE(Button(row + "Claim")->Interactable());
  // The extra claim has moved on as well: it now repeats the second tier's 200 gold, not the first
  // tier's 100.
  ASSERT_TRUE(Button(row + "Extra")->Interactable());

  host->Click(Body + "/" + row + "Extra");
  EXPECT_EQ(Popup::OpenCount(), 2);
  // The advertisement is open but unfinished, and nothing may be paid before it ends.
  EXPECT_EQ(Profile().gold, gold + 200);
  // Long enough for the advertisement to run out, close itself and pay.
  host->StepSeconds(1.5f);
  EXPECT_EQ(Profile().gold, gold + 400);
  // Stores the highest tier whose extra was paid. Going straight to 2 uses up the first tier's
  // extra too, so the button is disabled afterwards.
  EXPECT_EQ(Profile().AchievementExtraTier("victories"), 2);
  EXPECT_EQ(saveCount, 2);
  // The advertisement closed itself; the rebuilt window and the reward remain.
  EXPECT_EQ(Popup::OpenCount(), 2);
  CloseReward();
  EXPECT_FALSE(Button(row + "Extra")->Interactable());
}

// A stage goal names its target stage as the map's tiles do, in both languages.
TEST_F(MissionsTest, TheStageAchievementNamesTheStageAsTheMapDoes) {
  goals.achievements.push_back(
      {"highest_stage", GoalStat::HighestStage, "icon_goal_stage", {24, 48}, {{1, 0}, {2, 0}}});
  Progress::PlayerProfile p;
  // Clearing stage 30 passes the first target of 24, which is already claimed, so the row shows
  // the second target, 48. With 24 stages to a chapter, that is 2-24.
  p.highestCleared = 30;
  p.SetAchievementTier("highest_stage", 1);
  SetProfile(p);
  Boot();
  OpenMissions(true);
  EXPECT_EQ(Text("Achievement_highest_stage/Desc"), "Clear stage 2-24");
  EXPECT_EQ(Text("Achievement_victories/Desc"), "Win 10 battles");
  // The language changes while the window is open, so the labels must update themselves without a
  // rebuild.
  Engine::LocalizationSettings::SetSelectedLocale(Engine::LocalizationSettings::GetLocale("ko"));
  host->Step();
  EXPECT_EQ(Text("Achievement_highest_stage/Desc"), "\uC2A4\uD14C\uC774\uC9C0 2-24 \uD074\uB9AC\uC5B4");
}

TEST_F(MissionsTest, BackKeyDuringTheAdvertisementCancelsTheExtraClaim) {
  Progress::PlayerProfile p;
  p.SetTotal("Victories", 12);
  p.SetAchievementTier("victories", 1);
  SetProfile(p);
  Boot();
  OpenMissions(true);
  host->Click(Body + "/Achievement_victories/Extra");
  ASSERT_EQ(Popup::OpenCount(), 2);
  // The back key closes only the advertisement; the missions window under it stays.
  host->TapKey(Engine::Key::Escape);
  // Waits longer than the 1.5 seconds after which a finished advertisement has paid, so a late
  // payment would show up here.
  host->StepSeconds(2);
  EXPECT_EQ(Popup::OpenCount(), 1);
  EXPECT_EQ(Profile().AchievementExtraTier("victories"), 0);
  EXPECT_EQ(saveCount, 0);
}

TEST_F(MissionsTest, CompletedAndLongAchievementsShowTheirLastTier) {
  // Starts with no tiers; the loop below fills both lists.
  goals.achievements.push_back({"enemies_defeated", GoalStat::EnemiesDefeated, "", {}, {}});
  // A reference into the vector: adding another achievement after this point could move the
  // elements and leave it dangling.
  auto& many = goals.achievements.back();
  for (int t = 1; t <= 12; ++t) {
    many.targets.push_back(t);
    many.rewards.push_back({t, 0});
  }
  Progress::PlayerProfile p;
  p.SetTotal("Victories", 150);
  // All three tiers are claimed, so there is no next one. The row stays on the last: III, 100/100
  // and "Claimed", with the 150 wins cut to the target.
  p.SetAchievementTier("victories", 3);
  p.SetTotal("EnemiesDefeated", 11);
  // Eleven claimed tiers lead to the twelfth, which pays 12. The numeral stops at X, while the
  // reward still follows the real tier.
  p.SetAchievementTier("enemies_defeated", 11);
  SetProfile(p);
  Boot();
  OpenMissions(true);
  EXPECT_EQ(Text("Achievement_victories/Tier"), "III");
  EXPECT_EQ(Text("Achievement_victories/Count"), "100/100");
  EXPECT_EQ(Text("Achievement_victories/RewardAmount"), "30");
  EXPECT_EQ(Text("Achievement_victories/Claim/Label"), "Claimed");
  EXPECT_FALSE(Button("Achievement_victories/Claim")->Interactable());
  EXPECT_EQ(Text("Achievement_enemies_defeated/Tier"), "X");
  EXPECT_EQ(Text("Achievement_enemies_defeated/RewardAmount"), "12");
  // Achievement rows are 100 high and 112 apart: 700 - 112 = 588.
  ExpectRect(CanvasRect(Body + "/Achievement_enemies_defeated"), 100, 1820, 588, 688, "second row");
}

// The numeral follows the name it ranks, on a plate that holds it whole,
// whether the name is short or has to shrink to its width.
TEST_F(MissionsTest, TheTierNumeralRidesJustBehindTheNameOnItsPlate) {
  goals.achievements.push_back({"enemies_defeated", GoalStat::EnemiesDefeated, "", {1, 2, 3, 4, 5, 6, 7, 8}, {}});
  // Targets and rewards must have the same length, so eight empty rewards are added for the eight
  // targets.
  goals.achievements.back().rewards.resize(8);
  Progress::PlayerProfile p;
  // Seven claimed tiers show the eighth, VIII, the numeral with the most letters up to that tier
  // and so a hard one to fit.
  p.SetAchievementTier("enemies_defeated", 7);
  SetProfile(p);
  Boot();
  OpenMissions(true);
  for (const char* id : {"victories", "enemies_defeated"}) {
    SCOPED_TRACE(id);
    const std::string row = std::string("Achievement_") + id + "/";
    auto* name = Get<Engine::Text>(Body + "/" + row + "Name");
    const Rect nameRect = CanvasRect(Body + "/" + row + "Name");
    // The end of the drawn name, not of its box. A short name leaves much of the box empty, and a
    // plate placed at the box's edge would look detached.
    const float nameEnd = nameRect.x + name->Layout().lines.at(0).x + name->Layout().lines.at(0).width;
    const Rect plate = CanvasRect(Body + "/" + row + "TierPlate"), tier = CanvasRect(Body + "/" + row + "Tier");
    EXPECT_GE(plate.x - nameEnd, 4) << "the plate touches the name";
    EXPECT_LE(plate.x - nameEnd, 20) << "the numeral floats away from the name";
    auto* numeral = Get<Engine::Text>(Body + "/" + row + "Tier");
    // The plate has to fit the numeral: at 28 it's drawn unshrunk, and the next two checks keep 10
    // units free on either side.
    EXPECT_FLOAT_EQ(numeral->ResolvedFontSize(), 28);
    const Engine::TextLine& line = numeral->Layout().lines.at(0);
    EXPECT_GE(tier.x + line.x, plate.x + 10);
    EXPECT_LE(tier.x + line.x + line.width, plate.x + plate.width - 10);
    EXPECT_EQ(ImageAt(Body + "/" + row + "TierPlate")->GetSprite(), UiSkin::Sprite("ui_tier_plate"));
  }
  EXPECT_EQ(Text("Achievement_enemies_defeated/Tier"), "VIII");
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
