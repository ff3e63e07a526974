/*
 * Ties a graphic to its object's rect transform, which holds a single graphic slot claimed on
 * enable and given up on disable. It also converts float colours to vertex bytes for drawing.
 */
#include "engine/ui/Graphic.h"

#include "common/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine {
namespace {
// Clamping first keeps the product within 0 to 255, so a colour pushed above 1 by its tint cannot
// wrap around in the cast.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(RoundToEven(Clamp01(v) * 255.0f)); }
}  // namespace

Vertex UiDrawContext::Colored(Color c) {
  Vertex v;
  v.r = Byte(c.r);
  v.g = Byte(c.g);
  v.b = Byte(c.b);
  v.a = Byte(c.a);
  return v;
}

RectTransform* Graphic::GetRectTransform() const { return Owner().Rect(); }

void Graphic::OnAttached() {
  if (!Owner().Rect()) Log::Warning("\"" + Owner().Name() + "\" has a graphic but no rect transform; it never draws");
}

void Graphic::OnEnable() {
  if (RectTransform* r = GetRectTransform()) {
    // The first enabled graphic of the object is the one drawn and hit.
    if (!r->m_Graphic) r->m_Graphic = this;
  }
  UiSystem::MarkRectsDirty();
}

void Graphic::OnDisable() {
  // A graphic that never held the slot must leave its current holder in place.
  if (RectTransform* r = GetRectTransform(); r && r->m_Graphic == this) r->m_Graphic = nullptr;
  UiSystem::MarkRectsDirty();
}

}  // namespace Velmora::Ossward::Engine
