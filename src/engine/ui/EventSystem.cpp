/*
 * Routes each pointer event through a layout pass and a raycast, then to handlers found by
 * climbing from the hit object. A press stores its targets in the pointer's table entry, later
 * moves and the release work from those stored targets, and the release clears them. Handlers run
 * while that entry is still referenced, so a depth counter delays any clearing of the table until
 * the outermost event is done. Selection is shared by all pointers and is kept apart from the
 * table.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine {
namespace {

// The first active, enabled component of `go` that implements I.
template <class I>
I* HandlerOn(GameObject& go) {
  if (go.IsDestroyed() || !go.ActiveInHierarchy()) return nullptr;
  for (const auto& c : go.Components()) {
    if (c->IsDestroyed()) continue;
    // A component that is not a Behaviour has no enabled state to test and is passed over, even if
    // it implements I.
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (!b || !b->Enabled()) continue;
    if (auto* h = dynamic_cast<I*>(c.get())) return h;
  }
  return nullptr;
}

// From `go` upwards, the first object with a handler for I.
template <class I>
GameObject* HandlerObjectUp(GameObject* go, I** handler = nullptr) {
  // The object and its handler come from the same step of the climb, so a caller that asks for
  // both gets a matching pair. When nothing is found, `handler` is left untouched.
  for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent()) {
    if (I* h = HandlerOn<I>(t->Owner())) {
      if (handler) *handler = h;
      return &t->Owner();
    }
  }
  return nullptr;
}

template <class I, class F>
void Send(GameObject* go, F&& call) {
  if (!go) return;
  // Only `go` itself is asked, without climbing. The handler is looked up at the moment of
  // sending, so a component disabled since the press is no longer notified.
  if (I* h = HandlerOn<I>(*go)) World::Guard("pointer event", go, [&] { call(*h); });
}

}  // namespace

EventSystem& EventSystem::Current() {
  static EventSystem s;
  return s;
}

void EventSystem::SetSelected(GameObject* go) {
  m_Selected = go;
  // Returning here keeps the earlier record, so a selection that was made and then cleared can
  // still be taken.
  if (!go) return;
  const Button* button = go->GetComponent<Button>();
  m_SelectionMade = SelectionMade{go->Name(), button && button->Interactable()};
}

GameObject* EventSystem::RaycastTop(Vector2 screenPx) const { return UiSystem::RaycastTop(screenPx); }

PointerEventData EventSystem::Data(int id, const Pointer& p, Vector2 delta) const {
  PointerEventData d;
  d.pointerId = id;
  d.position = p.position;
  d.delta = delta;
  d.pressPosition = p.pressPosition;
  d.pressed = p.pressed.Get();
  d.dragging = p.dragging;
  d.touch = p.touch;
  return d;
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
  if (events.empty()) return;
  // Copy: a handler may queue more events for the next frame.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the handlers may change `events`.
  const std::vector<PointerEvent> copy = events;
  for (const PointerEvent& e : copy) Process(e);
}

void EventSystem::Process(const PointerEvent& e) {
  // Layout runs before every event, not once per batch, because a handler of the previous event
  // may have moved or hidden something that this raycast must see.
  UiSystem::Layout();
  ++m_Dispatching;
  // The entry is created on a pointer's first event. Inserting other pointers into a std::map
  // keeps this reference valid, but clearing the map does not, hence the deferral in DropPointers.
  Pointer& p = m_Pointers[e.id];
  switch (e.kind) {
    case PointerEvent::Kind::Down: Down(e.id, p, e); break;
    case PointerEvent::Kind::Move: Move(e.id, p, e); break;
    case PointerEvent::Kind::Up: Up(e.id, p, e); break;
    case PointerEvent::Kind::Wheel: Wheel(e.id, p, e); break;
  }
  --m_Dispatching;
  // Once the table is cleared `p` dangles, so `p.touch` is read only in the branch where no
  // clearing took place. A lifted finger loses its entry, while the mouse keeps its own, and its
  // hover with it.
  if (m_DropRequested && m_Dispatching == 0) {
    m_DropRequested = false;
    m_Pointers.clear();
  } else if (e.kind == PointerEvent::Kind::Up && p.touch) {
    m_Pointers.erase(e.id);
  }
}

void EventSystem::UpdateHover(int id, Pointer& p, GameObject* hit) {
  std::vector<GameObject*> now;
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) now.push_back(&t->Owner());
  std::vector<GameObject*> before;
  for (const auto& r : p.hoverChain)
    if (GameObject* g = r.Get()) before.push_back(g);
  // Only the difference between the chains is notified. Going from row A to row B of one list
  // compares [A, list] with [B, list]: A gets an exit, B an enter, and the list hears nothing.
  if (now == before) return;
  PointerEventData d = Data(id, p, {});
  // Objects left: in the old chain, not in the new one (deepest first).
  for (GameObject* g : before)
    if (std::find(now.begin(), now.end(), g) == now.end())
      Send<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
  p.hoverChain.clear();
  for (GameObject* g : now) p.hoverChain.emplace_back(g);
  // Objects entered: outermost first, as the pointer crosses into them.
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (std::find(before.begin(), before.end(), *it) == before.end())
      Send<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::Down(int id, Pointer& p, const PointerEvent& e) {
  if (p.pressing) Up(id, p, e);  // a lost release: finish the old press first
  p.touch = e.touch;
  p.position = e.position;
  p.pressPosition = e.position;
  GameObject* hit = RaycastTop(e.position);
  m_LastPressHit[id] = hit;
  UpdateHover(id, p, hit);

  IPointerDownHandler* down = nullptr;
  GameObject* pressed = HandlerObjectUp<IPointerDownHandler>(hit, &down);
  // An object with only a click handler can still be pressed. When a down handler is found, it
  // becomes `pressed` instead, and Up then clicks only if the nearest click handler is on that
  // same object.
  if (!pressed) pressed = HandlerObjectUp<IPointerClickHandler>(hit);
  p.pressed = pressed;
  p.dragTarget = HandlerObjectUp<IDragHandler>(hit);
  p.pressing = true;
  p.dragging = false;
  p.clickEligible = true;
  p.upSent = false;

  // The selection follows the press, before any handler runs, so that a
  // click that disables its button still leaves it selected this frame.
  Selectable* sel = nullptr;
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t && !sel; t = t->Parent())
    sel = HandlerOn<Selectable>(t->Owner());
  // The climb stops at the first active Selectable even when it is not interactable. Pressing a
  // disabled button therefore clears the selection and does not select something further up.
  SetSelected(sel && sel->Interactable() ? &sel->Owner() : nullptr);

  if (down) {
    PointerEventData d = Data(id, p, {});
    World::Guard("OnPointerDown", pressed, [&] { down->OnPointerDown(d); });
  }
}

void EventSystem::Move(int id, Pointer& p, const PointerEvent& e) {
  const Vector2 delta = e.position - p.position;
  p.position = e.position;
  if (!p.pressing && e.touch) return;  // a finger that is not down hovers nothing
  UpdateHover(id, p, RaycastTop(e.position));
  if (!p.pressing) return;
  GameObject* dragTarget = p.dragTarget.Get();
  if (!p.dragging && dragTarget) {
    const Vector2 moved = e.position - p.pressPosition;
    // Comparing squares avoids a square root. With a threshold of 10, a move of (6, 8) gives 100
    // >= 100 and begins the drag.
    if (moved.SqrLength() >= dragThresholdPixels * dragThresholdPixels) {
      p.dragging = true;
      PointerEventData d = Data(id, p, delta);
      Send<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      // `upSent` stops Up from releasing the same press twice. When one object is both pressed and
      // dragged, this block is skipped, so a drag that ends over it still clicks.
      if (dragTarget != p.pressed.Get()) {
        Send<IPointerUpHandler>(p.pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        p.upSent = true;
        p.clickEligible = false;
      }
    }
  }
  // The move that begins a drag also delivers its first OnDrag. The target is fetched again
  // because OnBeginDrag may have changed it.
  if (p.dragging) {
    PointerEventData d = Data(id, p, delta);
    Send<IDragHandler>(p.dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
  }
}

void EventSystem::Up(int id, Pointer& p, const PointerEvent& e) {
  const Vector2 delta = e.position - p.position;
  p.position = e.position;
  GameObject* hit = RaycastTop(e.position);
  if (!p.touch) UpdateHover(id, p, hit);
  if (p.pressing) {
    // Taken before the flags are reset below, so the handlers still see the press and whether it
    // was a drag.
    PointerEventData d = Data(id, p, delta);
    GameObject* pressed = p.pressed.Get();
    if (!p.upSent) Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (p.clickEligible && pressed && HandlerObjectUp<IPointerClickHandler>(hit) == pressed)
      Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (p.dragging) Send<IEndDragHandler>(p.dragTarget.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }
  p.pressing = p.dragging = p.clickEligible = p.upSent = false;
  p.pressed = nullptr;
  p.dragTarget = nullptr;
  // A finger's hover ends last, after the release, click and end of drag have been sent. The null
  // hit gives an empty chain, so everything hovered gets an exit.
  if (p.touch) UpdateHover(id, p, nullptr);
}

void EventSystem::Wheel(int id, Pointer& p, const PointerEvent& e) {
  p.position = e.position;
  GameObject* hit = RaycastTop(e.position);
  if (!e.touch) UpdateHover(id, p, hit);
  IScrollHandler* handler = nullptr;
  GameObject* target = HandlerObjectUp<IScrollHandler>(hit, &handler);
  if (!target) return;
  PointerEventData d = Data(id, p, {});
  d.scrollDelta = e.wheel;
  World::Guard("OnScroll", target, [&] { handler->OnScroll(d); });
}

void EventSystem::DropPointers() {
  // Handlers run with a reference into the table: defer until they return.
  if (m_Dispatching > 0)
    m_DropRequested = true;
  else
    m_Pointers.clear();
}

void EventSystem::Reset() {
  // During a dispatch the pointers go only when it ends, while the selection and its record are
  // cleared at once.
  DropPointers();
  m_LastPressHit.clear();
  m_Selected = nullptr;
  m_SelectionMade.reset();
  dragThresholdPixels = 10;
}

bool EventSystem::IsPressed(int id) const {
  // Uses find because operator[] would add an entry for a pointer that has never been seen.
  auto it = m_Pointers.find(id);
  return it != m_Pointers.end() && it->second.pressing;
}
bool EventSystem::IsDragging(int id) const {
  auto it = m_Pointers.find(id);
  return it != m_Pointers.end() && it->second.dragging;
}
GameObject* EventSystem::PressHit(int id) const {
  auto it = m_LastPressHit.find(id);
  return it == m_LastPressHit.end() ? nullptr : it->second.Get();
}

GameObject* EventSystem::Hovered(int id) const {
  auto it = m_Pointers.find(id);
  if (it == m_Pointers.end() || it->second.hoverChain.empty()) return nullptr;
  return it->second.hoverChain.front().Get();
}

}  // namespace Velmora::Ossward::Engine
