// libFuzzer target for the game's command line: the bytes, split at zero
// bytes into arguments, must parse into options or one error message, never
// a crash, and the options that parse must be in range.
// Seeds: tests/fuzz/corpus/command_line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdl/CommandLine.h"

using Velmora::Ossward::Engine::CommandLine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"ossward"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (!current.empty()) args.push_back(std::move(current));
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());

  const CommandLine c = CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
  if (!c.error.empty()) return 0;
  if (!c.shot.output.empty() && c.shot.screen.empty()) std::abort();
  if (c.stage < 1 || c.stage > 100000) std::abort();
  if (c.shot.frames < 1 || c.shot.frames > 100000) std::abort();
  if (c.shot.size.x < 1 || c.shot.size.y < 1 || c.shot.size.x > 16384 || c.shot.size.y > 16384) std::abort();
  return 0;
}
