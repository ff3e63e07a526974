#include "screens/MenuSave.h"

#include "progress/ProfileStore.h"

namespace Velmora::Ossward::UI {

Engine::IoStatus MenuSave::AfterChange() {
  Engine::IoStatus status = Progress::ProfileStore::Save();
  if (!status) s_Changed.Raise();
  return status;
}

Connection MenuSave::OnChange(std::function<void()> redraw) {
  // One forwarding slot for the life of the process: every redraw hears a
  // save through it, in the order the screens subscribed.
  static const ScopedConnection forward = Progress::ProfileStore::Saved.Connect([] { s_Changed.Raise(); });
  return s_Changed.Connect(std::move(redraw));
}

}  // namespace Velmora::Ossward::UI
