// Mixes the menus and one battle offline, through the game's own sound rules,
// mixer and limiter, and prints what a player would hear of it.
//
//   mix_render STAGE... [--seed N] [--level N] [--strategy NAME] [--wav FILE]
//              [--menu-seconds S] [--content DIR] [--audio DIR]
//
// Each STAGE (a number, 1 to 120) is played by battle_sim's scripted player
// with the seed (default 1) at the level (default 1). One table row per
// stage: samples at or over full scale, true peak, the loudest 3 s, the
// median of the effects' loudness over the music's in the battle's 3 s
// windows, the menus' and the battle's median 3 s loudness, and the share
// of effect plays that cut another sound off. --wav writes the mix of the
// (last) stage as 16-bit WAV. The clips come from --audio (default: the
// build's generated/audio) after the content's own audio folder.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "MixRender.h"

namespace {

using namespace Velmora::Ossward;

bool ParseInt(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

int main(int argc, char** argv) {
  MixRender::Options options;
  options.content = OSSWARD_CONTENT_DIR;
  std::string audio = OSSWARD_GENERATED_AUDIO_DIR;
  std::vector<int> stages;
  bool ok = true;
  for (int i = 1; i < argc && ok; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    long v = 0;
    if (a == "--seed" && hasValue) {
      ok = ParseInt(argv[++i], INT32_MIN, INT32_MAX, v);
      options.seed = static_cast<std::int32_t>(v);
    } else if (a == "--level" && hasValue) {
      ok = ParseInt(argv[++i], 1, 1000, v);
      options.level = static_cast<int>(v);
    } else if (a == "--menu-seconds" && hasValue) {
      ok = ParseInt(argv[++i], 0, 600, v);
      options.menuSeconds = static_cast<float>(v);
    } else if (a == "--strategy" && hasValue) {
      ok = Tools::ParseStrategy(argv[++i], options.strategy);
    } else if (a == "--wav" && hasValue) {
      options.wav = argv[++i];
    } else if (a == "--content" && hasValue) {
      options.content = argv[++i];
    } else if (a == "--audio" && hasValue) {
      audio = argv[++i];
    } else if (!a.starts_with("--") && ParseInt(argv[i], 1, 100000, v)) {
      stages.push_back(static_cast<int>(v));
    } else {
      ok = false;
    }
  }
  if (!ok || stages.empty()) {
    std::fprintf(stderr,
                 "usage: mix_render STAGE... [--seed N] [--level N] [--strategy cheapest|dearest|idle] [--wav FILE]\n"
                 "                  [--menu-seconds S] [--content DIR] [--audio DIR]\n");
    return 2;
  }
  options.audioFolders = {options.content + "/audio", audio};
  std::vector<MixRender::Result> results;
  for (int stage : stages) {
    options.stage = stage;
    MixRender::Result r;
    std::string error;
    if (!MixRender::Render(options, r, error)) {
      std::fprintf(stderr, "mix_render: %s\n", error.c_str());
      return 1;
    }
    results.push_back(r);
  }
  std::printf("seed %d, level %d, strategy %s\n\n%s", options.seed, options.level,
              Tools::StrategyName(options.strategy), MixRender::Table(results).c_str());
  return 0;
}
