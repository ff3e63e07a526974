#pragma once
// Named pipes standing where a file is expected, and a guard that tells a
// call which waits on one from a call which refuses it at once. A read
// open of a pipe waits for a writer; should the call still be waiting
// after a while, the guard plays that writer (opens each pipe and closes it
// again), so a failing test ends instead of hanging the run.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <utility>
#include <vector>

namespace Velmora::Ossward::Testing {

inline bool MakeNamedPipe(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// True when `call` returned without anyone writing to the pipes.
template <class Call>
bool EndsWithoutAWriter(const std::vector<std::filesystem::path>& pipes, Call call) {
  auto done = std::async(std::launch::async, std::move(call));
  if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready) {
    done.get();
    return true;
  }
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    for (const auto& pipe : pipes) {
      // Read and write at once: opening never waits, and a waiting reader
      // wakes, reads nothing and goes on.
      const int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  }
  done.get();
  return false;
}

}  // namespace Velmora::Ossward::Testing
