#pragma once
// The process's resident memory as Linux reports it, for the tests and the
// benchmark that measure what a window or a picture costs. 0 elsewhere.

#include <cstdlib>
#include <fstream>
#include <string>

namespace Velmora::Ossward::Engine {

// "VmRSS" (now) or "VmHWM" (the peak), in KiB.
inline long ResidentKb(const char* field = "VmRSS") {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  return 0;
}

}  // namespace Velmora::Ossward::Engine
