#pragma once
// A sprite in the world: placed by its pivot at the object's origin, sized
// rect / pixels-per-unit world units, tinted, optionally mirrored about the
// pivot.

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace Velmora::Ossward::Engine {

class SpriteRenderer : public WorldRenderer {
 public:
  void SetSprite(const Sprite* sprite) { m_Sprite = sprite; }
  const Sprite* GetSprite() const { return m_Sprite; }
  void SetColor(Color c) {
    m_Color = c;
    ColorToBytes(c, m_Rgba);
  }
  Color GetColor() const { return m_Color; }
  void SetFlipX(bool flip) { m_FlipX = flip; }
  bool FlipX() const { return m_FlipX; }
  void SetFlipY(bool flip) { m_FlipY = flip; }
  bool FlipY() const { return m_FlipY; }

  // The sprite's corners in world units, (bottom-left, bottom-right,
  // top-right, top-left); false without a sprite.
  bool WorldCorners(Vector2 out[4]) const;

  void Emit(WorldDrawContext& ctx) override;

 private:
  const Sprite* m_Sprite = nullptr;
  Color m_Color{1, 1, 1, 1};
  std::uint8_t m_Rgba[4] = {255, 255, 255, 255};  // m_Color as drawn, kept by SetColor
  bool m_FlipX = false, m_FlipY = false;
};

}  // namespace Velmora::Ossward::Engine
