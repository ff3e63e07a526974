#pragma once
// The save after a change made in a menu window. A save that fails raises no
// Saved, yet the change stands in the profile the game goes on with and the
// rebuilt window shows it; the frame's counters and dots are redrawn by hand
// so that the two agree.

#include "engine/core/World.h"
#include "progress/ProfileStore.h"
#include "screens/MenuFrame.h"

namespace Velmora::Ossward::UI {

inline void SaveFromMenuWindow() {
  if (Progress::ProfileStore::Save()) return;
  if (MenuFrame* frame = Engine::Objects::FindAnyOfType<MenuFrame>()) frame->Refresh();
}

}  // namespace Velmora::Ossward::UI
