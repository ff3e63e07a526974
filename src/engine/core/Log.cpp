#include "engine/core/Log.h"

#include "common/Event.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Ossward::Engine::Log {
namespace {
struct Entry {
  int id;
  Sink sink;
};
std::vector<Entry>& Sinks() {
  static std::vector<Entry> s;
  return s;
}
int s_NextId = 1;
bool s_Echo = true;

const char* Prefix(Level l) {
  switch (l) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

void Write(Level level, std::string_view message) {
  if (Sinks().empty() || s_Echo) {
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
  }
  // Copy: a sink may add or remove sinks.
  const auto sinks = Sinks();
  for (const auto& e : sinks) {
    try {
      e.sink(level, message);
    } catch (...) {
      // A failing sink must never take the game down with it.
    }
  }
}

// Exceptions that escape event handlers (the game's events live in the
// shared code, which cannot see this log) are reported as warnings here.
const bool s_EventErrorsReported = [] {
  SetEventErrorReporter(
      [](const char* what) { Write(Level::Warning, std::string("An event handler failed: ") + what); });
  return true;
}();
}  // namespace

void Info(std::string_view m) { Write(Level::Info, m); }
void Warning(std::string_view m) { Write(Level::Warning, m); }
void Error(std::string_view m) { Write(Level::Error, m); }

int AddSink(Sink sink) {
  const int id = s_NextId++;
  Sinks().push_back({id, std::move(sink)});
  return id;
}
void RemoveSink(int id) {
  std::erase_if(Sinks(), [id](const Entry& e) { return e.id == id; });
}
void ClearSinks() { Sinks().clear(); }
void SetEchoToStderr(bool echo) { s_Echo = echo; }

}  // namespace Velmora::Ossward::Engine::Log
