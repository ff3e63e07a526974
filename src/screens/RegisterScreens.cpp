/*
 * Calls the register function of each included screen; the shop's, for one, stores a recipe under
 * its scene name, so this must run before that scene is loaded.
 */
#include "screens/RegisterScreens.h"

#include "screens/ArmyScreen.h"
#include "screens/EquipmentScreen.h"
#include "screens/HeroSkillsScreen.h"
#include "screens/ShopScreen.h"
#include "screens/StageSelectScreen.h"
#include "screens/TitleScreen.h"

namespace Velmora::Ossward::UI {

void RegisterAllScreens() {
  RegisterTitleScreen();
  RegisterStageSelectScreen();
  RegisterArmyScreen();
  RegisterEquipmentScreen();
  RegisterHeroSkillsScreen();
  RegisterShopScreen();
}

}  // namespace Velmora::Ossward::UI
