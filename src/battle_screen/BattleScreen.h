#pragma once
// The "Battle" screen recipe: the battle camera and the battle driver with
// its authored references loaded from the content.

namespace Velmora::Ossward::Battle {

inline constexpr const char* BattleScreenName = "Battle";
// The camera as authored for the battle: its position and half height. The
// view runs from y -4.2 to 4.8: the lowest graveyard lane stands just above
// the display's bottom row and a fifth lane's tallest body under its top bars.
inline constexpr float BattleCameraX = 0, BattleCameraY = 0.3f, BattleCameraZ = -10;
inline constexpr float BattleCameraSize = 4.5f;
inline constexpr const char* BattleFontName = "Main";

// Registers the recipe (again, harmlessly, when called twice).
void RegisterBattleScreen();

}  // namespace Velmora::Ossward::Battle
