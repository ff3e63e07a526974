/*
 * Opens the settings window over a booted menu and checks its layout, the music and sound
 * switches, the language buttons and the restore button. One template adds the opening step to two
 * menu fixtures, so the flat look and the sprite look are reached by the same path of boot,
 * OpenMenu and one frame. The tests click through the host and then compare places that must
 * agree: the widget on the canvas, the value held by GameSettings or LanguagePreference, and the
 * stored preference. Several of them also check that one window is still open after the click.
 */
#include <string>

#include "MenuFrameTestSupport.h"
#include "audio/GameSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/render/Sprite.h"
#include "localization/LanguagePreference.h"
#include "screens/MenuWindows.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

using Engine::Image;

// Path prefix of the window's content. Tests append a child's name, so "/MusicToggle" gives
// "Canvas/Popup/Window/Body/MusicToggle".
const std::string Body = "Canvas/Popup/Window/Body";

// The base class depends on the template parameter, so its members are not found by plain name
// here. OpenSettings therefore reaches Boot, Screen and host through this->.
template <class Base>
class SettingsFixture : public Base {
 protected:
  // A test that needs a known switch state sets it before this call. The frame stepped at the end
  // comes before any lookup in the window.
  void OpenSettings() {
    this->Boot();
    this->Screen().Frame()->OpenMenu("Menu_Settings");
    this->host->Step();
  }
};
using SettingsTest = SettingsFixture<MenuTest>;
using SettingsArtTest = SettingsFixture<MenuArtTest>;

TEST_F(SettingsTest, LaysOutSwitchesLanguagesRestoreAndVersion) {
  OpenSettings();
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Title"), "Settings");
  // The numbers are left, right, bottom and top with y growing upwards: 510 to 1410 is centred on
  // x 960, and 160 to 920 on y 540.
  ExpectRect(CanvasRect("Canvas/Popup/Window"), 510, 1410, 160, 920, "window");
  ExpectRect(CanvasRect(Body + "/MusicLabel"), 670, 1070, 720, 800, "music label");
  EXPECT_EQ(host->Text(Body + "/MusicLabel"), "Music");
  ExpectRect(CanvasRect(Body + "/MusicToggle"), 1200, 1350, 720, 800, "music switch");
  ExpectRect(CanvasRect(Body + "/SoundToggle"), 1200, 1350, 610, 690, "sound switch");
  EXPECT_EQ(host->Text(Body + "/SoundLabel"), "Sound effects");
  EXPECT_EQ(host->Find(Body + "/MusicIcon"), nullptr);
  ExpectRect(CanvasRect(Body + "/LanguageLabel"), 570, 830, 480, 560, "language label");
  ExpectRect(CanvasRect(Body + "/Language_ko"), 850, 1080, 480, 560, "korean");
  ExpectRect(CanvasRect(Body + "/Language_en"), 1100, 1330, 480, 560, "english");
  EXPECT_EQ(host->Text(Body + "/Language_ko/Label"), "한국어");
  EXPECT_EQ(host->Text(Body + "/Language_en/Label"), "English");
  ExpectRect(CanvasRect(Body + "/Restore"), 570, 1050, 340, 430, "restore");
  EXPECT_EQ(ImageAt(Body + "/Restore")->GetColor(), MenuWindows::QuietColor);
  // The note is built together with the window but stays inactive, so its rectangle can be
  // measured while it is hidden.
  ExpectRect(CanvasRect(Body + "/RestoreNote"), 570, 1350, 286, 330, "note");
  EXPECT_FALSE(Active(Body + "/RestoreNote"));
  ExpectRect(CanvasRect(Body + "/Version"), 570, 1350, 200, 240, "version");
  EXPECT_EQ(host->Text(Body + "/Version"), "v" + Engine::Application::Version());
  EXPECT_EQ(Get<Engine::Text>(Body + "/Version")->GetColor(), MenuWindows::Dim);
}

TEST_F(SettingsTest, FlatSwitchesRepaintTheirColourInPlace) {
  // Starts from a known state, so the first click must turn the sound off and the second must turn
  // it on again.
  Audio::GameSettings::SetSoundOn(true);
  OpenSettings();
  Popup* window = host->Require("Canvas/Popup").GetComponent<Popup>();
  EXPECT_EQ(ImageAt(Body + "/SoundToggle")->GetColor(), MenuWindows::ClaimColor);
  host->Click(Body + "/SoundToggle");
  EXPECT_FALSE(Audio::GameSettings::SoundOn());
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(Engine::Preferences::GetInt(Audio::GameSettings::SoundKey, -1), 0);
  EXPECT_EQ(ImageAt(Body + "/SoundToggle")->GetColor(), MenuWindows::TabColor);
  // The popup was fetched before the click. Finding it still open, with a count of one, shows that
  // the switch changed without closing or stacking a window.
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(Popup::OpenCount(), 1);
  host->Step(10);
  host->Click(Body + "/SoundToggle");
  EXPECT_TRUE(Audio::GameSettings::SoundOn());
  EXPECT_EQ(ImageAt(Body + "/SoundToggle")->GetColor(), MenuWindows::ClaimColor);
}

TEST_F(SettingsArtTest, MusicSwitchShowsItsStateAndMutesTheMusic) {
  Audio::GameSettings::SetMusicOn(true);
  OpenSettings();
  // This pointer is read again after both clicks, so the switch has to keep the same Image and
  // swap its sprite.
  Image* image = ImageAt(Body + "/MusicToggle");
  EXPECT_EQ(image->GetSprite(), UiSkin::Sprite("ui_toggle_on"));
  EXPECT_TRUE(image->PreserveAspect());
  EXPECT_EQ(image->GetType(), Image::Type::Simple);
  Popup* window = host->Require("Canvas/Popup").GetComponent<Popup>();

  host->Click(Body + "/MusicToggle");
  EXPECT_FALSE(Audio::GameSettings::MusicOn());
  EXPECT_EQ(Engine::Preferences::GetInt(Audio::GameSettings::MusicKey, -1), 0);
  // The setting has to reach the music source during the click itself, as no frame is stepped in
  // between.
  EXPECT_TRUE(Audio::GameAudio::Instance()->MusicSource()->Mute());
  EXPECT_EQ(image->GetSprite(), UiSkin::Sprite("ui_toggle_off"));
  EXPECT_TRUE(window->IsOpen());

  host->Step(10);
  host->Click(Body + "/MusicToggle");
  EXPECT_TRUE(Audio::GameSettings::MusicOn());
  EXPECT_FALSE(Audio::GameAudio::Instance()->MusicSource()->Mute());
  EXPECT_EQ(image->GetSprite(), UiSkin::Sprite("ui_toggle_on"));
}

TEST_F(SettingsArtTest, ASwitchWithoutArtForItsStateFallsBackToTheFlatLook) {
  OpenSettings();
  // The fixture has both switch sprites; without the off one the switch
  // must not keep showing the on picture.
  UiSkin::Forget();
  // The root changes after the window was built with its sprites, so the repaint on the click is
  // what meets the missing art.
  Engine::Assets::SetContentRoot(std::filesystem::path(OSSWARD_TEST_DATA_DIR) / "no_art");
  Image* image = ImageAt(Body + "/MusicToggle");
  // The starting state is not set here, so it is recorded. If music was on, the click turns it off
  // and TabColor is expected; otherwise ClaimColor.
  const bool on = Audio::GameSettings::MusicOn();
  host->Click(Body + "/MusicToggle");
  EXPECT_EQ(Audio::GameSettings::MusicOn(), !on);
  EXPECT_EQ(image->GetSprite(), UiBuilder::White());
  EXPECT_EQ(image->GetColor(), on ? MenuWindows::TabColor : MenuWindows::ClaimColor);
}

TEST_F(SettingsTest, ChoosingALanguageSavesItSwitchesTheTextsAndRebuilds) {
  OpenSettings();
  EXPECT_EQ(ImageAt(Body + "/Language_en")->GetColor(), MenuWindows::TabSelected);
  EXPECT_EQ(ImageAt(Body + "/Language_ko")->GetColor(), MenuWindows::TabColor);
  host->Click(Body + "/Language_ko");
  host->Step();
  EXPECT_EQ(Localization::LanguagePreference::Saved(), "ko");
  // Asserted rather than expected because the next line dereferences the locale.
  ASSERT_NE(Engine::LocalizationSettings::SelectedLocale(), nullptr);
  EXPECT_EQ(Engine::LocalizationSettings::SelectedLocale()->code, "ko");
  // Exactly one popup means the rebuilt window replaced the old one instead of opening over it.
  // The lookups below need that window, hence the assertion.
  ASSERT_EQ(Popup::OpenCount(), 1);
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Title"), "설정");
  EXPECT_EQ(ImageAt(Body + "/Language_ko")->GetColor(), MenuWindows::TabSelected);
  EXPECT_EQ(ImageAt(Body + "/Language_en")->GetColor(), MenuWindows::TabColor);
  // Labels outside the window follow too, without a rebuild.
  EXPECT_EQ(host->Text("Canvas/MenuFrame/TabBar/Tab_Battle/Label"), "전투");

  // The selected language repeats the same steps.
  host->Click(Body + "/Language_ko");
  host->Step();
  // Choosing the current language again must neither stack a second window nor lose the saved
  // choice.
  EXPECT_EQ(Popup::OpenCount(), 1);
  EXPECT_EQ(Localization::LanguagePreference::Saved(), "ko");
}

TEST_F(SettingsTest, RestoreOnlyRevealsTheNote) {
  OpenSettings();
  // Taken after the window is open, so saves made while booting do not count. The final comparison
  // then covers just the two clicks.
  const int saves = saveCount;
  host->Click(Body + "/Restore");
  EXPECT_TRUE(Active(Body + "/RestoreNote"));
  EXPECT_EQ(host->Text(Body + "/RestoreNote"), "There are no purchases to restore");
  host->Step(10);
  // A second click must leave the note showing: the button reveals it and does not toggle it.
  host->Click(Body + "/Restore");
  EXPECT_TRUE(Active(Body + "/RestoreNote"));
  EXPECT_EQ(Popup::OpenCount(), 1);
  EXPECT_EQ(saveCount, saves);
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
