#pragma once
// A private Xvfb for the windowed tests of this binary: started on first use
// at 1920 x 1080 and shared until the process ends. A test that needs it
// skips (says so, never passes) when there is no Xvfb on the machine.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/XvfbServer.h"

namespace Velmora::Ossward::Engine::Testing {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_Name(name) {
    if (const char* old = std::getenv(name)) m_Old = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_Old)
      ::setenv(m_Name.c_str(), m_Old->c_str(), 1);
    else
      ::unsetenv(m_Name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_Name;
  std::optional<std::string> m_Old;
};

// The shared server's display (":N"), or "" with the reason in `why`.
inline std::string XvfbDisplay(std::string& why) {
  static XvfbServer s_Server;
  static std::string s_Why;
  static bool s_Tried = false;
  if (!s_Tried) {
    s_Tried = true;
    if (XvfbServer::FindProgram().empty())
      s_Why = "no Xvfb on PATH (the Debian package xvfb)";
    else if (!s_Server.Start({1920, 1080}, s_Why))
      s_Why = "Xvfb did not start: " + s_Why;
  }
  why = s_Why;
  return s_Server.Display();
}

// SDL unloads OpenGL when its video stops; what Mesa keeps for the life of
// the process is then reported by LeakSanitizer with no module to name it
// by (and so to suppress it by). Held here, the libraries stay loaded.
inline void HoldOpenGlLibraries() {
  for (const char* library : {"libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0", "libEGL_mesa.so.0",
                              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    (void)::dlopen(library, RTLD_LAZY | RTLD_NODELETE);
}

// While it lives, SDL's x11 driver points at the shared server (when it runs).
//   XvfbScope x11;
//   if (!x11.Ready()) GTEST_SKIP() << x11.Why();
class XvfbScope {
 public:
  XvfbScope() : m_Display(XvfbDisplay(m_Why)) {
    if (m_Display.empty()) return;
    m_Env.emplace("DISPLAY", m_Display.c_str());
    m_Driver.emplace("SDL_VIDEODRIVER", "x11");
  }
  bool Ready() const { return !m_Display.empty(); }
  const std::string& Why() const { return m_Why; }

 private:
  std::string m_Why;
  std::string m_Display;
  std::optional<ScopedEnv> m_Env, m_Driver;
};

}  // namespace Velmora::Ossward::Engine::Testing
