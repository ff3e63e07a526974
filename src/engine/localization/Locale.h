#pragma once
// One language of the string tables, as the localization service lists it.
#include <string>

namespace Velmora::Ossward::Engine {

// A language the string tables are written in. The service hands out
// pointers into its own list, so two locales are the same when their
// pointers are; compare codes when a locale may come from elsewhere.
struct Locale {
  std::string code;  // "ko", "en"
  std::string name;  // shown to the player in its own language
};

}  // namespace Velmora::Ossward::Engine
