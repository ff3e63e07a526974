/*
 * Runs the start-up steps and supplies two memory guards: a handler for failed allocations and a
 * check of the address-space limit against a required size. The guards share no state with
 * StartGame and don't need it to have run.
 */
#include "screens/GameStartup.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <new>

#include "battle_screen/BattleScreen.h"
#include "data/ContentLoader.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "localization/LocaleSelectors.h"
#include "screens/ProfileNotice.h"
#include "screens/RegisterScreens.h"

namespace Velmora::Ossward::UI {

bool StartGame(std::vector<std::string>& problems) {
  Data::RegisterContentTypes();
  Data::GameContent content;
  if (!Data::LoadGameContent(content, problems)) return false;
  if (!Localization::StartLocalization(Engine::Assets::ContentRoot() / "localization"))
    Engine::Log::Warning("The string tables could not be read; texts show their keys");
  RegisterAllScreens();
  Battle::RegisterBattleScreen();
  ProfileNotice::Watch();
  return true;
}

namespace {
// A new-handler that returned would make operator new try again, so this one has to end the
// process. _exit skips static destructors and atexit handlers.
[[noreturn]] void OutOfMemory() {
  // Nothing that could allocate: the line is a constant, written directly.
  const std::size_t length = std::strlen(OutOfMemoryLine);
  // write may take only part of the line, so each pass resumes at done. An error or a zero count
  // ends the loop, and the exit still follows.
  for (std::size_t done = 0; done < length;) {
    const ssize_t n = ::write(STDERR_FILENO, OutOfMemoryLine + done, length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::_exit(1);
}
}  // namespace

void StopOnOutOfMemory() { std::set_new_handler(&OutOfMemory); }

std::uint64_t AddressSpaceLimit() {
  rlimit limit{};
  // A failed query counts as unlimited.
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

std::string AddressSpaceProblem(std::uint64_t limitBytes, std::uint64_t neededBytes) {
  if (limitBytes >= neededBytes) return {};
  constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
  // Both figures are rounded down to whole MiB: a limit one byte short of 3072 MiB reads 3071 MB.
  return "the memory limit of " + std::to_string(limitBytes / MiB) + " MB (ulimit -v) is below the " +
         std::to_string(neededBytes / MiB) + " MB the game needs to start; raise it and start again";
}

}  // namespace Velmora::Ossward::UI
