/*
 * Checks how enemy soldiers enter a battle and what the special ones do there: spawns paid from a
 * threat budget, the special wave, calls for reinforcements, timed patterns, pattern strikes and
 * stealth. The spawn tests start from FlatThreat, where the budget grows by step length times
 * threatScale, and watch the Spawned signal or the list of combatants. Where chance plays a part,
 * Make also hands out a ScriptedRandom: the test loads its rolls before stepping and then reads
 * calls, where I5 is a whole number drawn below 5 and F a fraction. Definitions are completed
 * before bodies are made from them.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"

namespace BattleTest {
namespace {

using Data::BossPattern;

// Threat per second 1 on every stage, so budgets are easy to follow.
Content FlatThreat() {
  Content content;
  content.config.threatPerSecondFirst = 1;
  content.config.threatPerSecondLast = 1;
  return content;
}

TEST(Waves, EmptySpawnListSendsNothingEvenWithAHurtBoss) {
  Content content = FlatThreat();
  auto& boss = content.Enemy("boss", 100, 0, 0);
  content.stage.boss = &boss;
  auto sim = content.Make();
  // Leaves the boss 10 of its 100 Hp.
  Probe::Damage(*sim, sim->Objective(), 90, HitKind::Spell);
  for (int i = 0; i < 50; ++i) sim->Step(1);
  EXPECT_FALSE(sim->SpecialWaveTriggered());
  // Hero, base and boss: fifty seconds of budget brought nobody.
  EXPECT_EQ(sim->Combatants().size(), 3u);
}

TEST(Waves, BudgetPaysForOneSoldierPerStepAtTheBase) {
  Content content = FlatThreat();
  auto& militia = content.Enemy("militia", 100, 0, 0);
  militia.threat = 10;
  content.Spawns(militia);
  // The budget now grows by 2 per second, so a soldier costing 10 is paid for every five seconds.
  content.stage.threatScale = 2;
  auto sim = content.Make();
  std::vector<float> spawnedAt;
  auto conn = sim->Spawned.Connect([&](const Combatant& b) {
    EXPECT_EQ(b.DefinitionId, "militia");
    EXPECT_FLOAT_EQ(b.X, 2300);
    EXPECT_EQ(b.Lane, 0);
    // Elapsed already includes the running step when the signal is raised, so the first entry is 5
    // and not 4.
    spawnedAt.push_back(sim->Elapsed());
  });
  for (int i = 0; i < 10; ++i) sim->Step(1);
  EXPECT_EQ(spawnedAt, (std::vector<float>{5, 10}));
  // Ten seconds brought 20, and two soldiers cost exactly that.
  EXPECT_FLOAT_EQ(Probe::ThreatBudget(*sim), 0);

  content.stage.threatScale = 25;  // 25 per step covers two soldiers
  auto rich = content.Make();
  rich->Step(1);
  EXPECT_EQ(rich->Combatants().size(), 3u);
  // One soldier leaves per step however rich the budget is: 25 - 10 leaves 15, then 15 + 25 - 10
  // leaves 30. What is not spent is carried over.
  rich->Step(1);
  EXPECT_EQ(rich->Combatants().size(), 4u);
  EXPECT_FLOAT_EQ(Probe::ThreatBudget(*rich), 30);  // not capped
}

TEST(Waves, WeightsBelowOneCountAsOneAndOneEntryStillDraws) {
  Content content = FlatThreat();
  auto& a = content.Enemy("a");
  auto& b = content.Enemy("b");
  auto& c = content.Enemy("c");
  a.threat = b.threat = c.threat = 1;
  // Raised to 1, the weights are 1, 3 and 1, a total of 5. Draw 0 picks a, draws 1 to 3 pick b and
  // draw 4 picks c, and the cases sit on the edges of these ranges.
  content.Spawns(a, 0);
  content.Spawns(b, 3);
  content.Spawns(c, -2);
  struct Case {
    int draw;
    const char* expected;
  };
  for (const Case k : {Case{0, "a"}, Case{1, "b"}, Case{3, "b"}, Case{4, "c"}}) {
    ScriptedRandom* random = nullptr;
    // Make points random at the generator of this new simulation, so the rolls have to be loaded
    // after it and before the first step.
    auto sim = content.Make(random);
    random->ints = {k.draw};
    sim->Step(1);
    ASSERT_EQ(sim->Combatants().size(), 3u);
    EXPECT_EQ(sim->Combatants()[2]->DefinitionId, k.expected);
    EXPECT_EQ(random->calls.front(), "I5");
  }

  Content single = FlatThreat();
  auto& only = single.Enemy("only");
  // Two steps bring only 2 of the 100 needed, so the soldier is picked but never sent.
  only.threat = 100;
  single.Spawns(only, 7);
  ScriptedRandom* random = nullptr;
  auto sim = single.Make(random);
  sim->Step(1);
  sim->Step(1);
  // A list with one entry still draws below its weight of 7. Skipping that draw would shift every
  // later roll in a scripted sequence.
  EXPECT_EQ(random->calls, (std::vector<std::string>{"I7"}));  // the pick is kept until paid for
}

TEST(Waves, GraveyardSoldiersDrawTheirLane) {
  Content content = FlatThreat();
  content.stage.mode = Data::StageMode::Graveyard;
  auto& e = content.Enemy("e");
  e.threat = 1;
  content.Spawns(e);
  ScriptedRandom* random = nullptr;
  auto sim = content.Make(random);
  // The first number picks the soldier, the second its lane; they are drawn in that order.
  random->ints = {0, 3};
  sim->Step(1);
  EXPECT_EQ(random->calls, (std::vector<std::string>{"I1", "I5"}));
  EXPECT_EQ(sim->Combatants().back()->Lane, 3);
  EXPECT_FLOAT_EQ(sim->Combatants().back()->X, 1400);

  content.stage.graveyardLanes = 1;
  // Make points random at the second battle's generator, so calls starts anew. With a single lane
  // there is nothing to choose, and the lane draw is left out.
  auto one = content.Make(random);
  one->Step(1);
  EXPECT_EQ(random->calls, (std::vector<std::string>{"I1"}));
}

TEST(Waves, SpecialWaveStartsAtTheRatioAndSendsItsThreatSpaced) {
  Content content = FlatThreat();
  content.config.specialWaveBaseHpRatio = 0.5f;
  content.config.specialWaveSeconds = 30;  // 30 threat
  auto& soldier = content.Enemy("s", 100, 0, 0);
  // The wave's 30 threat buys three soldiers at this price.
  soldier.threat = 10;
  content.Spawns(soldier);
  auto& boss = content.Enemy("boss", 1000, 0, 0);
  content.stage.boss = &boss;
  auto sim = content.Make();
  // At 501 of 1000 Hp the boss is still just above the ratio, so the next step must not start the
  // wave.
  Probe::Damage(*sim, sim->Objective(), 499, HitKind::Spell);
  sim->Step(0.125f);
  EXPECT_FALSE(sim->SpecialWaveTriggered());
  Probe::Damage(*sim, sim->Objective(), 1, HitKind::Spell);  // exactly half
  std::vector<float> times;
  auto conn = sim->Spawned.Connect([&](const Combatant&) { times.push_back(sim->Elapsed()); });
  // An eighth of a second is exact in binary, so the times can be compared with ==. The soldiers
  // come 0.25 s apart, one every second step, the first in the step that starts the wave. After
  // 2.125 s the ordinary budget is still far below 10, so no other soldier mixes in.
  for (int i = 0; i < 16; ++i) sim->Step(0.125f);
  EXPECT_TRUE(sim->SpecialWaveTriggered());
  EXPECT_EQ(times, (std::vector<float>{0.25f, 0.5f, 0.75f}));
}

TEST(Waves, SpecialWaveNeverStartsWhereTheObjectiveCannotBeHit) {
  Content content = FlatThreat();
  content.stage.mode = Data::StageMode::Escort;
  auto& soldier = content.Enemy("s", 100, 0, 0);
  content.Spawns(soldier);
  auto sim = content.Make();
  // A hit this large would bring any objective that takes damage below the ratio; in this mode it
  // must not start the wave.
  Probe::Damage(*sim, sim->Objective(), 1e9f, HitKind::Spell);
  sim->Step(0.1f);
  EXPECT_FALSE(sim->SpecialWaveTriggered());
}

TEST(Reinforcements, CallsAfterEachIntervalBehindTheCallerUpToTheBase) {
  Content content;
  auto& militia = content.Enemy("militia", 50, 0, 0);
  auto& chief = content.Enemy("chief", 500, 0, 0);
  chief.summons = &militia;
  chief.summonCount = 3;
  chief.summonInterval = 2;
  auto sim = content.Make();
  const Combatant& atBase = Probe::AddEnemy(*sim, chief, 2300);
  const Combatant& ahead = Probe::AddEnemy(*sim, chief, 2200, 0);
  std::vector<float> xs;
  // Connected once the chiefs are in place, and the stage has no spawn list, so xs holds only the
  // soldiers they call.
  auto conn = sim->Spawned.Connect([&](const Combatant& b) { xs.push_back(b.X); });
  sim->Step(1);
  EXPECT_TRUE(xs.empty());
  sim->Step(1);
  // Each soldier stands 30 further back than the one before: 2230, 2260 and 2290 behind the caller
  // at 2200. Behind the caller at the base there is no room, so all three are held at 2300.
  // Callers act in the order they joined.
  EXPECT_EQ(xs, (std::vector<float>{2300, 2300, 2300, 2230, 2260, 2290}));
  // A call sets the timer back to the full interval.
  EXPECT_FLOAT_EQ(atBase.SummonTimer, 2);
  EXPECT_FLOAT_EQ(ahead.SummonTimer, 2);

  // A stunned caller's timer stands still.
  xs.clear();
  // The stun outlasts the five seconds stepped below, in which each chief would otherwise have
  // called twice.
  Probe::Stun(*sim, atBase, 10, false);
  Probe::Stun(*sim, ahead, 10, false);
  for (int i = 0; i < 5; ++i) sim->Step(1);
  EXPECT_TRUE(xs.empty());
}

TEST(Reinforcements, ZeroIntervalNeverCalls) {
  Content content;
  auto& militia = content.Enemy("militia", 50, 0, 0);
  auto& chief = content.Enemy("chief", 500, 0, 0);
  chief.summons = &chief;  // a caller of its own kind
  chief.summonCount = 2;
  // A timer that is always at 0 would look due in every step. As each chief would call two more
  // chiefs, their number would triple each time, to 3 x 3 = 9 after two steps.
  chief.summonInterval = 0;
  (void)militia;
  auto sim = content.Make();
  Probe::AddEnemy(*sim, chief, 2000);
  for (int i = 0; i < 10; ++i) sim->Step(0.1f);
  EXPECT_EQ(sim->Combatants().size(), 3u);
}

// ---- Timed patterns.

TEST(Patterns, PolymorphTakesTheNearestUnitNotYetAFlower) {
  Content content;
  auto& unit = content.Unit("u", 100, 0, 0);
  auto& witch = content.Enemy("witch", 100, 0, 0);
  witch.pattern = BossPattern::Polymorph;
  witch.patternInterval = 1;
  witch.patternRadius = 400;
  // Longer than the rest of the test, so the first flower has not turned back by the third cast.
  witch.patternSeconds = 3;
  auto sim = content.Make();
  const Combatant& far = Probe::AddUnit(*sim, unit, 500);
  const Combatant& nearA = Probe::AddUnit(*sim, unit, 800, 0);
  const Combatant& nearB = Probe::AddUnit(*sim, unit, 1200, 0);
  const Combatant& w = Probe::AddEnemy(*sim, witch, 1000);
  sim->Step(0.5f);
  EXPECT_FALSE(nearA.IsPolymorphed());
  // The interval is now full. Both near units are 200 away, and the tie goes to the one added
  // first.
  sim->Step(0.5f);
  EXPECT_TRUE(nearA.IsPolymorphed());  // equal distance: the earlier body
  EXPECT_FALSE(nearB.IsPolymorphed());
  sim->Step(1);
  // The nearest unit is still a flower, so the second cast passes over it to the next.
  EXPECT_TRUE(nearB.IsPolymorphed());
  sim->Step(1);
  EXPECT_FALSE(far.IsPolymorphed());  // out of reach: wasted, the timer restarts
  // The last unit is 500 away with a reach of 400, so this cast has no target. It still restarts
  // the timer instead of waiting for somebody to come near.
  EXPECT_FLOAT_EQ(w.PatternTimer, 1);
}

TEST(Patterns, TeleportJumpsWithinHeroMinimumAndTheBase) {
  struct Case {
    float startX;
    float roll;
    float expected;
  };
  // The roll spreads evenly over 400 to either side: 0.75 gives 1000 + 200. From 2200 a roll of
  // 0.99 would reach 2592 and is held at the base, and from 300 a roll of 0 would give -100 and is
  // raised to 40.
  for (const Case c : {Case{1000, 0.75f, 1200}, Case{2200, 0.99f, 2300}, Case{300, 0, 40}}) {
    Content content;
    auto& mage = content.Enemy("mage", 100, 0, 0);
    mage.pattern = BossPattern::Teleport;
    mage.patternInterval = 1;
    mage.patternRadius = 400;
    ScriptedRandom* random = nullptr;
    auto sim = content.Make(random);
    random->floats = {c.roll};
    const Combatant& m = Probe::AddEnemy(*sim, mage, c.startX);
    sim->Step(1);
    EXPECT_FLOAT_EQ(m.X, c.expected) << c.startX;
    EXPECT_EQ(random->calls, (std::vector<std::string>{"F"}));
  }
}

TEST(Patterns, HolyAuraBurnsEveryUndeadBodyInReachAsPoison) {
  Content content;
  content.stage.mode = Data::StageMode::Escort;
  auto& unit = content.Unit("u", 100, 0, 0);
  auto& priest = content.Enemy("priest", 100, 0, 0);
  priest.pattern = BossPattern::HolyAura;
  priest.patternRadius = 100;
  // Damage per second: half a second burns 10 from each body in reach. No interval is set, as this
  // pattern works in every step.
  priest.patternValue = 20;
  auto sim = content.Make();
  const Combatant& inReach = Probe::AddUnit(*sim, unit, 300);
  const Combatant& outOfReach = Probe::AddUnit(*sim, unit, 400);
  Probe::AddEnemy(*sim, priest, 250);
  std::vector<HitKind> kinds;
  auto conn = sim->Damaged.Connect([&](const Combatant&, float, HitKind k) { kinds.push_back(k); });
  sim->Step(0.5f);
  EXPECT_FLOAT_EQ(inReach.Hp, 90);
  EXPECT_FLOAT_EQ(outOfReach.Hp, 100);
  EXPECT_FLOAT_EQ(sim->Hero().Hp, 1990);
  EXPECT_FLOAT_EQ(sim->Cart()->Hp, 2990);
  // One event each for unit, hero and cart; the unit 150 away gets none.
  EXPECT_EQ(kinds, (std::vector<HitKind>(3, HitKind::Poison)));
}

// ---- Pattern strikes: a boss at 1000 (reach 40) striking units to its left.

struct PatternStrikeFixture {
  Content content;
  // Both point to definitions made in content, so a test can still change them before it calls
  // Make.
  Data::EnemyData* boss;
  Data::UnitData* unit;
  PatternStrikeFixture(BossPattern pattern) {
    boss = &content.Enemy("boss", 1000, 30, 0);
    boss->pattern = pattern;
    boss->patternChance = 0.5f;
    // Its meaning depends on the pattern: the shield bash pushes by this distance, the sweep reads
    // it as a number of targets.
    boss->patternValue = 50;
    boss->patternSeconds = 2;
    unit = &content.Unit("u", 100, 0, 0);
  }
};

TEST(PatternStrikes, ShieldBashPushesAndStunsOnTheChance) {
  struct Case {
    float roll;
    float hp;
    bool pushed;
  };
  // The chance of 0.5 is an upper edge that does not count itself: 0.49 pushes, 0.5 does not. In
  // the third case the roll would succeed, but 30 damage kills a unit with 20 Hp, and the dead are
  // neither pushed nor stunned.
  for (const Case c : {Case{0.49f, 100, true}, Case{0.5f, 100, false}, Case{0.1f, 20, false}}) {
    PatternStrikeFixture f(BossPattern::ShieldBash);
    ScriptedRandom* random = nullptr;
    auto sim = f.content.Make(random);
    random->floats = {c.roll};
    const Combatant& target = Probe::AddUnit(*sim, *f.unit, 970);
    Probe::Mutable(target).Hp = c.hp;
    Probe::AddEnemy(*sim, *f.boss, 1000);
    // New bodies wait 0.3 s before their first attack, so this step brings exactly one strike.
    sim->Step(0.3f);
    const bool alive = c.hp > 30;
    EXPECT_FLOAT_EQ(target.X, c.pushed && alive ? 920 : 970) << c.roll;
    EXPECT_FLOAT_EQ(target.StunTimer, c.pushed && alive ? 2 : 0) << c.roll;
    EXPECT_EQ(random->calls, (std::vector<std::string>{"F"}));  // drawn even for a kill
  }
}

TEST(PatternStrikes, PurifyTakesAUnitsWholeHpButTheAuraStillShields) {
  PatternStrikeFixture f(BossPattern::Purify);
  f.content.config.auraDamageReduction = 0.5f;
  auto sim = f.content.Make();
  const Combatant& exposed = Probe::AddUnit(*sim, *f.unit, 970);
  Probe::AddEnemy(*sim, *f.boss, 1000);
  // The boss's attack is only 30; the unit's 100 Hp go at once because the pattern takes its whole
  // health as the damage.
  sim->Step(0.3f);
  EXPECT_FALSE(exposed.IsAlive());

  auto shielded = f.content.Make();
  // 220 from the hero at 200 and so inside the aura, which halves the 100 damage to 50.
  const Combatant& inAura = Probe::AddUnit(*shielded, *f.unit, 420);
  Probe::AddEnemy(*shielded, *f.boss, 450);
  shielded->Step(0.3f);
  EXPECT_FLOAT_EQ(inAura.Hp, 50);

  auto hero = f.content.Make();
  Probe::AddEnemy(*hero, *f.boss, 230);
  hero->Step(0.3f);
  EXPECT_FLOAT_EQ(hero->Hero().Hp, 1970);  // only units are purified
}

TEST(PatternStrikes, BreathBurnsAroundTheTargetWithARollPerBody) {
  PatternStrikeFixture f(BossPattern::Breath);
  ScriptedRandom* random = nullptr;
  auto sim = f.content.Make(random);
  // One roll per body in the order they joined: 0.9 fails the chance of 0.5, 0.1 stuns the second.
  // The unit out of the breath must not use up a roll.
  random->floats = {0.9f, 0.1f};
  const Combatant& a = Probe::AddUnit(*sim, *f.unit, 960);
  const Combatant& b = Probe::AddUnit(*sim, *f.unit, 960);
  const Combatant& c = Probe::AddUnit(*sim, *f.unit, 958);  // beyond the 1-pixel breath
  Probe::AddEnemy(*sim, *f.boss, 1000);
  sim->Step(0.3f);
  EXPECT_FLOAT_EQ(a.Hp, 70);
  EXPECT_FLOAT_EQ(b.Hp, 70);
  EXPECT_FLOAT_EQ(c.Hp, 100);
  EXPECT_FLOAT_EQ(a.StunTimer, 0);
  EXPECT_FLOAT_EQ(b.StunTimer, 2);
  EXPECT_EQ(random->calls.size(), 2u);

  // An area boss breathes over its own radius instead of 1 pixel, so the two units 4 apart both
  // burn.
  f.boss->targetStyle = Data::TargetStyle::Area;
  f.boss->areaRadius = 5;
  auto wide = f.content.Make();
  const Combatant& d = Probe::AddUnit(*wide, *f.unit, 960);
  const Combatant& e = Probe::AddUnit(*wide, *f.unit, 964);
  Probe::AddEnemy(*wide, *f.boss, 1000);
  wide->Step(0.3f);
  EXPECT_FLOAT_EQ(d.Hp, 70);
  EXPECT_FLOAT_EQ(e.Hp, 70);
}

TEST(PatternStrikes, SweepHitsTheNearestRoundedCount) {
  struct Case {
    float value;
    int hits;
  };
  // A half is not rounded up, so 2.5 hits two. Even 0 hits one, and values above the number of
  // units in reach hit all three.
  for (const Case c : {Case{2.5f, 2}, Case{3.5f, 3}, Case{0, 1}, Case{10, 3}}) {
    PatternStrikeFixture f(BossPattern::Sweep);
    f.boss->patternValue = c.value;
    auto sim = f.content.Make();
    std::vector<const Combatant*> units;
    // The units stand 25, 10 and 35 away, all within reach, and are not added in order of
    // distance, so taking the first ones in the list would fail.
    for (float x : {975.0f, 990.0f, 965.0f}) units.push_back(&Probe::AddUnit(*sim, *f.unit, x));
    Probe::AddEnemy(*sim, *f.boss, 1000);
    sim->Step(0.3f);
    const bool hit[] = {units[0]->Hp < 100, units[1]->Hp < 100, units[2]->Hp < 100};
    const int count = hit[0] + hit[1] + hit[2];
    EXPECT_EQ(count, c.hits) << c.value;
    EXPECT_TRUE(hit[1]) << c.value;  // the nearest always
    if (c.hits >= 2) {
      EXPECT_TRUE(hit[0]) << c.value;
    }
  }
}

TEST(Stealth, FirstStrikeExposesForGood) {
  Content content;
  auto& sneak = content.Enemy("sneak", 100, 10, 0);
  sneak.stealth = true;
  // Without a delay the soldier is hidden from the start, before it has struck.
  sneak.stealthDelay = 0;
  auto sim = content.Make();
  const Combatant& s = Probe::AddEnemy(*sim, sneak, 230);
  ASSERT_TRUE(s.IsHidden());
  sim->Step(0.3f);
  EXPECT_TRUE(s.Exposed);
  EXPECT_FALSE(s.IsHidden());
  EXPECT_FLOAT_EQ(sim->Hero().Hp, 1990);
}

}  // namespace
}  // namespace BattleTest

namespace BattleTest {
namespace {

TEST(Waves, SoldiersMadeInAStepJoinAtItsEndInOrderAndWaitForTheNext) {
  Content content = FlatThreat();
  content.config.specialWaveBaseHpRatio = 1;  // starts at once
  content.config.specialWaveSeconds = 1;      // one wave soldier
  content.stage.threatScale = 10;             // the budget pays one in the first second
  auto& soldier = content.Enemy("soldier", 100, 0, 50);
  soldier.threat = 1;
  content.Spawns(soldier);
  auto& militia = content.Enemy("militia", 50, 0, 50);
  auto& chief = content.Enemy("chief", 500, 0, 0);
  chief.summons = &militia;
  chief.summonCount = 2;
  chief.summonInterval = 0.5f;
  auto sim = content.Make();
  const Combatant& caller = Probe::AddEnemy(*sim, chief, 2000);
  std::vector<std::string> joined;
  auto conn = sim->Spawned.Connect([&](const Combatant& b) {
    joined.push_back(Words(b.DefinitionId, b.Id));
    // Still the full wait: the step in which a soldier is made takes nothing off it.
    EXPECT_FLOAT_EQ(b.AttackCooldown, 0.3f);
  });
  // Half a second brings a budget of 5 against a price of 1 and fills the chief's interval, so all
  // three sources send soldiers in this one step.
  sim->Step(0.5f);
  EXPECT_TRUE(sim->SpecialWaveTriggered());
  // Ids in order of creation: the budget's soldier, the wave's, then the calls.
  const int first = caller.Id + 1;
  EXPECT_EQ(joined, (std::vector<std::string>{Words("soldier", first), Words("soldier", first + 1),
                                              Words("militia", first + 2), Words("militia", first + 3)}));
  const auto bodies = sim->Combatants();
  // Hero, base, chief, two soldiers and two militia; the new ones start at index 3.
  ASSERT_EQ(bodies.size(), 7u);
  EXPECT_FLOAT_EQ(bodies[4]->X, 2300);  // did not walk in the step it was made
  // The second call stands 2 x 30 behind the chief at 2000.
  EXPECT_FLOAT_EQ(bodies[6]->X, 2060);
  sim->Step(0.1f);
  // Now it walks: speed 50 for 0.1 s is 5.
  EXPECT_FLOAT_EQ(bodies[4]->X, 2295);
}

}  // namespace
}  // namespace BattleTest
