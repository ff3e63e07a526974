#include "screens/RegisterScreens.h"

#include "screens/ArmyScreen.h"
#include "screens/StageSelectScreen.h"
#include "screens/TitleScreen.h"

namespace Velmora::Ossward::UI {

void RegisterAllScreens() {
  RegisterTitleScreen();
  RegisterStageSelectScreen();
  RegisterArmyScreen();
}

}  // namespace Velmora::Ossward::UI
