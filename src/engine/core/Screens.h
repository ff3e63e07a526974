#pragma once
// Screens are C++ recipes that build a screen's authored objects. Loading
// is deferred to the end of the frame; the last request of a frame wins.
// The load tears down every object not kept across loads (one batch), runs
// the frame hooks for the unloaded screen (selections and presses are
// dropped), resets the time since load, runs the recipe with lifecycle
// calls held (every authored object exists before any Awake), then the
// Start phase, so the first drawn frame of a screen is already built.
//
// The registry lives for the process: a new test host keeps it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Ossward::Engine::Screens {

using Recipe = std::function<void()>;

void Register(std::string name, Recipe recipe);  // replaces a recipe of the same name
bool IsRegistered(std::string_view name);
// Every registered name, in alphabetical order.
std::vector<std::string> Names();
// Unknown names are refused with a log line; the current screen stays.
void Load(std::string_view name);
const std::string& Current();
const std::string& Requested();  // empty when no load is pending
// Loads performed so far in the process (never reset): a drawer that sees
// it change knows the frame it draws is a new screen's first.
std::uint64_t LoadCount();

namespace Detail {
// Performs a pending load (frame step 10). Returns true when one ran.
bool ProcessPendingLoad();
void Reset();          // forgets the current screen and any request; keeps recipes
void ClearRegistry();  // tests of the registry itself
}  // namespace Detail

}  // namespace Velmora::Ossward::Engine::Screens
