/*
 * Converts between screen pixels and canvas units with one scale factor, taken from an active
 * CanvasScaler on the same object, or 1 without one. The factor is not stored here: each
 * conversion works it out again from the current screen size. Enabling or disabling either
 * component, or changing a scaler setting, only marks the rects dirty and computes no rect on the
 * spot.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine {

void Canvas::SetSortingOrder(int order) { m_SortingOrder = order; }

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->IsActiveAndEnabled()) return 1.0f;
  return scaler->ScaleFor(UiSystem::ScreenSize());
}

Vector2 Canvas::Size() const { return CanvasScaling::CanvasSize(UiSystem::ScreenSize(), ScaleFactor()); }

Vector2 Canvas::ScreenToCanvas(Vector2 px) const { return px / ScaleFactor(); }
Vector2 Canvas::CanvasToScreen(Vector2 units) const { return units * ScaleFactor(); }

void Canvas::OnEnable() {
  UiSystem::Detail::Register(*this);
  UiSystem::MarkRectsDirty();
}
void Canvas::OnDisable() {
  UiSystem::Detail::Unregister(*this);
  UiSystem::MarkRectsDirty();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
  if (mode == m_Mode) return;
  m_Mode = mode;
  UiSystem::MarkRectsDirty();
}
void CanvasScaler::SetReferenceResolution(Vector2 r) {
  if (r == m_Reference) return;
  m_Reference = r;
  UiSystem::MarkRectsDirty();
}
void CanvasScaler::SetMatchWidthOrHeight(float m) {
  if (m == m_Match) return;
  m_Match = m;
  UiSystem::MarkRectsDirty();
}
float CanvasScaler::ScaleFor(Vector2 screen) const {
  // On a 2560x1080 screen with the default 1920x1080 reference, Expand gives min(1.33, 1) = 1,
  // while matching at 0 follows the width alone and gives 1.33.
  if (m_Mode == ScreenMatchMode::Expand) return CanvasScaling::ExpandScaleFactor(screen, m_Reference);
  return CanvasScaling::ScaleFactor(screen, m_Reference, m_Match);
}
void CanvasScaler::OnEnable() { UiSystem::MarkRectsDirty(); }
void CanvasScaler::OnDisable() { UiSystem::MarkRectsDirty(); }

}  // namespace Velmora::Ossward::Engine
