/*
 * Plays whole battles on a fixed schedule of commands and compares them bit for bit. A Skirmish
 * holds the crowded setup and the schedule, and Play runs it once with a given seed, collecting
 * the events, the final state and each random draw in a Recording. Two recordings must be equal
 * when the seed is the same, and also when targeting goes through the position index in one and
 * the plain scan in the other. A last test follows a small duel and counts its draws exactly,
 * since one draw more or less would shift all that come after it.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"

// How gtest lists a mode case, instead of its bytes; found by argument
// lookup, so it sits with the enumeration.
namespace Velmora::Ossward::Data {
static void PrintTo(StageMode mode, std::ostream* os) { *os << EnumName(mode); }
}  // namespace Velmora::Ossward::Data

namespace BattleTest {
namespace {

using Data::BossPattern;
using Data::SpellKind;
using Data::StageMode;
using Data::UnitSkill;

// Forwards to a seeded generator and records every draw and its answer.
class RecordingRandom final : public Random {
 public:
  explicit RecordingRandom(std::int32_t seed, std::vector<std::string>* trace)
      : Random(1), m_Inner(seed), m_Trace(trace) {}
  int Next(int n) override {
    const int v = m_Inner.Next(n);
    // A call of Next(3) answered with 2 is stored as "I3=2". The bound is part of the text, so a
    // pick from a list of another length shows up even when the answer is the same.
    std::string draw = "I";
    draw += std::to_string(n);
    draw += '=';
    draw += std::to_string(v);
    m_Trace->push_back(std::move(draw));
    return v;
  }
  float NextFloat() override {
    const float v = m_Inner.NextFloat();
    // The float is written as its bits, so a difference too small for normal printing still
    // counts.
    m_Trace->push_back("F=" + Bits(v));
    return v;
  }

 private:
  Random m_Inner;
  std::vector<std::string>* m_Trace;
};

// A crowded battle using most of the rules: every unit skill, splash, the
// boss patterns, stealth, reinforcements, waves and the spells.
struct Skirmish {
  Content content;
  // Both lists point at definitions held by content and are good only as long as this skirmish
  // lives. Their order is fixed, because the schedule picks from them by index.
  std::vector<const Data::UnitData*> deck;
  std::vector<const Data::SpellData*> staffs;

  bool stacked;

  // Stacked: every unit walks at one speed and comes in bursts, and shrieks
  // pin soldiers against their base, so many bodies share one X.
  explicit Skirmish(StageMode mode, bool stackedBodies = false) : stacked(stackedBodies) {
    content.stage.mode = mode;
    content.stage.number = 40;
    content.stage.threatScale = 4;
    content.stage.timeLimit = 400;
    content.config.soulPerSecond = 40;
    content.config.manaPerSecond = 15;
    content.config.stageLength = 1800;
    content.stage.graveyardLaneLength = 1200;
    content.stage.graveyardLanes = stacked ? 20 : 3;  // past the index's own lane buckets
    content.stage.graveyardPoints = 1000;
    content.stage.cartHp = 100000;
    const UnitSkill skills[] = {UnitSkill::None,   UnitSkill::Jump,      UnitSkill::PiercingShot, UnitSkill::Cleave,
                                UnitSkill::Combo,  UnitSkill::Bulwark,   UnitSkill::Bomb,         UnitSkill::Charge,
                                UnitSkill::Freeze, UnitSkill::FireBreath};
    // The index spreads the stats: unit 0 has 80 HP and unit 9 has 170. Units 1, 5 and 9 need the
    // aura for their skill, and unit 6, the bomb thrower, aims at an area.
    int i = 0;
    for (UnitSkill skill : skills) {
      auto& u =
          content.Unit(Words("unit", i), 80 + 10 * i, 8 + i, stacked ? 40.0f : 35.0f + 3 * i, i % 3 == 0 ? 140 : 40);
      u.skill = skill;
      u.skillChance = 0.3f;
      u.skillDamageMultiplier = skill == UnitSkill::Bulwark ? 0.5f : 1.5f;
      u.skillStunSeconds = 0.4f;
      u.skillKnockback = 20;
      u.skillRadius = 50;
      u.skillCount = 2;
      u.skillNeedsAura = i % 4 == 1;
      u.attackIntervalJitter = 0.2f;
      u.summonCooldown = 0.5f;
      u.soulCost = 10;
      if (i == 6) u.targetStyle = Data::TargetStyle::Area;
      deck.push_back(&u);
      ++i;
    }
    auto& militia = content.Enemy("militia", 90, 7, 40, 40);
    militia.threat = 8;
    militia.attackIntervalJitter = 0.3f;
    auto& archer = content.Enemy("archer", 60, 9, 35, 150);
    archer.threat = 10;
    auto& sneak = content.Enemy("sneak", 70, 12, 55, 40);
    sneak.stealth = true;
    sneak.stealthDelay = 1;
    sneak.threat = 12;
    auto& chief = content.Enemy("chief", 300, 10, 25, 50);
    chief.summons = &militia;
    chief.summonCount = 2;
    chief.summonInterval = 6;
    chief.threat = 40;
    auto& paladin = content.Enemy("paladin", 400, 15, 30, 45);
    paladin.pattern = BossPattern::ShieldBash;
    paladin.patternValue = 30;
    paladin.threat = 35;
    auto& mage = content.Enemy("mage", 200, 20, 30, 120);
    mage.pattern = BossPattern::Breath;
    mage.targetStyle = Data::TargetStyle::Area;
    mage.areaRadius = 60;
    mage.threat = 30;
    auto& sweeper = content.Enemy("sweeper", 300, 12, 30, 60);
    sweeper.pattern = BossPattern::Sweep;
    sweeper.patternValue = 3;
    sweeper.threat = 30;
    auto& priest = content.Enemy("priest", 200, 0, 20, 200);
    priest.pattern = BossPattern::HolyAura;
    priest.patternRadius = 150;
    priest.patternValue = 4;
    priest.threat = 25;
    auto& witch = content.Enemy("witch", 150, 5, 25, 100);
    witch.pattern = BossPattern::Polymorph;
    witch.patternInterval = 3;
    witch.threat = 25;
    auto& blink = content.Enemy("blink", 150, 8, 30, 40);
    blink.pattern = BossPattern::Teleport;
    blink.patternInterval = 4;
    blink.patternRadius = 200;
    blink.threat = 20;
    content.Spawns(militia, 5);
    content.Spawns(archer, 3);
    content.Spawns(sneak, 2);
    content.Spawns(chief, 1);
    content.Spawns(paladin, 1);
    content.Spawns(mage, 1);
    content.Spawns(sweeper, 1);
    content.Spawns(priest, 1);
    content.Spawns(witch, 1);
    content.Spawns(blink, 1);
    auto& boss = content.Enemy("lord", 6000, 30, 20, 80);
    boss.isBoss = true;
    boss.pattern = BossPattern::Purify;
    boss.summons = &militia;
    boss.summonCount = 3;
    boss.summonInterval = 10;
    // The other modes play without the boss, although its definition is made for all of them.
    if (mode == StageMode::Normal) content.stage.boss = &boss;

    const SpellKind kinds[] = {SpellKind::Bolt, SpellKind::Grip,     SpellKind::Fire,     SpellKind::Shriek,
                               SpellKind::Mend, SpellKind::Harvest,  SpellKind::Judgment, SpellKind::Tombstone,
                               SpellKind::Rot,  SpellKind::Lightning};
    int k = 0;
    for (SpellKind kind : kinds) {
      auto& s = content.Spell(Words("spell", k++), kind, 40);
      s.manaCost = 20;
      s.maxTargets = 2;
      s.radius = 120;
      s.duration = 1;
      // The stacked push of 5000 is far longer than the 1800 stage or a 1200 graveyard lane, so
      // the soldiers it moves end up against the same limit and share one X.
      s.knockback = stacked ? 5000.0f : 30.0f;
      s.amount = 30;
      s.damageMin = 10;
      s.killChance = 0.2f;
      s.extraTargetEvery = 3;
      staffs.push_back(&s);
    }
    if (mode == StageMode::Destiny) {
      content.stage.destinyUnits = {deck[0], deck[3], deck[7]};
      content.stage.destinySpells = {staffs[2], staffs[6]};
      content.config.destinyCardInterval = 0.7f;
    }
  }

  // Plays a fixed command schedule over an uneven frame-time sequence.
  void Play(BattleSimulation& sim, int steps) const {
    // The list includes a frame of length 0, which must pass without upsetting the replay, and one
    // of 0.1 s, several times longer than the others.
    const float frames[] = {1 / 60.0f, 1 / 30.0f, 0.0f, 0.016f, 0.1f, 1 / 45.0f};
    // Commands go in before the step of the same frame, and the loop ends early once the battle
    // has a result. One schedule serves all modes: a command the mode does not allow is refused,
    // in the same way on each replay.
    for (int i = 0; i < steps && sim.Result() == BattleResult::InProgress; ++i) {
      // The input changes in blocks of 200 steps: full forward, none, then half backward, and
      // round again.
      sim.HeroInput = (i / 200) % 3 == 0 ? 1.0f : ((i / 200) % 3 == 1 ? 0.0f : -0.5f);
      if (i % 350 == 100) sim.HeroTargetX = 600;
      // The whole deck is asked for in a single frame, so units of equal speed start from the same
      // place together and the choice between equal distances is put to the test.
      if (stacked && i % 120 == 0) {
        for (const Data::UnitData* unit : deck) sim.TrySummon(*unit, 1, 0);
      }
      if (i % 7 == 0) {
        // A new unit is tried every 7 steps, going round the deck, with levels from 1 to 20. Lanes
        // run up to 3, or 22 when stacked, one or more past the last lane of the graveyard, so the
        // clamping is used as well.
        sim.TrySummon(*deck[static_cast<std::size_t>(i / 7) % deck.size()], 1 + i % 20, stacked ? i % 23 : i % 4);
      }
      if (i % 23 == 0) sim.TryCast(*staffs[static_cast<std::size_t>(i / 23) % staffs.size()], i % 9);
      if (i % 400 == 0) sim.TryRally(*deck[1], 3);
      if (i % 31 == 0) sim.PlayCard(0, [](const Data::UnitData&) { return 4; });
      sim.Step(frames[i % 6]);
    }
  }
};

// Everything a reader can see of the final state, bit for bit.
std::vector<std::string> Snapshot(const BattleSimulation& sim) {
  std::vector<std::string> s;
  // Floats go in as bits, so two states match only if they agree to the last bit.
  s.push_back(Words("result", static_cast<int>(sim.Result()), Bits(sim.Elapsed()), Bits(sim.Soul()), Bits(sim.Mana()),
                    Bits(sim.DefeatedEnemyHp()), sim.SpellKills(), sim.UnitLosses(), sim.UndeadPoints(),
                    sim.KingdomPoints(), sim.Cards().size(), sim.SpecialWaveTriggered()));
  // Bodies are listed in the simulation's own order and with their ids, so the same bodies in
  // another order count as a difference.
  for (const Combatant* b : sim.Combatants()) {
    s.push_back(Words(b->Id, Bits(b->X), Bits(b->Hp), Bits(b->AttackCooldown), Bits(b->StunTimer),
                      Bits(b->PolymorphTimer), Bits(b->PoisonTimer), b->InAura, b->IsMoving, b->Exposed,
                      b->ChargeReady));
  }
  for (const Combatant* b : sim.Defeated()) s.push_back(Words("defeated", b->Id));
  return s;
}

struct Recording {
  std::vector<std::string> events;
  std::vector<std::string> state;
  std::vector<std::string> draws;
};

Recording Play(const Skirmish& skirmish, std::int32_t seed, bool scans, int steps) {
  // The generator writes straight into run.draws while the battle runs, so run is declared before
  // the simulation and is still there when it ends.
  Recording run;
  BattleSimulation sim(skirmish.content.config, skirmish.content.stage,
                       std::make_unique<RecordingRandom>(seed, &run.draws), HeroBonuses{});
  // The choice is made before the first step, so the whole fight uses one way of finding targets.
  sim.UseReferenceScans(scans);
  EventLog log(sim);
  skirmish.Play(sim, steps);
  run.events = std::move(log.lines);
  run.state = Snapshot(sim);
  return run;
}

class Determinism : public ::testing::TestWithParam<StageMode> {};

TEST_P(Determinism, SameSeedAndCommandsReplayBitForBit) {
  const Skirmish skirmish(GetParam());
  const Recording a = Play(skirmish, 1234, false, 6000);
  const Recording b = Play(skirmish, 1234, false, 6000);
  // Equal but nearly empty recordings would prove little, so the battle must have produced plenty
  // of events and draws first.
  ASSERT_GT(a.events.size(), 1000u);
  EXPECT_GT(a.draws.size(), 100u);
  EXPECT_EQ(a.events, b.events);
  EXPECT_EQ(a.state, b.state);
  EXPECT_EQ(a.draws, b.draws);
  const Recording other = Play(skirmish, 4321, false, 6000);
  EXPECT_NE(a.events, other.events);  // the seed matters
}

// The position index must choose exactly what the plain field scan chooses.
TEST_P(Determinism, IndexedTargetingMatchesTheReferenceScan) {
  // Stacked bodies are the hard case, because many share one X and the index has to break ties
  // just as the scan does. Two layouts and three seeds, each played both ways, make twelve battles
  // a mode.
  for (bool stacked : {false, true}) {
    const Skirmish skirmish(GetParam(), stacked);
    for (std::int32_t seed : {1, 99, 2024}) {
      const Recording indexed = Play(skirmish, seed, false, 6000);
      const Recording scanned = Play(skirmish, seed, true, 6000);
      ASSERT_GT(indexed.events.size(), 1000u);
      EXPECT_EQ(indexed.events, scanned.events) << seed << " " << stacked;
      EXPECT_EQ(indexed.state, scanned.state) << seed << " " << stacked;
      // The draws are compared too, since a wrong choice may change which rolls are made before it
      // shows in the events.
      EXPECT_EQ(indexed.draws, scanned.draws) << seed << " " << stacked;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Determinism,
                         ::testing::Values(StageMode::Normal, StageMode::Destiny, StageMode::Escort,
                                           StageMode::Graveyard),
                         [](const auto& info) { return std::string(Data::EnumName(info.param)); });

// The exact draws of a short fight: one spawn entry still draws its pick, a
// skill chance of 0 still rolls, a jitter of 0 draws nothing.
TEST(DrawTrace, DrawsHappenExactlyWhereTheRulesSay) {
  Content content;
  // Threat comes in at 1 a second and the soldier costs 1000, so five seconds cannot pay for it.
  // The entry is picked once and stays waiting, which is why one integer draw is expected.
  content.config.threatPerSecondFirst = 1;
  content.config.threatPerSecondLast = 1;
  auto& expensive = content.Enemy("expensive");
  expensive.threat = 1000;
  content.Spawns(expensive, 3);
  // Neither side moves, and blows of 1 against 1000 HP kill nobody in this time, so the duel keeps
  // going undisturbed to the end.
  auto& unit = content.Unit("u", 1000, 1, 0);
  unit.skill = UnitSkill::Jump;
  unit.skillChance = 0;
  auto& enemy = content.Enemy("e", 1000, 1, 0);
  enemy.attackIntervalJitter = 0.25f;
  std::vector<std::string> trace;
  BattleSimulation sim(content.config, content.stage, std::make_unique<RecordingRandom>(5, &trace), HeroBonuses{});
  Probe::AddUnit(sim, unit, 1000);
  Probe::AddEnemy(sim, enemy, 1030);
  int unitStrikes = 0;
  int enemyStrikes = 0;
  auto conn = sim.Attacked.Connect([&](const Combatant& a, const Combatant&, UnitSkill s) {
    // The roll against a chance of 0 is made but cannot succeed, so each strike is a plain one.
    EXPECT_EQ(s, UnitSkill::None);
    (a.Unit != nullptr ? unitStrikes : enemyStrikes)++;
  });
  for (int i = 0; i < 300; ++i) sim.Step(1 / 60.0f);
  ASSERT_GT(unitStrikes, 3);
  ASSERT_GT(enemyStrikes, 3);
  ASSERT_FALSE(trace.empty());
  // Searching backwards from position 0 can match only at the start, so this checks the prefix:
  // the first draw is the pick, bounded by 3.
  EXPECT_EQ(trace.front().rfind("I3=", 0), 0u);
  std::size_t ints = 0;
  for (const auto& t : trace) ints += t[0] == 'I' ? 1 : 0;
  EXPECT_EQ(ints, 1u);
  // One pick plus one float a strike: the unit rolls for its skill, the soldier draws its jitter.
  // With 5 unit strikes and 4 enemy strikes the trace would hold 10 entries.
  EXPECT_EQ(trace.size(), 1u + static_cast<std::size_t>(unitStrikes + enemyStrikes));
}

}  // namespace
}  // namespace BattleTest
