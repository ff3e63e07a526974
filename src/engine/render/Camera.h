#pragma once
// The orthographic view of the world. Screen positions are pixels from the
// bottom-left corner with y up, the same convention pointers use, so a touch
// position goes straight into ScreenToWorldPoint.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {

class Camera : public Behaviour {
 public:
  // The first camera, in creation order, that is active and enabled; null
  // when the screen has none (it then clears to a constant colour).
  static Camera* Main();

  void SetOrthographicSize(float halfHeight);
  float OrthographicSize() const { return m_Size; }
  // Width over height of the output (1 while the output has no height).
  float Aspect() const;
  float Aspect(Vector2 screenPx) const;

  void SetBackgroundColor(Color c) { m_Background = c; }
  Color BackgroundColor() const { return m_Background; }

  // x = cam.x + (px / W - 0.5) * 2 * size * aspect, y likewise with H and
  // 2 * size; z is the camera's z plus the given depth.
  Vector3 ScreenToWorldPoint(Vector3 screenPx) const;
  Vector3 ScreenToWorldPoint(Vector3 screenPx, Vector2 screenSize) const;
  // Pixels from the bottom-left, y up.
  Vector2 WorldToScreenPoint(Vector3 world) const;
  Vector2 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;

  // Output pixels per world unit for an output of that size.
  float PixelsPerUnit(Vector2 screenSize) const;
  // World to output pixels with y down (the draw list's space).
  Affine2D WorldToOutput(Vector2 screenSize) const;

  static constexpr Color DefaultBackground{0.07f, 0.07f, 0.09f, 1};

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_Size = 5;
  Color m_Background = DefaultBackground;
};

}  // namespace Velmora::Ossward::Engine
