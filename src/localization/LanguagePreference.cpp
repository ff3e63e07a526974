/*
 * Reads and writes the language choice in the preference store and supplies the store country
 * code. Save and Clear change the value in memory first and then write the store, so a failed
 * write costs only persistence.
 */
#include "localization/LanguagePreference.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace Velmora::Ossward::Localization {

std::string LanguagePreference::Saved() { return Engine::Preferences::GetString(Key, ""); }

void LanguagePreference::Save(std::string_view localeCode) {
  Engine::Preferences::SetString(Key, std::string(localeCode));
  if (auto status = Engine::Preferences::Save(); !status)
    Engine::Log::Warning("Language choice kept for this run only: " + status.message);
}

void LanguagePreference::Clear() {
  Engine::Preferences::DeleteKey(Key);
  if (auto status = Engine::Preferences::Save(); !status)
    Engine::Log::Warning("Clearing the language choice was not saved: " + status.message);
}

std::string StoreCountry::Get() {
  if (Override.empty()) return UntilBillingCountry;
  std::string upper = Override;
  // Only ASCII letters change, so "kr" becomes "KR" whatever the system locale.
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace Velmora::Ossward::Localization
