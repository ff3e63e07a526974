/*
 * Builds sprites over a shared texture, bringing rectangle, borders and density into range once in
 * Create so that the size and texture coordinate methods can divide without checks.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Ossward::Engine {

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<Texture> texture, RectInt r, Vector2 pivot,
                                             float pixelsPerUnit, Vector4 b, std::string name) {
  if (!texture) return nullptr;
  std::shared_ptr<Sprite> s(new Sprite());
  const int w = texture->Width(), h = texture->Height();
  // The corner is clamped before the size, whose limit depends on it: on a 64-wide texture x = 70
  // becomes 64, which leaves a width of 0.
  r.x = std::clamp(r.x, 0, w);
  r.y = std::clamp(r.y, 0, h);
  r.width = std::clamp(r.width, 0, w - r.x);
  r.height = std::clamp(r.height, 0, h - r.y);
  auto border = [](float v, int limit) {
    if (!(v > 0)) return 0.0f;  // NaN and negatives
    return std::min(v, static_cast<float>(limit));
  };
  s->m_Border = {border(b.x, r.width), border(b.y, r.height), border(b.z, r.width), border(b.w, r.height)};
  s->m_Texture = std::move(texture);
  s->m_Rect = r;
  s->m_Pivot = pivot;
  // NaN fails the comparison and infinity fails isfinite, so both fall back to 100 like zero does.
  s->m_PixelsPerUnit = pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 100.0f;
  s->m_Name = std::move(name);
  return s;
}

Vector2 Sprite::UvMin() const {
  return {static_cast<float>(m_Rect.x) / static_cast<float>(m_Texture->Width()),
          static_cast<float>(m_Rect.y) / static_cast<float>(m_Texture->Height())};
}
Vector2 Sprite::UvMax() const {
  return {static_cast<float>(m_Rect.x + m_Rect.width) / static_cast<float>(m_Texture->Width()),
          static_cast<float>(m_Rect.y + m_Rect.height) / static_cast<float>(m_Texture->Height())};
}

}  // namespace Velmora::Ossward::Engine
