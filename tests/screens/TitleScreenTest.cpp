/*
 * Boots the title screen in the menu test host and checks what a player would see and touch:
 * music, sprites, positions, texts, the settings panel and the language choice. The look depends
 * on the art at hand, so the tests compare three cases: no art, a full art fixture, and a fixture
 * with the title picture but without the logo or button skins. A test that wants art calls UseArt
 * first and boots afterwards, so the sprites are already loaded when the screen is built. Clicks
 * go through the host, and tests that wait for a screen or language change step it once before
 * looking.
 */
#include <string>

#include "TitleStageArmySupport.h"
#include "engine/core/Preferences.h"
#include "localization/LanguagePreference.h"
#include "screens/TitleMenu.h"
#include "ui/LanguageOption.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

using Engine::Button;
using Engine::Image;
using Engine::RectTransform;
using Engine::Selectable;

class TitleScreenTest : public MenuScreenTest {
 protected:
  // The assertion leaves just this helper when it fails. The calling test runs on, which is why
  // tests still guard the pointers and optionals they go on to use.
  void BootTitle() {
    host->Boot("Title");
    ASSERT_EQ(host->CurrentScreen(), "Title");
  }
  Image* Img(const std::string& name) const { return ImageAt("Canvas/" + name); }
  Button* Btn(const std::string& name) const { return ButtonAt("Canvas/" + name); }
};

// Compares the two axes separately, so a failure tells which one is off; the label tells which
// object it was.
void ExpectVector(Engine::Vector2 v, float x, float y, const std::string& what) {
  EXPECT_FLOAT_EQ(v.x, x) << what;
  EXPECT_FLOAT_EQ(v.y, y) << what;
}

TEST_F(TitleScreenTest, WithoutArtOnlyTheMusicStartsAndTheAuthoredLookStays) {
  BootTitle();
  // Asserted first because the next line dereferences the optional.
  ASSERT_TRUE(Audio::GameAudio::Instance()->MusicId().has_value());
  EXPECT_EQ(*Audio::GameAudio::Instance()->MusicId(), "bgm_home");
  EXPECT_EQ(host->Find("Canvas/Backdrop"), nullptr);
  EXPECT_EQ(host->Find("Canvas/LogoPlate"), nullptr);

  ExpectVector(Anchored("Canvas/Title"), 0, 200, "title");
  ExpectVector(SizeOf("Canvas/Title"), 1200, 160, "title size");
  ExpectVector(Anchored("Canvas/Subtitle"), 0, 80, "subtitle");
  ExpectVector(Anchored("Canvas/StartButton"), 0, -140, "start");
  ExpectVector(Anchored("Canvas/SettingsButton"), 0, -290, "settings");
  // ColorTint together with the shared white sprite is the flat, unskinned look. The art tests
  // expect SpriteSwap and named sprites in the same places.
  EXPECT_EQ(Btn("StartButton")->GetTransition(), Selectable::Transition::ColorTint);
  EXPECT_EQ(Img("StartButton")->GetSprite(), UiBuilder::White());
  EXPECT_EQ(Img("SettingsPanel/Box")->GetSprite(), UiBuilder::White());

  EXPECT_EQ(host->Text("Canvas/Title"), "Ossward");
  EXPECT_EQ(host->Text("Canvas/StartButton/Label"), "Start");
  EXPECT_EQ(host->Text("Canvas/SettingsButton/Label"), "Settings");
  EXPECT_FALSE(Active("Canvas/SettingsPanel"));
}

TEST_F(TitleScreenTest, TitleArtLaysTheLogoBehindTheTitleAndMovesTheBlockLeft) {
  UseArt("title_stage_army_art");
  BootTitle();
  EXPECT_EQ(*Audio::GameAudio::Instance()->MusicId(), "bgm_home");

  ASSERT_NE(host->Find("Canvas/Backdrop"), nullptr);
  // Index 0 places the backdrop behind the canvas's other children.
  EXPECT_EQ(SiblingIndex("Canvas/Backdrop"), 0);
  EXPECT_EQ(Img("Backdrop")->GetSprite(), Art("bg_menu_title"));

  // Just behind the title: the title's old place, the title one further.
  EXPECT_EQ(SiblingIndex("Canvas/LogoPlate") + 1, SiblingIndex("Canvas/Title"));
  // The plate is checked against the constant here and against a literal -480 in the plain art
  // test, so changing MenuX breaks the tests until the numbers are changed with it.
  ExpectVector(Anchored("Canvas/LogoPlate"), TitleMenu::MenuX, 250, "logo");
  ExpectVector(SizeOf("Canvas/LogoPlate"), 800, 494, "logo size");
  Image* logo = Img("LogoPlate");
  EXPECT_EQ(logo->GetSprite(), Art("ui_logo_deco"));
  EXPECT_TRUE(logo->PreserveAspect());
  EXPECT_EQ(logo->GetType(), Image::Type::Simple);
  // The plate is decoration: as it is no raycast target, touches pass through it.
  EXPECT_FALSE(logo->RaycastTarget());

  // The title shrinks from 1200 x 160 to 540 x 110 to fit on the 800 x 494 plate. Measured from
  // their centres, the plate spans y 3 to 497 and the title 42 to 152.
  ExpectVector(Anchored("Canvas/Title"), -480, 97, "title");
  ExpectVector(SizeOf("Canvas/Title"), 540, 110, "title size");
  EXPECT_FLOAT_EQ(Get<Engine::Text>("Canvas/Title")->FontSizeMax(), 96);
  ExpectVector(Anchored("Canvas/Subtitle"), -480, -22, "subtitle");
  ExpectVector(SizeOf("Canvas/Subtitle"), 1600, 60, "subtitle size");
  // The buttons keep their authored heights and sizes.
  ExpectVector(Anchored("Canvas/StartButton"), -480, -140, "start");
  ExpectVector(SizeOf("Canvas/StartButton"), 440, 120, "start size");
  ExpectVector(Anchored("Canvas/SettingsButton"), -480, -290, "settings");
  // The moved subtitle keeps a clear gap above Start, and Start above Settings.
  auto bottom = [this](const char* path) { return Anchored(path).y - SizeOf(path).y / 2; };
  // Both helpers take the anchored position as the rectangle's centre, so they give true edges
  // just for rectangles with a centred pivot.
  auto top = [this](const char* path) { return Anchored(path).y + SizeOf(path).y / 2; };
  // The subtitle's lower edge is -22 - 30 = -52 and Start's upper edge is -140 + 60 = -80, a gap
  // of 28 against the 24 required. Moving either by more than 4 towards the other fails here.
  EXPECT_GE(bottom("Canvas/Subtitle") - top("Canvas/StartButton"), 24);
  EXPECT_GE(bottom("Canvas/StartButton") - top("Canvas/SettingsButton"), 24);

  // Pairs an object's path below the canvas with the sprite it must wear. Start has a skin of its
  // own, while Settings and Close share the secondary one.
  struct Case {
    const char* path;
    const char* sprite;
  };
  for (const Case c :
       {Case{"StartButton", "ui_button_large_normal"}, Case{"SettingsButton", "ui_button_large_secondary_normal"},
        Case{"SettingsPanel/Box/CloseButton", "ui_button_large_secondary_normal"}}) {
    EXPECT_EQ(Img(c.path)->GetSprite(), Art(c.sprite)) << c.path;
    EXPECT_EQ(Btn(c.path)->GetTransition(), Selectable::Transition::SpriteSwap) << c.path;
  }
  // Framed as the menu's settings window is.
  Image* box = Img("SettingsPanel/Box");
  EXPECT_EQ(box->GetSprite(), Art("ui_window"));
  EXPECT_EQ(box->GetType(), Image::Type::Sliced);
  // The panel is not part of the title block.
  ExpectVector(Anchored("Canvas/SettingsPanel/Box"), 0, 0, "box");
}

TEST_F(TitleScreenTest, WithoutTheLogoSpriteThePlateIsAPlainWhiteRectangle) {
  // This fixture still has the title picture, which is enough to bring the plate and the moved
  // block, but it has no picture for the plate to show.
  UseArt("title_stage_army_plain");
  BootTitle();
  Image* logo = Img("LogoPlate");
  ASSERT_NE(logo, nullptr);
  // The plate falls back to the shared white sprite in opaque white, at the size and place it has
  // with the logo, so the layout does not hang on the logo sprite.
  EXPECT_EQ(logo->GetSprite(), UiBuilder::White());
  EXPECT_EQ(logo->GetColor(), (Engine::Color{1, 1, 1, 1}));
  ExpectVector(SizeOf("Canvas/LogoPlate"), 800, 494, "logo size");
  ExpectVector(Anchored("Canvas/LogoPlate"), -480, 250, "logo");
  // No button skins here: the buttons move but keep their flat look.
  ExpectVector(Anchored("Canvas/StartButton"), -480, -140, "start");
  EXPECT_EQ(Btn("StartButton")->GetTransition(), Selectable::Transition::ColorTint);
  EXPECT_EQ(Img("SettingsPanel/Box")->GetSprite(), UiBuilder::White());
}

// An authored title interface that lacks its title text.
void BuildTitleWithoutTitle() {
  // Builds by hand the objects the test looks up, under the names the real screen uses. The
  // numbers differ from the real screen's where the test must tell a kept value from one that was
  // set.
  RectTransform* canvas = UiBuilder::CreateCanvas("Canvas", 0.5f);
  RectTransform* subtitle = UiBuilder::Place(canvas, "Subtitle", UiBuilder::Center, {0, 80}, {900, 50});
  UiBuilder::AddImage(subtitle->Owner(), {1, 1, 1, 1});
  for (const char* name : {"StartButton", "SettingsButton"}) {
    // Both buttons start at x 30 so that the move shows its kind: the test expects -480, while a
    // shift by -480 would end at -450. They share one place, which is harmless as nothing clicks
    // them.
    RectTransform* rect = UiBuilder::Place(canvas, name, UiBuilder::Center, {30, -110}, {440, 120});
    rect->Owner().AddComponent<Button>()->SetTargetGraphic(UiBuilder::AddImage(rect->Owner(), {0.3f, 0.3f, 0.3f, 1}));
  }
  RectTransform* panel = UiBuilder::Stretch(canvas, "SettingsPanel", {0, 0}, {1, 1}, 0);
  RectTransform* box = UiBuilder::Place(panel, "Box", UiBuilder::Center, {0, 0}, {760, 560});
  UiBuilder::AddImage(box->Owner(), {0.2f, 0.2f, 0.2f, 1});
  RectTransform* close = UiBuilder::Place(box, "CloseButton", {0.5f, 0}, {0, 40}, {300, 100});
  close->Owner().AddComponent<Button>()->SetTargetGraphic(UiBuilder::AddImage(close->Owner(), {0.2f, 0.2f, 0.2f, 1}));
  // Added last, when the children it looks for by name are in place.
  canvas->Owner().AddComponent<TitleMenu>();
}

TEST_F(TitleScreenTest, WithoutATitleNoPlateIsMadeButTheRestIsDressedAndMoved) {
  // Registered under its own name, so the real title recipe stays as it was. It is booted directly
  // because BootTitle insists on the screen being called "Title".
  Engine::Screens::Register("TitleWithoutTitle", BuildTitleWithoutTitle);
  UseArt("title_stage_army_art");
  host->Boot("TitleWithoutTitle");
  EXPECT_NE(host->Find("Canvas/Backdrop"), nullptr);
  EXPECT_EQ(host->Find("Canvas/LogoPlate"), nullptr);
  // Without a title nothing has to make room for the plate, so the subtitle moves sideways but
  // keeps its authored y of 80 and its size. With a title it goes to -22 and 1600 x 60.
  ExpectVector(Anchored("Canvas/Subtitle"), -480, 80, "subtitle keeps its y");
  ExpectVector(SizeOf("Canvas/Subtitle"), 900, 50, "subtitle keeps its size");
  ExpectVector(Anchored("Canvas/StartButton"), -480, -110, "start");
  EXPECT_EQ(Img("StartButton")->GetSprite(), Art("ui_button_large_normal"));
  EXPECT_EQ(Img("SettingsButton")->GetSprite(), Art("ui_button_large_secondary_normal"));
  EXPECT_EQ(Img("SettingsPanel/Box")->GetSprite(), Art("ui_window"));
  EXPECT_EQ(Img("SettingsPanel/Box/CloseButton")->GetSprite(), Art("ui_button_large_secondary_normal"));
}

TEST_F(TitleScreenTest, DressButtonSkipsMissingObjectsAndObjectsWithoutAButton) {
  UseArt("title_stage_army_art");
  BootTitle();
  auto* menu = host->Require("Canvas").GetComponent<TitleMenu>();
  ASSERT_NE(menu, nullptr);
  // There is no expectation for this call: returning without a crash is the check.
  menu->DressButton("NoSuchButton", true);
  // The title has an image-less text: nothing to skin, nothing changes.
  menu->DressButton("Title", true);
  // The title must not have gained an image, as it would if the skin were put on by adding the
  // missing component.
  EXPECT_EQ(host->Require("Canvas/Title").GetComponent<Image>(), nullptr);
}

TEST_F(TitleScreenTest, StartLoadsStageSelect) {
  BootTitle();
  EXPECT_TRUE(host->Click("Canvas/StartButton"));
  // The new screen is looked for after a step, not straight after the click.
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "StageSelect");
}

TEST_F(TitleScreenTest, SettingsPanelOpensOverTheTitleAndCloses) {
  BootTitle();
  host->Click("Canvas/SettingsButton");
  EXPECT_TRUE(Active("Canvas/SettingsPanel"));
  // The open panel's dimming layer takes the touches meant for the buttons under it.
  const auto hit = host->Click("Canvas/SettingsButton");
  // The click is aimed at the button's place but reports the object that took it.
  EXPECT_EQ(hit.hitPath, "Canvas/SettingsPanel");
  // Stepping gives a screen change started by mistake the time to show before the name is read.
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "Title");

  // Counted before the click, so sounds played while booting and opening do not matter, and
  // closing must add exactly one.
  const int closes = Plays("ui_close");
  host->Click("Canvas/SettingsPanel/Box/CloseButton");
  EXPECT_FALSE(Active("Canvas/SettingsPanel"));
  EXPECT_EQ(Plays("ui_close"), closes + 1);
}

TEST_F(TitleScreenTest, LanguageButtonsSwitchTheTextsTintAndRememberTheChoice) {
  BootTitle();
  host->Click("Canvas/SettingsButton");
  const std::string box = "Canvas/SettingsPanel/Box/";
  // A default-made option supplies the expected colours, so the test follows a change of the
  // defaults instead of repeating their values.
  const Localization::LanguageOption defaults;
  EXPECT_EQ(ImageAt(box + "Language_en")->GetColor(), defaults.selectedColor);
  EXPECT_EQ(ImageAt(box + "Language_ko")->GetColor(), defaults.normalColor);

  host->Click(box + "Language_ko");
  host->Step();
  EXPECT_EQ(Localization::LanguagePreference::Saved(), "ko");
  EXPECT_EQ(ImageAt(box + "Language_ko")->GetColor(), defaults.selectedColor);
  EXPECT_EQ(ImageAt(box + "Language_en")->GetColor(), defaults.normalColor);
  // Checks that the label left English without tying the test to the wording of the translation.
  EXPECT_NE(host->Text("Canvas/StartButton/Label"), "Start");

  // Switching back shows that the tint, the saved code and the texts follow the choice in both
  // directions.
  host->Click(box + "Language_en");
  host->Step();
  EXPECT_EQ(Localization::LanguagePreference::Saved(), "en");
  EXPECT_EQ(host->Text("Canvas/StartButton/Label"), "Start");
}

// With the title art the language buttons wear the menu's tab skins, and the
// skin follows the choice; a state without its sprite keeps its flat colour.
TEST_F(TitleScreenTest, WithTheTitleArtTheLanguageButtonsWearTabSkinsThatFollowTheChoice) {
  UseArt("title_stage_army_art");
  BootTitle();
  host->Click("Canvas/SettingsButton");
  const std::string box = "Canvas/SettingsPanel/Box/";
  const Localization::LanguageOption defaults;
  EXPECT_EQ(ImageAt(box + "Language_en")->GetSprite(), Art("ui_tab_selected"));
  EXPECT_EQ(ImageAt(box + "Language_en")->GetType(), Image::Type::Sliced);
  // The fixture has no unselected tab.
  EXPECT_EQ(ImageAt(box + "Language_ko")->GetSprite(), UiBuilder::White());
  EXPECT_EQ(ImageAt(box + "Language_ko")->GetColor(), defaults.normalColor);

  host->Click(box + "Language_ko");
  host->Step();
  EXPECT_EQ(ImageAt(box + "Language_ko")->GetSprite(), Art("ui_tab_selected"));
  EXPECT_EQ(ImageAt(box + "Language_en")->GetSprite(), UiBuilder::White());
  // Losing the selected skin must also undo the sliced type. Checking the sprite alone would miss
  // a white picture still drawn as a sliced one.
  EXPECT_EQ(ImageAt(box + "Language_en")->GetType(), Image::Type::Simple);
  EXPECT_EQ(ImageAt(box + "Language_en")->GetColor(), defaults.normalColor);
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
