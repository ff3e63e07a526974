#pragma once
// The device's local date and time as the goal rules take it. Read at the
// moment of a build or a click, never cached: a window left open across
// midnight must see the new day when it is tapped.

#include "engine/core/Clock.h"
#include "progress/LocalDate.h"

namespace Velmora::Ossward::UI {

inline Progress::LocalDateTime MenuNow() { return Engine::Clock::LocalNow(); }

}  // namespace Velmora::Ossward::UI
