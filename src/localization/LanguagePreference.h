#pragma once
// The player's language choice, kept in the preference store so that the
// next launch starts in it.

#include <string>
#include <string_view>

namespace Velmora::Ossward::Localization {

struct LanguagePreference {
  static constexpr const char* Key = "settings.language";

  // The stored code, or "" when the player never chose.
  static std::string Saved();
  // Stores the code and saves the store at once; a failed save is logged and
  // the choice stays in memory for this run.
  static void Save(std::string_view localeCode);
  static void Clear();
};

// The country of the store account. None is known yet, so it is fixed
// unless Override is set.
struct StoreCountry {
  static constexpr const char* UntilBillingCountry = "KR";
  static inline std::string Override;  // empty: not overridden

  // Override in upper case when set, else "KR".
  static std::string Get();
};

}  // namespace Velmora::Ossward::Localization
