// The display and the menus under the real battle driver on the "Battle"
// screen, over the shipped content.

#include <string>

#include "HudTestSupport.h"
#include "battle_screen/BattleController.h"
#include "battle_screen/BattleScreen.h"
#include "engine/core/World.h"
#include "progress/StageSelection.h"

namespace Velmora::Ossward::Battle::Testing {
namespace {

// Runs the display and menus on the registered "Battle" screen with a BattleController as driver,
// where HudTest alone supplies a stand-alone driver.
class HudOnScreenTest : public HudTest {
 protected:
  // The three asserts guard everything the tests dereference: a fatal failure in SetUp makes
  // GoogleTest skip the test body.
  void SetUp() override {
    HudTest::SetUp();
    Engine::Assets::SetContentRoot(OSSWARD_CONTENT_DIR);
    UI::UiSkin::Forget();
    RegisterBattleScreen();
    Progress::StageSelection::SetNumber(1);
    host->Boot("Battle");
    battle = Engine::World::Get().FindAnyOfType<BattleController>();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->Hud(), nullptr);
    ASSERT_NE(battle->Menus(), nullptr);
  }
  void TearDown() override {
    Progress::StageSelection::SetNumber(1);
    HudTest::TearDown();
  }
  BattleSimulation& Live() { return *battle->MutableSimulation(); }

  BattleController* battle = nullptr;
};

TEST_F(HudOnScreenTest, SlotsFollowTheDriversDeckAndStaffs) {
  const auto deck = battle->Deck();
  ASSERT_FALSE(deck.empty());
  // Slots stand 128 units apart from x = 330, so the third unit of the deck belongs at 330 + 256 =
  // 586.
  for (std::size_t i = 0; i < deck.size(); ++i)
    EXPECT_FLOAT_EQ(At("Summon_" + deck[i]->id).Rect()->AnchoredPosition().x, 330 + 128 * static_cast<float>(i));
  for (std::size_t i = 0; i < battle->Staffs().size(); ++i) EXPECT_TRUE(Has("Spell_" + std::to_string(i)));
  // The index one past the last staff must be missing, which proves there are no surplus spell
  // slots.
  EXPECT_FALSE(Has("Spell_" + std::to_string(battle->Staffs().size())));
}

TEST_F(HudOnScreenTest, SummonWithoutSoulFlashesTheSoulBar) {
  Probe::SetSoul(Live(), 0);
  host->Click("BattleHud/Summon_" + battle->Deck()[0]->id);
  EXPECT_EQ(Plays("ui_error"), 1);
  EXPECT_GT(battle->Hud()->DeniedSeconds(BattleHud::Meter::Soul), 0);
}

TEST_F(HudOnScreenTest, HeldArrowWalksTheHeroAndThePauseButtonStopsTheBattle) {
  // The input is read straight from the driver, so neither check needs a frame to pass.
  host->PointerDown(host->ScreenCenter("BattleHud/MoveRight"), 1);
  EXPECT_FLOAT_EQ(battle->ReadHeroInput(), 1);
  host->PointerUp(host->ScreenCenter("BattleHud/MoveRight"), 1);
  EXPECT_FLOAT_EQ(battle->ReadHeroInput(), 0);

  host->Click("BattleHud/PauseButton");
  ASSERT_TRUE(battle->Menus()->Paused());
  // The clock is sampled after the click, so a full second under the menu must leave it equal;
  // Escape then closes the menu and half a second is enough to move it.
  const float elapsed = Live().Elapsed();
  host->StepSeconds(1);
  EXPECT_FLOAT_EQ(Live().Elapsed(), elapsed);
  host->TapKey(Engine::Key::Escape);
  host->StepSeconds(0.5f);
  EXPECT_GT(Live().Elapsed(), elapsed);
}

TEST_F(HudOnScreenTest, DecidedBattleShowsTheResultAndTheDoubleOffer) {
  Probe::Decide(Live(), BattleResult::Victory);
  host->Step(2);
  EXPECT_TRUE(Active("ResultPanel"));
  EXPECT_EQ(TextAt("ResultPanel/ResultTitle"), "Victory");
  // Doubling is offered when either gold or experience was paid, so the expectation follows the
  // rewards this battle really gave.
  const bool anything = battle->Rewards().gold > 0 || battle->Rewards().exp > 0;
  EXPECT_EQ(Has("ResultPanel/DoubleButton"), anything);
  host->Click("BattleHud/PauseButton");
  EXPECT_FALSE(battle->Menus()->Paused());
}

}  // namespace
}  // namespace Velmora::Ossward::Battle::Testing
