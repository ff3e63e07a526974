/*
 * Drives the pause menu through clicks, the back key and application pauses, and checks the time
 * scale, the open popups and the calls that reach the driver. Pausing opens a popup and sets the
 * time scale to 0; time runs again once no popup is left open, whether the menu was resumed,
 * closed or lost with its screen. Popups and time scale are global, so the tests check them beside
 * the menu's own Paused flag. The sound switches go through the stored settings, which are global
 * too.
 */
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "audio/GameSettings.h"
#include "engine/core/Input.h"

namespace Velmora::Ossward::Battle::Testing {
namespace {

using Engine::Key;
using Engine::Time::TimeScale;
using UI::Popup;

class BattleMenusTest : public HudTest {
 protected:
  bool PopupShown() const { return host->Find("BattleHud/Popup") != nullptr; }
};

TEST_F(BattleMenusTest, PauseButtonSitsTopRightAboveEverything) {
  Boot();
  ExpectRect(CanvasRect("PauseButton"), 1804, 1900, 904, 1000, "pause button");
  EXPECT_EQ(ImageAt("PauseButton")->GetColor(), BattleMenus::PauseColor);
  EXPECT_FALSE(Has("PauseButton/Icon")) << "no icon without its sprite";
  EXPECT_EQ(At("PauseButton").GetComponent<Engine::Button>()->GetTransition(),
            Engine::Selectable::Transition::ColorTint);
}

TEST_F(BattleMenusTest, SkinnedPauseButtonSwapsSpritesAndShowsItsIcon) {
  UseArt(Art::Full);
  Boot();
  auto* button = At("PauseButton").GetComponent<Engine::Button>();
  EXPECT_EQ(SpriteName("PauseButton"), "ui_iconbutton_normal");
  EXPECT_TRUE(ImageAt("PauseButton")->PreserveAspect());
  EXPECT_EQ(button->GetTransition(), Engine::Selectable::Transition::SpriteSwap);
  ASSERT_NE(button->Sprites().pressed, nullptr);
  EXPECT_EQ(button->Sprites().pressed->Name(), "ui_iconbutton_pressed");
  EXPECT_EQ(button->Sprites().highlighted, nullptr);
  EXPECT_EQ(button->Sprites().disabled, nullptr);
  // The icon is 52 wide inside the 96 wide button, which leaves 22 on each side and puts both
  // centres at (1852, 952).
  ExpectRect(CanvasRect("PauseButton/Icon"), 1826, 1878, 926, 978, "icon");
}

TEST_F(BattleMenusTest, PauseMenuStopsTimeAndResumeRestartsIt) {
  Boot();
  host->Click("BattleHud/PauseButton");
  EXPECT_TRUE(Menus().Paused());
  EXPECT_FLOAT_EQ(TimeScale(), 0);
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(TextAt("Popup/Window/Title"), "Paused");
  const char* labels[] = {"Resume", "Retry", "Exit"};
  for (int k = 0; k < 3; ++k) {
    const std::string path = "Popup/Window/Body/Pause_" + std::to_string(k);
    EXPECT_EQ(TextAt(path), labels[k]);
    // Rows are 120 apart and buttons 100 high, so 20 stays free between them: 0, -120, -240. The
    // sound switch further down, at -480, sits on the same grid, four rows below the first.
    EXPECT_FLOAT_EQ(At(path).Rect()->AnchoredPosition().y, -120.f * static_cast<float>(k));
    EXPECT_EQ(At(path).Rect()->SizeDelta(), (Vector2{500, 100}));
  }
  EXPECT_EQ(ImageAt("Popup/Window/Body/Pause_0")->GetColor(), BattleMenus::ResumeColor);
  EXPECT_EQ(TextAt("Popup/Window/Body/MusicLabel"), "Music");
  EXPECT_EQ(TextAt("Popup/Window/Body/SoundLabel"), "Sound effects");
  EXPECT_FLOAT_EQ(At("Popup/Window/Body/SoundToggle").Rect()->AnchoredPosition().y, -480);

  // The simulation steps with a zero frame time meanwhile.
  const float elapsed = Sim().Elapsed();
  host->StepSeconds(1);
  Sim().Step(Engine::Time::DeltaTime());
  EXPECT_FLOAT_EQ(Sim().Elapsed(), elapsed);

  host->Click("BattleHud/Popup/Window/Body/Pause_0");
  // The click closes the menu, and the popup object is looked for only after a frame has passed.
  host->Step();
  EXPECT_FALSE(Menus().Paused());
  EXPECT_FLOAT_EQ(TimeScale(), 1);
  EXPECT_FALSE(PopupShown());
}

TEST_F(BattleMenusTest, CloseButtonAlsoResumes) {
  Boot();
  Menus().Pause();
  host->Click("BattleHud/Popup/Window/CloseButton");
  EXPECT_FALSE(Menus().Paused());
  EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(BattleMenusTest, BackKeyPausesThenClosesThePauseMenu) {
  Boot();
  host->TapKey(Key::Escape);
  EXPECT_TRUE(Menus().Paused());
  EXPECT_FLOAT_EQ(TimeScale(), 0);
  host->TapKey(Key::Escape);
  EXPECT_FALSE(Menus().Paused());
  EXPECT_FLOAT_EQ(TimeScale(), 1);
  host->TapKey(Key::Escape);
  EXPECT_TRUE(Menus().Paused()) << "the next press pauses again";
  // Two pauses with one close between them must leave a single popup; a count of 2 would mean the
  // first one was never closed.
  EXPECT_EQ(Popup::OpenCount(), 1);
}

TEST_F(BattleMenusTest, BackKeyClosesAnotherPopupBeforePausing) {
  Boot();
  // The closed popup is freed with the frame, so hold it by a checked reference.
  Engine::Ref<Popup> other = Popup::Open(Hud().Builder(), Hud().Canvas(), "", {400, 300});
  host->TapKey(Key::Escape);
  EXPECT_TRUE(!other || !other->IsOpen());
  EXPECT_EQ(Popup::OpenCount(), 0);
  EXPECT_FALSE(Menus().Paused());
}

TEST_F(BattleMenusTest, ResumingUnderAnotherPopupKeepsTimeStopped) {
  Boot();
  Menus().Pause();
  Popup* other = Popup::Open(Hud().Builder(), Hud().Canvas(), "", {400, 300});
  // Presses the button directly, without a pointer, while the second popup is open. The pause ends
  // for the menu, but time stays at 0 because the other popup still holds it.
  At("Popup/Window/Body/Pause_0").GetComponent<Engine::Button>()->Press();
  EXPECT_FALSE(Menus().Paused());
  EXPECT_FLOAT_EQ(TimeScale(), 0) << "a popup is still open";
  EXPECT_TRUE(other->IsOpen());
}

TEST_F(BattleMenusTest, SendingTheAppAwayPausesAndComingBackKeepsThePause) {
  Boot();
  host->SendApplicationPause(true);
  EXPECT_TRUE(Menus().Paused());
  host->SendApplicationPause(false);
  EXPECT_TRUE(Menus().Paused());
  EXPECT_FLOAT_EQ(TimeScale(), 0);
  // Going away a second time while already paused must reuse the open menu. A second popup on top
  // would need closing twice before time could run.
  host->SendApplicationPause(true);
  EXPECT_EQ(Popup::OpenCount(), 1) << "no second pause popup";
}

TEST_F(BattleMenusTest, NothingPausesOnceTheBattleIsDecided) {
  Boot();
  // Once a result is set, InProgress turns false, and the button, the back key and the application
  // pause all have to respect that. A pause accepted here would stop time under a finished battle.
  Probe::Decide(Sim(), BattleResult::Victory);
  EXPECT_FALSE(Menus().InProgress());
  host->Click("BattleHud/PauseButton");
  host->TapKey(Key::Escape);
  host->SendApplicationPause(true);
  EXPECT_FALSE(Menus().Paused());
  EXPECT_FALSE(PopupShown());
  EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(BattleMenusTest, RetryAndExitCallTheDriverAndRetryReloadsAtFullSpeed) {
  Boot();
  Menus().Pause();
  host->Click("BattleHud/Popup/Window/Body/Pause_2");
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"OpenStageSelect"}));

  driver.calls.clear();
  // Exit only reported to the driver and left the menu open, so Retry can still be clicked. Its
  // reload shows after the next frame, as a new screen with no popup and time at normal speed.
  host->Click("BattleHud/Popup/Window/Body/Pause_1");
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"Retry"}));
  host->Step();
  EXPECT_FLOAT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Menus().Paused()) << "a fresh screen";
  EXPECT_FALSE(Popup::AnyOpen());
}

TEST_F(BattleMenusTest, LeavingTheScreenWhilePausedRestoresTheTimeScale) {
  Boot();
  Menus().Pause();
  // With a second popup open, closing the pause menu alone would not release time, so the screen
  // change has to clear both.
  Popup* other = Popup::Open(Hud().Builder(), Hud().Canvas(), "", {400, 300});
  (void)other;
  Engine::Screens::Register("Elsewhere", [] { GameObject::Create("Elsewhere"); });
  Engine::Screens::Load("Elsewhere");
  host->Step();
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(BattleMenusTest, FlatSwitchesShowAndWriteTheStoredPreference) {
  // Stored before the boot, so the menu has to read the setting when it opens: music starts in the
  // "on" colour and sound in the "off" colour. Each click below then raises Changed once, two in
  // total.
  Audio::GameSettings::SetSoundOn(false);
  Boot();
  Menus().Pause();
  EXPECT_EQ(ImageAt("Popup/Window/Body/MusicToggle")->GetColor(), BattleMenus::ResumeColor);
  EXPECT_EQ(ImageAt("Popup/Window/Body/SoundToggle")->GetColor(), BattleMenus::PauseColor);
  int changes = 0;
  ScopedConnection c = Audio::GameSettings::Changed.Connect([&] { ++changes; });
  host->Click("BattleHud/Popup/Window/Body/MusicToggle");
  EXPECT_FALSE(Audio::GameSettings::MusicOn());
  EXPECT_EQ(ImageAt("Popup/Window/Body/MusicToggle")->GetColor(), BattleMenus::PauseColor);
  host->Click("BattleHud/Popup/Window/Body/SoundToggle");
  EXPECT_TRUE(Audio::GameSettings::SoundOn());
  EXPECT_EQ(ImageAt("Popup/Window/Body/SoundToggle")->GetColor(), BattleMenus::ResumeColor);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(Menus().Paused()) << "switching stays in the menu";
}

TEST_F(BattleMenusTest, SwitchWithOnlyItsOnPictureGoesFlatWhenOff) {
  UseArt(Art::Full);  // has "ui_toggle_on" but not "ui_toggle_off"
  Boot();
  Menus().Pause();
  EXPECT_EQ(SpriteName("Popup/Window/Body/MusicToggle"), "ui_toggle_on");
  EXPECT_EQ(ImageAt("Popup/Window/Body/MusicToggle")->GetColor(), (Color{1, 1, 1, 1}));
  // Without an "off" picture the switch falls back to the plain white sprite, tinted. Turning it
  // on again must restore both the picture and, with it, the untinted look.
  host->Click("BattleHud/Popup/Window/Body/MusicToggle");
  EXPECT_EQ(ImageAt("Popup/Window/Body/MusicToggle")->GetSprite(), UI::UiBuilder::White());
  EXPECT_EQ(ImageAt("Popup/Window/Body/MusicToggle")->GetColor(), BattleMenus::PauseColor);
  host->Click("BattleHud/Popup/Window/Body/MusicToggle");
  EXPECT_EQ(SpriteName("Popup/Window/Body/MusicToggle"), "ui_toggle_on");
  EXPECT_EQ(SpriteName("Popup/Window/Body/Pause_0/Icon"), "icon_play");
  EXPECT_FALSE(Has("Popup/Window/Body/Pause_2/Icon")) << "no exit icon in the fixture";
}

}  // namespace
}  // namespace Velmora::Ossward::Battle::Testing
