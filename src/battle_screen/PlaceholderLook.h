#pragma once
// The battlefield without art: flat-coloured bodies of fixed sizes, and the
// two generated white sprites (a square and a soft disc, 1 world unit
// across) that bars, ground strips, flash bands and particles are drawn
// with whether art exists or not. Callers scale and tint them.

#include <string_view>

#include "battle/BattleTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/PlaceholderColors.h"

namespace Velmora::Ossward::Battle {

class PlaceholderLook {
 public:
  static constexpr Engine::Color UndeadDefault = UI::PlaceholderColors::UndeadDefault;
  static constexpr Engine::Color KingdomDefault = UI::PlaceholderColors::KingdomDefault;
  static constexpr Engine::Vector2 DefaultSize{0.50f, 0.75f};

  // The menus draw units in the same colours (see PlaceholderColors).
  static Engine::Color ColorFor(std::string_view definitionId, Team team) {
    return UI::PlaceholderColors::ColorFor(definitionId, team);
  }
  static Engine::Vector2 SizeFor(std::string_view definitionId);

  static const Engine::Sprite* Square();
  static const Engine::Sprite* Circle();

  // A child named `name` at the local position, scaled to the size, drawing
  // the square in the colour at the sorting order.
  static Engine::SpriteRenderer* CreateQuad(Engine::Transform* parent, std::string_view name,
                                            Engine::Vector3 localPosition, Engine::Vector2 size, Engine::Color color,
                                            int order);
};

}  // namespace Velmora::Ossward::Battle
