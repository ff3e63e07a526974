/*
 * Switches the assigned panel's active state; without a panel both calls do nothing.
 */
#include "ui/SettingsMenu.h"

#include "engine/core/GameObject.h"

namespace Velmora::Ossward::UI {

void SettingsMenu::Open() {
  if (panel) panel->SetActive(true);
}

void SettingsMenu::Close() {
  if (panel) panel->SetActive(false);
}

}  // namespace Velmora::Ossward::UI
