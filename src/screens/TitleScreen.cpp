/*
 * Builds the title screen in code when it is loaded: the texts, the two main buttons and a
 * settings panel with the language choice. SettingsMenu and TitleMenu are then added to the canvas
 * root, and the button clicks are connected to them. TitleMenu finds the objects by name and path,
 * such as "SettingsPanel/Box/CloseButton", so a name or parent changed here must be changed there
 * too.
 */
#include "screens/TitleScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screens.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/MenuWindows.h"
#include "screens/TitleMenu.h"
#include "ui/LanguageOption.h"
#include "ui/LocalizedLabel.h"
#include "ui/SettingsMenu.h"
#include "ui/UiBuilder.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

namespace {

constexpr Color StartColor{0.36f, 0.27f, 0.52f, 1};
constexpr Color QuietColor{0.15f, 0.12f, 0.20f, 1};
constexpr Color PanelDim{0, 0, 0, 0.6f};
constexpr Color BoxColor{0.2f, 0.15f, 0.28f, 1};

// The authored buttons stay flat: the title art, when it exists, is put on
// them by TitleMenu, so that without it the screen keeps this look.
Engine::Button* AuthoredButton(const UiBuilder& ui, Transform* parent, std::string name, Vector2 anchor,
                               Vector2 position, Vector2 size, Color color, std::string key, float fontSize) {
  RectTransform* rect = UiBuilder::Place(parent, std::move(name), anchor, position, size);
  Image* image = UiBuilder::AddImage(rect->Owner(), color);
  auto* button = rect->Owner().AddComponent<Engine::Button>();
  button->SetTargetGraphic(image);
  // The text is a child named "Label", stretched over the button, so it follows the button's size.
  LocalizedLabel* label = ui.LocalizedText(rect, "Label", "UI", std::move(key), fontSize, TextAlign::Center);
  UiBuilder::Stretch(label->Owner().Rect(), {0, 0}, {1, 1}, 10);
  return button;
}

void BuildTitleScreen() {
  const UiBuilder ui(FontAsset::Load("Main"));
  RectTransform* canvas = UiBuilder::CreateCanvas("Canvas", 0.5f);
  GameObject& root = canvas->Owner();

  MenuWindows::PlaceLabel(ui.LocalizedText(canvas, "Title", "UI", "title.name", 120, TextAlign::Center),
                          UiBuilder::Center, {0, 200}, {1200, 160});
  MenuWindows::PlaceLabel(ui.LocalizedText(canvas, "Subtitle", "UI", "title.subtitle", 44, TextAlign::Center),
                          UiBuilder::Center, {0, 80}, {1400, 60});
  // Low enough that the subtitle, which the title art moves down under the
  // logo plate, keeps a clear gap above Start.
  Engine::Button* start = AuthoredButton(ui, canvas, "StartButton", UiBuilder::Center, {0, -140}, {440, 120},
                                         StartColor, "title.start", 52);
  Engine::Button* settings = AuthoredButton(ui, canvas, "SettingsButton", UiBuilder::Center, {0, -290}, {440, 100},
                                            QuietColor, "title.settings", 44);

  // Covers the whole canvas, so that its dimming image lies over the title's buttons.
  RectTransform* panel = UiBuilder::Stretch(canvas, "SettingsPanel", {0, 0}, {1, 1}, 0);
  // The dimming layer keeps the title's buttons from being pressed under the panel.
  UiBuilder::AddImage(panel->Owner(), PanelDim);
  RectTransform* box = UiBuilder::Place(panel, "Box", UiBuilder::Center, {0, 0}, {760, 560});
  UiBuilder::AddImage(box->Owner(), BoxColor);
  MenuWindows::PlaceLabel(ui.LocalizedText(box, "Heading", "UI", "title.language", 48, TextAlign::Center),
                          UiBuilder::TopCenter, {0, -40}, {600, 70});
  struct Language {
    const char* code;
    float x;
  };
  // The code feeds the object name, the text key ("language.ko") and the option's localeCode.
  // Centres at -170 and 170 with a width of 300 leave a gap of 40 between the two buttons.
  for (const Language lang : {Language{"ko", -170}, Language{"en", 170}}) {
    const std::string code = lang.code;
    // The colour comes from a temporary option's default, so the button starts out in the
    // unselected look that Refresh would give it without skins.
    Engine::Button* button = AuthoredButton(ui, box, "Language_" + code, UiBuilder::Center, {lang.x, 20}, {300, 110},
                                            Localization::LanguageOption{}.normalColor, "language." + code, 44);
    auto* option = button->Owner().AddComponent<Localization::LanguageOption>(
        [&](Localization::LanguageOption& o) { o.localeCode = code; });
    // Button and option sit on the same object, and the handler holds a plain pointer to the
    // option.
    button->OnClick.Connect([option] { option->Select(); });
  }
  Engine::Button* close =
      AuthoredButton(ui, box, "CloseButton", {0.5f, 0}, {0, 40}, {300, 100}, QuietColor, "title.close", 44);

  auto* menu = root.AddComponent<SettingsMenu>([&](SettingsMenu& m) { m.panel = &panel->Owner(); });
  // TitleMenu looks up paths from its own transform, so it has to sit on the canvas root for them
  // to resolve.
  auto* title = root.AddComponent<TitleMenu>();
  start->OnClick.Connect([title] { title->StartGame(); });
  settings->OnClick.Connect([menu] { menu->Open(); });
  close->OnClick.Connect([menu] { menu->Close(); });
  // The panel starts closed; it is hidden last, once its contents are built and connected.
  panel->Owner().SetActive(false);
}

}  // namespace

void RegisterTitleScreen() { Screens::Register(std::string(TitleMenu::TitleScene), BuildTitleScreen); }

}  // namespace Velmora::Ossward::UI
