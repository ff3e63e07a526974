/*
 * Keeps a language button's look in step with the selected locale while the component is enabled.
 * OnEnable subscribes to locale changes and OnDisable ends that. Select does not redraw the button
 * itself; the change event leads back to Refresh.
 */
#include "ui/LanguageOption.h"

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Image.h"
#include "localization/LanguagePreference.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::Localization {

namespace Settings = Engine::LocalizationSettings;

void LanguageOption::Awake() { m_Background = GetComponent<Engine::Image>(); }

void LanguageOption::OnEnable() {
  if (!m_Background) m_Background = GetComponent<Engine::Image>();
  m_Subscription = Settings::SelectedLocaleChanged.Connect([this](const Engine::Locale* l) { Refresh(l); });
  // Covers a locale chosen before this subscription; if none is ready yet, the event brings it
  // later.
  if (auto selected = Settings::SelectedLocaleAsync(); selected.IsDone()) Refresh(selected.Result());
}

void LanguageOption::OnDisable() { m_Subscription.Disconnect(); }

void LanguageOption::Refresh(const Engine::Locale* selected) {
  // TitleMenu also calls this, possibly before the image has been found.
  if (!m_Background) return;
  const bool on = selected && selected->code == localeCode;
  const std::string& sprite = on ? selectedSprite : normalSprite;
  if (!sprite.empty() && UI::UiSkin::Dress(*m_Background, sprite, true)) return;
  // A skinned button whose state has no art must not keep the other
  // state's picture.
  if (!normalSprite.empty() || !selectedSprite.empty()) {
    m_Background->SetSprite(UI::UiBuilder::White());
    m_Background->SetType(Engine::Image::Type::Simple);
  }
  m_Background->SetColor(on ? selectedColor : normalColor);
}

void LanguageOption::Select() {
  if (!Settings::InitializationOperation().IsDone()) return;
  const Engine::Locale* locale = Settings::GetLocale(localeCode);
  if (!locale) return;
  // The choice is saved only after the locale is known to exist.
  LanguagePreference::Save(localeCode);
  Settings::SetSelectedLocale(locale);
}

}  // namespace Velmora::Ossward::Localization
