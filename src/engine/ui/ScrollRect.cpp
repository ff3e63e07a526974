/*
 * Moves a content rect behind a viewport in response to drags, the wheel and leftover velocity.
 * These three go through MoveContentTo, which leaves switched-off axes alone and then clamps.
 * OnDrag measures velocity from the movement that remains after clamping, and LateUpdate spends it
 * once the drag has ended, if inertia is on. SetVerticalNormalizedPosition writes the position
 * directly, past the axis flags and the clamp.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine {
namespace {
// Fraction of the velocity left after one second of coasting.
constexpr float DecelerationRate = 0.135f;
constexpr float StopSpeed = 1.0f;  // canvas units per second

// Offset along one axis that brings the content back over the viewport.
float ClampOffset(float cMin, float cSize, float vMin, float vSize, float pivot) {
  // Content that fits is placed by its pivot: 60 tall with pivot 1 in a view 100 tall, it starts
  // 40 above the view's bottom, flush with the top.
  if (cSize <= vSize) return vMin + (vSize - cSize) * pivot - cMin;
  // Content from −250 to 50 in a view from 0 to 100 moves by 50. Being longer than the view, it
  // can leave a gap at one end at most.
  if (cMin + cSize < vMin + vSize) return vMin + vSize - (cMin + cSize);
  if (cMin > vMin) return vMin - cMin;
  return 0;
}
}  // namespace

void ScrollRect::SetContent(RectTransform* content) {
  m_Content = content;
  UiSystem::MarkRectsDirty();
}
void ScrollRect::SetViewport(RectTransform* viewport) {
  m_Viewport = viewport;
  UiSystem::MarkRectsDirty();
}
RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = m_Viewport.Get()) return v;
  return Owner().Rect();
}

Vector2 ScrollRect::ToCanvas(Vector2 px) const {
  const RectTransform* self = Owner().Rect();
  const Canvas* canvas = self ? self->RootCanvas() : nullptr;
  return canvas ? canvas->ScreenToCanvas(px) : px;
}

void ScrollRect::MoveContentTo(Vector2 anchored) {
  RectTransform* content = m_Content.Get();
  if (!content) return;
  Vector2 p = content->AnchoredPosition();
  if (m_Horizontal) p.x = anchored.x;
  if (m_Vertical) p.y = anchored.y;
  content->SetAnchoredPosition(p);
  // Clamp measures the content's canvas rect, so the new position has to be set first.
  if (m_Clamped) Clamp();
}

bool ScrollRect::Clamp() {
  RectTransform* content = m_Content.Get();
  const RectTransform* view = Viewport();
  if (!content || !view || !m_Clamped) return false;
  const Rect c = content->CanvasRect(), v = view->CanvasRect();
  Vector2 d{};
  if (m_Horizontal) d.x = ClampOffset(c.x, c.width, v.x, v.width, content->Pivot().x);
  if (m_Vertical) d.y = ClampOffset(c.y, c.height, v.y, v.height, content->Pivot().y);
  if (d == Vector2{}) return false;
  // Shifting the anchored position moves both edges equally, so the canvas offset can be added as
  // it is.
  content->SetAnchoredPosition(content->AnchoredPosition() + d);
  return true;
}

float ScrollRect::VerticalNormalizedPosition() const {
  const RectTransform* content = m_Content.Get();
  const RectTransform* view = Viewport();
  if (!content || !view) return 1;
  const Rect c = content->CanvasRect(), v = view->CanvasRect();
  // There is no range to scroll here, and the division below could be by zero.
  if (c.height <= v.height) return 1;
  // Content 300 tall starting at −50, in a view from 0 to 100, gives 50 / 200 = 0.25.
  return (v.y - c.y) / (c.height - v.height);
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
  RectTransform* content = m_Content.Get();
  const RectTransform* view = Viewport();
  if (!content || !view) return;
  const Rect c = content->CanvasRect(), v = view->CanvasRect();
  if (c.height <= v.height) return;
  // Inverse of the getter: 0.25 with the same sizes puts the content's bottom back at −50.
  const float targetMin = v.y - Mathf::Clamp01(n) * (c.height - v.height);
  content->SetAnchoredPosition(content->AnchoredPosition() + Vector2{0, targetMin - c.y});
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* content = m_Content.Get();
  if (!content || !IsActiveAndEnabled()) return;
  m_Dragging = true;
  // Grabbing the content stops a coast in progress.
  m_Velocity = {};
  // From the press, so the content stays under the finger across the threshold.
  m_DragStartPointer = ToCanvas(e.pressPosition);
  m_DragStartContent = content->AnchoredPosition();
  m_LastDragContent = m_DragStartContent;
  m_LastDragTime = Time::UnscaledTime();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* content = m_Content.Get();
  if (!m_Dragging || !content || !IsActiveAndEnabled()) return;
  // Measured from the start of the drag, not summed per event, so after overshooting a clamped
  // edge the content waits until the pointer is back in range.
  MoveContentTo(m_DragStartContent + (ToCanvas(e.position) - m_DragStartPointer));
  const double now = Time::UnscaledTime();
  const float dt = static_cast<float>(now - m_LastDragTime);
  const Vector2 at = content->AnchoredPosition();
  // Events with the same timestamp keep the previous velocity instead of dividing by zero.
  if (dt > 0) m_Velocity = (at - m_LastDragContent) / dt;
  m_LastDragContent = at;
  m_LastDragTime = now;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  m_Dragging = false;
  // OnDrag measures velocity with inertia off too, so it is dropped here.
  if (!m_Inertia) m_Velocity = {};
}

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* content = m_Content.Get();
  if (!content || !IsActiveAndEnabled()) return;
  Vector2 wheel = e.scrollDelta;
  // A vertical-only view takes a sideways wheel as vertical.
  if (m_Vertical && !m_Horizontal && std::fabs(wheel.x) > std::fabs(wheel.y)) wheel.y = wheel.x;
  // Wheel up (positive) shows what lies above: the content moves down.
  const Vector2 move{-wheel.x * m_Sensitivity, -wheel.y * m_Sensitivity};
  // The wheel takes over from a coast.
  m_Velocity = {};
  MoveContentTo(content->AnchoredPosition() + move);
}

void ScrollRect::LateUpdate() {
  if (m_Dragging || !m_Inertia || m_Velocity == Vector2{}) return;
  RectTransform* content = m_Content.Get();
  const float dt = Time::UnscaledDeltaTime();
  // A frame of zero length would leave the content in place, and the comparison below would then
  // end the coast.
  if (!content || !(dt > 0)) return;
  const Vector2 before = content->AnchoredPosition();
  MoveContentTo(before + m_Velocity * dt);
  // The power makes slowing independent of frame rate: two frames of 0.5 s keep about 0.367 each,
  // together 0.135.
  const float keep = std::pow(DecelerationRate, dt);
  m_Velocity = m_Velocity * keep;
  // A clamp that stopped the content ends the coast on that axis.
  const Vector2 after = content->AnchoredPosition();
  if (after.x == before.x) m_Velocity.x = 0;
  if (after.y == before.y) m_Velocity.y = 0;
  // Exponential decay only approaches zero, so slow movement is cut off.
  if (m_Velocity.Length() < StopSpeed) m_Velocity = {};
}

void ScrollRect::OnEnable() {
  UiSystem::Detail::Register(*this);
  UiSystem::MarkRectsDirty();
}
void ScrollRect::OnDisable() {
  UiSystem::Detail::Unregister(*this);
  // If disabled in mid-drag, further OnDrag calls are ignored until a new drag begins.
  m_Dragging = false;
  m_Velocity = {};
}

}  // namespace Velmora::Ossward::Engine
