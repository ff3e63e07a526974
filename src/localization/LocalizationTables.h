#pragma once
// The names of the game's two string tables, "UI" and "Game".

namespace Velmora::Ossward::Localization {

// The two string tables every localized text names.
struct LocalizationTables {
  static constexpr const char* UI = "UI";      // interface texts
  static constexpr const char* Game = "Game";  // content names and descriptions
};

}  // namespace Velmora::Ossward::Localization
