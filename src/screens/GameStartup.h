#pragma once
// The game's start: the content is checked, the localization service
// started and every screen registered, in that order. The executable and the
// end-to-end tests go through this one function, so both start alike.

#include <string>
#include <vector>

namespace Velmora::Ossward::UI {

// Loads the required content from the current content root. When it is
// missing or broken nothing else is started and `problems` gets one line per
// failure, naming the file, fit to show instead of starting; false then.
// Unreadable string tables only warn: texts then show their keys.
bool StartGame(std::vector<std::string>& problems);

}  // namespace Velmora::Ossward::UI
