// Plays one stage of the authored content headless and prints how it went.
//
//   battle_sim STAGE [--seed N] [--strategy NAME] [--level N] [--units N] [--content DIR]
//
// STAGE is a stage number (1 to 120) or an asset name such as "stage_007".
// The player owns every unit of the menu catalogue at --level (default 1)
// and the starter staffs. Strategies:
//   cheapest  summon the cheapest unit it can afford (the default)
//   dearest   summon the dearest unit it can afford
//   idle      never summon or cast: what the kingdom does on its own
// Every strategy but idle casts its staffs in turn whenever mana allows,
// plays destiny cards as they come, rallies on graveyard stages and walks
// the Revenant a little behind the army's front.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleSimulation.h"
#include "data/ContentLoader.h"
#include "engine/core/Assets.h"

namespace {

using namespace Velmora::Ossward;
using Battle::BattleResult;
using Battle::BattleSimulation;
using Battle::CombatantKind;

constexpr float Frame = 1.0f / 60.0f;
constexpr float GiveUpSeconds = 900;
constexpr float HeroBehindFront = 150;

enum class Strategy { Cheapest, Dearest, Idle };

struct Options {
  std::string stage;
  int seed = 1;
  int level = 1;
  int units = 0;  // 0: every unit of the menu catalogue
  Strategy strategy = Strategy::Cheapest;
  std::string content = OSSWARD_CONTENT_DIR;
};

void Usage() {
  std::fprintf(stderr,
               "usage: battle_sim STAGE [--seed N] [--strategy cheapest|dearest|idle] [--level N] [--units N] [--content DIR]\n");
}

// Whole decimal numbers only: a typo must not quietly become stage 0.
bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--seed" && hasValue) {
      if (!ParseInt(argv[++i], o.seed)) return false;
    } else if (a == "--level" && hasValue) {
      if (!ParseInt(argv[++i], o.level)) return false;
    } else if (a == "--units" && hasValue) {
      if (!ParseInt(argv[++i], o.units) || o.units < 0) return false;
    } else if (a == "--content" && hasValue) {
      o.content = argv[++i];
    } else if (a == "--strategy" && hasValue) {
      const std::string_view s = argv[++i];
      if (s == "cheapest") {
        o.strategy = Strategy::Cheapest;
      } else if (s == "dearest") {
        o.strategy = Strategy::Dearest;
      } else if (s == "idle") {
        o.strategy = Strategy::Idle;
      } else {
        return false;
      }
    } else if (o.stage.empty() && !a.starts_with("--")) {
      o.stage = a;
    } else {
      return false;
    }
  }
  return !o.stage.empty();
}

const Data::StageData* FindStage(const Data::GameContent& content, const std::string& name) {
  int number = 0;
  if (ParseInt(name.c_str(), number)) return content.stages->Find(number);
  return Engine::Assets::Load<Data::StageData>(name);
}

class Player {
 public:
  Player(const Data::GameContent& content, const Options& options) : m_Options(options) {
    m_Units = content.menu->units;
    std::erase(m_Units, nullptr);
    // The first N units of the army, as a player who has unlocked only those.
    if (options.units > 0 && static_cast<std::size_t>(options.units) < m_Units.size())
      m_Units.resize(static_cast<std::size_t>(options.units));
    std::stable_sort(m_Units.begin(), m_Units.end(),
                     [](const Data::UnitData* a, const Data::UnitData* b) { return a->soulCost < b->soulCost; });
    if (options.strategy == Strategy::Dearest) std::reverse(m_Units.begin(), m_Units.end());
    m_Staffs = content.items->starterStaffs;
    std::erase(m_Staffs, nullptr);
  }

  void Command(BattleSimulation& sim) {
    if (m_Options.strategy == Strategy::Idle) return;
    const int level = m_Options.level;
    while (!sim.Cards().empty() && sim.PlayCard(0, [level](const Data::UnitData&) { return level; })) {
    }
    for (const Data::UnitData* unit : m_Units) {
      if (sim.TrySummon(*unit, level, m_Lane) == Battle::SummonResult::Summoned) {
        m_Lane = (m_Lane + 1) % sim.Lanes();
        break;
      }
    }
    if (!m_Units.empty()) sim.TryRally(*m_Units.front(), level);
    if (!m_Staffs.empty() && sim.TryCast(*m_Staffs[m_NextStaff], 0)) m_NextStaff = (m_NextStaff + 1) % m_Staffs.size();

    float front = -1;
    for (const Battle::Combatant* body : sim.Combatants()) {
      if (body->Kind == CombatantKind::Unit && body->IsAlive()) front = std::max(front, body->X);
    }
    if (front >= 0) sim.HeroTargetX = front - HeroBehindFront;
  }

 private:
  const Options& m_Options;
  std::vector<const Data::UnitData*> m_Units;
  std::vector<const Data::SpellData*> m_Staffs;
  std::size_t m_NextStaff = 0;
  int m_Lane = 0;
};

const char* ResultName(BattleResult r) {
  switch (r) {
    case BattleResult::Victory: return "Victory";
    case BattleResult::Defeat: return "Defeat";
    default: return "Undecided";
  }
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
  const Data::StageData* stage = FindStage(content, options.stage);
  if (stage == nullptr) {
    std::fprintf(stderr, "battle_sim: no stage \"%s\"\n", options.stage.c_str());
    return 1;
  }

  BattleSimulation sim(*content.battle, *stage, options.seed, Battle::HeroBonuses{});
  Player player(content, options);
  int summons = 0;
  auto counter = sim.Spawned.Connect([&summons](const Battle::Combatant& b) {
    if (b.Kind == CombatantKind::Unit) ++summons;
  });
  while (sim.Result() == BattleResult::InProgress && sim.Elapsed() < GiveUpSeconds) {
    player.Command(sim);
    sim.Step(Frame);
  }

  std::printf("stage %s (%s), seed %d: %s after %.1f s\n", stage->Label().c_str(),
              std::string(Data::EnumName(stage->mode)).c_str(), options.seed, ResultName(sim.Result()), sim.Elapsed());
  std::printf("  soul %.0f of %.0f, mana %.0f of %.0f\n", sim.Soul(), sim.SoulMax(), sim.Mana(), sim.ManaMax());
  std::printf("  units %d, losses %d; defeated %zu (%d by staffs); hero hp %.0f of %.0f\n", summons, sim.UnitLosses(),
              sim.Defeated().size(), sim.SpellKills(), sim.Hero().Hp, sim.Hero().MaxHp);
  if (sim.Mode() == Data::StageMode::Graveyard) {
    std::printf("  points %d to %d (%d to win)\n", sim.UndeadPoints(), sim.KingdomPoints(), sim.PointsToWin());
  }
  if (const Battle::Combatant* cart = sim.Cart()) {
    std::printf("  cart hp %.0f of %.0f, %.0f%% of the way\n", cart->Hp, cart->MaxHp, 100 * sim.CartProgress());
  }
  return 0;
}
