/*
 * Stores a rect's placement and resolves it to canvas units on demand. Setters that change a value
 * mark rects dirty through UiSystem. CanvasRect compares its stored generation with the current
 * one and, when they differ, resolves through its parent rects up to a root sized by the canvas or
 * screen.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine {
namespace {

std::unique_ptr<Transform> MakeRect() { return std::make_unique<RectTransform>(); }

// Objects created with a rect get this class; installed before main so that
// any program linking the toolkit has it.
const bool s_Installed = [] {
  GameObject::SetRectTransformFactory(&MakeRect);
  return true;
}();

}  // namespace

void RectTransform::Changed() { UiSystem::MarkRectsDirty(); }

// An equal value returns before Changed, so repeated writes don't mark rects dirty.
#define OSSWARD_RECT_SETTER(Name, field)     \
  void RectTransform::Set##Name(Vector2 v) { \
    if (m_Placement.field == v) return;      \
    m_Placement.field = v;                   \
    Changed();                               \
  }
OSSWARD_RECT_SETTER(AnchorMin, anchorMin)
OSSWARD_RECT_SETTER(AnchorMax, anchorMax)
OSSWARD_RECT_SETTER(Pivot, pivot)
OSSWARD_RECT_SETTER(AnchoredPosition, anchoredPosition)
OSSWARD_RECT_SETTER(SizeDelta, sizeDelta)
#undef OSSWARD_RECT_SETTER

void RectTransform::SetOffsetMin(Vector2 v) {
  // Editing a copy lets size delta and position change together, with one dirty mark.
  RectPlacement p = m_Placement;
  RectMath::SetOffsetMin(p, v);
  SetPlacement(p);
}
void RectTransform::SetOffsetMax(Vector2 v) {
  RectPlacement p = m_Placement;
  RectMath::SetOffsetMax(p, v);
  SetPlacement(p);
}

void RectTransform::SetPlacement(const RectPlacement& p) {
  if (m_Placement == p) return;
  m_Placement = p;
  Changed();
}

void RectTransform::SetSize(Vector2 size) {
  const RectTransform* parent = ParentRect();
  const Rect pr = parent ? parent->CanvasRect() : Rect{};
  // With anchors 0 and 1 under a parent 400 wide, a size of 300 gives a size delta of −100.
  SetSizeDelta(RectMath::SizeDeltaFor(pr, m_Placement, size));
}

RectTransform* RectTransform::ParentRect() const { return Parent() ? Parent()->AsRect() : nullptr; }

Canvas* RectTransform::RootCanvas() const {
  const Transform* t = this;
  while (t->Parent()) t = t->Parent();
  // Asks just the topmost transform, so a canvas lower in the hierarchy is not found.
  return t->Owner().GetComponent<Canvas>();
}

Rect RectTransform::CanvasRect() const {
  const std::uint64_t gen = UiSystem::Generation();
  if (m_CachedGeneration == gen) return m_Cached;
  if (const RectTransform* parent = ParentRect()) {
    m_Cached = RectMath::Resolve(parent->CanvasRect(), m_Placement);
  } else {
    // A root rect is its canvas: it covers the whole canvas whatever its
    // own placement says.
    const Canvas* canvas = Owner().GetComponent<Canvas>();
    const Vector2 size = canvas ? canvas->Size() : UiSystem::ScreenSize();
    m_Cached = {0, 0, size.x, size.y};
  }
  m_CachedGeneration = gen;
  return m_Cached;
}

Rect RectTransform::LocalRect() const {
  const Vector2 size = CanvasRect().Size();
  // The pivot is the origin: a rect 200 wide with pivot 0.25 starts at −50.
  return {-size.x * m_Placement.pivot.x, -size.y * m_Placement.pivot.y, size.x, size.y};
}

// The anchors now resolve against a different rect, so cached results no longer hold.
void RectTransform::OnParentChanged() { Changed(); }
void RectTransform::OnChildrenChanged() { Changed(); }

}  // namespace Velmora::Ossward::Engine
