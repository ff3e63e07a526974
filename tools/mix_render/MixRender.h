#pragma once
// The offline mix of a real battle: a stretch of the menus, then one stage
// played by the battle tools' scripted player with a seed, its events turned
// into sounds by the game's own battle sound mapping, audio player rules and
// voice pool, and every voice mixed by the engine's mixer and limiter, the
// very code the game plays through. What comes out is measured as a player
// hears it (and optionally written as a WAV).

#include <cstdint>
#include <string>
#include <vector>

#include "ScriptedPlayer.h"

namespace Velmora::Ossward::MixRender {

struct Options {
  int stage = 1;
  std::int32_t seed = 1;
  int level = 1;
  Tools::Strategy strategy = Tools::Strategy::Cheapest;
  std::string content;                    // the content folder
  std::vector<std::string> audioFolders;  // where the clips are, in order
  std::string wav;                        // empty: none written
  float menuSeconds = 20;                 // of title music and clicks before the battle
  float giveUpSeconds = 900;
};

struct Result {
  std::string stage;    // "1-1"
  std::string outcome;  // "Victory", "Defeat", "Undecided"
  float battleSeconds = 0;
  std::int64_t fullScaleSamples = 0;  // at or over full scale, both channels
  double truePeakDb = -200;
  double loudest3sLufs = -200;        // the loudest short-term (3 s) loudness, everything
  double medianEffectsOverMusic = 0;  // LU, over the battle's 3 s windows with effects
  double menuMedianLufs = -200;       // median short-term loudness of the menus
  double battleMedianLufs = -200;     // and of the battle
  int plays = 0;                      // effects started in the battle
  int steals = 0;                     // of which cut another sound off
  double StealPercent() const { return plays > 0 ? 100.0 * steals / plays : 0; }
  double BattleOverMenu() const { return battleMedianLufs - menuMedianLufs; }
};

// False with a reason when the content or the stage cannot be had.
bool Render(const Options& options, Result& result, std::string& error);

// A Markdown table of the results, one row each.
std::string Table(const std::vector<Result>& results);

}  // namespace Velmora::Ossward::MixRender
