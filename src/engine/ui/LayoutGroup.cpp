/*
 * Computes rect placements from content or from the parent: a vertical stack, a size fitted to a
 * group or text, and a fixed aspect ratio. Each component registers with UiSystem while enabled,
 * and its setters only mark rects dirty; the work is done in Apply. Apply reads the current canvas
 * rects, so its result depends on what has been resolved before it, and it returns whether it
 * changed anything. A group's preferred size feeds a ContentSizeFitter on the same object.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine {
namespace {

template <class F>
void ForEachLaidOutChild(const Transform& t, F&& f) {
  for (Transform* c : t.Children()) {
    GameObject& go = c->Owner();
    // A child switched off itself takes no slot and no spacing. ActiveSelf ignores the ancestors,
    // so an inactive parent does not empty the stack.
    if (go.IsDestroyed() || !go.ActiveSelf()) continue;
    if (RectTransform* r = c->AsRect()) f(*r);
  }
}

bool ApplyPlacement(RectTransform& r, const RectPlacement& p) {
  // An equal placement is not written and reports no change, so a settled layout comes out as
  // false.
  if (r.Placement() == p) return false;
  r.SetPlacement(p);
  return true;
}

}  // namespace

void VerticalLayoutGroup::SetPadding(Padding p) {
  m_Padding = p;
  UiSystem::MarkRectsDirty();
}
void VerticalLayoutGroup::SetSpacing(float s) {
  m_Spacing = s;
  UiSystem::MarkRectsDirty();
}
void VerticalLayoutGroup::SetChildControl(bool width, bool height) {
  m_ControlWidth = width;
  m_ControlHeight = height;
  UiSystem::MarkRectsDirty();
}
void VerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
  m_ExpandWidth = width;
  m_ExpandHeight = height;
  UiSystem::MarkRectsDirty();
}

bool VerticalLayoutGroup::Apply() {
  RectTransform* self = Owner().Rect();
  if (!self) return false;
  const Rect area = self->CanvasRect();
  const float innerWidth = area.width - m_Padding.left - m_Padding.right;

  int count = 0;
  ForEachLaidOutChild(GetTransform(), [&](RectTransform&) { ++count; });
  // Controlled and expanded heights share what the padding and spacing leave.
  const float innerHeight =
      area.height - m_Padding.top - m_Padding.bottom - m_Spacing * static_cast<float>(count > 0 ? count - 1 : 0);
  // An area 100 high with padding 10 at top and bottom, spacing 10 and three children leaves 100 -
  // 20 - 20 = 60, or 20 for each child.
  const float sharedHeight = count > 0 ? innerHeight / static_cast<float>(count) : 0;

  bool changed = false;
  float y = m_Padding.top;
  ForEachLaidOutChild(GetTransform(), [&](RectTransform& r) {
    const Rect cur = r.CanvasRect();
    // A child is resized along an axis only when that axis is both controlled and expanded;
    // otherwise it keeps its current size.
    const float w = m_ControlWidth && m_ExpandWidth ? innerWidth : cur.width;
    const float h = m_ControlHeight && m_ExpandHeight ? sharedHeight : cur.height;
    RectPlacement p = r.Placement();
    p.anchorMin = {0, 1};
    p.anchorMax = {0, 1};
    p.sizeDelta = {w, h};
    // `y` counts down from the top edge, while anchored positions point up, hence the minus sign.
    // The pivot terms turn the child's top left corner into its pivot point: at y = 40, with
    // height 20 and pivot 0.5, the result is -50.
    p.anchoredPosition = {m_Padding.left + w * p.pivot.x, -(y + h * (1 - p.pivot.y))};
    changed |= ApplyPlacement(r, p);
    y += h + m_Spacing;
  });
  return changed;
}

float VerticalLayoutGroup::PreferredHeight() const {
  float sum = 0;
  int count = 0;
  ForEachLaidOutChild(GetTransform(), [&](RectTransform& r) {
    ++count;
    // Sums the heights the children have now, so the result follows whatever size Apply or the
    // children themselves last set.
    sum += r.CanvasRect().height;
  });
  return m_Padding.top + m_Padding.bottom + sum + m_Spacing * static_cast<float>(count > 0 ? count - 1 : 0);
}

float VerticalLayoutGroup::PreferredWidth() const {
  float widest = 0;
  ForEachLaidOutChild(GetTransform(), [&](RectTransform& r) {
    const float w = r.CanvasRect().width;
    if (w > widest) widest = w;
  });
  return m_Padding.left + m_Padding.right + widest;
}

void VerticalLayoutGroup::OnEnable() {
  UiSystem::Detail::Register(*this);
  UiSystem::MarkRectsDirty();
}
void VerticalLayoutGroup::OnDisable() {
  UiSystem::Detail::Unregister(*this);
  UiSystem::MarkRectsDirty();
}

void ContentSizeFitter::SetVerticalFit(Fit f) {
  m_Vertical = f;
  UiSystem::MarkRectsDirty();
}
void ContentSizeFitter::SetHorizontalFit(Fit f) {
  m_Horizontal = f;
  UiSystem::MarkRectsDirty();
}

int ContentSizeFitter::Depth() const {
  int d = 0;
  // Counts ancestors, so a root gives 0 and a nested fitter always has a larger number than the
  // ones above it.
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) ++d;
  return d;
}

bool ContentSizeFitter::Apply() {
  RectTransform* self = Owner().Rect();
  if (!self) return false;
  Vector2 preferred = self->CanvasRect().Size();
  // An active group wins over a text on the same object. With neither there is nothing to measure
  // and the size stays as it is.
  if (const auto* group = GetComponent<VerticalLayoutGroup>(); group && group->IsActiveAndEnabled()) {
    preferred = {group->PreferredWidth(), group->PreferredHeight()};
  } else if (auto* text = GetComponent<Text>(); text && text->IsActiveAndEnabled()) {
    preferred = text->PreferredSize();
  } else {
    return false;
  }
  const Vector2 cur = self->CanvasRect().Size();
  // Starting from the current size leaves an axis that is not fitted unchanged.
  Vector2 size = cur;
  if (m_Horizontal == Fit::PreferredSize) size.x = preferred.x;
  if (m_Vertical == Fit::PreferredSize) size.y = preferred.y;
  if (size == cur) return false;
  self->SetSize(size);
  return true;
}

void ContentSizeFitter::OnEnable() {
  UiSystem::Detail::Register(*this);
  UiSystem::MarkRectsDirty();
}
void ContentSizeFitter::OnDisable() {
  UiSystem::Detail::Unregister(*this);
  UiSystem::MarkRectsDirty();
}

void AspectRatioFitter::SetMode(Mode m) {
  m_Mode = m;
  UiSystem::MarkRectsDirty();
}
void AspectRatioFitter::SetAspectRatio(float r) {
  m_Ratio = r;
  UiSystem::MarkRectsDirty();
}

bool AspectRatioFitter::Apply() {
  RectTransform* self = Owner().Rect();
  if (!self || m_Mode == Mode::None || !(m_Ratio > 0)) return false;
  const RectTransform* parent = self->ParentRect();
  // Without a parent rect the screen size in pixels stands in for the parent's size.
  const Vector2 ps = parent ? parent->CanvasRect().Size() : UiSystem::ScreenSize();
  if (!(ps.x > 0) || !(ps.y > 0)) return false;
  const bool parentWider = ps.x / ps.y > m_Ratio;
  // Envelope: the parent's longer relative side decides; fit: the shorter.
  const bool byWidth = m_Mode == Mode::EnvelopeParent ? parentWider : !parentWider;
  // For a 200x100 parent and ratio 1, enveloping goes by width and gives 200x200, which covers the
  // parent; fitting goes by height and gives 100x100, which stays inside.
  const Vector2 size = byWidth ? Vector2{ps.x, ps.x / m_Ratio} : Vector2{ps.y * m_Ratio, ps.y};
  RectPlacement p = self->Placement();
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 1};
  p.anchoredPosition = {0, 0};
  // With anchors stretched over the parent, sizeDelta is the difference from the parent's size:
  // (0, 100) for the enveloping case above and (-100, 0) for the fitting one.
  p.sizeDelta = size - ps;
  return ApplyPlacement(*self, p);
}

void AspectRatioFitter::OnEnable() {
  UiSystem::Detail::Register(*this);
  UiSystem::MarkRectsDirty();
}
void AspectRatioFitter::OnDisable() {
  UiSystem::Detail::Unregister(*this);
  UiSystem::MarkRectsDirty();
}

}  // namespace Velmora::Ossward::Engine
