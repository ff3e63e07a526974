#include "battle_screen/BattleDisplayLink.h"

#include "battle_screen/BattleController.h"

#if __has_include("battle_screen/BattleHud.h")
// Defined only if the header can be found, so the choice follows the source tree and needs no
// build setting.
#define OSSWARD_HAS_BATTLE_HUD 1
#include "battle_screen/BattleHud.h"
#include "battle_screen/BattlefieldTouch.h"
#endif
#if __has_include("battle_screen/BattleMenus.h")
#define OSSWARD_HAS_BATTLE_MENUS 1
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "battle_screen/BattleMenus.h"
#endif

namespace Velmora::Ossward::Battle::DisplayLink {

#ifdef OSSWARD_HAS_BATTLE_HUD

bool Available() { return true; }

// Both outputs are assigned on every path, so the caller may pass uninitialised pointers. The
// touch handlers keep a reference to the battle, which must outlive their connections.
void Build(BattleController& battle, BattleHud*& hud, BattleMenus*& menus) {
  hud = BattleHud::Create(&battle, battle.font);
  menus = nullptr;
  // The menus are built on the display's canvas, so without a display they stay null too.
  if (!hud) return;
#ifdef OSSWARD_HAS_BATTLE_MENUS
  menus = BattleMenus::Create(&battle, hud->Builder(), hud->Canvas());
#endif
  if (UI::BattlefieldTouch* field = hud->Battlefield()) {
    if (battle.Graveyard())
      field->Pressed.Connect([&battle](Engine::Vector2 at) { battle.SummonInLane(at); });
    else
      field->Touched.Connect([&battle](Engine::Vector2 at) { battle.MoveHeroTo(at); });
  }
}
void Refresh(BattleHud* hud, const BattleSimulation& simulation) {
  if (hud) hud->Refresh(simulation);
}
void DenySoul(BattleHud* hud) {
  if (hud) hud->Deny(BattleHud::Meter::Soul);
}
void DenyMana(BattleHud* hud) {
  if (hud) hud->Deny(BattleHud::Meter::Mana);
}
// Without a display the arrow counts as released.
bool LeftHeld(BattleHud* hud) { return hud && hud->LeftHeld(); }
bool RightHeld(BattleHud* hud) { return hud && hud->RightHeld(); }
void ShowResult(BattleHud* hud, BattleResult result, bool hasNextStage, const Progress::BattleRewards& rewards,
                int heroLevel) {
  if (hud) hud->ShowResult(result, hasNextStage, rewards, heroLevel);
}
void ShowRewards(BattleHud* hud, const Progress::BattleRewards& rewards, int heroLevel) {
  if (hud) hud->ShowRewards(rewards, heroLevel);
}

#else

bool Available() { return false; }
// Clears both pointers, so that later calls see no display and no menus.
void Build(BattleController&, BattleHud*& hud, BattleMenus*& menus) {
  hud = nullptr;
  menus = nullptr;
}
void Refresh(BattleHud*, const BattleSimulation&) {}
void DenySoul(BattleHud*) {}
void DenyMana(BattleHud*) {}
bool LeftHeld(BattleHud*) { return false; }
bool RightHeld(BattleHud*) { return false; }
void ShowResult(BattleHud*, BattleResult, bool, const Progress::BattleRewards&, int) {}
void ShowRewards(BattleHud*, const Progress::BattleRewards&, int) {}

#endif

#ifdef OSSWARD_HAS_BATTLE_MENUS
void OfferDouble(BattleMenus* menus, const Progress::BattleRewards& rewards,
                 std::function<void(const Progress::BattleRewards&)> onDoubled) {
  // The callback arrives by value and is moved on. With no menus it is dropped uncalled, so the
  // caller must not rely on it to continue.
  if (menus) menus->OfferDouble(rewards, std::move(onDoubled));
}
#else
void OfferDouble(BattleMenus*, const Progress::BattleRewards&, std::function<void(const Progress::BattleRewards&)>) {}
#endif

}  // namespace Velmora::Ossward::Battle::DisplayLink
