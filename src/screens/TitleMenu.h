#pragma once
// The title screen's own component, on the root of its authored interface.
// It starts the home music and, when the title art exists, lays a backdrop
// and a logo plate behind the authored title, dresses the buttons and the
// settings panel, and moves the title block to the left. Without the art
// the authored look stays untouched.

#include <string_view>

#include "engine/core/Component.h"

namespace Velmora::Ossward::UI {

class TitleMenu : public Engine::Behaviour {
 public:
  // The screens, by the names they are loaded with.
  static constexpr std::string_view TitleScene = "Title";
  static constexpr std::string_view StageSelectScene = "StageSelect";
  static constexpr std::string_view BattleScene = "Battle";
  static constexpr std::string_view ArmyScene = "Army";
  static constexpr std::string_view HeroScene = "Hero";
  static constexpr std::string_view EquipmentScene = "Equipment";
  static constexpr std::string_view ShopScene = "Shop";

  // The x of the title block, relative to each element's anchors.
  static constexpr float MenuX = -480;

  // The authored start button's click.
  void StartGame();
  // Skins the button and image at `path` under this object; nothing when absent.
  void DressButton(std::string_view path, bool primary);

 protected:
  void Awake() override;

 private:
  void Dress();
};

}  // namespace Velmora::Ossward::UI
