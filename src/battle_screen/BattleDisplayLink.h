#pragma once
// Every call from the battle driver into the heads-up display and the
// battle menus, in one place. The display is built beside the driver; until
// its headers are in the tree these calls do nothing and the battle runs
// without a display (the world, the camera, the rules and the end of the
// battle all still run).

#include <functional>

#include "battle/BattleSimulation.h"
#include "progress/BattleRewards.h"

namespace Velmora::Ossward::Battle {

class BattleController;
class BattleHud;
class BattleMenus;

namespace DisplayLink {

bool Available();
// Builds the display and the menus and binds the battlefield touches.
void Build(BattleController& battle, BattleHud*& hud, BattleMenus*& menus);
void Refresh(BattleHud* hud, const BattleSimulation& simulation);
void DenySoul(BattleHud* hud);
void DenyMana(BattleHud* hud);
bool LeftHeld(BattleHud* hud);
bool RightHeld(BattleHud* hud);
void ShowResult(BattleHud* hud, BattleResult result, bool hasNextStage, const Progress::BattleRewards& rewards,
                int heroLevel);
void ShowRewards(BattleHud* hud, const Progress::BattleRewards& rewards, int heroLevel);
void OfferDouble(BattleMenus* menus, const Progress::BattleRewards& rewards,
                 std::function<void(const Progress::BattleRewards&)> onDoubled);

}  // namespace DisplayLink
}  // namespace Velmora::Ossward::Battle
