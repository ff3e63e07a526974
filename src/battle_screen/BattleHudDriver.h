#pragma once
// What the heads-up display and the battle menus read from the battle
// driver and which of its commands their buttons call.
//
// The display is handed the driver itself: BattleHud::Create(this, font)
// and BattleMenus::Create(this, hud->Builder(), hud->Canvas()) from inside
// BattleController. The driver is read through the members named below
// (each a method; values may come back as a pointer or a reference, lists
// as a vector or a span):
//
//   Simulation()          BattleSimulation (pointer, reference or unique_ptr)
//   Deck()                the summonable units, const Data::UnitData* each
//   Staffs()              the equipped staffs, Progress::EquippedStaff each
//   Art()                 const Data::ArtCatalog* (null without art)
//   SelectedUnit()        const Data::UnitData* (null with none)
//   ProgressionSettings() Data::ProgressionConfig (pointer or reference)
//   Summon(unit)          unit as const Data::UnitData& or pointer
//   CastSpell(int), Rally(), PlayCard(int),
//   Retry(), PlayNextStage(), OpenStageSelect(), OpenArmy()
//
// Tests drive the display with a stand-in that implements BattleDriver.

#include <memory>
#include <span>
#include <type_traits>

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

namespace DriverDetail {
template <class T>
const T* AsPointer(const T* p) {
  return p;
}
template <class T>
const T* AsPointer(const T& r) {
  return &r;
}
template <class T>
const T* AsPointer(const std::unique_ptr<T>& p) {
  return p.get();
}
}  // namespace DriverDetail

// Reads a driver class through the members listed at the top.
template <class T>
class BattleDriverFor final : public BattleDriver {
 public:
  explicit BattleDriverFor(T* battle) : m_Battle(battle) {}

  const BattleSimulation* Simulation() const override { return DriverDetail::AsPointer(m_Battle->Simulation()); }
  std::span<const Data::UnitData* const> Deck() const override {
    return std::span<const Data::UnitData* const>(m_Battle->Deck());
  }
  std::span<const Progress::EquippedStaff> Staffs() const override {
    return std::span<const Progress::EquippedStaff>(m_Battle->Staffs());
  }
  const Data::ArtCatalog* Art() const override { return DriverDetail::AsPointer(m_Battle->Art()); }
  const Data::UnitData* SelectedUnit() const override { return DriverDetail::AsPointer(m_Battle->SelectedUnit()); }
  const Data::ProgressionConfig* ProgressionSettings() const override {
    return DriverDetail::AsPointer(m_Battle->ProgressionSettings());
  }

  void Summon(const Data::UnitData& unit) override {
    if constexpr (requires { m_Battle->Summon(unit); })
      m_Battle->Summon(unit);
    else
      m_Battle->Summon(&unit);
  }
  void CastSpell(int index) override { m_Battle->CastSpell(index); }
  void Rally() override { m_Battle->Rally(); }
  void PlayCard(int index) override { m_Battle->PlayCard(index); }
  void Retry() override { m_Battle->Retry(); }
  void PlayNextStage() override { m_Battle->PlayNextStage(); }
  void OpenStageSelect() override { m_Battle->OpenStageSelect(); }
  void OpenArmy() override { m_Battle->OpenArmy(); }

 private:
  T* m_Battle;
};

}  // namespace Velmora::Ossward::Battle
