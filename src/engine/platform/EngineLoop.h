#pragma once
// One frame, in this order:
//  1. time (real delta from the platform; scaled delta capped at 1/3 s; a
//     time scale set during steps 2 to 9 rescales this frame's delta)
//  2. platform events: keys, queued pointer events, pause/resume
//     (OnApplicationPause), quit
//  3. Start phase
//  4. event-system hook (pointer dispatch, clicks)
//  5. Update
//  6. routines
//  7. delayed destroys that are due
//  8. LateUpdate
//  9. destroy flush
// 10. screen load, if one was requested: its Start phase, then one settling
//     Update and LateUpdate of the new screen's behaviours with zero frame
//     time and no input (the frame's keys and pointers belonged to the old
//     screen), so that the first frame drawn shows the screen as its
//     per-frame code leaves it, not as it stood between Start and Update
// 11. layout-and-draw hook, then the platform presents
// 12. "went down this frame" key states are cleared

#include <string_view>

#include "engine/platform/IPlatform.h"

namespace Velmora::Ossward::Engine {

class EngineLoop {
 public:
  explicit EngineLoop(IPlatform& platform);
  void Frame();
  // Quit: every object (kept ones too) is torn down, then preferences are saved.
  void Shutdown();
  IPlatform& Platform() { return m_Platform; }

 private:
  IPlatform& m_Platform;
  PlatformEvents m_Events;
  double m_LastReal = 0;
};

// Loads the first screen and runs frames until a quit is requested.
int Run(IPlatform& platform, std::string_view firstScreen);

}  // namespace Velmora::Ossward::Engine
