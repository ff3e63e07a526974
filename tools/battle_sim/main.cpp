// Plays one stage of the authored content headless and prints how it went,
// or every stage of the campaign over several levels and seeds.
//
//   battle_sim STAGE [--seed N] [--strategy NAME] [--level N] [--units N] [--enhance N] [--content DIR]
//   battle_sim --table [--seeds N] [--seed FIRST] [--levels A,B,...] [--strategy NAME] [--units N] [--enhance N]
//              [--content DIR]
//
// STAGE is a stage number (1 to 120) or an asset name such as "stage_007".
// A seed is any 32-bit number, signed or unsigned (the game seeds a battle
// with a millisecond tick count that wraps; 4294967295 is the battle of -1).
// --table plays stages 1 to 120 at each level (default 1,3,10,20) with the
// seeds FIRST (default 1) onward, N of them (default 10), and prints one row
// per stage: victories, defeats and battles still undecided after 900 s. It
// exits with 3 when any battle was left undecided.
// The player owns every unit of the menu catalogue at --level (default 1)
// and the starter staffs, enhanced --enhance times (default 0, at most the
// items' maxEnhancement), so a change to a spell's enhancement rule shows in
// the table. Strategies:
//   cheapest  summon the cheapest unit it can afford (the default)
//   dearest   summon the dearest unit it can afford
//   idle      never summon or cast: what the kingdom does on its own
// Every strategy but idle casts its staffs in turn whenever mana allows,
// plays destiny cards as they come, rallies on graveyard stages and walks
// the Revenant a little behind the army's front.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptedPlayer.h"
#include "battle/BattleSimulation.h"
#include "data/ContentLoader.h"
#include "engine/core/Assets.h"

namespace {

using namespace Velmora::Ossward;
using Battle::BattleResult;
using Battle::BattleSimulation;
using Battle::Combatant;
using Battle::CombatantKind;

constexpr float Frame = 1.0f / 60.0f;
constexpr float GiveUpSeconds = 900;

const Data::GameContent* s_Content = nullptr;

using Tools::ScriptedPlayer;
using Tools::Strategy;

struct Options {
  std::string stage;
  std::int32_t seed = 1;
  int level = 1;
  int units = 0;    // 0: every unit of the menu catalogue
  int enhance = 0;  // the staffs' enhancement
  Strategy strategy = Strategy::Cheapest;
  std::string content = OSSWARD_CONTENT_DIR;
  bool table = false;
  int seeds = 10;
  std::vector<int> levels = {1, 3, 10, 20};
};

void Usage() {
  std::fprintf(
      stderr,
      "usage: battle_sim STAGE [--seed N] [--strategy cheapest|dearest|idle] [--level N] [--units N] [--enhance N] "
      "[--content DIR]\n"
      "       battle_sim --table [--seeds N] [--seed FIRST] [--levels A,B,...] [--strategy NAME] [--units N] "
      "[--enhance N] [--content DIR]\n");
}

// Whole decimal numbers only: a typo must not quietly become stage 0.
bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
  out = static_cast<int>(v);
  return true;
}

// Every 32-bit seed, written signed (-2147483648 to 2147483647) or unsigned
// (up to 4294967295, the same bits as the signed number).
bool ParseSeed(const char* text, std::int32_t& out) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > static_cast<long long>(UINT32_MAX))
    return false;
  out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return true;
}

bool ParseLevels(const char* text, std::vector<int>& out) {
  out.clear();
  std::string rest = text;
  for (std::size_t at = 0; at <= rest.size();) {
    const std::size_t comma = std::min(rest.find(',', at), rest.size());
    int level = 0;
    if (!ParseInt(rest.substr(at, comma - at).c_str(), level)) return false;
    out.push_back(level);
    at = comma + 1;
  }
  return !out.empty();
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--seed" && hasValue) {
      if (!ParseSeed(argv[++i], o.seed)) return false;
    } else if (a == "--level" && hasValue) {
      if (!ParseInt(argv[++i], o.level)) return false;
    } else if (a == "--units" && hasValue) {
      if (!ParseInt(argv[++i], o.units) || o.units < 0) return false;
    } else if (a == "--enhance" && hasValue) {
      if (!ParseInt(argv[++i], o.enhance) || o.enhance < 0) return false;
    } else if (a == "--content" && hasValue) {
      o.content = argv[++i];
    } else if (a == "--table") {
      o.table = true;
    } else if (a == "--seeds" && hasValue) {
      if (!ParseInt(argv[++i], o.seeds) || o.seeds < 1) return false;
    } else if (a == "--levels" && hasValue) {
      if (!ParseLevels(argv[++i], o.levels)) return false;
    } else if (a == "--strategy" && hasValue) {
      if (!Tools::ParseStrategy(argv[++i], o.strategy)) return false;
    } else if (o.stage.empty() && !a.starts_with("--")) {
      o.stage = a;
    } else {
      return false;
    }
  }
  return o.table != !o.stage.empty();
}

const Data::StageData* FindStage(const Data::GameContent& content, const std::string& name) {
  int number = 0;
  if (ParseInt(name.c_str(), number)) return content.stages->Find(number);
  return Engine::Assets::Load<Data::StageData>(name);
}

const char* ResultName(BattleResult r) {
  switch (r) {
    case BattleResult::Victory: return "Victory";
    case BattleResult::Defeat: return "Defeat";
    default: return "Undecided";
  }
}

// One battle played to its end or to the give-up time.
struct PlayedBattle {
  BattleSimulation sim;
  int summons = 0;

  PlayedBattle(const Data::GameContent& content, const Data::StageData& stage, const Options& options,
               std::int32_t seed, int level)
      : sim(*content.battle, stage, seed, Battle::HeroBonuses{}) {
    ScriptedPlayer player(content, options.strategy, level, options.units, options.enhance);
    auto counter = sim.Spawned.Connect([this](const Combatant& b) {
      if (b.Kind == CombatantKind::Unit) ++summons;
    });
    while (sim.Result() == BattleResult::InProgress && sim.Elapsed() < GiveUpSeconds) {
      player.Command(sim);
      sim.Step(Frame);
    }
  }
};

void PrintOne(const Data::StageData& stage, const Options& options) {
  const PlayedBattle battle(*s_Content, stage, options, options.seed, options.level);
  const BattleSimulation& sim = battle.sim;
  std::printf("stage %s (%s), staffs +%d, seed %d: %s after %.1f s\n", stage.Label().c_str(),
              std::string(Data::EnumName(stage.mode)).c_str(), options.enhance, options.seed, ResultName(sim.Result()),
              sim.Elapsed());
  std::printf("  soul %.0f of %.0f, mana %.0f of %.0f\n", sim.Soul(), sim.SoulMax(), sim.Mana(), sim.ManaMax());
  std::printf("  units %d, losses %d; defeated %zu (%d by staffs); hero hp %.0f of %.0f\n", battle.summons,
              sim.UnitLosses(), sim.Defeated().size(), sim.SpellKills(), sim.Hero().Hp, sim.Hero().MaxHp);
  if (sim.Mode() == Data::StageMode::Graveyard) {
    std::printf("  points %d to %d (%d to win)\n", sim.UndeadPoints(), sim.KingdomPoints(), sim.PointsToWin());
  }
  if (const Combatant* cart = sim.Cart()) {
    std::printf("  cart hp %.0f of %.0f, %.0f%% of the way\n", cart->Hp, cart->MaxHp, 100 * sim.CartProgress());
  }
}

// Every stage at every level over the seeds; true when every battle ended.
bool PrintTable(const Options& options) {
  std::printf(
      "Outcomes after at most %.0f s: V victories, D defeats, U undecided; seeds %d to %d, strategy %s%s, "
      "staffs +%d\n",
      GiveUpSeconds, options.seed, options.seed + (options.seeds - 1), Tools::StrategyName(options.strategy),
      options.units > 0 ? (", first " + std::to_string(options.units) + " units").c_str() : "", options.enhance);
  std::printf("stage %-5s %-9s", "", "mode");
  for (int level : options.levels) std::printf("  %-14s", ("level " + std::to_string(level)).c_str());
  std::printf("  %s\n", "longest");
  struct Tally {
    int won = 0, lost = 0, open = 0;
  };
  std::vector<Tally> totals(options.levels.size());
  for (int number = 1; number <= Data::BattleConfig::StageCount; ++number) {
    const Data::StageData* stage = s_Content->stages->Find(number);
    if (stage == nullptr) {
      std::printf("%5d  missing\n", number);
      continue;
    }
    std::printf("%5d %-5s %-9s", number, stage->Label().c_str(), std::string(Data::EnumName(stage->mode)).c_str());
    float longest = 0;
    for (std::size_t l = 0; l < options.levels.size(); ++l) {
      Tally t;
      for (int k = 0; k < options.seeds; ++k) {
        const auto seed =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(options.seed) + static_cast<std::uint32_t>(k));
        const PlayedBattle battle(*s_Content, *stage, options, seed, options.levels[l]);
        const BattleResult r = battle.sim.Result();
        (r == BattleResult::Victory ? t.won : r == BattleResult::Defeat ? t.lost : t.open)++;
        longest = std::max(longest, battle.sim.Elapsed());
      }
      char cell[48];
      std::snprintf(cell, sizeof cell, "V%d D%d U%d", t.won, t.lost, t.open);
      std::printf("  %-14s", cell);
      totals[l].won += t.won;
      totals[l].lost += t.lost;
      totals[l].open += t.open;
    }
    std::printf("  %5.0f s\n", longest);
    std::fflush(stdout);
  }
  int open = 0;
  std::printf("%-21s", "all stages");
  for (const Tally& t : totals) {
    char cell[48];
    std::snprintf(cell, sizeof cell, "V%d D%d U%d", t.won, t.lost, t.open);
    std::printf("  %-14s", cell);
    open += t.open;
  }
  std::printf("\nundecided battles: %d\n", open);
  return open == 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    Usage();
    return 2;
  }
  Engine::Assets::SetContentRoot(options.content);
  Data::GameContent content;
  std::vector<std::string> problems;
  if (!Data::LoadGameContent(content, problems)) {
    std::fprintf(stderr, "battle_sim: the content in %s cannot be loaded:\n", options.content.c_str());
    for (const auto& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
    return 1;
  }
  s_Content = &content;
  if (options.enhance > content.items->maxEnhancement) {
    std::fprintf(stderr, "battle_sim: --enhance %d is above the staffs' most, %d\n", options.enhance,
                 content.items->maxEnhancement);
    return 2;
  }
  if (options.table) return PrintTable(options) ? 0 : 3;
  const Data::StageData* stage = FindStage(content, options.stage);
  if (stage == nullptr) {
    std::fprintf(stderr, "battle_sim: no stage \"%s\"\n", options.stage.c_str());
    return 1;
  }
  PrintOne(*stage, options);
  return 0;
}
