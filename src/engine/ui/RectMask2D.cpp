/*
 * Registers an enabled mask on its object's rect transform and withdraws it on disable, marking
 * rects dirty both times.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine {

void RectMask2D::OnEnable() {
  if (RectTransform* r = Owner().Rect(); r && !r->m_Mask) r->m_Mask = this;
  UiSystem::MarkRectsDirty();
}
void RectMask2D::OnDisable() {
  // Leaves another mask's registration in place.
  if (RectTransform* r = Owner().Rect(); r && r->m_Mask == this) r->m_Mask = nullptr;
  UiSystem::MarkRectsDirty();
}

}  // namespace Velmora::Ossward::Engine
