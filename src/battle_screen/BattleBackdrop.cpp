/*
 * Builds layers of overlapping sprite tiles once, then moves whole layers with the camera instead
 * of moving tiles. Create checks the sky and the camera, makes the layers through Layer, and sizes
 * each for the full camera range it is given. From then on LateUpdate only shifts the layer
 * parents and rescales the sky. Sprite names go through Pick for the mood and through Usable
 * before they are tiled.
 */
#include "battle_screen/BattleBackdrop.h"

#include <algorithm>
#include <cmath>

#include "battle_screen/BattleArt.h"
#include "battle_screen/PlaceholderLook.h"
#include "engine/core/GameObject.h"

namespace Velmora::Ossward::Battle {
namespace {

// An empty suffix means the plain sprite name already is the right one for that mood.
std::string_view Suffix(Data::StageMood mood) {
  switch (mood) {
    case Data::StageMood::Day: return "_day";
    case Data::StageMood::Sunset: return "_sunset";
    default: return "";
  }
}

// Neighbouring tiles overlap by this much so that no seam shows.
constexpr float Overlap = 0.01f;

// Broken art: a sprite no wider or taller than the overlap would tile
// without end (or divide by nothing); it counts as missing.
const Engine::Sprite* Usable(const Engine::Sprite* sprite) {
  if (!sprite) return nullptr;
  const Engine::Vector2 s = sprite->WorldSize();
  // Infinity passes the size comparisons and would give infinite tile positions, hence the finite
  // checks; NaN already fails the comparisons.
  return s.x > Overlap && s.y > Overlap && std::isfinite(s.x) && std::isfinite(s.y) ? sprite : nullptr;
}

}  // namespace

// With Sunset, "bg_sky" becomes "bg_sky_sunset" if the catalogue yields that sprite, else it stays
// "bg_sky".
std::string BattleBackdrop::Pick(const Data::ArtCatalog* art, std::string_view name, Data::StageMood mood) {
  std::string withMood = std::string(name) + std::string(Suffix(mood));
  if (BattleArt::Sprite(art, withMood)) return withMood;
  return std::string(name);
}

// The parent transform is returned even when the sprite is unusable, just without tiles, so
// LateUpdate can move every layer without a null check.
Engine::Transform* BattleBackdrop::Layer(std::string_view name, const Engine::Sprite* sprite, float centreY,
                                         float fromX, float toX, int order) {
  auto* layer = Engine::GameObject::Create(std::string(name), &GetTransform());
  sprite = Usable(sprite);
  if (!sprite) return &layer->GetTransform();
  const float w = sprite->WorldSize().x;
  // The extra tile makes up for the width lost to overlaps. A span of 25 with tiles 10 wide gives
  // 3 + 1 = 4 tiles, and an empty span still gives one.
  const int n = std::max(static_cast<int>(std::ceil((toX - fromX) / w)) + 1, 1);
  for (int i = 0; i < n; ++i) {
    auto* tile = Engine::GameObject::Create(std::string(name) + "_" + std::to_string(i), &layer->GetTransform());
    tile->GetTransform().SetLocalPosition({fromX + w / 2 + (w - Overlap) * static_cast<float>(i), centreY, 0});
    auto* r = tile->AddComponent<Engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(order);
  }
  return &layer->GetTransform();
}

BattleBackdrop* BattleBackdrop::Create(Engine::Transform* parent, const Data::ArtCatalog* art, Engine::Camera* camera,
                                       float groundY, float minCameraX, float maxCameraX, Data::StageMood mood,
                                       bool road, float soilTop) {
  const Engine::Sprite* sky = Usable(BattleArt::Sprite(art, Pick(art, "bg_sky", mood)));
  // Checked before any object is created, so a refusal leaves nothing behind in the scene.
  if (!sky || !camera) return nullptr;
  auto* go = Engine::GameObject::Create("Backdrop", parent);
  auto* backdrop = go->AddComponent<BattleBackdrop>();
  backdrop->m_Camera = camera;
  // The empty span yields a single tile, centred half its width to the right; it is put back on
  // the layer's origin below so that it scales about the view's centre.
  backdrop->m_Sky = backdrop->Layer("Sky", sky, 0, 0, 0, SkyOrder);
  if (backdrop->m_Sky->ChildCount() > 0) {
    Engine::Transform* tile = backdrop->m_Sky->Child(0);
    tile->SetLocalPosition({0, 0, 0});
    backdrop->m_SkyRenderer = tile->Owner().GetComponent<Engine::SpriteRenderer>();
  }
  const float size = camera->OrthographicSize();
  // Half the view's width plus a margin of 1. Using at least WidestAspect keeps the tiles
  // sufficient if the window is widened later: size 5 gives at least 5 * 2.4 + 1 = 13.
  const float b = size * std::max(camera->Aspect(), WidestAspect) + 1;
  const float y0 = groundY + 2.22f;
  // The layer itself moves by FarFollow of the camera's x, so its tiles need to span only the
  // remaining share. For cameras from 8 to 40 and b = 13 that is 2 - 13 = -11 to 10 + 13 = 23.
  backdrop->m_Far = backdrop->Layer("Far", BattleArt::Sprite(art, Pick(art, "bg_far", mood)), y0 - 0.06f,
                                    minCameraX * (1 - FarFollow) - b, maxCameraX * (1 - FarFollow) + b, FarOrder);
  backdrop->m_Mid = backdrop->Layer("Mid", BattleArt::Sprite(art, Pick(art, "bg_mid", mood)), y0 - 0.92f,
                                    minCameraX * (1 - MidFollow) - b, maxCameraX * (1 - MidFollow) + b, MidOrder);
  // Without a road, or without a usable strip, the caller's soilTop stays in force.
  if (road) {
    if (const Engine::Sprite* ground = Usable(BattleArt::Sprite(art, Pick(art, "bg_ground", mood)))) {
      const float centreY = y0 - 2.39f;
      backdrop->Layer("Ground", ground, centreY, minCameraX - b, maxCameraX + b, GroundOrder);
      // The soil reaches just under the strip's lower edge.
      soilTop = centreY - ground->WorldSize().y / 2 + 0.05f;
    }
  }
  const float x0 = minCameraX - b, x1 = maxCameraX + b;
  const float bottom = -2 - size;
  PlaceholderLook::CreateQuad(
      &go->GetTransform(), "Soil", {(x0 + x1) / 2, (bottom + soilTop) / 2, 0}, {x1 - x0, soilTop - bottom},
      mood == Data::StageMood::Day ? DaySoil : (mood == Data::StageMood::Sunset ? SunsetSoil : NightSoil), SoilOrder);
  // Places and scales the layers at once, so they are right before the first regular update.
  backdrop->LateUpdate();
  return backdrop;
}

void BattleBackdrop::LateUpdate() {
  // Also covers a component that Create has not set up, whose layer pointers are still null.
  if (!m_Camera) return;
  const Engine::Vector3 cam = m_Camera->GetTransform().Position();
  m_Sky->SetPosition({cam.x, cam.y, 0});
  if (m_SkyRenderer && m_SkyRenderer->GetSprite()) {
    const float size = m_Camera->OrthographicSize();
    const Engine::Vector2 s = m_SkyRenderer->GetSprite()->WorldSize();
    // The larger ratio fills the view both ways and crops the rest. A view of 20 by 10 over a
    // sprite of 10 by 8 gives max(2, 1.25) = 2.
    const float k = std::max(2 * size * m_Camera->Aspect() / s.x, 2 * size / s.y);
    m_SkyRenderer->GetTransform().SetLocalScale({k, k, 1});
  }
  m_Far->SetPosition({cam.x * FarFollow, 0, 0});
  m_Mid->SetPosition({cam.x * MidFollow, 0, 0});
}

}  // namespace Velmora::Ossward::Battle
