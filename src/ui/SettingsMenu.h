#pragma once
// Shows and hides the title screen's authored settings panel; the screen
// binds its settings button to Open and the panel's close button to Close.

#include "engine/core/Component.h"

namespace Velmora::Ossward::Engine {
class GameObject;
}

namespace Velmora::Ossward::UI {

class SettingsMenu : public Engine::Behaviour {
 public:
  // Authored: the settings panel.
  Engine::GameObject* panel = nullptr;

  void Open();
  void Close();
};

}  // namespace Velmora::Ossward::UI
