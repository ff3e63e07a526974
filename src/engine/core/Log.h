#pragma once
// Line-by-line logging with levels; sinks let tests and tools collect the
// lines that would otherwise go to stderr.
#include <functional>
#include <string_view>

namespace Velmora::Ossward::Engine::Log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

// Sinks receive every line; with none added, lines go to stderr.
// Returns an id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);
void ClearSinks();
// Whether lines also go to stderr while sinks are present (default true).
void SetEchoToStderr(bool echo);

}  // namespace Velmora::Ossward::Engine::Log
