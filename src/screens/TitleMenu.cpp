#include "screens/TitleMenu.h"

#include <string>

#include "audio/GameAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screens.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LanguageOption.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

namespace {

RectTransform* RectAt(const Transform& root, std::string_view path) {
  Transform* t = root.Find(path);
  return t ? t->AsRect() : nullptr;
}

}  // namespace

// Awake runs once every authored object of the screen exists.
void TitleMenu::Awake() { Dress(); }

void TitleMenu::Dress() {
  Audio::GameAudio::Music("bgm_home");

  Transform& root = GetTransform();
  RectTransform* canvas = root.AsRect();
  // Without the title art the authored look is the whole screen.
  if (!canvas || !UiSkin::Backdrop(canvas, "bg_menu_title")) return;

  if (RectTransform* title = RectAt(root, "Title")) {
    RectTransform* plate = UiBuilder::Place(&root, "LogoPlate", UiBuilder::Center, {0, 250}, {800, 494});
    Image* image = UiBuilder::AddImage(plate->Owner(), {1, 1, 1, 1});
    image->SetRaycastTarget(false);
    UiSkin::Dress(*image, "ui_logo_deco", false, true);
    // Taking the title's place puts the plate just behind it.
    if (plate->Parent() == title->Parent()) plate->SetSiblingIndex(title->SiblingIndex());

    title->SetAnchoredPosition({0, 97});
    title->SetSize({540, 110});
    if (Text* text = title->Owner().GetComponent<Text>()) text->SetFontSizeMax(96);

    if (RectTransform* subtitle = RectAt(root, "Subtitle")) {
      subtitle->SetAnchoredPosition({0, -22});
      subtitle->SetSize({1600, 60});
    }
  }

  DressButton("StartButton", true);
  DressButton("SettingsButton", false);

  for (std::string_view name : {"LogoPlate", "Title", "Subtitle", "StartButton", "SettingsButton"}) {
    if (RectTransform* rect = RectAt(root, name)) rect->SetAnchoredPosition({MenuX, rect->AnchoredPosition().y});
  }

  // The language box wears what the menu's settings window wears: the window
  // frame, and tab skins on the language buttons that follow the choice.
  if (RectTransform* box = RectAt(root, "SettingsPanel/Box")) {
    if (Image* image = box->Owner().GetComponent<Image>())
      if (!UiSkin::Dress(*image, "ui_window", true)) UiSkin::Dress(*image, "ui_panel", true);
    for (int i = 0; i < box->ChildCount(); ++i) {
      auto* option = box->Child(i)->Owner().GetComponent<Localization::LanguageOption>();
      if (!option) continue;
      option->normalSprite = "ui_tab_unselected";
      option->selectedSprite = "ui_tab_selected";
      option->Refresh(Engine::LocalizationSettings::SelectedLocale());
    }
  }
  DressButton("SettingsPanel/Box/CloseButton", false);
}

void TitleMenu::StartGame() { Screens::Load(StageSelectScene); }

void TitleMenu::DressButton(std::string_view path, bool primary) {
  Transform* t = GetTransform().Find(path);
  if (!t) return;
  auto* button = t->Owner().GetComponent<Engine::Button>();
  auto* image = t->Owner().GetComponent<Image>();
  // Skinning needs both parts, so an object with just one of them keeps its authored look.
  if (button && image) UiSkin::Button(*button, *image, primary);
}

}  // namespace Velmora::Ossward::UI
