/*
 * Starts an Xvfb child process and learns its display number through a pipe. Start looks the
 * program up on PATH, forks, and polls the read end until a full line arrives, the child ends or
 * the time is up. The process id and the display text are the shared state, and Stop resets both,
 * so an object can be started again.
 */
#include "support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace Velmora::Ossward::Engine::Testing {

XvfbServer::~XvfbServer() { Stop(); }

std::string XvfbServer::FindProgram() {
  const char* path = std::getenv("PATH");
  // An unset and an empty PATH are treated alike and fall back to the two usual folders.
  std::string_view rest = path && *path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    // An empty entry is skipped: "/a::/b" tries /a/Xvfb and then /b/Xvfb.
    if (folder.empty()) continue;
    std::string candidate = folder + "/Xvfb";
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

bool XvfbServer::Start(Vector2Int size, std::string& error) {
  Stop();
  const std::string program = FindProgram();
  if (program.empty()) {
    error = "there is no Xvfb program on PATH";
    return false;
  }
  int fds[2];
  if (::pipe(fds) != 0) {
    error = std::string("no pipe for Xvfb: ") + std::strerror(errno);
    return false;
  }
  // The child inherits the pipe's write end across exec and is told its number as text.
  const std::string displayFd = std::to_string(fds[1]);
  const std::string screen = std::to_string(size.x) + "x" + std::to_string(size.y) + "x24";
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("cannot fork for Xvfb: ") + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    // A test that crashes takes its server with it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
    }
    ::execl(program.c_str(), program.c_str(), "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(),
            "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // Stored before the wait, so that Stop can end the child if the wait fails.
  m_Pid = pid;
  // Xvfb writes the display number once it accepts clients.
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  for (int waited = 0; waited < 10000 && number.find('\n') == std::string::npos;) {
    const int ready = ::poll(&wait, 1, 100);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) {
      // An empty or interrupted poll counts as a full 100 ms, so 100 of them use up the limit.
      waited += 100;
      int status = 0;
      if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
        // The child is already reaped here; clearing the id keeps Stop from signalling a number
        // that may since belong to another process.
        m_Pid = -1;
        break;
      }
      continue;
    }
    char buffer[32];
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    // The reason is picked before Stop, which resets the id it depends on.
    error = m_Pid < 0 ? "Xvfb stopped before it took a display" : "Xvfb did not report a display in ten seconds";
    Stop();
    return false;
  }
  m_Display = ":" + number;
  return true;
}

void XvfbServer::Stop() {
  if (m_Pid > 0) {
    ::kill(m_Pid, SIGTERM);
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child is reaped.
    while (::waitpid(m_Pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  m_Pid = -1;
  m_Display.clear();
}

}  // namespace Velmora::Ossward::Engine::Testing
