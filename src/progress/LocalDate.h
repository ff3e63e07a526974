#pragma once
// The caller's local calendar date and time. The goal rules never read a
// clock: the menus pass the device's local time in, and tests pass any day
// they like. It is the runtime's own record, so a clock reading can be
// handed over as it is.

#include "engine/core/Clock.h"

namespace Velmora::Ossward::Progress {

using LocalDateTime = Engine::LocalDateTime;

}  // namespace Velmora::Ossward::Progress
