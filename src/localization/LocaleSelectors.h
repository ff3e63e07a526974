#pragma once
// The start-up locale: the player's saved choice first, then the language
// of the store country. The saved choice must be asked first, because the
// country selector answers whenever its list has the country.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization/LocalizationSettings.h"

namespace Velmora::Ossward::Localization {

class SavedLanguageLocaleSelector final : public Engine::IStartupLocaleSelector {
 public:
  // None when nothing is saved or the saved code is no longer offered.
  const Engine::Locale* GetStartupLocale(const std::vector<Engine::Locale>& available) override;
};

class StoreCountryLocaleSelector final : public Engine::IStartupLocaleSelector {
 public:
  struct CountryLanguage {
    std::string country;  // ISO 3166 two letters, e.g. "KR"
    std::string locale;   // e.g. "ko"
  };

  StoreCountryLocaleSelector() : m_Countries{{"KR", "ko"}} {}
  explicit StoreCountryLocaleSelector(std::vector<CountryLanguage> countries) : m_Countries(std::move(countries)) {}

  std::vector<CountryLanguage>& Countries() { return m_Countries; }

  // The first row whose country matches ignoring case; none for an empty
  // country or one without a row.
  std::optional<std::string> LocaleForCountry(std::string_view country) const;
  const Engine::Locale* GetStartupLocale(const std::vector<Engine::Locale>& available) override;

 private:
  std::vector<CountryLanguage> m_Countries;
};

// The game's configuration of the service: both selectors (saved choice
// first) and the "josa" formatter. Call once, before Initialize.
void ConfigureLocalization();
// ConfigureLocalization, then Initialize from the given folder
// (content/localization).
bool StartLocalization(const std::filesystem::path& localizationDir);

}  // namespace Velmora::Ossward::Localization
