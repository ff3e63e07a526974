#pragma once
// The game's start: the content is checked, the localization service
// started, every screen registered and the save folder's notice watched
// for, in that order. The executable and the
// end-to-end tests go through this one function, so both start alike.

#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Ossward::UI {

// Loads the required content from the current content root. When it is
// missing or broken nothing else is started and `problems` gets one line per
// failure, naming the file, fit to show instead of starting; false then.
// Unreadable string tables only warn: texts then show their keys.
bool StartGame(std::vector<std::string>& problems);

// From now on an allocation that fails anywhere ends the game at once with
// one line on stderr and exit code 1. Nothing is saved on the way out (a
// save is written whole and renamed, so even one under way loses nothing),
// so a screen that could not be built never plays half-started and writes
// its half of a battle into the profile.
void StopOnOutOfMemory();
inline constexpr const char* OutOfMemoryLine =
    "ossward: out of memory; the game stops here and the saved profile is left as it was\n";

// What the game needs of its address space to start: the window's graphics
// drivers map far more than the screenshot mode's software drawing. Below
// that, libraries that do not check their allocations crash instead of
// failing, so a lower limit is refused before any is started.
inline constexpr std::uint64_t WindowAddressSpaceBytes = std::uint64_t{3} << 30;
// A screenshot needs a base and a few copies of its picture.
inline constexpr std::uint64_t ScreenshotAddressSpaceBytes(int width, int height) {
  return (std::uint64_t{192} << 20) + std::uint64_t{16} * static_cast<std::uint64_t>(width > 0 ? width : 0) *
                                          static_cast<std::uint64_t>(height > 0 ? height : 0);
}
// One line to show and stop when the process's address-space limit (as
// `ulimit -v` sets it) is below what it needs; empty when there is none or
// it is enough.
std::string AddressSpaceProblem(std::uint64_t limitBytes, std::uint64_t neededBytes);
std::uint64_t AddressSpaceLimit();  // bytes; the largest value when unlimited

}  // namespace Velmora::Ossward::UI
