/*
 * Drives a booted battle display with simulated fingers and checks how the left arrow button and
 * the battlefield respond. The fixture writes the battlefield's two events as text into one list,
 * so a test can compare their order and positions in a single step. Pointer calls carry a finger
 * id, which lets one test put two fingers on the same arrow.
 */
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "battle_screen/BattlefieldTouch.h"
#include "battle_screen/HoldButton.h"

namespace Velmora::Ossward::Battle::Testing {
namespace {

class InputWidgetsTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // The deck is filled before Boot() because a later test clicks the Summon_ghoul slot, which
    // comes from this card.
    driver.deck = {&ghoul};
    Boot();
    left = At("MoveLeft").GetComponent<UI::HoldButton>();
    ASSERT_NE(left, nullptr);
    leftCentre = host->ScreenCenter("BattleHud/MoveLeft");
    UI::BattlefieldTouch* touch = Hud().Battlefield();
    touch->Pressed.Connect([this](Vector2 p) { events.push_back("Pressed " + Where(p)); });
    touch->Touched.Connect([this](Vector2 p) { events.push_back("Touched " + Where(p)); });
  }
  // Drops the fractions, so a point at 900.4, 600 reads "900,600" and small float differences
  // don't break a comparison.
  static std::string Where(Vector2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
  }

  UI::HoldButton* left = nullptr;
  Vector2 leftCentre;
  std::vector<std::string> events;
};

TEST_F(InputWidgetsTest, ArrowHeldUntilLiftedOrSlidOffAndNotAgainOnReturn) {
  EXPECT_FALSE(left->IsHeld());
  host->PointerDown(leftCentre, 1);
  EXPECT_TRUE(left->IsHeld());
  EXPECT_TRUE(Hud().LeftHeld());
  EXPECT_FALSE(Hud().RightHeld());
  host->PointerMove({900, 600}, 1);
  EXPECT_FALSE(left->IsHeld()) << "slid off";
  // Finger 1 is still down here. Sliding off ended the hold for good, and it takes a lift and a
  // new press to start another.
  host->PointerMove(leftCentre, 1);
  EXPECT_FALSE(left->IsHeld()) << "sliding back does not hold it again";
  host->PointerUp(leftCentre, 1);
  host->PointerDown(leftCentre, 1);
  EXPECT_TRUE(left->IsHeld());
  host->PointerUp(leftCentre, 1);
  EXPECT_FALSE(left->IsHeld());
}

TEST_F(InputWidgetsTest, FirstOfTwoFingersLiftedReleasesTheArrow) {
  host->PointerDown(leftCentre, 1);
  host->PointerDown(leftCentre + Vector2{10, 10}, 2);
  EXPECT_TRUE(left->IsHeld());
  // Finger 2 still rests on the arrow, yet the hold ends: the button doesn't count fingers.
  host->PointerUp(leftCentre, 1);
  EXPECT_FALSE(left->IsHeld());
}

TEST_F(InputWidgetsTest, HidingTheDisplayReleasesAHeldArrow) {
  host->PointerDown(leftCentre, 1);
  ASSERT_TRUE(Hud().LeftHeld());
  // No lift is sent before the display is hidden, so the release has to come from the deactivation
  // itself. Showing the display again must not bring the hold back.
  host->Require("BattleHud").SetActive(false);
  EXPECT_FALSE(left->IsHeld());
  host->Require("BattleHud").SetActive(true);
  EXPECT_FALSE(Hud().LeftHeld());

  host->PointerUp(leftCentre, 1);
  host->PointerDown(leftCentre, 1);
  left->SetEnabled(false);
  EXPECT_FALSE(left->IsHeld());
}

TEST_F(InputWidgetsTest, BattlefieldTapRaisesPressedThenTouchedAndDragsOnlyTouched) {
  host->PointerDown({900, 600}, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Pressed 900,600", "Touched 900,600"}));
  events.clear();
  host->PointerMove({940, 600}, 1);
  host->PointerMove({980, 610}, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Touched 940,600", "Touched 980,610"}));
  events.clear();
  host->PointerUp({980, 610}, 1);
  EXPECT_TRUE(events.empty());
}

TEST_F(InputWidgetsTest, TouchesTakenByTheDisplayNeverReachTheBattlefield) {
  host->Click("BattleHud/Summon_ghoul");
  host->Click("BattleHud/MoveLeft");
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(events.empty()) << events.front();
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"Summon ghoul"}));
  // The bars are built as no touch target, so a tap on one is a battlefield tap.
  host->Click("BattleHud/Soul");
  // One Pressed and one Touched from the press; the lift adds nothing.
  EXPECT_EQ(events.size(), 2u);
  events.clear();

  // A popup's dimmed background takes the touch too.
  Menus().Pause();
  host->PointerDown({300, 900}, 1);
  host->PointerUp({300, 900}, 1);
  EXPECT_TRUE(events.empty()) << events.front();
}

}  // namespace
}  // namespace Velmora::Ossward::Battle::Testing
