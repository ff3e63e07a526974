#pragma once
// What the heads-up display and the battle menus read from the battle
// driver, and the commands their buttons call. BattleController implements
// it and hands itself over: BattleHud::Create(this, font) and
// BattleMenus::Create(this, hud->Builder(), hud->Canvas()). Tests drive the
// display with a stand-in of their own.

#include <span>

#include "battle/BattleSimulation.h"
#include "data/ArtCatalog.h"
#include "data/ProgressionConfig.h"
#include "data/UnitData.h"
#include "progress/Inventory.h"

namespace Velmora::Ossward::Battle {

class BattleDriver {
 public:
  virtual ~BattleDriver() = default;
  // Null while the driver has no battle.
  virtual const BattleSimulation* Simulation() const = 0;
  virtual std::span<const Data::UnitData* const> Deck() const = 0;
  virtual std::span<const Progress::EquippedStaff> Staffs() const = 0;
  virtual const Data::ArtCatalog* Art() const = 0;
  virtual const Data::UnitData* SelectedUnit() const = 0;
  virtual const Data::ProgressionConfig* ProgressionSettings() const = 0;

  virtual void Summon(const Data::UnitData& unit) = 0;
  virtual void CastSpell(int index) = 0;
  virtual void Rally() = 0;
  virtual void PlayCard(int index) = 0;
  virtual void Retry() = 0;
  virtual void PlayNextStage() = 0;
  virtual void OpenStageSelect() = 0;
  virtual void OpenArmy() = 0;
};

}  // namespace Velmora::Ossward::Battle
