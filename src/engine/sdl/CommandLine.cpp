/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, and builds the
 * help text. The first problem puts a message in the error field and ends the pass, while fields
 * set by earlier options keep their values, so a caller has to look at the error before using the
 * rest. Options that take a value move the loop's index past it through a shared helper, and
 * numbers go through a second one that checks their range.
 */
#include "engine/sdl/CommandLine.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace Velmora::Ossward::Engine {

namespace {

// The value after an option, or an error when it is missing or empty.
bool TakeValue(int argc, const char* const* argv, int& i, std::string& value, CommandLine& c) {
  if (i + 1 >= argc || argv[i + 1] == nullptr || argv[i + 1][0] == '\0') {
    c.error = std::string(argv[i]) + " needs a value";
    return false;
  }
  // Leaves the caller's index on the value, so the loop's own increment steps over it: for
  // "--stage 3" at index 1, i becomes 2 and parsing goes on at 3.
  value = argv[++i];
  return true;
}

// A whole number from 1 to `highest` and nothing else.
bool WholeNumber(const std::string& value, int& out, long highest = 100000) {
  char* end = nullptr;
  const long n = std::strtol(value.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
  // refused. The range test comes before the cast, and out is untouched on refusal, so the field
  // keeps its earlier value.
  if (*end != '\0' || n < 1 || n > highest) return false;
  out = static_cast<int>(n);
  return true;
}

}  // namespace

std::string CommandLine::ScreenList(const std::vector<std::string>& screens) {
  std::string list;
  for (const std::string& name : screens) list += (list.empty() ? "" : ", ") + name;
  return list;
}

std::string CommandLine::Usage(const std::vector<std::string>& screens) {
  std::string usage =
      "Usage: ossward [--fullscreen] [--data-dir DIR] [--screen NAME [--stage N] [--autoplay]] [--help]\n"
      "       ossward --screenshot OUT.png --screen NAME [--frames N] [--size WxH] [--data-dir DIR]\n"
      "               [--autoplay] [--stage N]\n"
      "  --fullscreen    fill the screen instead of a 1280x720 window\n"
      "  --data-dir DIR  keep the profile and preferences in DIR\n"
      "  --screen NAME   start on that screen instead of the title (e.g. Battle)\n";
  if (!screens.empty()) usage += "                  the screens: " + ScreenList(screens) + "\n";
  usage +=
      "  --screenshot F  with no window, boot the screen, step N frames (default 2) and save\n"
      "                  what a player would see as the PNG file F (default size 1920x1080;\n"
      "                  a fresh temporary data folder unless --data-dir is given)\n"
      "  --autoplay      in a battle, summon and cast whenever the soul and the mana allow\n"
      "                  (in Destiny, play every card), so a screenshot or a measurement\n"
      "                  shows a fight\n"
      "  --stage N       the stage a battle started with --screen plays (default 1)\n"
      "  --help          show this text\n";
  return usage;
}

// A repeated option overwrites the earlier one. --help does not end the pass, so a bad option
// after it still sets the error.
CommandLine CommandLine::Parse(int argc, const char* const* argv, int lastStage) {
  CommandLine c;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) break;
    const std::string_view arg = argv[i];
    if (arg == "--fullscreen") {
      c.fullscreen = true;
    } else if (arg == "--help" || arg == "-h") {
      c.help = true;
    } else if (arg == "--autoplay") {
      c.autoplay = true;
    } else if (arg == "--stage") {
      std::string value;
      if (!TakeValue(argc, argv, i, value, c)) return c;
      if (!WholeNumber(value, c.stage, lastStage)) {
        c.error = "--stage needs a stage number from 1 to " + std::to_string(lastStage);
        return c;
      }
    } else if (arg == "--data-dir") {
      if (i + 1 >= argc || argv[i + 1] == nullptr || argv[i + 1][0] == '\0') {
        c.error = "--data-dir needs a folder";
        return c;
      }
      c.dataDir = argv[++i];
    } else if (arg.starts_with("--data-dir=")) {
      // Cuts the 11 characters of the prefix: "--data-dir=/tmp/x" gives "/tmp/x".
      c.dataDir = std::string(arg.substr(std::strlen("--data-dir=")));
      if (c.dataDir.empty()) {
        c.error = "--data-dir needs a folder";
        return c;
      }
    } else if (arg == "--screenshot" || arg == "--screen" || arg == "--frames" || arg == "--size") {
      std::string value;
      if (!TakeValue(argc, argv, i, value, c)) return c;
      // The view still names the option, although the index has moved on to its value.
      if (arg == "--screenshot") {
        c.shot.output = value;
      } else if (arg == "--screen") {
        c.shot.screen = value;
      } else if (arg == "--frames") {
        if (!WholeNumber(value, c.shot.frames)) {
          c.error = "--frames needs a whole number from 1 to 100000";
          return c;
        }
      } else if (!SdlBackend::ParseSize(value, c.shot.size)) {
        c.error = "--size needs WIDTHxHEIGHT, e.g. 1920x1080";
        return c;
      }
    } else {
      c.error = "unknown option \"" + std::string(arg) + "\"";
      return c;
    }
  }
  // Tested after the loop because --screen may come before or after --screenshot.
  if (!c.shot.output.empty() && c.shot.screen.empty()) c.error = "--screenshot needs --screen";
  return c;
}

}  // namespace Velmora::Ossward::Engine
