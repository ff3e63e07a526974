// The settings window: the music and sound switches, the language buttons,
// a restore button that only reveals a note, and the version. The window
// stores nothing itself: the switches are the game's settings and the
// language choice is the saved preference.

#include <array>
#include <utility>

#include "audio/GameSettings.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LanguagePreference.h"
#include "screens/MenuWindows.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

namespace {

// The code does several jobs: it is compared with the current locale, looks the locale up on a
// click, is saved as the preference and names the button's object.
struct Language {
  const char* code;
  const char* label;  // shown as is, in its own language
};
// The order here is the order on screen. Buttons start at 300 and step by 250, so these two stand
// at 300 and 550; a third at 800, being 230 wide, would run past the 900 wide popup.
constexpr std::array<Language, 2> Languages{{{"ko", "한국어"}, {"en", "English"}}};

// Runs when the switch is built and again after each click, on the same image. Dress reports
// whether the state's art was applied, and only a failure goes on to the flat look.
void Paint(Image& image, bool on) {
  if (UiSkin::Dress(image, on ? "ui_toggle_on" : "ui_toggle_off", false, true)) return;
  // Without this state's art the switch must not keep the other state's
  // picture: back to the flat look in the state's colour.
  image.SetSprite(UiBuilder::White());
  // Type and aspect are reset as well, so that nothing from an earlier successful dressing shapes
  // the plain coloured block.
  image.SetType(Image::Type::Simple);
  image.SetPreserveAspect(false);
  image.SetColor(on ? MenuWindows::ClaimColor : MenuWindows::TabColor);
}

}  // namespace

// The two switches repaint themselves in place, while a language choice closes the popup and
// builds it afresh. The closures keep ui by reference, so the builder must outlive the window.
void MenuWindows::Settings(const UiBuilder& ui, Transform* canvas) {
  Popup* popup = Popup::Open(ui, canvas, "settings.title", {900, 760}, true);
  RectTransform* body = popup->Body();
  // The getter and setter are passed as plain functions that need no object, so Toggle knows
  // nothing about which setting it drives.
  Toggle(ui, body, "Music", "settings.music", "icon_music_on", 0, &Audio::GameSettings::MusicOn,
         &Audio::GameSettings::SetMusicOn);
  Toggle(ui, body, "Sound", "settings.sound", "icon_sound_on", -110, &Audio::GameSettings::SoundOn,
         &Audio::GameSettings::SetSoundOn);

  LocalizedLabel* language = ui.LocalizedText(body, "LanguageLabel", "UI", "settings.language", 36, TextAlign::Left);
  PlaceLabel(language, UiBuilder::TopLeft, {20, -240}, {260, 80});

  namespace Service = Engine::LocalizationSettings;
  // There may be no selected locale; then neither button is drawn as selected.
  const Locale* current = Service::SelectedLocale();
  Ref<Popup> self = popup;
  for (int i = 0; i < static_cast<int>(Languages.size()); ++i) {
    const Language& lang = Languages[static_cast<std::size_t>(i)];
    const bool selected = current && current->code == lang.code;
    RectTransform* rect = UiBuilder::Place(body, std::string("Language_") + lang.code, UiBuilder::TopLeft,
                                           {300.f + 250.f * static_cast<float>(i), -240}, {230, 80});
    Image* image = UiBuilder::AddImage(rect->Owner(), selected ? TabSelected : TabColor);
    UiSkin::Dress(*image, selected ? "ui_tab_selected" : "ui_tab_unselected", true);
    auto* button = rect->Owner().AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    RectTransform* labelRect = UiBuilder::Stretch(rect, "Label", {0, 0}, {1, 1}, 6);
    ui.Text(labelRect, 34, TextAlign::Center)->SetText(lang.label);
    const std::string code = lang.code;
    button->OnClick.Connect([&ui, canvas, self, code] {
      // The locale is looked up before anything changes, so a code without a locale leaves the
      // preference, the language and the window alone. Otherwise the choice is saved and applied
      // first and the window is rebuilt last, which moves the highlight to the new button.
      const Locale* locale = Service::GetLocale(code);
      if (!locale) return;
      Ossward::Localization::LanguagePreference::Save(code);
      Service::SetSelectedLocale(locale);
      if (Popup* open = self.Get()) open->Close();
      Settings(ui, canvas);
    });
  }

  Engine::Button* restore =
      ui.Button(body, "Restore", UiBuilder::TopLeft, {20, -370}, {480, 90}, QuietColor, "UI", "settings.restore", 34);
  LocalizedLabel* note = ui.LocalizedText(body, "RestoreNote", "UI", "settings.restore_none", 28, TextAlign::Left);
  PlaceLabel(note, UiBuilder::TopLeft, {20, -470}, {780, 44});
  note->Label()->SetColor(Dim);
  note->Owner().SetActive(false);
  // The note starts hidden, and the click reaches it through a Ref that is checked first, in case
  // the object is gone by then.
  Ref<GameObject> noteObject = &note->Owner();
  restore->OnClick.Connect([noteObject] {
    if (GameObject* go = noteObject.Get()) go->SetActive(true);
  });

  RectTransform* version = UiBuilder::Place(body, "Version", {0.5f, 0}, {0, 0}, {780, 40});
  Engine::Text* text = ui.Text(version, 26, TextAlign::Center);
  text->SetText("v" + Application::Version());
  text->SetColor(Dim);
}

// All parts of the switch hang on the one y value, so callers only choose the row's height. The
// getter is the single source of the state; no copy of it is kept here.
void MenuWindows::Toggle(const UiBuilder& ui, RectTransform* body, const std::string& name, const std::string& key,
                         std::string_view icon, float y, std::function<bool()> get, std::function<void(bool)> set) {
  UiSkin::Icon(body, name + "Icon", icon, UiBuilder::TopLeft, {20, y - 4}, {76, 76});
  LocalizedLabel* label = ui.LocalizedText(body, name + "Label", "UI", key, 36, TextAlign::Left);
  PlaceLabel(label, UiBuilder::TopLeft, {120, y}, {400, 80});

  RectTransform* rect = UiBuilder::Place(body, name + "Toggle", UiBuilder::TopRight, {-20, y}, {150, 80});
  Image* image = UiBuilder::AddImage(rect->Owner(), get() ? ClaimColor : TabColor);
  auto* button = rect->Owner().AddComponent<Engine::Button>();
  button->SetTargetGraphic(image);
  Paint(*image, get());
  Ref<Image> target = image;
  // The two functions are moved into the closure, so the calls to get above must come before this
  // line; afterwards the parameters may be empty.
  button->OnClick.Connect([target, get = std::move(get), set = std::move(set)] {
    set(!get());
    // The state is read back instead of assumed, so the picture follows what the setting really
    // holds after the change. The image is checked first because it may no longer exist.
    if (Image* img = target.Get()) Paint(*img, get());
  });
}

}  // namespace Velmora::Ossward::UI
