#pragma once
// What a backend gives the loop: output size, a monotonic clock, and the
// frame's events. The SDL backend reads them from the window; the headless
// backend from a test script.

#include <optional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {

struct PlatformEvents {
  std::vector<KeyEvent> keys;
  std::vector<PointerEvent> pointers;
  std::vector<bool> pauses;  // application pause (true) and resume (false), in order
  std::optional<bool> keyboardPresent;
  bool quit = false;
  void Clear() {
    keys.clear();
    pointers.clear();
    pauses.clear();
    keyboardPresent.reset();
    quit = false;
  }
};

class IPlatform {
 public:
  virtual ~IPlatform() = default;
  virtual Vector2Int ScreenSize() = 0;
  virtual double RealSeconds() = 0;  // monotonic
  virtual void PollEvents(PlatformEvents& out) = 0;
  // Shows the frame once the layout and draw hooks have run.
  virtual void Present() {}
};

}  // namespace Velmora::Ossward::Engine
