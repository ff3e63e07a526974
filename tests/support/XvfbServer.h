#pragma once
// A private X server (Xvfb) for the windowed tests and the frame-rate
// benchmark: it picks a free display number itself (-displayfd), so
// several can run side by side, and it stops with this object. Nothing of
// the game uses it; a machine without Xvfb simply cannot start one.

#include <string>
#include <sys/types.h>

#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine::Testing {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // The Xvfb program on PATH, or "" when there is none.
  static std::string FindProgram();

  // Starts a server with one screen of `size` at 24 bits and waits (up to
  // ten seconds) for it to accept clients. False with the reason otherwise.
  bool Start(Vector2Int size, std::string& error);
  void Stop();

  // ":N" while running, else "".
  const std::string& Display() const { return m_Display; }

 private:
  pid_t m_Pid = -1;
  std::string m_Display;
};

}  // namespace Velmora::Ossward::Engine::Testing
