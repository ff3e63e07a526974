#pragma once
// The save after a change made in a menu window. A save that fails raises no
// Saved, yet the change stands in the profile the game goes on with and the
// rebuilt window shows it; the frame and the screen behind the window redraw
// from memory all the same (see MenuSave).

#include "screens/MenuSave.h"

namespace Velmora::Ossward::UI {

inline void SaveFromMenuWindow() { MenuSave::AfterChange(); }

}  // namespace Velmora::Ossward::UI
