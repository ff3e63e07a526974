// --fullscreen on a private Xvfb whose screen is not the window's default
// size, with no window manager and with one (evilwm, when it is on PATH):
// either way the X window really covers the screen, and the size the game
// lays out for is the window's own.

#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "XvfbFixture.h"
#include "engine/headless/TestHost.h"
#include "engine/sdl/SdlPlatform.h"

// Last: Xlib's macros (None, Status, ...) would break the project's headers.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace Velmora::Ossward::Engine::Testing {
namespace {

constexpr Vector2Int Screen{1600, 1200};

// The X window's size as the server has it, not as SDL believes it.
Vector2Int RealWindowSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return {};
  return {attributes.width, attributes.height};
}

// A window manager on the display for as long as it lives.
class WindowManager {
 public:
  WindowManager(const std::string& program, const std::string& display) {
    m_Pid = ::fork();
    if (m_Pid == 0) {
      ::setenv("DISPLAY", display.c_str(), 1);
      ::execlp(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~WindowManager() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGTERM);
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool Started() const { return m_Pid > 0; }

 private:
  pid_t m_Pid = -1;
};

bool OnPath(const std::string& program) {
  const std::string command = "command -v " + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;  // NOLINT(cert-env33-c): a fixed name, to find a test tool
}

class Fullscreen : public ::testing::TestWithParam<const char*> {};

TEST_P(Fullscreen, TheWindowCoversTheScreenAndTheGameLaysOutForIt) {
  const std::string manager = GetParam();
  if (XvfbServer::FindProgram().empty()) GTEST_SKIP() << "no Xvfb on PATH (the Debian package xvfb)";
  if (!manager.empty() && !OnPath(manager)) GTEST_SKIP() << "no " << manager << " on PATH (the Debian package)";
  XvfbServer server;
  std::string error;
  ASSERT_TRUE(server.Start(Screen, error)) << error;
  HoldOpenGlLibraries();
  std::optional<WindowManager> wm;
  if (!manager.empty()) {
    wm.emplace(manager, server.Display());
    ASSERT_TRUE(wm->Started());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // until it manages the screen
  }
  ScopedEnv display("DISPLAY", server.Display().c_str());
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  TestHost host;
  SdlPlatform platform;
  SdlPlatform::Options options;
  options.fullscreen = true;
  options.vsync = false;
  ASSERT_TRUE(platform.Open(options, error)) << error;
  // A few frames, for a window manager to answer.
  for (int i = 0; i < 30; ++i) {
    PlatformEvents events;
    platform.PollEvents(events);
    platform.Present();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const Vector2Int real = RealWindowSize(platform.Window());
  EXPECT_EQ(real, Screen) << "the X window is " << real.x << "x" << real.y;
  EXPECT_EQ(platform.OutputSize(), real) << "the game lays out for " << platform.OutputSize().x << "x"
                                         << platform.OutputSize().y;
  platform.Close();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, Fullscreen, ::testing::Values("", "evilwm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).empty() ? std::string("None") : std::string(info.param);
                         });

}  // namespace
}  // namespace Velmora::Ossward::Engine::Testing
