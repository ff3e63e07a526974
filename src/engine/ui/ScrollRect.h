#pragma once
// A vertical (or horizontal) scroll view over a content rect inside a
// viewport. Clamped movement keeps the content covering the viewport; the
// wheel moves it by the sensitivity per notch; a drag moves it with the
// pointer.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace Velmora::Ossward::Engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  void SetContent(RectTransform* content);
  RectTransform* Content() const { return m_Content.Get(); }
  // Null means this object's own rect.
  void SetViewport(RectTransform* viewport);
  RectTransform* Viewport() const;
  void SetHorizontal(bool on) { m_Horizontal = on; }
  void SetVertical(bool on) { m_Vertical = on; }
  void SetMovementClamped(bool on) { m_Clamped = on; }
  void SetScrollSensitivity(float s) { m_Sensitivity = s; }
  float ScrollSensitivity() const { return m_Sensitivity; }
  // With inertia a released drag keeps moving and slows down (unscaled time).
  void SetInertia(bool on) { m_Inertia = on; }
  Vector2 Velocity() const { return m_Velocity; }

  // 1 shows the top of the content, 0 the bottom.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);

  // Moves the content back inside the clamp; true when it moved.
  bool Clamp();

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Vector2 ToCanvas(Vector2 px) const;
  void MoveContentTo(Vector2 anchored);

  Ref<RectTransform> m_Content;
  Ref<RectTransform> m_Viewport;
  bool m_Horizontal = true, m_Vertical = true, m_Clamped = true, m_Inertia = false;
  float m_Sensitivity = 1;
  bool m_Dragging = false;
  Vector2 m_DragStartPointer, m_DragStartContent;
  Vector2 m_LastDragContent, m_Velocity;
  double m_LastDragTime = 0;
};

}  // namespace Velmora::Ossward::Engine
