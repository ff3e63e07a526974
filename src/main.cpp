// The game executable: options, the window, the data folder, the content
// root, then the frame loop from the title screen.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "battle_screen/BattleController.h"
#include "battle_screen/BattleScreen.h"
#include "data/BattleConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screens.h"
#include "engine/core/World.h"
#include "engine/platform/EngineLoop.h"
#include "engine/sdl/CommandLine.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlMixerDevice.h"
#include "engine/sdl/SdlPlatform.h"
#include "progress/StageSelection.h"
#include "screens/GameStartup.h"
#include "screens/RegisterScreens.h"

namespace {
using namespace Velmora::Ossward::Engine;

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

// Next to the executable when installed, else the source tree's copy.
std::filesystem::path FindContent() {
  const auto exe = ExecutableFolder();
  for (const auto& candidate : {exe / "content", exe.parent_path() / "content"}) {
    std::error_code ec;
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
  }
  return OSSWARD_SOURCE_CONTENT_DIR;
}

// Checks the content, starts the localization service and registers the
// game's screens. Broken content is shown, line by line, instead of starting
// a game that would fail later in a less clear way.
bool StartGame() {
  std::vector<std::string> problems;
  if (Velmora::Ossward::UI::StartGame(problems)) return true;
  std::fprintf(stderr, "ossward: the game content in %s is broken:\n", Assets::ContentRoot().string().c_str());
  for (const auto& line : problems) std::fprintf(stderr, "  %s\n", line.c_str());
  return false;
}

// For pictures of a fight: the units summoned and the staffs cast in turn,
// each as soon as the soul or the mana pays for it (in Destiny, every card
// played as it is dealt), and the hero walking a little behind the army's
// front.
int AddAutoplay() {
  namespace Battle = Velmora::Ossward::Battle;
  static std::size_t s_NextUnit = 0, s_NextStaff = 0;
  return FrameHooks::Add(FramePhase::EventSystem, [] {
    auto* battle = World::Get().FindAnyOfType<Battle::BattleController>();
    if (!battle || !battle->Simulation() || battle->Simulation()->Result() != Battle::BattleResult::InProgress) return;
    const auto& sim = *battle->Simulation();
    // Destiny deals cards instead of soul and mana: each is played as it comes.
    if (!sim.Cards().empty()) battle->PlayCard(0);
    const auto deck = battle->Deck();
    if (!deck.empty()) {
      const auto* unit = deck[s_NextUnit % deck.size()];
      if (!unit) {
        ++s_NextUnit;
      } else if (sim.Soul() >= static_cast<float>(unit->soulCost) && sim.SummonCooldown(*unit) <= 0) {
        battle->Summon(*unit);
        ++s_NextUnit;
      }
    }
    float front = 0;
    for (const auto* body : sim.Combatants())
      if (body && body->Team == Battle::Team::Undead && body->Kind == Battle::CombatantKind::Unit)
        front = std::max(front, body->X);
    if (front > 0) battle->MutableSimulation()->HeroTargetX = std::max(0.f, front - 150);
    const auto staffs = battle->Staffs();
    if (staffs.empty()) return;
    const std::size_t k = s_NextStaff % staffs.size();
    if (!staffs[k].spell) {
      ++s_NextStaff;
    } else if (sim.SpellCooldown() <= 0 && sim.Mana() >= static_cast<float>(sim.ManaCost(*staffs[k].spell))) {
      battle->CastSpell(static_cast<int>(k));
      ++s_NextStaff;
    }
  });
}

// A data folder of the screenshot's own, so a screenshot never touches the
// player's profile. mkdtemp gives it a name nobody could have planted (a
// link or a folder of someone else's at a name known in advance) and makes
// it private; everything in it is then the game's, and goes with it.
class ScratchDataFolder {
 public:
  ScratchDataFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "ossward-screenshot-XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_Path = pattern;
  }
  ~ScratchDataFolder() {
    std::error_code ec;
    if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ec);
  }
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;
  const std::filesystem::path& Path() const { return m_Path; }

 private:
  std::filesystem::path m_Path;
};

// Boots one screen without a window and saves it; a fresh data folder
// unless one is given.
int RunScreenshot(const CommandLine& cl) {
  std::optional<ScratchDataFolder> scratch;
  std::filesystem::path data = cl.dataDir;
  if (data.empty()) {
    scratch.emplace();
    data = scratch->Path();
    if (data.empty()) {
      std::fprintf(stderr, "ossward: cannot make a temporary data folder for the screenshot: %s\n",
                   std::strerror(errno));
      return 1;
    }
  }
  // The preferences first, as in the window: the start-up language is read
  // from them when the localization starts.
  Application::SetPersistentDataPath(data);
  Preferences::Load(Application::PersistentDataPath());
  Assets::SetContentRoot(FindContent());
  if (!StartGame()) return 1;
  Velmora::Ossward::Progress::StageSelection::SetNumber(cl.stage);
  if (cl.autoplay) AddAutoplay();
  return SdlBackend::Screenshot(cl.shot);
}
}  // namespace

int main(int argc, char** argv) {
  const CommandLine cl = CommandLine::Parse(argc, argv, Velmora::Ossward::Data::BattleConfig::StageCount);
  // Naming the screens reads no content: --help lists them, and a wrong
  // --screen is refused before anything is loaded or a window opens.
  Velmora::Ossward::UI::RegisterAllScreens();
  Velmora::Ossward::Battle::RegisterBattleScreen();
  const std::vector<std::string> screens = Screens::Names();
  if (!cl.error.empty()) {
    std::fprintf(stderr, "ossward: %s\n%s", cl.error.c_str(), CommandLine::Usage(screens).c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(CommandLine::Usage(screens).c_str(), stdout);
    return 0;
  }
  if (!cl.shot.screen.empty() && !Screens::IsRegistered(cl.shot.screen)) {
    std::fprintf(stderr, "ossward: there is no screen \"%s\"; the screens are %s\n", cl.shot.screen.c_str(),
                 CommandLine::ScreenList(screens).c_str());
    return 2;
  }

  // Out of memory from here on is one line and exit code 1, never a crash
  // inside a library or a screen that plays on half-built.
  Velmora::Ossward::UI::StopOnOutOfMemory();
  {
    namespace Startup = Velmora::Ossward::UI;
    const std::string why = Startup::AddressSpaceProblem(
        Startup::AddressSpaceLimit(), cl.shot.output.empty()
                                          ? Startup::WindowAddressSpaceBytes
                                          : Startup::ScreenshotAddressSpaceBytes(cl.shot.size.x, cl.shot.size.y));
    if (!why.empty()) {
      std::fprintf(stderr, "ossward: %s\n", why.c_str());
      return 1;
    }
  }

  // Without a display SDL would fall back to a window nobody sees, drawn
  // flat out on every core: say so and stop before anything is loaded.
  if (cl.shot.output.empty()) {
    if (const std::string why = SdlPlatform::NoDisplayReason(); !why.empty()) {
      std::fprintf(stderr, "ossward: %s\n", why.c_str());
      return 1;
    }
  }

  // The build's art (atlases and their catalogue) sits beside the executable;
  // without it the game draws its placeholder look.
  Assets::SetGeneratedRoot(ExecutableFolder() / "generated");
  // Fonts, image decoding and the snapshot writer, for the window and for screenshots.
  SdlBackend::Services services(FindContent() / "fonts");
  if (!cl.shot.output.empty()) return RunScreenshot(cl);

  SdlPlatform platform;
  SdlPlatform::Options options;
  options.fullscreen = cl.fullscreen;
  std::string error;
  if (!platform.Open(options, error)) {
    std::fprintf(stderr, "ossward: %s\n", error.c_str());
    return 1;
  }
  SdlBackend::WindowPresenter presenter(platform);

  Application::SetPersistentDataPath(cl.dataDir.empty() ? SdlPlatform::DefaultDataPath() : cl.dataDir);
  Preferences::Load(Application::PersistentDataPath());
  Assets::SetContentRoot(FindContent());
  Log::Info("Ossward " + Application::Version() + ", data in " + Application::PersistentDataPath().string());
  if (!StartGame()) return 1;
  const auto audio = SdlMixerDevice::OpenOrSilent();

  if (cl.autoplay) AddAutoplay();
  if (cl.shot.screen.empty()) return Run(platform, "Title");
  Velmora::Ossward::Progress::StageSelection::SetNumber(cl.stage);
  return Run(platform, cl.shot.screen);
}
