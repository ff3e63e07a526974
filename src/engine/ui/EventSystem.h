#pragma once
// Turns the frame's pointer events into notifications on interface objects.
//
// - Raycast: canvases from the top (highest sorting order, then the later
//   canvas), graphics in reverse draw order; a hit needs an active, enabled
//   raycast target inside its rect and inside every RectMask2D above it, on
//   a canvas with a GraphicRaycaster. Alpha is not looked at.
// - Each notification goes to the first active, enabled component that
//   handles it, from the hit object upwards.
// - Down: the down handler becomes `pressed`; the selection becomes the
//   first Selectable upwards when it is interactable, else nothing.
// - Moving past the drag threshold begins a drag on the drag handler found
//   at the press; when that is another object the press is released and
//   its click cancelled (a scroll view takes a drag from its rows).
// - Up: the press is released; the click goes to `pressed` when it is also
//   the click handler under the release point; then the drag ends.
// - Every pointer (mouse, each finger) keeps its own press and hover, so
//   one finger held on an image never sees another finger's tap.
// - Touches leave what they hover when they lift; the mouse keeps hovering.
// - Each selection is also kept as a record of what it was when made (the
//   object's name and whether it was an interactable button): a quick tap
//   whose press and release fall in one frame may destroy or disable its
//   button before anyone reads the selection, and its click still counts.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace Velmora::Ossward::Engine {

class GameObject;

class EventSystem {
 public:
  static EventSystem& Current();

  struct SelectionMade {
    std::string name;
    bool interactableButton = false;
  };

  GameObject* CurrentSelected() const { return m_Selected.Get(); }
  // Null clears the selection and leaves the record of the last one made.
  void SetSelected(GameObject* go);
  // The latest selection made since the last take, as it was when made.
  std::optional<SelectionMade> TakeSelectionMade() { return std::exchange(m_SelectionMade, std::nullopt); }

  float dragThresholdPixels = 10;

  GameObject* RaycastTop(Vector2 screenPx) const;

  // Lays out when needed, then dispatches the events in order.
  void Process(const std::vector<PointerEvent>& events);
  void Process(const PointerEvent& e);

  // Drops every press and hover without notifying (a screen load).
  void DropPointers();
  // Drops pointers and the selection, and restores the threshold.
  void Reset();

  bool IsPressed(int pointerId) const;
  bool IsDragging(int pointerId) const;
  GameObject* Hovered(int pointerId) const;
  // What the latest press of this pointer landed on (null for nothing).
  GameObject* PressHit(int pointerId) const;

 private:
  struct Pointer {
    Vector2 position, pressPosition;
    bool touch = false;
    bool pressing = false, dragging = false, clickEligible = false, upSent = false;
    Ref<GameObject> pressed, dragTarget, pressHit;
    std::vector<Ref<GameObject>> hoverChain;  // the hovered object, then its ancestors
  };

  PointerEventData Data(int id, const Pointer& p, Vector2 delta) const;
  void UpdateHover(int id, Pointer& p, GameObject* hit);
  void Down(int id, Pointer& p, const PointerEvent& e);
  void Move(int id, Pointer& p, const PointerEvent& e);
  void Up(int id, Pointer& p, const PointerEvent& e);
  void Wheel(int id, Pointer& p, const PointerEvent& e);

  std::map<int, Pointer> m_Pointers;
  std::map<int, Ref<GameObject>> m_LastPressHit;  // kept after a finger lifts
  Ref<GameObject> m_Selected;
  std::optional<SelectionMade> m_SelectionMade;
  int m_Dispatching = 0;
  bool m_DropRequested = false;
};

}  // namespace Velmora::Ossward::Engine
