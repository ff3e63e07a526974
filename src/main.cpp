// The game executable: options, the window, the data folder, the content
// root, then the frame loop from the title screen.


#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screens.h"
#include "engine/platform/EngineLoop.h"
#include "engine/sdl/SdlPlatform.h"

namespace {
using namespace Velmora::Ossward::Engine;

constexpr const char* kUsage =
    "Usage: ossward [--fullscreen] [--data-dir DIR] [--help]\n"
    "  --fullscreen    fill the screen instead of a 1280x720 window\n"
    "  --data-dir DIR  keep the profile and preferences in DIR\n"
    "  --help          show this text\n";

struct CommandLine {
  bool fullscreen = false;
  bool help = false;
  std::filesystem::path dataDir;
  std::string error;
};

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
    } else {
      c.error = "unknown option \"" + std::string(arg) + "\"";
      return c;
    }
  }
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

// Stands in until the game registers its own title screen.
void RegisterFallbackTitle() {
  if (Screens::IsRegistered("Title")) return;
  Screens::Register("Title", [] { GameObject::Create("Title"); });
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

  SdlPlatform platform;
  SdlPlatform::Options options;
  options.fullscreen = cl.fullscreen;
  std::string error;
  if (!platform.Open(options, error)) {
    std::fprintf(stderr, "ossward: %s\n", error.c_str());
    return 1;
  }

  Application::SetPersistentDataPath(cl.dataDir.empty() ? SdlPlatform::DefaultDataPath() : cl.dataDir);
  Preferences::Load(Application::PersistentDataPath());
  Assets::SetContentRoot(FindContent());
  Log::Info("Ossward " + Application::Version() + ", data in " + Application::PersistentDataPath().string());

  RegisterFallbackTitle();
  return Run(platform, "Title");
}
