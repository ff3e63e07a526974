#include "battle_screen/PlaceholderLook.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "common/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

namespace Velmora::Ossward::Battle {
namespace {

using Engine::Color;
using Engine::Vector2;

struct SizeRow {
  std::string_view id;
  Vector2 size;
};

// Width and height in units, searched in order by SizeFor.
constexpr SizeRow Sizes[] = {
    {"hero", {0.70f, 1.10f}},           {"enemy_base", {1.50f, 3.00f}},    {"coffin_cart", {1.30f, 0.80f}},
    {"zombie_brute", {0.80f, 1.00f}},   {"ghoul", {0.60f, 0.80f}},         {"corpse_golem", {1.00f, 1.20f}},
    {"plague_thrower", {0.60f, 0.80f}}, {"death_knight", {0.90f, 1.00f}},  {"banshee", {0.60f, 0.90f}},
    {"bone_dragon", {1.40f, 1.20f}},    {"blacksmith", {0.80f, 1.00f}},    {"slinger", {0.40f, 0.60f}},
    {"mace_monk", {0.75f, 1.05f}},      {"village_chief", {1.10f, 1.60f}},
};

std::shared_ptr<const Engine::Sprite> MakeSquare() {
  auto texture = Engine::Texture::Create(4, 4, "PlaceholderSquare", Engine::FilterMode::Point);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color::White());
  texture->Apply();
  // Four pixels at 4 pixels per unit make one unit, and the centre pivot puts the quad's position
  // at its middle. Changing either would resize or shift what CreateQuad makes.
  return Engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4, {}, "PlaceholderSquare");
}

std::shared_ptr<const Engine::Sprite> MakeCircle() {
  constexpr int N = 64;
  auto texture = Engine::Texture::Create(N, N, "PlaceholderCircle", Engine::FilterMode::Bilinear, true);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // 31.5 is the midpoint between pixels 0 and 63, which keeps the disc symmetrical. A distance
      // of 30 gives (1 - 30 / 32) * 8 = 0.5, half-way down the edge.
      const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Opaque out to 28 pixels, then a linear edge to nothing at the rim.
      texture->SetPixel(x, y, {1, 1, 1, Clamp((1 - d / 32) * 8, 0.0f, 1.0f)});
    }
  texture->Apply();
  return Engine::Sprite::Create(texture, {0, 0, N, N}, {0.5f, 0.5f}, N, {}, "PlaceholderCircle");
}

}  // namespace

// An id missing from the table gets DefaultSize, so a new combatant can be drawn before it has a
// row.
Vector2 PlaceholderLook::SizeFor(std::string_view definitionId) {
  for (const SizeRow& row : Sizes)
    if (row.id == definitionId) return row.size;
  return DefaultSize;
}

// The static pointer keeps the sprite alive between calls, so callers may hold the raw pointer but
// must not delete it.
const Engine::Sprite* PlaceholderLook::Square() {
  static std::shared_ptr<const Engine::Sprite> s_Square;
  if (!s_Square) s_Square = MakeSquare();
  return s_Square.get();
}

const Engine::Sprite* PlaceholderLook::Circle() {
  static std::shared_ptr<const Engine::Sprite> s_Circle;
  if (!s_Circle) s_Circle = MakeCircle();
  return s_Circle.get();
}

// The position is the quad's centre: a body 1.2 high that stands on the ground needs a y of 0.6.
// The size goes into the local scale, so later resizing must set the scale to the full size, not
// to a factor. The new object owns the renderer, and the caller only borrows the pointer.
Engine::SpriteRenderer* PlaceholderLook::CreateQuad(Engine::Transform* parent, std::string_view name,
                                                    Engine::Vector3 localPosition, Vector2 size, Color color,
                                                    int order) {
  auto* go = Engine::GameObject::Create(std::string(name), parent);
  go->GetTransform().SetLocalPosition(localPosition);
  go->GetTransform().SetLocalScale({size.x, size.y, 1});
  auto* r = go->AddComponent<Engine::SpriteRenderer>();
  r->SetSprite(Square());
  r->SetColor(color);
  r->SetSortingOrder(order);
  return r;
}

}  // namespace Velmora::Ossward::Battle
