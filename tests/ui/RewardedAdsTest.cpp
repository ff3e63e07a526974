/*
 * Drives the rewarded-ad popup through a fake host, where each test decides how many frames pass
 * and how long each one lasts. The fixture's Show() opens the popup with a callback into the
 * shared Rewards record, and the tests then step time, press keys, close popups or change screens
 * and read that record. The cases put the wait above 1.1 and at most 1.2 real seconds, and any way
 * out before that point must leave the reward count at 0.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Screens.h"
#include "ui/RewardedAds.h"

namespace Velmora::Ossward::UI::Testing {
namespace {

using Engine::Key;

// Counts rewards and notes whether each came while its popup was still up.
struct Rewards {
  int count = 0;
  // Stays -1 until a reward comes, so "never rewarded" differs from 0, which would mean the popup
  // had already closed.
  int openWhenRewarded = -1;
  void Reward() {
    ++count;
    openWhenRewarded = Popup::OpenCount();
  }
};

class AdsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    screen = &BootTestScreen();
  }
  // Compares open popups before and after rather than expecting 1, so it also holds when another
  // ad is already up. The callback reaches the record through the fixture, so after a reset a late
  // reward from an earlier popup would show up in the next case.
  Popup* Show() {
    const int before = Popup::OpenCount();
    Popup* popup = RewardedAds::Show(*screen->Ui(), screen->Canvas(), [this] { rewards.Reward(); });
    EXPECT_EQ(Popup::OpenCount(), before + (popup ? 1 : 0));
    return popup;
  }

  TestScreen* screen = nullptr;
  Rewards rewards;
};

TEST_F(AdsTest, AlwaysReady) { EXPECT_TRUE(RewardedAds::Ready()); }

TEST_F(AdsTest, TheNoAdvertisementOptionRewardsAtOnceWithoutAPopup) {
  Progress::ProfileStore::Current().noAds = true;
  EXPECT_EQ(Show(), nullptr);
  EXPECT_EQ(rewards.count, 1);
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_EQ(host->Find("Canvas/Popup"), nullptr);
  // Well past the wait, so a timer started in spite of the option would show as a second reward.
  host->StepSeconds(3);
  EXPECT_EQ(rewards.count, 1);
}

TEST_F(AdsTest, TheTestPopupHasATitleAndTextAndNoCloseButton) {
  Popup* popup = Show();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(host->Require("Canvas/Popup").GetComponent<Popup>(), popup);
  host->Step();
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Title"), "Test ad");
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Body/Text"), "A rewarded ad would play here.");
  EXPECT_EQ(host->Find("Canvas/Popup/Window/CloseButton"), nullptr);
  // 760 x 360 centred on 1920 x 1080. The text keeps 40 units from the sides and bottom but 120
  // from the top (720 - 600), which leaves room for the title.
  ExpectRect(CanvasRect("Canvas/Popup/Window"), 580, 1340, 360, 720, "window");
  ExpectRect(CanvasRect("Canvas/Popup/Window/Body/Text"), 620, 1300, 400, 600, "text");
  EXPECT_FLOAT_EQ(host->Require("Canvas/Popup/Window/Body/Text").GetComponent<Engine::Text>()->FontSizeMax(), 34);
  EXPECT_EQ(rewards.count, 0);
}

// The wait counts real time, so a paused game (time scale 0) changes nothing.
TEST_F(AdsTest, RewardsThenClosesAfterTheTestTimeOfRealTime) {
  struct Case {
    float scale;
    float seconds;
    bool rewarded;
  } cases[] = {
      {1, 1.1f, false}, {1, 1.2f, true}, {0, 1.1f, false}, {0, 1.2f, true}, {0.5f, 1.2f, true},
  };
  for (const auto& c : cases) {
    rewards = {};
    // At scale 0.5 a frame of 1.2 real seconds is only 0.6 s of game time, yet the reward is still
    // due.
    Engine::Time::SetTimeScale(c.scale);
    Popup* popup = Show();
    ASSERT_NE(popup, nullptr);
    int closed = 0;
    int rewardsWhenClosed = -1;
    popup->Closed.Connect([&] {
      ++closed;
      rewardsWhenClosed = rewards.count;
    });
    host->Step(1, c.seconds);
    EXPECT_EQ(rewards.count, c.rewarded ? 1 : 0) << c.seconds << " s at scale " << c.scale;
    EXPECT_EQ(Popup::AnyOpen(), !c.rewarded);
    if (c.rewarded) {
      EXPECT_EQ(rewards.openWhenRewarded, 1) << "the reward comes before the close";
      EXPECT_EQ(closed, 1);
      EXPECT_EQ(rewardsWhenClosed, 1);
    }
    // Closes the popup of an unrewarded case, so that the next case starts with none open and no
    // later time can reward this one.
    Popup::CloseTop();
    host->StepSeconds(2);
    EXPECT_EQ(rewards.count, c.rewarded ? 1 : 0);
  }
}

TEST_F(AdsTest, FramesOfAPausedGameAddUpToTheWait) {
  Engine::Time::SetTimeScale(0);
  Show();
  // 60 frames make one real second, still short of the wait.
  host->Step(60, 1.f / 60);
  EXPECT_EQ(rewards.count, 0);
  EXPECT_TRUE(host->StepUntil([&] { return rewards.count > 0; }, 30));
  EXPECT_FALSE(Popup::AnyOpen());
}

TEST_F(AdsTest, TheBackKeyEndsTheWaitWithoutAReward) {
  struct Case {
    float before;  // real seconds before the frame with the back key
    float frame;   // length of that frame
  } cases[] = {
      {0.5f, 1.f / 60},
      {0, 1.2f},     // the key comes in the very frame the time runs out
      {0.6f, 0.6f},  // likewise, after frames that add up to exactly the wait
      {1.1f, 0.5f},
  };
  for (const auto& c : cases) {
    rewards = {};
    Popup* popup = Show();
    int closed = 0;
    popup->Closed.Connect([&] { ++closed; });
    // Skipped for 0, so that the key falls in the popup's very first frame.
    if (c.before > 0) host->Step(1, c.before);
    host->HoldKey(Key::Escape, true);
    host->Step(1, c.frame);
    host->HoldKey(Key::Escape, false);
    EXPECT_EQ(closed, 1) << c.before << " + " << c.frame;
    EXPECT_FALSE(Popup::AnyOpen());
    host->StepSeconds(2);
    EXPECT_EQ(rewards.count, 0) << c.before << " + " << c.frame;
    EXPECT_EQ(closed, 1);
  }
  // The popup used up each press; none reached the screen behind it.
  EXPECT_EQ(TestScreenState::backKeysUnhandled, 0);
}

TEST_F(AdsTest, ClosingInCodeBeforeTheTimeRunsOutNeverRewards) {
  Popup* popup = Show();
  host->Step(1, 1.1f);
  popup->Close();
  // Brings the total to 1.3 s, past the moment the reward would have come.
  host->Step(1, 0.2f);
  host->StepSeconds(2);
  EXPECT_EQ(rewards.count, 0);
}

TEST_F(AdsTest, LeavingTheScreenNeverRewards) {
  Popup* popup = Show();
  int closed = 0;
  popup->Closed.Connect([&] { ++closed; });
  host->Step(1, 0.5f);
  Engine::Screens::Load("UiTestElsewhere");
  host->Step();
  // Closed is raised even when the popup goes away with its screen, and only once.
  EXPECT_EQ(closed, 1);
  host->StepSeconds(3);
  EXPECT_EQ(rewards.count, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Popup::AnyOpen());
}

TEST_F(AdsTest, EachShowWaitsAndRewardsOnItsOwn) {
  Show();
  host->Step(1, 0.5f);
  Show();
  EXPECT_EQ(Popup::OpenCount(), 2);
  // The first popup reaches 0.5 + 0.7 = 1.2 s while the second has only 0.7; the next 0.5 s
  // completes the second. A timer shared by both would break one of these counts.
  host->Step(1, 0.7f);
  EXPECT_EQ(rewards.count, 1);
  EXPECT_EQ(Popup::OpenCount(), 1);
  host->Step(1, 0.5f);
  EXPECT_EQ(rewards.count, 2);
  EXPECT_FALSE(Popup::AnyOpen());
}

TEST_F(AdsTest, TheBackKeyWithNoPopupOpenIsTheScreensOwn) {
  host->TapKey(Key::Escape);
  EXPECT_EQ(TestScreenState::backKeysUnhandled, 1);
  Show();
  Show();
  host->TapKey(Key::Escape);  // one press closes exactly one popup
  EXPECT_EQ(Popup::OpenCount(), 1);
  EXPECT_EQ(TestScreenState::backKeysUnhandled, 1);
}

TEST_F(AdsTest, TheSettingsPanelOpensAndClosesOnTheTestScreen) {
  auto& panel = host->Require("Canvas/SettingsPanel");
  EXPECT_FALSE(panel.ActiveSelf());
  host->Click("Canvas/SettingsButton");
  EXPECT_TRUE(panel.ActiveSelf());
  host->Click("Canvas/SettingsPanel/CloseButton");
  EXPECT_FALSE(panel.ActiveSelf());

  auto* unset = Engine::GameObject::Create("Unset")->AddComponent<SettingsMenu>();
  unset->Open();  // no panel: nothing to show, nothing fails
  unset->Close();
  EXPECT_EQ(unset->panel, nullptr);
}

}  // namespace
}  // namespace Velmora::Ossward::UI::Testing
