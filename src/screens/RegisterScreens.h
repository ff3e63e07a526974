#pragma once
// Registers the recipe of every screen the game loads by name.

namespace Velmora::Ossward::UI {

void RegisterAllScreens();

}  // namespace Velmora::Ossward::UI
