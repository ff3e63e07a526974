/*
 * Places a sprite's corners in the world through its transform, maps them to output space and adds
 * them to the draw context as one textured quad.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace Velmora::Ossward::Engine {

bool SpriteRenderer::WorldCorners(Vector2 out[4]) const {
  if (!m_Sprite) return false;
  const Vector2 size = m_Sprite->WorldSize();
  const Vector2 pivot = m_Sprite->Pivot();
  // Puts the pivot at the local origin: a sprite 2 units wide with pivot 0.25 spans -0.5 to 1.5.
  const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
  const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
  const Affine2D& m = GetTransform().LocalToWorld();
  out[0] = m.Apply({x0, y0});
  out[1] = m.Apply({x1, y0});
  out[2] = m.Apply({x1, y1});
  out[3] = m.Apply({x0, y1});
  return true;
}

void SpriteRenderer::Emit(WorldDrawContext& ctx) {
  // Written as !(a > 0) so that a NaN alpha is skipped too.
  if (!m_Sprite || !m_Sprite->GetTexture() || !(m_Color.a > 0)) return;
  const RectInt r = m_Sprite->RectPx();
  if (r.width <= 0 || r.height <= 0) return;
  Vector2 world[4];
  WorldCorners(world);
  // Draw order of DrawList quads: top-left, top-right, bottom-right, bottom-left.
  const Vector2 corners[4] = {ctx.worldToOutput.Apply(world[3]), ctx.worldToOutput.Apply(world[2]),
                              ctx.worldToOutput.Apply(world[1]), ctx.worldToOutput.Apply(world[0])};
  const Vector2 uvMinUp = m_Sprite->UvMin(), uvMaxUp = m_Sprite->UvMax();
  // The sprite's v runs up and the quad's runs down, so each v becomes 1 - v and the two ends
  // change places: 0.5 to 1 becomes 0 to 0.5.
  Vector2 uvMin{uvMinUp.x, 1.0f - uvMaxUp.y}, uvMax{uvMaxUp.x, 1.0f - uvMinUp.y};
  if (m_FlipX) std::swap(uvMin.x, uvMax.x);
  if (m_FlipY) std::swap(uvMin.y, uvMax.y);
  ctx.AddQuad(m_Sprite->GetTexture(), corners, uvMin, uvMax, m_Rgba);
}

}  // namespace Velmora::Ossward::Engine
