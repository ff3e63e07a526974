#pragma once
// The save after a change made in a menu. The change stands in the profile
// the game plays on with whether or not it reached the disk, so whatever a
// menu shows of the profile redraws after every change, from memory: on
// ProfileStore::Saved when the save went through, and straight from here
// when it failed and Saved was never raised.

#include <functional>

#include "common/Event.h"
#include "engine/core/Files.h"

namespace Velmora::Ossward::UI {

class MenuSave {
 public:
  // Saves the current profile; a failed save still redraws every screen.
  static Engine::IoStatus AfterChange();

  // Runs `redraw` after every save (a menu's, the battle's, any) and after
  // every failed menu save, for as long as the connection lives.
  [[nodiscard]] static Connection OnChange(std::function<void()> redraw);

 private:
  static inline Event<> s_Changed;
};

}  // namespace Velmora::Ossward::UI
