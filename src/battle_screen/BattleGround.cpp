// The battle driver's ground, lanes and the sprite helpers its markers,
// flash bands and effects use.

#include <string>

#include "battle_screen/BattleArt.h"
#include "battle_screen/BattleBackdrop.h"
#include "battle_screen/BattleController.h"
#include "battle_screen/PlaceholderLook.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Velmora::Ossward::Battle {

using Engine::Vector3;

const Engine::Sprite* BattleController::Fx(std::string_view spriteName) const {
  return BattleArt::Sprite(art, spriteName);
}

Engine::GameObject* BattleController::CreateSprite(std::string_view name, const Engine::Sprite* sprite,
                                                   Vector3 position, int order) {
  // A null result is a normal answer here: CreateGround tests it to decide whether to draw a flat
  // quad in the sprite's place.
  if (!sprite) return nullptr;
  auto* go = Engine::GameObject::Create(std::string(name), m_World);
  go->GetTransform().SetPosition(position);
  auto* r = go->AddComponent<Engine::SpriteRenderer>();
  r->SetSprite(sprite);
  r->SetSortingOrder(order);
  return go;
}

Engine::GameObject* BattleController::CreateQuad(std::string_view name, Vector3 position, Engine::Vector2 size,
                                                 Engine::Color color, int order) {
  // The world root stays at the origin, so its local placement is the world's.
  return &PlaceholderLook::CreateQuad(m_World, name, position, size, color, order)->Owner();
}

void BattleController::CreateGround() {
  const BattleSimulation& sim = *m_Simulation;
  // The simulation measures the field in pixels, while everything placed below is in world units.
  const float length = sim.FieldLength() / PixelsPerUnit;
  const Engine::Vector2 range = CameraRange();
  BattleBackdrop* backdrop = nullptr;
  // Without art the backdrop stays null, and outside the graveyard mode that null brings in the
  // flat ground strip.
  if (art)
    backdrop =
        BattleBackdrop::Create(m_World, art, m_Camera, GroundY, range.x, range.y, m_Stage->mood, !Graveyard(), -2.5f);
  if (Graveyard()) {
    for (int i = 0; i < sim.Lanes(); ++i) {
      const float y = static_cast<float>(i) * LaneSpacing + LaneBottomY;
      const std::string n = std::to_string(i);
      // The strip's centre lies half its height below y, so its top edge is exactly at the lane's
      // y, where the gates stand.
      CreateQuad("Lane_" + n, {length / 2, y - 0.08f, 0}, {length, 0.16f}, GroundColor, -10);
      // The fallback quad is 0.8 high and centred at y + 0.4, so its foot rests on the lane like
      // the sprite placed at y.
      if (!CreateSprite("UndeadGate_" + n, Fx("prop_gate_undead__gate"), {0, y, 0}, -9))
        CreateQuad("UndeadGate_" + n, {0, y + 0.4f, 0}, {0.08f, 0.8f}, AuraColor, -9);
      if (!CreateSprite("KingdomGate_" + n, Fx("prop_gate_kingdom__gate"), {length, y, 0}, -9))
        CreateQuad("KingdomGate_" + n, {length, y + 0.4f, 0}, {0.08f, 0.8f}, GoalColor, -9);
    }
  } else if (!backdrop) {
    // The centre works out to length / 2, with two units of overhang at each end: a length of 20
    // gives a strip from -2 to 22.
    CreateQuad("Ground", {(length + 4) / 2 - 2, -2.5f, 0}, {length + 4, 0.6f}, GroundColor, -10);
  }
}

}  // namespace Velmora::Ossward::Battle
