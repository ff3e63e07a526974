// The game executable: options, the window, the data folder, the content
// root, then the frame loop from the title screen.


#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/platform/EngineLoop.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlMixerDevice.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/GameStartup.h"

namespace {
using namespace Velmora::Ossward::Engine;

constexpr const char* kUsage =
    "Usage: ossward [--fullscreen] [--data-dir DIR] [--help]\n"
    "       ossward --screenshot OUT.png --screen NAME [--frames N] [--size WxH] [--data-dir DIR]\n"
    "  --fullscreen    fill the screen instead of a 1280x720 window\n"
    "  --data-dir DIR  keep the profile and preferences in DIR\n"
    "  --screenshot F  with no window, boot the screen, step N frames (default 2) and save\n"
    "                  what a player would see as the PNG file F (default size 1920x1080;\n"
    "                  a fresh temporary data folder unless --data-dir is given)\n"
    "  --help          show this text\n";

struct CommandLine {
  bool fullscreen = false;
  bool help = false;
  std::filesystem::path dataDir;
  SdlBackend::ScreenshotRequest shot;  // shot.output empty: run the game
  std::string error;
};

// The value after an option, or an error when it is missing or empty.
bool TakeValue(int argc, char** argv, int& i, std::string& value, CommandLine& c) {
  if (i + 1 >= argc || std::strlen(argv[i + 1]) == 0) {
    c.error = std::string(argv[i]) + " needs a value";
    return false;
  }
  value = argv[++i];
  return true;
}

CommandLine Parse(int argc, char** argv) {
  CommandLine c;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--fullscreen") {
      c.fullscreen = true;
    } else if (arg == "--help" || arg == "-h") {
      c.help = true;
    } else if (arg == "--data-dir") {
      if (i + 1 >= argc || std::strlen(argv[i + 1]) == 0) {
        c.error = "--data-dir needs a folder";
        return c;
      }
      c.dataDir = argv[++i];
    } else if (arg.starts_with("--data-dir=")) {
      c.dataDir = std::string(arg.substr(std::strlen("--data-dir=")));
      if (c.dataDir.empty()) {
        c.error = "--data-dir needs a folder";
        return c;
      }
    } else if (arg == "--screenshot" || arg == "--screen" || arg == "--frames" || arg == "--size") {
      std::string value;
      if (!TakeValue(argc, argv, i, value, c)) return c;
      if (arg == "--screenshot") {
        c.shot.output = value;
      } else if (arg == "--screen") {
        c.shot.screen = value;
      } else if (arg == "--frames") {
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        if (*end != '\0' || n < 1 || n > 100000) {
          c.error = "--frames needs a whole number from 1 to 100000";
          return c;
        }
        c.shot.frames = static_cast<int>(n);
      } else if (!SdlBackend::ParseSize(value, c.shot.size)) {
        c.error = "--size needs WIDTHxHEIGHT, e.g. 1920x1080";
        return c;
      }
    } else {
      c.error = "unknown option \"" + std::string(arg) + "\"";
      return c;
    }
  }
  if (c.shot.output.empty() != c.shot.screen.empty()) c.error = "--screenshot and --screen go together";
  return c;
}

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

// Boots one screen without a window and saves it; a fresh data folder
// unless one is given, so a screenshot never touches the player's profile.
int RunScreenshot(const CommandLine& cl) {
  Assets::SetContentRoot(FindContent());
  if (!StartGame()) return 1;
  std::filesystem::path data = cl.dataDir;
  const bool temporary = data.empty();
  std::error_code ec;
  if (temporary) data = std::filesystem::temp_directory_path(ec) / ("ossward-screenshot-" + std::to_string(::getpid()));
  Application::SetPersistentDataPath(data);
  Preferences::Load(Application::PersistentDataPath());
  const int code = SdlBackend::Screenshot(cl.shot);
  if (temporary) std::filesystem::remove_all(data, ec);
  return code;
}
}  // namespace

int main(int argc, char** argv) {
  const CommandLine cl = Parse(argc, argv);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "ossward: %s\n%s", cl.error.c_str(), kUsage);
    return 2;
  }
  if (cl.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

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

  return Run(platform, "Title");
}
