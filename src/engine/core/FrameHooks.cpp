/*
 * Keeps one process-wide list of callbacks, each tagged with a frame phase, and runs those of a
 * requested phase in the order they were added. Add returns the id that Remove takes.
 */
#include "engine/core/FrameHooks.h"

#include <vector>

#include "engine/core/World.h"

namespace Velmora::Ossward::Engine::FrameHooks {
namespace {
struct Hook {
  int id;
  FramePhase phase;
  std::function<void()> fn;
};
std::vector<Hook>& Hooks() {
  static std::vector<Hook> h;
  return h;
}
// Counts upwards only, so the id of a removed hook does not match a later one.
int s_NextId = 1;

const char* Describe(FramePhase p) {
  switch (p) {
    case FramePhase::EventSystem: return "The event system";
    case FramePhase::ScreenUnloaded: return "The screen-unload hook";
    case FramePhase::LayoutAndDraw: return "The layout and draw pass";
  }
  return "A frame hook";
}
}  // namespace

int Add(FramePhase phase, std::function<void()> hook) {
  const int id = s_NextId++;
  Hooks().push_back({id, phase, std::move(hook)});
  return id;
}

void Remove(int id) {
  std::erase_if(Hooks(), [id](const Hook& h) { return h.id == id; });
}

void Run(FramePhase phase) {
  // Copy: a hook may add or remove hooks.
  const auto hooks = Hooks();
  // A hook added during this pass waits for the next Run; one removed during it still runs if its
  // turn is yet to come.
  for (const auto& h : hooks)
    if (h.phase == phase) World::Guard(Describe(phase), nullptr, h.fn);
}

}  // namespace Velmora::Ossward::Engine::FrameHooks
