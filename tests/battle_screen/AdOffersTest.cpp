/*
 * Tests the two advertisement offers of the battle screen: a gem that flies across during play,
 * and a result panel button that pays gold and experience again. Tests load a battle under a
 * controlled clock, step it, tap or press keys, and then read the menus, popups, time scale and
 * profile. The first fixture counts profile saves and brings a battle to its gem; the second
 * builds on it and sets up a won battle with an offer. Profile and art settings are made before
 * the load.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"

namespace Velmora::Ossward::Battle::Testing {
namespace {

using Engine::Key;
using Engine::Time::TimeScale;
using Progress::BattleRewards;
using Progress::ProfileStore;
using UI::Popup;

constexpr Engine::LocalDateTime Noon{2026, 12, 27, 12, 0, 0};
constexpr std::int64_t Tick = Engine::Clock::TicksPerSecond;

class AdGemTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // Pins the time, so that the ten-minute cooldown can be checked exactly.
    host->SetClock(Noon, 0);
    saves = ProfileStore::Saved.Connect([this] { ++saved; });
  }
  // Looked up on every call and not stored, so it stays right after a test unloads the store.
  Progress::PlayerProfile& Profile() { return ProfileStore::Current(); }
  // Null until the gem appears and again once it is gone.
  Engine::RectTransform* Gem() { return Menus().AdGem(); }
  // Steps until the gem is on screen; the scaled seconds since the load then.
  double BootUntilGem() {
    Boot();
    // Gives up after 60 s of steps, three times the usual delay. This is EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(host->StepUntil([this] { return Gem() != nullptr; }, 3000, 0.02f));
    return Engine::Time::TimeSinceScreenLoad();
  }
  // It comes in from beyond the right edge: a few seconds later it can be tapped.
  void BootUntilGemOnScreen() {
    BootUntilGem();
    // In these 6 seconds the gem's x goes from 1080 to about 540.
    host->StepSeconds(6, 0.02f);
    ASSERT_NE(Gem(), nullptr);
  }

  int saved = 0;
  // Declared after saved so that it is destroyed first, since its callback writes to saved.
  ScopedConnection saves;
};

TEST(AdGemDue, TenMinutesOfUniversalTimeSinceTheLastClaim) {
  // The override outlives this test unless it is cleared at the end. The checks in between are
  // EXPECT, which do not return early and skip that.
  Engine::Clock::SetOverride([] { return Engine::Clock::ToTicks(Noon); }, 0);
  const std::int64_t now = Engine::Clock::ToTicks(Noon);
  struct Case {
    std::int64_t claimed;
    bool due;
  };
  // Zero stands for never claimed. The limit is inclusive: exactly 600 s is due, one tick less is
  // not. A claim that lies in the future, as after the clock was set back, is not due, while the
  // smallest possible value counts as long past.
  for (const Case& c :
       {Case{0, true}, Case{now - 600 * Tick, true}, Case{now - 600 * Tick + 1, false}, Case{now, false},
        Case{now + 60 * Tick, false}, Case{std::numeric_limits<std::int64_t>::min(), true}}) {
    Progress::PlayerProfile profile;
    profile.adGemClaimedTicks = c.claimed;
    EXPECT_EQ(BattleMenus::AdGemDue(profile), c.due) << (now - c.claimed) / Tick << " s since the claim";
  }
  Engine::Clock::ClearOverride();
}

TEST_F(AdGemTest, NewProfileGetsAGemTwentySecondsIntoTheBattle) {
  Boot();
  // Brackets the delay of 20 s: nothing at 19.9, a gem at 20.1.
  host->StepSeconds(19.9f, 0.02f);
  EXPECT_EQ(Gem(), nullptr);
  EXPECT_EQ(Plays("ad_gem"), 0);
  host->StepSeconds(0.2f, 0.02f);
  ASSERT_NE(Gem(), nullptr);
  EXPECT_EQ(Plays("ad_gem"), 1);
  EXPECT_EQ(Gem()->Owner().Name(), "AdGem");
  EXPECT_EQ(Gem()->SizeDelta(), (Vector2{150, 150}));
  EXPECT_EQ(ImageAt("AdGem")->GetColor(), BattleMenus::AdColor);
  // Drawn over the result panel and the pause button.
  EXPECT_EQ(host->Require("BattleHud").GetTransform().Children().back(), static_cast<Engine::Transform*>(Gem()));
}

TEST_F(AdGemTest, GemCrossesTheScreenBobbingAndIsGoneAfterTwentyFourSeconds) {
  BootUntilGem();
  host->StepSeconds(6, 0.02f);
  const float t = Menus().AdGemTime();
  EXPECT_NEAR(t, 6, 0.05f);
  const Vector2 at = Gem()->AnchoredPosition();
  // x falls by 2160 / 24 = 90 a second, from 1080 to -1080, while y swings 40 to either side of
  // 260. The gem's own time is used because it need not be exactly the 6 s stepped here.
  EXPECT_NEAR(at.x, 1080 + t / 24 * (-2160), 1e-2f);
  EXPECT_NEAR(at.y, 260 + 40 * std::sin(2 * t), 1e-2f);

  host->StepSeconds(18.1f, 0.02f);
  EXPECT_EQ(Gem(), nullptr);
  // Taken also covers a gem that nobody tapped: it marks this battle's only gem as used, while the
  // cooldown starts only with a claim.
  EXPECT_TRUE(Menus().AdGemTaken());
  EXPECT_EQ(Profile().adGemClaimedTicks, 0) << "a gem that flew past does not start the cooldown";
  host->StepSeconds(30, 0.1f);
  EXPECT_EQ(Gem(), nullptr) << "one gem per battle";
  EXPECT_EQ(Plays("ad_gem"), 1);
}

TEST_F(AdGemTest, PausedTimeCountsNeitherForTheDelayNorForTheFlight) {
  Boot();
  host->StepSeconds(10, 0.02f);
  Menus().Pause();
  host->StepSeconds(15, 0.1f);
  EXPECT_EQ(Gem(), nullptr) << "25 s on the clock but only 10 of them played";
  host->TapKey(Key::Escape);
  ASSERT_FALSE(Menus().Paused());
  // 10 + 10.2 played seconds just pass the delay of 20, without the 15 paused ones.
  host->StepSeconds(10.2f, 0.02f);
  ASSERT_NE(Gem(), nullptr);

  host->Step(10, 0.02f);
  Menus().Pause();
  const Vector2 frozen = Gem()->AnchoredPosition();
  const float time = Menus().AdGemTime();
  host->StepSeconds(2, 0.05f);
  EXPECT_EQ(Gem()->AnchoredPosition(), frozen);
  EXPECT_FLOAT_EQ(Menus().AdGemTime(), time);
}

TEST_F(AdGemTest, ClaimedAtNoonMeansNoGemBeforeTenPast) {
  Profile().adGemClaimedTicks = Engine::Clock::ToTicks(Noon);
  // The battle loads 599 s after the claim, one second short, and playing on past the 20 s delay
  // still brings no gem.
  host->AdvanceClock(9 * 60 + 59);
  Boot();
  host->StepSeconds(30, 0.1f);
  EXPECT_EQ(Gem(), nullptr);

  // A later battle, once ten minutes have passed.
  host->AdvanceClock(1);
  // Loading again starts a new battle, which gets its own chance of a gem.
  Boot();
  host->StepSeconds(21, 0.1f);
  EXPECT_NE(Gem(), nullptr);
}

TEST_F(AdGemTest, TappingPlaysTheAdThenPaysFiveGemsSavedAtOnce) {
  Profile().gems = 7;
  BootUntilGemOnScreen();
  host->Click("BattleHud/AdGem");
  EXPECT_EQ(Gem(), nullptr);
  EXPECT_TRUE(Menus().AdGemTaken());
  EXPECT_FLOAT_EQ(TimeScale(), 0);
  EXPECT_EQ(TextAt("Popup/Window/Title"), "Test ad");
  EXPECT_EQ(Profile().gems, 7);

  // The advertisement has to run on unscaled time: the scale is 0, yet it ends and pays here.
  host->StepSeconds(1.3f, 0.02f);
  EXPECT_EQ(Profile().gems, 12);
  EXPECT_EQ(Profile().adGemClaimedTicks, Engine::Clock::UtcNowTicks());
  // A single save covers both the gems and the claim time.
  EXPECT_EQ(saved, 1);
  ASSERT_EQ(Popup::OpenCount(), 1) << "the advertisement closed, the reward popup is up";
  EXPECT_EQ(TextAt("Popup/Window/Title"), "Reward");
  EXPECT_EQ(TextAt("Popup/Window/Body/Amount_0"), "+5");
  EXPECT_FLOAT_EQ(TimeScale(), 0) << "still stopped under the reward popup";

  host->Click("BattleHud/Popup/Window/Body/Confirm");
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_FLOAT_EQ(TimeScale(), 1);
  host->StepSeconds(30, 0.1f);
  EXPECT_EQ(Gem(), nullptr);
  EXPECT_EQ(Profile().gems, 12);
}

TEST_F(AdGemTest, TheClaimReachesTheProfileFileBeforeTheRewardPopupCloses) {
  ProfileStore::Unload();  // the real store in the host's data folder, not the in-memory one
  BootUntilGemOnScreen();
  host->Click("BattleHud/AdGem");
  host->StepSeconds(1.3f, 0.02f);
  ASSERT_TRUE(Popup::AnyOpen()) << "the reward popup is still up";
  // Reads the file afresh, so it shows what would be left if the game were closed while the popup
  // is up.
  const auto written = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->gems, 5);
  EXPECT_EQ(written->adGemClaimedTicks, Engine::Clock::UtcNowTicks());
}

TEST_F(AdGemTest, WithoutAdsTheFreeGemPaysAtOnce) {
  UseArt(Art::Full);
  Profile().noAds = true;
  BootUntilGemOnScreen();
  EXPECT_EQ(SpriteName("AdGem"), "fx_ad_gem_free");
  // No step follows the click, so the payment is made within it. Only the reward popup stops the
  // time here.
  host->Click("BattleHud/AdGem");
  EXPECT_EQ(Profile().gems, 5);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(TextAt("Popup/Window/Title"), "Reward");
  EXPECT_FLOAT_EQ(TimeScale(), 0);
  host->TapKey(Key::Escape);  // the back key closes the reward popup too
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(AdGemTest, AFullPurseStaysFullInsteadOfWrapping) {
  Profile().noAds = true;
  // Of the 5 gems only 2 still fit, so the sum is held at the largest int; going past it would be
  // undefined behaviour. The claim time is recorded all the same.
  Profile().gems = std::numeric_limits<int>::max() - 2;
  BootUntilGemOnScreen();
  host->Click("BattleHud/AdGem");
  EXPECT_EQ(Profile().gems, std::numeric_limits<int>::max());
  EXPECT_EQ(Profile().adGemClaimedTicks, Engine::Clock::UtcNowTicks());
}

TEST_F(AdGemTest, PaidGemShowsThePaidSprite) {
  UseArt(Art::Full);
  BootUntilGem();
  EXPECT_EQ(SpriteName("AdGem"), "fx_ad_gem");
  EXPECT_TRUE(ImageAt("AdGem")->PreserveAspect());
}

TEST_F(AdGemTest, AdClosedBeforeItsRewardPaysNothingAndGivesTheTimeBack) {
  BootUntilGemOnScreen();
  host->Click("BattleHud/AdGem");
  host->StepSeconds(0.5f, 0.02f);
  host->TapKey(Key::Escape);
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_FLOAT_EQ(TimeScale(), 1);
  // The key press that closed the advertisement must not open the pause menu as well.
  EXPECT_FALSE(Menus().Paused());
  // Runs past the moment at which the advertisement would have paid, to show that a closed one
  // does not pay late.
  host->StepSeconds(2, 0.02f);
  EXPECT_EQ(Profile().gems, 0);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(Gem(), nullptr) << "the gem is gone for this battle";
}

// The advertisement, reward and pause popups all need the time stopped, so it may run again only
// when the last of them closes. Closing the reward popup must not pass for the end of the pause,
// or the second application pause would open another pause popup.
TEST_F(AdGemTest, PopupsClosingOverThePauseMenuLeaveItThePauseMenu) {
  BootUntilGemOnScreen();
  host->Click("BattleHud/AdGem");
  host->SendApplicationPause(true);  // sent away while the advertisement plays
  ASSERT_TRUE(Menus().Paused());
  host->StepSeconds(1.3f, 0.02f);  // the advertisement pays and closes; the reward popup opens
  ASSERT_EQ(Profile().gems, 5);
  EXPECT_TRUE(Menus().Paused()) << "the pause popup is still open";
  host->TapKey(Key::Escape);  // closes the reward popup
  EXPECT_TRUE(Menus().Paused());
  host->SendApplicationPause(true);
  EXPECT_EQ(Popup::OpenCount(), 1) << "no second pause popup";
  EXPECT_FLOAT_EQ(TimeScale(), 0);
  host->TapKey(Key::Escape);
  EXPECT_FALSE(Menus().Paused());
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(AdGemTest, DecidedBattleRemovesTheGem) {
  BootUntilGem();
  Probe::Decide(Sim(), BattleResult::Defeat);
  // One step after the decision is enough to remove a gem in mid-flight.
  host->Step();
  EXPECT_EQ(Gem(), nullptr);
  EXPECT_FALSE(Has("AdGem"));
  host->StepSeconds(30, 0.1f);
  EXPECT_EQ(Gem(), nullptr);
}

TEST_F(AdGemTest, NoGemAfterTheBattleIsDecided) {
  Boot();
  Probe::Decide(Sim(), BattleResult::Victory);
  // This is past the 20 s delay, so only the decided battle holds the gem back.
  host->StepSeconds(25, 0.1f);
  EXPECT_EQ(Gem(), nullptr);
}

class DoubleRewardsTest : public AdGemTest {
 protected:
  // Shows a victory and offers to double it; doubled rewards land in `doubled`.
  void Offer(const BattleRewards& rewards) {
    // The order matters: the battle has to be loaded before it can be decided, and the offer's
    // button sits in the result panel, so the result is shown first. Nothing here pays the rewards
    // into the profile.
    Boot();
    Probe::Decide(Sim(), BattleResult::Victory);
    Hud().ShowResult(BattleResult::Victory, true, rewards, Profile().heroLevel);
    Menus().OfferDouble(rewards, [this](const BattleRewards& d) {
      doubled.push_back(d);
      Hud().ShowRewards(d, Profile().heroLevel);
    });
    host->Step();
  }
  // Null when no offer was made.
  Engine::Button* Double() { return Menus().DoubleButton(); }

  std::vector<BattleRewards> doubled;
};

TEST_F(DoubleRewardsTest, NothingToDoubleMeansNoButton) {
  // Only gold and experience can be doubled, and these rewards have neither.
  Offer(BattleRewards{.gems = 5, .items = 1, .stars = 1});
  EXPECT_EQ(Double(), nullptr);
  EXPECT_FALSE(Has("ResultPanel/DoubleButton"));
  EXPECT_FALSE(Has("ResultPanel/DoubleHint"));
}

// Nothing could be paid again: no advertisement is offered for nothing.
TEST_F(DoubleRewardsTest, WithoutProgressionSettingsThereIsNoOffer) {
  // Has to be set before Offer, which loads the battle. The rewards hold gold and experience, so
  // the missing settings alone withhold the button.
  driver.progressionMissing = true;
  Offer(BattleRewards{.gold = 300, .exp = 40});
  EXPECT_EQ(Double(), nullptr);
  EXPECT_FALSE(Has("ResultPanel/DoubleButton"));
  EXPECT_FALSE(Has("ResultPanel/DoubleHint"));
}

TEST_F(DoubleRewardsTest, ExperienceAloneIsWorthDoubling) {
  Offer(BattleRewards{.exp = 10});
  ASSERT_NE(Double(), nullptr);
  EXPECT_TRUE(Double()->Interactable());
  EXPECT_EQ(At("ResultPanel/DoubleButton").Rect()->AnchoredPosition(), (Vector2{560, -20}));
  EXPECT_EQ(At("ResultPanel/DoubleButton").Rect()->SizeDelta(), (Vector2{400, 100}));
  EXPECT_EQ(ImageAt("ResultPanel/DoubleButton")->GetColor(), BattleMenus::AdColor);
  EXPECT_EQ(TextAt("ResultPanel/DoubleButton"), "Double rewards");
  EXPECT_EQ(TextAt("ResultPanel/DoubleHint"), "Watch an ad to get the gold and EXP again");
  EXPECT_EQ(At("ResultPanel/DoubleHint").Rect()->AnchoredPosition(), (Vector2{560, -95}));
}

TEST_F(DoubleRewardsTest, DoublingPaysGoldAndExperienceAgainOnce) {
  Profile().gold = 1000;
  Profile().gems = 9;
  const BattleRewards rewards{.gold = 120, .exp = 80, .gems = 4, .items = 2, .stars = 3};
  Offer(rewards);
  const int expBefore = Profile().heroExp;
  host->Click("BattleHud/ResultPanel/DoubleButton");
  EXPECT_EQ(TextAt("Popup/Window/Title"), "Test ad");
  EXPECT_TRUE(doubled.empty());
  host->StepSeconds(1.3f, 0.02f);

  ASSERT_EQ(doubled.size(), 1u);
  // The callback gets the totals to show, 2 * 120 = 240, while the profile receives only the
  // second share: 1000 + 120 = 1120.
  EXPECT_EQ(doubled[0].gold, 240);
  EXPECT_EQ(doubled[0].exp, 160);
  EXPECT_EQ(doubled[0].gems, 4) << "gems are not paid again";
  EXPECT_EQ(doubled[0].items, 2);
  EXPECT_EQ(doubled[0].stars, 3);
  EXPECT_EQ(Profile().gold, 1120);
  EXPECT_EQ(Profile().gems, 9);
  // A level-up may leave heroExp at any value, even the old one, so a higher level also proves the
  // payment.
  EXPECT_TRUE(Profile().heroExp != expBefore || Profile().heroLevel > 1);
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(Double()->Interactable());
  EXPECT_EQ(TextAt("ResultPanel/DoubleButton"), "Doubled!");
  EXPECT_EQ(TextAt("ResultPanel/Rewards"), "Gold +240   EXP +160");
  EXPECT_FLOAT_EQ(TimeScale(), 1) << "the offer leaves the time scale alone";

  // The button can no longer be used, so this click starts no advertisement and pays nothing.
  host->Click("BattleHud/ResultPanel/DoubleButton");
  host->StepSeconds(1.3f, 0.02f);
  EXPECT_EQ(doubled.size(), 1u);
  EXPECT_EQ(Profile().gold, 1120);
}

TEST_F(DoubleRewardsTest, AnAdClosedEarlyLeavesTheOfferOpenForAnotherTry) {
  Offer(BattleRewards{.gold = 50});
  host->Click("BattleHud/ResultPanel/DoubleButton");
  host->StepSeconds(0.5f, 0.02f);
  host->TapKey(Key::Escape);
  host->StepSeconds(2, 0.02f);
  EXPECT_TRUE(doubled.empty());
  EXPECT_EQ(Profile().gold, 0);
  // Unlike the gem, which is gone after one tap, the offer survives an advertisement closed early.
  EXPECT_TRUE(Double()->Interactable());

  host->Click("BattleHud/ResultPanel/DoubleButton");
  host->StepSeconds(1.3f, 0.02f);
  ASSERT_EQ(doubled.size(), 1u);
  EXPECT_EQ(Profile().gold, 50);
}

TEST_F(DoubleRewardsTest, AdSkinClearsTheSpritesLeftPart) {
  UseArt(Art::Full);
  Offer(BattleRewards{.gold = 50});
  EXPECT_EQ(SpriteName("ResultPanel/DoubleButton"), "ui_button_ad_normal");
  EXPECT_EQ(ImageAt("ResultPanel/DoubleButton")->GetType(), Image::Type::Sliced);
  EXPECT_EQ(Double()->GetTransition(), Engine::Selectable::Transition::SpriteSwap);
  // Stops the test before a null sprite is followed on the next line.
  ASSERT_NE(Double()->Sprites().pressed, nullptr);
  EXPECT_EQ(Double()->Sprites().pressed->Name(), "ui_button_ad_pressed");
  // The left inset is 70 here, against 10 on the plain button.
  EXPECT_EQ(At("ResultPanel/DoubleButton/Label").Rect()->OffsetMin(), (Vector2{70, 10}));
}

TEST_F(DoubleRewardsTest, WithoutAdsTheButtonKeepsItsPlainLookAndPaysAtOnce) {
  UseArt(Art::Full);
  Profile().noAds = true;
  Offer(BattleRewards{.gold = 30, .exp = 20});
  EXPECT_NE(SpriteName("ResultPanel/DoubleButton"), "ui_button_ad_normal");
  EXPECT_EQ(At("ResultPanel/DoubleButton/Label").Rect()->OffsetMin(), (Vector2{10, 10}));
  host->Click("BattleHud/ResultPanel/DoubleButton");
  // Paid within the click. Unlike the free gem, no reward popup follows.
  ASSERT_EQ(doubled.size(), 1u);
  EXPECT_EQ(doubled[0].gold, 60);
  EXPECT_FALSE(Popup::AnyOpen());
}

}  // namespace
}  // namespace Velmora::Ossward::Battle::Testing
