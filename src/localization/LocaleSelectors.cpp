/*
 * Supplies the start-up locale candidates, one from the saved choice and one from the store
 * country, and registers them with the Josa formatter. A selector returns null when it has no
 * usable answer. StartLocalization registers everything before it initializes the settings.
 */
#include "localization/LocaleSelectors.h"

#include "localization/JosaFormatter.h"
#include "localization/LanguagePreference.h"

namespace Velmora::Ossward::Localization {
namespace {

// The match is exact, including case. The result points into the caller's vector and is valid only
// as long as that is unchanged.
const Engine::Locale* Offered(const std::vector<Engine::Locale>& available, std::string_view code) {
  for (const auto& l : available)
    if (l.code == code) return &l;
  return nullptr;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

const Engine::Locale* SavedLanguageLocaleSelector::GetStartupLocale(const std::vector<Engine::Locale>& available) {
  const std::string code = LanguagePreference::Saved();
  if (code.empty()) return nullptr;
  // A saved code that is not among the available locales gives null, just like no choice.
  return Offered(available, code);
}

std::optional<std::string> StoreCountryLocaleSelector::LocaleForCountry(std::string_view country) const {
  if (country.empty()) return std::nullopt;
  // The first matching row wins if a country is listed twice.
  for (const auto& row : m_Countries)
    if (EqualsIgnoringAsciiCase(row.country, country)) return row.locale;
  return std::nullopt;
}

const Engine::Locale* StoreCountryLocaleSelector::GetStartupLocale(const std::vector<Engine::Locale>& available) {
  const auto code = LocaleForCountry(StoreCountry::Get());
  if (!code) return nullptr;
  return Offered(available, *code);
}

void ConfigureLocalization() {
  // The player's own choice is added ahead of the store country. Each call adds new instances, so
  // this is meant to run once.
  Engine::LocalizationSettings::AddStartupSelector(std::make_unique<SavedLanguageLocaleSelector>());
  Engine::LocalizationSettings::AddStartupSelector(std::make_unique<StoreCountryLocaleSelector>());
  Engine::LocalizationSettings::AddFormatter(std::make_unique<JosaFormatter>());
}

bool StartLocalization(const std::filesystem::path& localizationDir) {
  ConfigureLocalization();
  return Engine::LocalizationSettings::Initialize(localizationDir);
}

}  // namespace Velmora::Ossward::Localization
