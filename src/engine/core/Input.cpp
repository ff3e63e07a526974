/*
 * Holds one shared input state, filled through the Detail functions and read through the query
 * functions. EndFrame belongs after a frame's reads and before the next frame's events, since it
 * drops the press flags and the pointer queue but leaves held keys alone.
 */
#include "engine/core/Input.h"

#include <array>

namespace Velmora::Ossward::Engine::Input {
namespace {
struct State {
  std::array<bool, KeyCount> held{};
  std::array<bool, KeyCount> down{};
  bool keyboard = true;
  std::vector<PointerEvent> pointers;
};
State s_State;

int Index(Key k) {
  const int i = static_cast<int>(k);
  return i >= 0 && i < KeyCount ? i : -1;
}
}  // namespace

bool KeyboardPresent() { return s_State.keyboard; }
bool GetKey(Key key) {
  const int i = Index(key);
  return s_State.keyboard && i >= 0 && s_State.held[i];
}
bool GetKeyDown(Key key) {
  const int i = Index(key);
  return s_State.keyboard && i >= 0 && s_State.down[i];
}
const std::vector<PointerEvent>& PointerEvents() { return s_State.pointers; }

namespace Detail {
void ApplyKey(KeyEvent e) {
  const int i = Index(e.key);
  if (i < 0) return;
  // Key repeat arrives as further downs while held; only the edge counts.
  if (e.down && !s_State.held[i]) s_State.down[i] = true;
  // A release leaves the down flag set, so a key pressed and released within one frame still shows
  // in GetKeyDown.
  s_State.held[i] = e.down;
}
// Only masks the key queries; the held and down flags keep updating meanwhile.
void SetKeyboardPresent(bool present) { s_State.keyboard = present; }
void QueuePointer(const PointerEvent& e) { s_State.pointers.push_back(e); }
void EndFrame() {
  s_State.down.fill(false);
  s_State.pointers.clear();
}
void Reset() {
  s_State.held.fill(false);
  s_State.down.fill(false);
  s_State.keyboard = true;
  s_State.pointers.clear();
}
}  // namespace Detail

}  // namespace Velmora::Ossward::Engine::Input
