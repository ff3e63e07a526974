#pragma once
// The "Army" screen: one card per playable undead unit in a fixed grid of
// three columns, with its picture, name, level, hit points and attack, and
// one button that unlocks the unit or raises it a level for gold. The cards
// are built once; every save redraws them from the profile.

#include <memory>
#include <vector>

#include "common/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Data {
struct ProgressionConfig;
struct UnitData;
}  // namespace Velmora::Ossward::Data

namespace Velmora::Ossward::Engine {
class Button;
class FontAsset;
class Image;
class RectTransform;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::UI {

class LocalizedLabel;
class MenuFrame;
class PriceIcon;
class UiBuilder;

class ArmyScreen : public Engine::Behaviour {
 public:
  using Color = Engine::Color;
  using Vector2 = Engine::Vector2;

  struct Card {
    const Data::UnitData* unit = nullptr;
    Engine::Image* swatch = nullptr;
    bool portrait = false;  // the swatch shows the unit's portrait sprite
    LocalizedLabel* level = nullptr;
    LocalizedLabel* stats = nullptr;
    LocalizedLabel* action = nullptr;
    Engine::Button* button = nullptr;
    PriceIcon* price = nullptr;  // the gold mark after the cost; null without the icon
  };

  static constexpr int Columns = 3;
  static constexpr float CardWidth = 560;
  static constexpr float CardHeight = 210;
  static constexpr float Gap = 24;
  static constexpr float GridOffsetY = -20;
  // Where the buy button starts across the card: wide enough that its action
  // word and its cost, with the gold mark after it, each keep one line whole.
  static constexpr float ButtonLeft = 0.62f;
  // The button's action and cost: "Upgrade" and "500,000" each fit a line
  // beside the mark at this size, so neither is broken inside itself.
  static constexpr float ActionFontSize = 28;

  static constexpr Color CardColor{0.17f, 0.14f, 0.23f, 1};
  static constexpr Color BuyColor{0.36f, 0.27f, 0.52f, 1};
  static constexpr Color LockedTint{0.25f, 0.25f, 0.28f, 1};
  static constexpr Color LockedPortrait{0.35f, 0.35f, 0.40f, 1};

  // Authored: the units shown, one card each, in this order.
  std::vector<const Data::UnitData*> units;
  const Data::ProgressionConfig* progression = nullptr;
  const Engine::FontAsset* font = nullptr;

  ArmyScreen();
  ~ArmyScreen() override;

  // Redraws every card from the current profile.
  void Refresh();
  Card AddCard(const UiBuilder& ui, Engine::RectTransform* canvas, const Data::UnitData& unit, Vector2 position);
  // The card button's click: unlocks or upgrades, then plays and saves.
  void Buy(const Data::UnitData& unit);

  const std::vector<Card>& Cards() const { return m_Cards; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<UiBuilder> m_Ui;
  std::vector<Card> m_Cards;
  Engine::Ref<MenuFrame> m_Frame;
  ScopedConnection m_Saved;
};

void RegisterArmyScreen();

}  // namespace Velmora::Ossward::UI
