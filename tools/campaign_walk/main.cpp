// Walks the whole campaign with a plain, greedy player to show whether the
// authored content can be won stage by stage on the gold earlier stages pay,
// and what the economy looks like on the way.
//
// The player summons the dearest unit it can afford, keeps the Revenant a
// little behind its front line (falling back when hurt), casts its staffs
// whenever a soldier is ahead, plays every destiny card at once and rallies
// on graveyard stages. Between battles it buys the next staff, unlocks the
// next unit (saving half its price first) and upgrades the cheapest unit, and
// spends skill points on the battle skills in a fixed order. It owns no
// armour and never enhances anything (its staffs cast at --enhance, default
// 0), so the real game is easier than this.
// Every battle is paid by the game's own reward rules, and every item it
// drops (the game's loot roll) is sold at once.
//
//   campaign_walk [content folder] [last stage] [--no-skills] [--doubled] [--seed N] [--enhance N]
//
// --doubled takes the double-rewards offer after every victory; --seed
// starts the battles' seeds elsewhere (default 1234), for other luck;
// --enhance casts every staff as enhanced N times (0 to the items'
// maxEnhancement), so a change to a spell's enhancement rule shows here.
//
// One line per stage: retries needed, battle seconds of the win, hero level,
// gold left, unit levels; then the share of each mission type a win met, and
// one line per region of the economy: the gold the battles paid, the drops
// and the gold their sale brought, and the hero's level at the region's end
// against the level the content is tuned for. Exits with 2 when a stage is
// not won, 3 when selling drops paid as much as the battles in a region or
// the hero's level left the tuned band (not checked with --doubled).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleSimulation.h"
#include "common/Random.h"
#include "data/ContentLoader.h"
#include "engine/core/Assets.h"
#include "progress/Loot.h"
#include "progress/PlayerProfile.h"
#include "progress/Progression.h"

namespace {

using namespace Velmora::Ossward;
using namespace Velmora::Ossward::Data;
using Battle::BattleResult;
using Battle::BattleSimulation;
using Battle::CombatantKind;
using Battle::HeroBonuses;
using Battle::Team;

constexpr int MaxAttempts = 8;
constexpr float StepSeconds = 1.0f / 30;
constexpr float GiveUpSeconds = 900;
constexpr float HeroBehindFront = 250;
constexpr int Regions = BattleConfig::StageCount / Progress::Loot::StagesPerRegion;

// The hero level the content is tuned for at the end of each region (after
// its boss), and how far a walk may stray from it: about seven levels a
// region. generate_content.py sets the experience curve for this pace.
constexpr int ExpectedLevelAtRegionEnd[Regions] = {13, 21, 28, 36, 43, 50, 58, 65, 72, 79};
constexpr int LevelTolerance = 3;

void AddBonus(HeroBonuses& b, HeroSkillEffect effect, float v) {
  switch (effect) {
    case HeroSkillEffect::HeroHp: b.heroHp += v; break;
    case HeroSkillEffect::HeroRegen: b.heroRegen += v; break;
    case HeroSkillEffect::HeroMoveSpeed: b.heroMoveSpeed += v; break;
    case HeroSkillEffect::HeroDefense: b.heroDamageReduction += v; break;
    case HeroSkillEffect::ManaMax: b.manaMax += v; break;
    case HeroSkillEffect::ManaRegen: b.manaRegen += v; break;
    case HeroSkillEffect::ManaCost: b.manaCostReduction += v; break;
    case HeroSkillEffect::SoulRegen: b.soulRegen += v; break;
    case HeroSkillEffect::SoulMax: b.soulMax += v; break;
    case HeroSkillEffect::SummonCooldown: b.summonCooldownReduction += v; break;
    case HeroSkillEffect::StaffEnhancement: b.staffEnhancement += static_cast<int>(v); break;
    case HeroSkillEffect::AuraAttack: b.auraAttack += v; break;
    case HeroSkillEffect::AuraMoveSpeed: b.auraMoveSpeed += v; break;
    case HeroSkillEffect::AuraDefense: b.auraDamageReduction += v; break;
    case HeroSkillEffect::AuraSkillChance: b.auraSkillChance += v; break;
    case HeroSkillEffect::AuraRegen: b.auraRegen += v; break;
    case HeroSkillEffect::AuraAttackSpeed: b.auraAttackSpeed += v; break;
    case HeroSkillEffect::AuraRadius: b.auraRadius += v; break;
    case HeroSkillEffect::AuraBerserk: b.auraBerserk += v; break;
    default: break;  // rewards and loot only
  }
}

bool MissionMet(const StageMission& m, const BattleSimulation& sim) {
  const float v = m.value;
  switch (m.type) {
    case MissionType::ClearWithin: return sim.Elapsed() <= v;
    case MissionType::StaffKills: return static_cast<float>(sim.SpellKills()) >= v;
    case MissionType::MaxUnitLosses: return static_cast<float>(sim.UnitLosses()) <= v;
    case MissionType::HeroHpAbove: return sim.Hero().Hp >= sim.Hero().MaxHp * v;
    case MissionType::SummonUnit: return m.unit && static_cast<float>(sim.SummonCount(*m.unit)) >= v;
    case MissionType::ForbidUnit: return !m.unit || sim.SummonCount(*m.unit) == 0;
    case MissionType::CartHpAbove: return sim.Cart() && sim.Cart()->Hp >= sim.Cart()->MaxHp * v;
    case MissionType::CardsLeft: return static_cast<float>(sim.Cards().size()) >= v;
  }
  return false;
}

struct Player {
  Progress::PlayerProfile profile;  // gold, hero level and experience, skill points, campaign
  std::map<std::string, int> unitLevels;
  std::map<std::string, int> skillLevels;
  std::vector<const SpellData*> staffs;
  std::vector<const SpellData*> equipped;

  int Level(const UnitData& u) const {
    auto it = unitLevels.find(u.id);
    return it == unitLevels.end() ? 0 : it->second;
  }
};

// What one region paid.
struct RegionEconomy {
  long battleGold = 0;  // every battle, lost ones included (kill gold)
  long saleGold = 0;
  long exp = 0;
  int drops = 0;
  int battles = 0;
  int heroLevel = 0;  // at the end of the region
};

class Walk {
 public:
  Walk(const GameContent& content, bool useSkills, bool doubled, int enhance)
      : c(content), m_UseSkills(useSkills), m_Doubled(doubled), m_Enhance(enhance) {
    for (const UnitData* u : c.menu->units)
      if (u->unlockGold <= 0) p.unitLevels[u->id] = 1;
    p.staffs = c.items->starterStaffs;
    p.equipped = p.staffs;
  }

  // Plays one battle; true on a win.
  bool Play(const StageData& stage, int seed, float& seconds) {
    HeroBonuses bonuses{};
    if (m_UseSkills)
      for (const HeroSkill& s : c.heroSkills->skills)
        if (auto it = p.skillLevels.find(s.id); it != p.skillLevels.end())
          AddBonus(bonuses, s.effect, s.perLevel * it->second);
    BattleSimulation sim(*c.battle, stage, seed, bonuses);
    int lane = 0;
    while (sim.Result() == BattleResult::InProgress && sim.Elapsed() < GiveUpSeconds) {
      Command(sim, lane);
      sim.Step(StepSeconds);
    }
    seconds = sim.Elapsed();
    const bool won = sim.Result() == BattleResult::Victory;
    if (won)
      for (const StageMission& m : stage.missions) {
        auto& t = m_Missions[std::string(EnumName(m.type))];
        ++t.second;
        if (MissionMet(m, sim)) ++t.first;
      }
    RegionEconomy& region = m_Economy[static_cast<std::size_t>(Progress::Loot::RegionLevel(stage.number) % Regions)];
    ++region.battles;
    Progress::BattleRewards rewards =
        Progress::Progression::Grant(p.profile, *c.progression, stage, won, sim.DefeatedEnemyHp(), bonuses);
    region.battleGold += rewards.gold;
    region.exp += rewards.exp;
    if (won && m_Doubled) {
      Progress::Progression::GrantAgain(p.profile, *c.progression, rewards);
      region.battleGold += rewards.gold;
      region.exp += rewards.exp;
    }
    // Everything that drops is sold at once.
    Random lootRandom(seed ^ 0x5bd1e995);
    std::vector<Progress::Drop> drops;
    Progress::Loot::Roll(*c.items, sim.Defeated(), stage.number, bonuses, lootRandom, drops);
    for (const Progress::Drop& d : drops) {
      const int price = c.items->SellPrice(d.kind, d.id, d.enhancement);
      p.profile.gold += price;
      region.saleGold += price;
      ++region.drops;
    }
    SpendSkillPoints();
    region.heroLevel = p.profile.heroLevel;
    return won;
  }

  void Shop() {
    for (const StaffItem& staff : c.items->staffs) {
      if (!staff.spell || std::find(p.staffs.begin(), p.staffs.end(), staff.spell) != p.staffs.end()) continue;
      if (staff.soldInShop && p.profile.gold >= 3L * staff.shopPrice) {
        p.profile.gold -= staff.shopPrice;
        p.staffs.push_back(staff.spell);
      }
      break;
    }
    // Mend and the two newest attack staffs fill the three slots.
    p.equipped.clear();
    for (const SpellData* s : p.staffs)
      if (s->kind == SpellKind::Mend) p.equipped.push_back(s);
    for (auto it = p.staffs.rbegin();
         it != p.staffs.rend() && static_cast<int>(p.equipped.size()) < c.items->staffSlots; ++it)
      if ((*it)->kind != SpellKind::Mend) p.equipped.push_back(*it);

    for (bool spent = true; spent;) {
      spent = false;
      const UnitData* next = nullptr;
      for (const UnitData* u : c.menu->units)
        if (p.Level(*u) == 0) {
          next = u;
          break;
        }
      if (next && p.profile.gold >= next->unlockGold) {
        p.profile.gold -= next->unlockGold;
        p.unitLevels[next->id] = 1;
        spent = true;
        continue;
      }
      const long reserve = next ? next->unlockGold / 2 : 0;
      const UnitData* cheapest = nullptr;
      for (const UnitData* u : c.menu->units) {
        const int level = p.Level(*u);
        if (level > 0 && level < UnitData::MaxLevel &&
            (!cheapest || u->UpgradeCost(level) < cheapest->UpgradeCost(p.Level(*cheapest))))
          cheapest = u;
      }
      if (cheapest && p.profile.gold - cheapest->UpgradeCost(p.Level(*cheapest)) >= reserve) {
        p.profile.gold -= cheapest->UpgradeCost(p.Level(*cheapest));
        ++p.unitLevels[cheapest->id];
        spent = true;
      }
    }
  }

  const Player& State() const { return p; }
  const std::map<std::string, std::pair<int, int>>& Missions() const { return m_Missions; }
  const RegionEconomy& Economy(int region) const { return m_Economy[static_cast<std::size_t>(region)]; }

 private:
  void Command(BattleSimulation& sim, int& lane) {
    auto levelOf = [this](const UnitData& u) { return std::max(1, p.Level(u)); };
    if (sim.Mode() == StageMode::Destiny) {
      while (!sim.Cards().empty()) sim.PlayCard(0, levelOf);
      return;
    }
    std::vector<const UnitData*> owned;
    for (const UnitData* u : c.menu->units)
      if (p.Level(*u) > 0) owned.push_back(u);
    std::sort(owned.begin(), owned.end(), [](auto* a, auto* b) { return a->soulCost > b->soulCost; });
    for (const UnitData* u : owned) {
      const auto r = sim.TrySummon(*u, p.Level(*u), lane);
      if (r == Battle::SummonResult::Summoned) {
        lane = (lane + 1) % std::max(1, sim.Lanes());
        break;
      }
      // Saves up for a dear unit it nearly affords instead of spending on a cheap one.
      if (r == Battle::SummonResult::NotEnoughSoul && sim.Soul() < 0.6f * static_cast<float>(u->soulCost)) break;
    }
    if (sim.Mode() == StageMode::Graveyard && !owned.empty() &&
        sim.Mana() >= static_cast<float>(c.battle->graveyardRallyMana))
      sim.TryRally(*owned.front(), p.Level(*owned.front()));

    const auto& hero = sim.Hero();
    bool soldierAhead = false;
    float front = BattleSimulation::HeroStartX;
    for (const auto* body : sim.Combatants()) {
      if (!body->IsAlive()) continue;
      if (body->Team == Team::Kingdom && body->Kind != CombatantKind::Base && body->X - hero.X < 450 &&
          body->X - hero.X > -10)
        soldierAhead = true;
      if (body->Kind == CombatantKind::Unit) front = std::max(front, body->X);
    }
    for (const SpellData* s : p.equipped) {
      if (s->kind == SpellKind::Mend) {
        if (hero.Hp < 0.7f * hero.MaxHp) sim.TryCast(*s, m_Enhance);
      } else if (s->kind == SpellKind::Harvest) {
        if (sim.Soul() < 30) sim.TryCast(*s, m_Enhance);
      } else if (soldierAhead) {
        sim.TryCast(*s, m_Enhance);
      }
    }
    sim.HeroTargetX = hero.Hp < 0.4f * hero.MaxHp ? BattleSimulation::HeroStartX
                                                  : std::max(BattleSimulation::HeroStartX, front - HeroBehindFront);
  }

  void SpendSkillPoints() {
    static const char* const order[] = {
        "soul_siphon",  "war_banner",  "defense_aura",    "sturdy_bones",   "bone_armor",    "soul_vessel",
        "swift_rising", "frenzy",      "skill_aura",      "unholy_mending", "undying_flesh", "wide_dominion",
        "last_stand",   "death_march", "dark_meditation", "staff_mastery",  "deep_well",     "frugal_caster"};
    int& points = p.profile.skillPoints;
    for (bool any = true; any && points > 0;) {
      any = false;
      for (const char* id : order) {
        const HeroSkill* s = c.heroSkills->Find(id);
        if (s && points > 0 && p.skillLevels[id] < s->maxLevel) {
          ++p.skillLevels[id];
          --points;
          any = true;
        }
      }
    }
  }

  const GameContent& c;
  bool m_UseSkills;
  bool m_Doubled;
  int m_Enhance;  // every staff's enhancement
  Player p;
  std::map<std::string, std::pair<int, int>> m_Missions;
  RegionEconomy m_Economy[Regions];
};

// One line per region; true when selling drops paid less than the battles
// in every region and the hero kept to the tuned pace (a player doubling
// every reward is meant to run ahead of it, so then only shown).
bool PrintEconomy(const Walk& walk, int lastStage, bool checkPace, int enhance) {
  std::printf("economy by region, staffs +%d\n", enhance);
  std::printf("region  battles  battle gold   drops   sale gold  sale/battle  battle exp  hero  tuned\n");
  bool sound = true;
  for (int r = 0; r < Regions && r * Progress::Loot::StagesPerRegion < lastStage; ++r) {
    const RegionEconomy& e = walk.Economy(r);
    const bool complete = (r + 1) * Progress::Loot::StagesPerRegion <= lastStage;
    const int tuned = ExpectedLevelAtRegionEnd[r];
    const bool saleOver = e.saleGold >= e.battleGold;
    const bool offPace = checkPace && complete && std::abs(e.heroLevel - tuned) > LevelTolerance;
    sound = sound && !saleOver && !offPace;
    const double share =
        e.battleGold > 0 ? 100.0 * static_cast<double>(e.saleGold) / static_cast<double>(e.battleGold) : 0.0;
    std::printf("%6d  %7d  %11ld  %6d  %10ld  %10.0f%%  %10ld  %4d  %5d%s%s\n", r + 1, e.battles, e.battleGold, e.drops,
                e.saleGold, share, e.exp, e.heroLevel, tuned, saleOver ? "  SALE OVER BATTLE PAY" : "",
                offPace ? "  OFF PACE" : "");
  }
  return sound;
}

}  // namespace

int main(int argc, char** argv) {
  const char* root = "content";
  int lastStage = BattleConfig::StageCount;
  bool useSkills = true;
  bool doubled = false;
  int seedBase = 1234;
  int enhance = 0;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-skills") == 0) {
      useSkills = false;
    } else if (std::strcmp(argv[i], "--doubled") == 0) {
      doubled = true;
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seedBase = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--enhance") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const long v = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0' || v < 0 || v > 1000000L) {
        std::fprintf(stderr, "campaign_walk: --enhance takes a whole number, 0 or more, not \"%s\"\n", argv[i]);
        return 1;
      }
      enhance = static_cast<int>(v);
    } else if (positional == 0) {
      root = argv[i];
      ++positional;
    } else if (positional == 1) {
      lastStage = std::clamp(std::atoi(argv[i]), 1, BattleConfig::StageCount);
      ++positional;
    } else {
      std::fprintf(stderr,
                   "usage: campaign_walk [content folder] [last stage] [--no-skills] [--doubled] [--seed N] "
                   "[--enhance N]\n");
      return 1;
    }
  }
  Engine::Assets::SetContentRoot(root);
  GameContent content;
  std::vector<std::string> problems;
  if (!LoadGameContent(content, problems)) {
    for (const auto& line : problems) std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
  }
  if (enhance > content.items->maxEnhancement) {
    std::fprintf(stderr, "campaign_walk: --enhance %d is above the staffs' most, %d\n", enhance,
                 content.items->maxEnhancement);
    return 1;
  }
  std::printf("campaign walk: seeds from %d, staffs +%d%s%s\n", seedBase, enhance, useSkills ? "" : ", no skills",
              doubled ? ", doubled rewards" : "");
  Walk walk(content, useSkills, doubled, enhance);
  int walls = 0;
  for (int n = 1; n <= lastStage; ++n) {
    const StageData* stage = content.stages->Find(n);
    if (!stage) {
      std::fprintf(stderr, "stage %d is missing\n", n);
      return 1;
    }
    int attempts = 0;
    bool won = false;
    float seconds = 0;
    while (!won && attempts < MaxAttempts) {
      ++attempts;
      won = walk.Play(*stage, seedBase + 77 * attempts + n, seconds);
    }
    walk.Shop();
    if (!won) ++walls;
    std::string levels;
    for (const UnitData* u : content.menu->units)
      if (walk.State().Level(*u) > 0) levels += std::to_string(walk.State().Level(*u)) + " ";
    std::printf("stage %3d %-9s %s tries %d  %4.0f s  hero %3d  gold %8d  units %s\n", n,
                std::string(EnumName(stage->mode)).c_str(), won ? "won " : "WALL", attempts, seconds,
                walk.State().profile.heroLevel, walk.State().profile.gold, levels.c_str());
  }
  for (const auto& [type, tally] : walk.Missions())
    std::printf("missions %-13s met in %d of %d wins\n", type.c_str(), tally.first, tally.second);
  std::printf("%d stage(s) not won in %d tries\n", walls, MaxAttempts);
  const bool sound = PrintEconomy(walk, lastStage, !doubled, enhance);
  if (walls > 0) return 2;
  return sound ? 0 : 3;
}
