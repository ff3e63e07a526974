#pragma once
// A region of a texture with a pivot, a pixels-per-unit density and
// nine-slice borders (left, bottom, right, top, in pixels).

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Velmora::Ossward::Engine {

class Sprite {
 public:
  // The rect is clipped to the texture; borders are clipped to the rect;
  // a non-positive density becomes 100. Null without a texture.
  static std::shared_ptr<const Sprite> Create(std::shared_ptr<Texture> texture, RectInt rectPx, Vector2 pivot,
                                              float pixelsPerUnit, Vector4 borderLBRT = {}, std::string name = {});

  const std::string& Name() const { return m_Name; }
  const Texture* GetTexture() const { return m_Texture.get(); }
  const std::shared_ptr<Texture>& SharedTexture() const { return m_Texture; }
  RectInt RectPx() const { return m_Rect; }
  Vector2 Pivot() const { return m_Pivot; }
  float PixelsPerUnit() const { return m_PixelsPerUnit; }
  Vector4 Border() const { return m_Border; }
  bool HasBorder() const { return m_Border.x > 0 || m_Border.y > 0 || m_Border.z > 0 || m_Border.w > 0; }
  Vector2 WorldSize() const {
    return {static_cast<float>(m_Rect.width) / m_PixelsPerUnit, static_cast<float>(m_Rect.height) / m_PixelsPerUnit};
  }
  // Texture coordinates of the rect, u right and v up (0 at the texture's bottom).
  Vector2 UvMin() const;
  Vector2 UvMax() const;

 private:
  Sprite() = default;
  std::shared_ptr<Texture> m_Texture;
  RectInt m_Rect;
  Vector2 m_Pivot{0.5f, 0.5f};
  float m_PixelsPerUnit = 100;
  Vector4 m_Border;
  std::string m_Name;
};

}  // namespace Velmora::Ossward::Engine
