#pragma once
// Keyboard state and the frame's queued pointer events. Without a keyboard
// no key (and no back key) is ever seen.

#include <vector>

#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {

enum class Key { Left, Right, A, D, Alpha1, Alpha2, Alpha3, Escape /* also the phone's back key */ };
inline constexpr int KeyCount = 8;

struct KeyEvent {
  Key key;
  bool down;
};

// Screen pixels, origin bottom-left, y up. Mouse events use id 0 (wheel
// events carry the hovered position); touches use their finger ids.
struct PointerEvent {
  enum class Kind { Down, Move, Up, Wheel };
  Kind kind = Kind::Move;
  int id = 0;
  Vector2 position{};
  Vector2 wheel{};
  bool touch = false;
};

namespace Input {
bool KeyboardPresent();
bool GetKey(Key key);      // held this frame
bool GetKeyDown(Key key);  // went down this frame
// Pointer events delivered this frame, for the event system.
const std::vector<PointerEvent>& PointerEvents();

namespace Detail {
void ApplyKey(KeyEvent e);
void SetKeyboardPresent(bool present);
void QueuePointer(const PointerEvent& e);
void EndFrame();  // clears "down this frame" and the pointer queue
void Reset();
}  // namespace Detail
}  // namespace Input

}  // namespace Velmora::Ossward::Engine
