#pragma once
// The game executable's options. Parsing never throws and never trusts a
// value: an unknown option, a missing or empty value or a number out of range
// is an error message for the player, and nothing else is read after it.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/sdl/SdlBackend.h"

namespace Velmora::Ossward::Engine {

struct CommandLine {
  bool fullscreen = false;
  bool help = false;
  bool autoplay = false;  // a battle summons and casts by itself
  int stage = 1;          // the stage a battle started with --screen plays
  std::filesystem::path dataDir;
  SdlBackend::ScreenshotRequest shot;  // shot.output empty: run the game
  std::string error;                   // empty when the options are sound

  // The options, and the names --screen takes when they are given.
  static std::string Usage(const std::vector<std::string>& screens = {});
  // "A, B, C": the names as the usage and the refusal of a wrong --screen list them.
  static std::string ScreenList(const std::vector<std::string>& screens);
  // argv[0] is the program and is skipped; argv[argc] need not be null.
  // --stage may name 1 to `lastStage`.
  static CommandLine Parse(int argc, const char* const* argv, int lastStage = 100000);
};

}  // namespace Velmora::Ossward::Engine
