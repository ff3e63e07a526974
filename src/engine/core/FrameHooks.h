#pragma once
// Phases of the frame that other parts of the runtime fill in: the UI's
// event system (raycast and pointer dispatch), the layout and draw-list
// pass, and the reset of selections and presses when a screen unloads.
// Hooks live for the process (a new test host keeps them) and run in the
// order they were added, each behind the exception guard.

#include <functional>

namespace Velmora::Ossward::Engine {

enum class FramePhase {
  EventSystem,     // step 4, after the Start phase and before Update
  ScreenUnloaded,  // during a screen load, after the teardown and before the recipe
  LayoutAndDraw,   // step 11, after the screen load and before presenting
};

namespace FrameHooks {
int Add(FramePhase phase, std::function<void()> hook);
void Remove(int id);
void Run(FramePhase phase);
}  // namespace FrameHooks

}  // namespace Velmora::Ossward::Engine
