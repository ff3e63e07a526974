#pragma once
// The "Title" screen: its authored interface (title, subtitle, start and
// settings buttons, and a settings panel with the language buttons) on a
// root that carries TitleMenu and SettingsMenu.

namespace Velmora::Ossward::UI {

void RegisterTitleScreen();

}  // namespace Velmora::Ossward::UI
