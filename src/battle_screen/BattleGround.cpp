// The battle driver's ground, lanes and the sprite helpers its markers,
// flash bands and effects use.

#include <algorithm>
#include <cmath>
#include <string>

#include "battle_screen/BattleArt.h"
#include "battle_screen/BattleBackdrop.h"
#include "battle_screen/BattleController.h"
#include "battle_screen/PlaceholderLook.h"
#include "common/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Velmora::Ossward::Battle {

using Engine::Vector3;

const Engine::Sprite* BattleController::Fx(std::string_view spriteName) const {
  return BattleArt::Sprite(art, spriteName);
}

// A null sprite creates nothing and returns null. CreateGround relies on that to put a flat quad
// in place of a gate whose art is absent.
Engine::GameObject* BattleController::CreateSprite(std::string_view name, const Engine::Sprite* sprite,
                                                   Vector3 position, int order) {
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

// Lanes keep LaneSpacing until they no longer fit between LaneBottomY and LaneTopY, then they
// share that height evenly. The early return for zero or one lane also keeps the division below
// from hitting zero.
float BattleController::LaneGap(int lanes) {
  if (lanes <= 1) return LaneSpacing;
  return std::min(LaneSpacing, (LaneTopY - LaneBottomY) / static_cast<float>(lanes - 1));
}

float BattleController::LaneY(int lane, int lanes) { return static_cast<float>(lane) * LaneGap(lanes) + LaneBottomY; }

// Inverse of LaneY, with each lane reaching a quarter gap below its line and three quarters above
// it. With a gap of 2, lane 1 lies 2 above LaneBottomY and takes heights from 1.5 up to just under
// 3.5. Points beyond the outer lanes go to the nearest one, and the inner max keeps the clamp's
// bounds in order when there are no lanes.
int BattleController::LaneAt(float worldY, int lanes) {
  const float gap = LaneGap(lanes);
  return Clamp(FloorToInt((worldY - LaneBottomY + gap / 4) / gap), 0, std::max(0, lanes - 1));
}

void BattleController::CreateGround() {
  const BattleSimulation& sim = *m_Simulation;
  const float length = sim.FieldLength() / PixelsPerUnit;
  Engine::Vector2 range = CameraRange();
  // A graveyard's camera stays on the field's middle, which on a wide
  // screen lies left of the range a walking hero's camera keeps to: the
  // layers must reach under that view too.
  if (Graveyard()) range = {std::min(range.x, length / 2), std::max(range.y, length / 2)};
  BattleBackdrop* backdrop = nullptr;
  if (art)
    backdrop =
        BattleBackdrop::Create(m_World, art, m_Camera, GroundY, range.x, range.y, m_Stage->mood, !Graveyard(), -2.5f);
  if (Graveyard()) {
    const Engine::Sprite* strip = art ? Fx(BattleBackdrop::Pick(art, "bg_lane", m_Stage->mood)) : nullptr;
    // Written as a negated test so that a NaN width is refused too. CreateLaneStrip divides by the
    // width less its overlap, so a very narrow strip must not get there.
    if (strip && !(strip->WorldSize().x > 0.5f)) strip = nullptr;
    for (int i = 0; i < sim.Lanes(); ++i) {
      const float y = LaneY(i, sim.Lanes());
      const std::string n = std::to_string(i);
      if (strip)
        CreateLaneStrip("Lane_" + n, *strip, y, length);
      else
        CreateQuad("Lane_" + n, {length / 2, y - 0.08f, 0}, {length, 0.16f}, GroundColor, -10);
      if (!CreateSprite("UndeadGate_" + n, Fx("prop_gate_undead__gate"), {0, y, 0}, -9))
        CreateQuad("UndeadGate_" + n, {0, y + 0.4f, 0}, {0.08f, 0.8f}, AuraColor, -9);
      if (!CreateSprite("KingdomGate_" + n, Fx("prop_gate_kingdom__gate"), {length, y, 0}, -9))
        CreateQuad("KingdomGate_" + n, {length, y + 0.4f, 0}, {0.08f, 0.8f}, GoalColor, -9);
    }
  } else if (!backdrop) {
    // The centre works out to length / 2, so the quad runs 2 units past the field at both ends.
    CreateQuad("Ground", {(length + 4) / 2 - 2, -2.5f, 0}, {length + 4, 0.6f}, GroundColor, -10);
  }
}

void BattleController::CreateLaneStrip(const std::string& name, const Engine::Sprite& strip, float feetY,
                                       float length) {
  // The strip runs a little past both gates, so their feet stand on it.
  auto* lane = Engine::GameObject::Create(name, m_World);
  lane->GetTransform().SetPosition({length / 2, feetY, 0});
  const float w = strip.WorldSize().x, overlap = 0.01f;
  const float from = -length / 2 - 0.6f, to = length / 2 + 0.6f;
  // The first tile covers w and each further one adds w - overlap. For a length of 10 and w of 4
  // the span is 11.2: 7.2 / 3.99 rounds up to 2, plus the first makes 3 tiles, which cover 11.98.
  // The lower bound of 1 serves a strip wider than the whole span.
  const int tiles = std::max(static_cast<int>(std::ceil((to - from - w) / (w - overlap))) + 1, 1);
  for (int k = 0; k < tiles; ++k) {
    auto* tile = Engine::GameObject::Create(name + "_" + std::to_string(k), &lane->GetTransform());
    // Local to the lane object, which sits at the field's middle; that is why from is negative.
    // The small overlap hides seams between neighbours.
    tile->GetTransform().SetLocalPosition({from + w / 2 + (w - overlap) * static_cast<float>(k), 0, 0});
    auto* r = tile->AddComponent<Engine::SpriteRenderer>();
    r->SetSprite(&strip);
    r->SetSortingOrder(-10);
  }
}

}  // namespace Velmora::Ossward::Battle
