/*
 * Follows the selected locale while enabled and tints its image to match. OnEnable also reads the
 * current selection, because a change made while the option was disabled was not heard. Select
 * never touches the tint itself: the colour comes back through the change event.
 */
#include "ui/LanguageOption.h"

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Image.h"
#include "localization/LanguagePreference.h"

namespace Velmora::Ossward::Localization {

namespace Settings = Engine::LocalizationSettings;

void LanguageOption::Awake() { m_Background = GetComponent<Engine::Image>(); }

void LanguageOption::OnEnable() {
  if (!m_Background) m_Background = GetComponent<Engine::Image>();
  m_Subscription = Settings::SelectedLocaleChanged.Connect([this](const Engine::Locale* l) { Refresh(l); });
  if (auto selected = Settings::SelectedLocaleAsync(); selected.IsDone()) Refresh(selected.Result());
}

void LanguageOption::OnDisable() { m_Subscription.Disconnect(); }

void LanguageOption::Refresh(const Engine::Locale* selected) {
  if (!m_Background) return;
  // No selection at all counts as not selected and gives the normal colour.
  m_Background->SetColor(selected && selected->code == localeCode ? selectedColor : normalColor);
}

void LanguageOption::Select() {
  if (!Settings::InitializationOperation().IsDone()) return;
  const Engine::Locale* locale = Settings::GetLocale(localeCode);
  if (!locale) return;
  // Saved only after the lookup succeeded, so a code that is not offered is never stored.
  LanguagePreference::Save(localeCode);
  Settings::SetSelectedLocale(locale);
}

}  // namespace Velmora::Ossward::Localization
