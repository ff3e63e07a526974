/*
 * Drives battles through Step and checks what one or a few steps do to bodies, resources and the
 * result. Tests make a simulation, use Probe to add, move, hurt or kill bodies between steps, and
 * choose step lengths that let the outcome be worked out by hand. Several depend on the order
 * inside a step: bodies walk and the aura is found before healing, and the result is decided at
 * the end. They also hold references to bodies across steps and read them afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BattleFixture.h"

namespace BattleTest {
namespace {

using Data::StageMode;

TEST(Step, TimesNotAboveZeroChangeNothing) {
  Content content;
  content.stage.timeLimit = 1;
  auto sim = content.Make();
  // NaN is in the list because every ordered comparison with it is false: a guard written as dt <=
  // 0 would let it through. The hero input is there so that a step that did run would show as a
  // moved hero.
  for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
    sim->HeroInput = 1;
    sim->Step(dt);
    EXPECT_EQ(sim->Elapsed(), 0) << dt;
    EXPECT_EQ(sim->Soul(), 50) << dt;
    EXPECT_EQ(sim->Hero().X, 200) << dt;
    EXPECT_EQ(sim->Result(), BattleResult::InProgress) << dt;
  }
}

TEST(Step, SoulAndManaGrowWithBonusesUpToTheirMaximum) {
  Content content;
  HeroBonuses bonuses;
  bonuses.soulRegen = 1;     // 6 per second
  bonuses.manaRegen = 0.5f;  // 3 per second
  auto sim = content.Make(1, bonuses);
  sim->Step(0.5f);
  EXPECT_FLOAT_EQ(sim->Soul(), 53);
  EXPECT_FLOAT_EQ(sim->Mana(), 51.5f);
  EXPECT_FLOAT_EQ(sim->Elapsed(), 0.5f);
  // Another 50 seconds would bring 300 soul and 150 mana, far past the limits, so both have to
  // stop at them.
  for (int i = 0; i < 100; ++i) sim->Step(0.5f);
  EXPECT_FLOAT_EQ(sim->Soul(), 200);
  EXPECT_FLOAT_EQ(sim->Mana(), 100);
}

struct WalkCase {
  const char* name;
  float input;
  // Empty means no target. A NaN held in it is still a target, which the walk has to drop.
  std::optional<float> target;
  float startX;
  float expectedX;
  bool targetKept;
  bool moving;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class HeroWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(HeroWalk, FollowsInputAndTargetWithinLimits) {
  const WalkCase& c = GetParam();
  Content content;  // hero speed 90, base at 2300, farthest X 2000
  auto sim = content.Make();
  Probe::Place(*sim, sim->Hero(), c.startX);
  sim->HeroInput = c.input;
  sim->HeroTargetX = c.target;
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(sim->Hero().X, c.expectedX);
  EXPECT_EQ(sim->HeroTargetX.has_value(), c.targetKept);
  EXPECT_EQ(sim->Hero().IsMoving, c.moving);
}

// NaN fails every ordered comparison, so limit tests alone would not keep it out of the hero's X.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// One step of 0.1 s at speed 90 covers at most 9. Input wins over a target and clears it. A target
// is clamped to 40..2000 before the arrival test: 5000 becomes 2000, which is only 2 away from
// 1998, so the hero stays and the target is cleared. A target of 205 is reached without
// overshooting but stays set after that step, as arrival is tested before the move.
INSTANTIATE_TEST_SUITE_P(Cases, HeroWalk,
                         ::testing::Values(WalkCase{"InputAboveOneCountsAsOne", 3, {}, 200, 209, false, true},
                                           WalkCase{"HalfInputBack", -0.5f, {}, 200, 195.5f, false, true},
                                           WalkCase{"InputClearsTarget", 1, 500.0f, 200, 209, false, true},
                                           WalkCase{"TargetWalkedTowards", 0, 500.0f, 200, 209, true, true},
                                           WalkCase{"TargetShortStep", 0, 205.0f, 200, 205, true, true},
                                           WalkCase{"TargetWithinArrivalCleared", 0, 201.5f, 200, 200, false, false},
                                           WalkCase{"TargetBelowMinimumClamped", 0, 10.0f, 45, 40, true, true},
                                           WalkCase{"TargetBeyondFarthestArrives", 0, 5000.0f, 1998, 1998, false,
                                                    false},
                                           WalkCase{"NeverBelowMinimum", -1, {}, 44, 40, false, true},
                                           WalkCase{"NeverPastFarthest", 1, {}, 1995, 2000, false, true},
                                           WalkCase{"NaNInputIsNoInput", NaN, {}, 200, 200, false, false},
                                           WalkCase{"NaNTargetDropped", 0, NaN, 200, 200, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeroWalkRules, DeadOrDestinyHeroDoesNotMove) {
  Content content;
  auto sim = content.Make();
  // The battle is not decided yet when the step begins, so the walk itself has to check that the
  // hero is alive.
  Probe::Mutable(sim->Hero()).Hp = 0;
  sim->HeroInput = 1;
  // A dead hero ends the battle at the end of the step, after the walk.
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(sim->Hero().X, 200);
  EXPECT_FALSE(sim->Hero().IsMoving);

  content.stage.mode = StageMode::Destiny;
  auto destiny = content.Make();
  destiny->HeroInput = 1;
  // In Destiny the target is dropped and not just ignored, so it is not kept for later.
  destiny->HeroTargetX = 900;
  destiny->Step(0.1f);
  EXPECT_FLOAT_EQ(destiny->Hero().X, 200);
  EXPECT_FALSE(destiny->HeroTargetX.has_value());
}

// std::clamp is undefined when the low bound is above the high one, so the order of the two tests
// decides here. From 200 the hero would reach 209, which is not below 40 but is above 0, giving 0.
// From 30 it would reach 21, which is below 40, giving 40.
TEST(HeroWalkRules, CrossedLimitsOnAShortFieldStayDefined) {
  Content content;
  content.config.stageLength = 400;  // base at 300, farthest X 0 < 40
  auto sim = content.Make();
  sim->HeroInput = 1;
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(sim->Hero().X, 0);  // not below the low bound, so the high bound applies
  Probe::Place(*sim, sim->Hero(), 30);
  sim->HeroInput = -1;
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(sim->Hero().X, 40);  // below the low bound: the low test comes first
}

TEST(Cart, WalksStopsAfterEveryHitAndNeverPassesTheGoal) {
  Content content;
  content.stage.mode = StageMode::Escort;
  content.stage.cartSpeed = 100;
  content.config.cartStopSeconds = 0.25f;
  auto sim = content.Make();
  const Combatant& cart = *sim->Cart();
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(cart.X, 160);
  EXPECT_TRUE(cart.IsMoving);

  // A pause of 0.25 s costs three whole steps: 0.25, 0.15 and 0.05 are left as they begin, and the
  // rest of the third is not used for walking. The second hit comes after two of them, so without
  // a restart the cart would walk again one step later.
  Probe::Damage(*sim, cart, 5, HitKind::Attack);
  sim->Step(0.1f);
  EXPECT_FALSE(cart.IsMoving);
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(cart.X, 160);
  Probe::Damage(*sim, cart, 5, HitKind::Attack);  // a hit while standing restarts the pause
  sim->Step(0.1f);
  sim->Step(0.1f);
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(cart.X, 160);
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(cart.X, 170);

  // A full step would end at 2155. The cart is held at its goal of 2150, and the battle is won in
  // the same step.
  Probe::Place(*sim, cart, 2145);
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(cart.X, sim->CartGoalX());
  EXPECT_EQ(sim->Result(), BattleResult::Victory);
  EXPECT_FLOAT_EQ(sim->CartProgress(), 1);
}

TEST(Aura, MarksUnitsWithinTheRadiusOutsideGraveyard) {
  Content content;
  auto& unit = content.Unit("u", 100, 10, 0);
  auto sim = content.Make();
  // The radius is inclusive: 200 + 250 = 450 is inside and 451 is not. The units have speed 0, so
  // the step leaves them where they are.
  const Combatant& near = Probe::AddUnit(*sim, unit, 450);  // hero at 200, radius 250
  const Combatant& far = Probe::AddUnit(*sim, unit, 451);
  sim->Step(0.01f);
  EXPECT_TRUE(near.InAura);
  EXPECT_FALSE(far.InAura);
  EXPECT_FALSE(sim->Hero().InAura);

  content.stage.mode = StageMode::Graveyard;
  auto graveyard = content.Make();
  // This unit stands at the hero's own X, so only the mode can keep it unmarked.
  const Combatant& there = Probe::AddUnit(*graveyard, unit, 200);
  graveyard->Step(0.01f);
  EXPECT_FALSE(there.InAura);
}

TEST(Regeneration, HealsTheLivingHeroAndUnitsInTheAura) {
  Content content;
  auto& unit = content.Unit("u", 100, 10, 0);
  HeroBonuses bonuses;
  bonuses.heroRegen = 0.01f;
  bonuses.auraRegen = 0.1f;
  auto sim = content.Make(1, bonuses);
  const Combatant& inside = Probe::AddUnit(*sim, unit, 300);
  const Combatant& outside = Probe::AddUnit(*sim, unit, 900);
  Probe::Mutable(sim->Hero()).Hp = 1000;
  Probe::Mutable(inside).Hp = 50;
  Probe::Mutable(outside).Hp = 50;
  sim->Step(0.01f);  // the aura is recomputed before regeneration
  sim->Step(0.5f);
  // Regeneration is a share of maximum health per second: 2000 * 0.01 = 20 for the hero and 100 *
  // 0.1 = 10 for the unit. Both steps count, so the unit gains 5.1; finding the aura after the
  // healing would lose the first 0.1.
  EXPECT_NEAR(sim->Hero().Hp, 1000 + 20 * 0.51f, 1e-3);
  EXPECT_NEAR(inside.Hp, 55.1f, 1e-4);
  EXPECT_FLOAT_EQ(outside.Hp, 50);
  Probe::Mutable(inside).Hp = 99.9f;
  sim->Step(0.5f);
  EXPECT_FLOAT_EQ(inside.Hp, 100);

  auto dead = content.Make(1, bonuses);
  // Healing has to skip a dead hero, or the 10 points of this step would bring it back to life.
  Probe::Mutable(dead->Hero()).Hp = 0;
  dead->Step(0.5f);
  EXPECT_EQ(dead->Hero().Hp, 0);
}

// Each step deals damage for its own length or for the poison time left, whichever is shorter:
// 0.1, 0.1 and 0.05 s at 40 per second give 4 + 4 + 2 = 10. Charging the third step in full would
// make it 12. The fourth finds no poison and reports nothing, hence three events.
TEST(Status, PoisonDealsItsFullAmountEvenWhenItEndsInsideAStep) {
  Content content;
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto sim = content.Make();
  const Combatant& body = Probe::AddEnemy(*sim, enemy, 1000);
  Probe::Mutable(body).PoisonTimer = 0.25f;
  Probe::Mutable(body).PoisonDamagePerSecond = 40;
  EventLog log(*sim);
  sim->Step(0.1f);
  sim->Step(0.1f);
  sim->Step(0.1f);
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(body.Hp, 90);
  EXPECT_EQ(log.Count("damaged"), 3u);
  EXPECT_FALSE(body.IsPoisoned());
}

// The timer starts at stealthDelay: 0.15 goes to 0.05, then stops at 0 and not at -0.05, and only
// then is the body hidden.
TEST(Status, RevealTimerRunsDownThenTheSoldierHides) {
  Content content;
  auto& sneak = content.Enemy("sneak", 100, 0, 0);
  sneak.stealth = true;
  sneak.stealthDelay = 0.15f;
  auto sim = content.Make();
  const Combatant& body = Probe::AddEnemy(*sim, sneak, 1000);
  sim->Step(0.1f);
  EXPECT_FALSE(body.IsHidden());
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(body.RevealTimer, 0);
  EXPECT_TRUE(body.IsHidden());
}

TEST(RemoveDead, LaterBodiesLeaveFirstAndHeroBaseCartStay) {
  Content content;
  content.stage.mode = StageMode::Escort;
  auto& unit = content.Unit("u", 100, 10, 0);
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto sim = content.Make();
  const Combatant& u1 = Probe::AddUnit(*sim, unit, 100);
  const Combatant& e1 = Probe::AddEnemy(*sim, enemy, 1500);
  const Combatant& u2 = Probe::AddUnit(*sim, unit, 100);
  std::vector<int> died;
  std::vector<std::size_t> sizeAtDeath;
  // The dead are taken out from the back of the list, and each is already gone from it when Died
  // is raised. With six bodies on the field a listener therefore sees 5, 4 and 3, and has to use
  // the reference it is given instead of searching the list.
  auto c = sim->Died.Connect([&](const Combatant& b) {
    died.push_back(b.Id);
    sizeAtDeath.push_back(sim->Combatants().size());
  });
  for (const Combatant* b : {&u1, &e1, &u2}) Probe::Damage(*sim, *b, 500, HitKind::Spell);
  Probe::Mutable(*sim->Cart()).Hp = 0;
  EXPECT_EQ(died.size(), 0u);  // killed between steps: Died waits for the step
  // Counted when the damage lands, not when the body is removed, and only for the enemy: the two
  // units lost to the same kind of hit are no kills.
  EXPECT_EQ(sim->SpellKills(), 1);
  sim->Step(0.1f);
  EXPECT_EQ(died, (std::vector<int>{u2.Id, e1.Id, u1.Id}));
  EXPECT_EQ(sizeAtDeath, (std::vector<std::size_t>{5, 4, 3}));
  EXPECT_EQ(sim->UnitLosses(), 2);
  EXPECT_EQ(sim->Combatants().size(), 3u);  // hero, base and the dead cart
  EXPECT_EQ(u1.Hp, 0);                      // still readable after leaving the field
  EXPECT_EQ(sim->Result(), BattleResult::Defeat);
}

// How each mode decides, and which rule wins when several apply at once.
struct ResultCase {
  const char* name;
  StageMode mode;
  bool boss;
  float timeLimit;
  // Runs on the finished simulation, before the step that decides; Content supplies the
  // definitions of bodies to add.
  std::function<void(BattleSimulation&, Content&)> arrange;
  BattleResult expected;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class ResultRules : public ::testing::TestWithParam<ResultCase> {};

// Sets health directly instead of dealing damage, so no targeting rule comes between.
void Kill(BattleSimulation&, const Combatant& body) { Probe::Mutable(body).Hp = 0; }

TEST_P(ResultRules, DecideAtTheEndOfTheStep) {
  const ResultCase& c = GetParam();
  Content content;
  content.stage.mode = c.mode;
  content.stage.timeLimit = c.timeLimit;
  content.stage.graveyardPoints = 1;
  auto& boss = content.Enemy("boss", 500, 0, 0);
  boss.isBoss = true;
  if (c.boss) content.stage.boss = &boss;
  content.Unit("runner", 100, 0, 100);
  // Made after the boss, so the arrange functions find it as enemies[1] whether or not the boss is
  // on the stage. The stage already points at the boss, so adding a definition must not move the
  // earlier ones.
  content.Enemy("raider", 100, 0, 100);
  auto sim = content.Make();
  c.arrange(*sim, content);
  EXPECT_EQ(sim->Result(), BattleResult::InProgress);  // nothing decides between steps
  sim->Step(0.1f);
  EXPECT_EQ(sim->Result(), c.expected);
  if (c.expected == BattleResult::InProgress) return;
  // Decided once: nothing moves any more.
  const float elapsed = sim->Elapsed();
  sim->Step(0.1f);
  EXPECT_EQ(sim->Elapsed(), elapsed);
  EXPECT_EQ(sim->Result(), c.expected);
}

// When winning and losing fall in one step, winning comes first: a fallen objective or an arrived
// cart beats the hero's death, and an undead point beats a kingdom point. A kill also beats the
// clock, although a limit of 0.05 has run out within the step. A Graveyard tie at the limit, here
// 0 to 0, is a defeat. A limit of 0 means none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultRules,
    ::testing::Values(
        ResultCase{"ObjectiveAndHeroDieTogether", StageMode::Normal, false, 0,
                   [](BattleSimulation& s, Content&) {
                     Probe::Damage(s, s.EnemyBase(), 1e9f, HitKind::Spell);
                     Kill(s, s.Hero());
                   },
                   BattleResult::Victory},
        ResultCase{"HeroDies", StageMode::Normal, false, 0, [](BattleSimulation& s, Content&) { Kill(s, s.Hero()); },
                   BattleResult::Defeat},
        ResultCase{"KillBetweenStepsBeatsTimeOut", StageMode::Normal, false, 0.05f,
                   [](BattleSimulation& s, Content&) { Probe::Damage(s, s.EnemyBase(), 1e9f, HitKind::Spell); },
                   BattleResult::Victory},
        ResultCase{"TimeOut", StageMode::Normal, false, 0.1f, [](BattleSimulation&, Content&) {}, BattleResult::Defeat},
        ResultCase{"BossStageIgnoresTheBase", StageMode::Normal, true, 0,
                   [](BattleSimulation& s, Content&) {
                     // The base cannot be targeted in a boss stage, so it survives the same damage
                     // that kills the boss below.
                     Probe::Damage(s, s.EnemyBase(), 1e9f, HitKind::Spell);
                     EXPECT_TRUE(s.EnemyBase().IsAlive());
                     Probe::Damage(s, s.Objective(), 1e9f, HitKind::Spell);
                   },
                   BattleResult::Victory},
        ResultCase{"CartArrivesAsHeroDies", StageMode::Escort, false, 0,
                   [](BattleSimulation& s, Content&) {
                     Probe::Place(s, *s.Cart(), s.CartGoalX());
                     Kill(s, s.Hero());
                   },
                   BattleResult::Victory},
        ResultCase{"CartDestroyed", StageMode::Escort, false, 0,
                   [](BattleSimulation& s, Content&) { Probe::Damage(s, *s.Cart(), 1e9f, HitKind::Attack); },
                   BattleResult::Defeat},
        ResultCase{"EscortHeroDies", StageMode::Escort, false, 0,
                   [](BattleSimulation& s, Content&) { Kill(s, s.Hero()); }, BattleResult::Defeat},
        ResultCase{"EscortTimeOut", StageMode::Escort, false, 0.1f, [](BattleSimulation&, Content&) {},
                   BattleResult::Defeat},
        ResultCase{"GraveyardBothScoreTogether", StageMode::Graveyard, false, 0,
                   [](BattleSimulation& s, Content& c) {
                     // At speed 100 the step covers 10, enough to take the runner over the far
                     // edge at 1400 and the raider from 5 past 0.
                     Probe::AddUnit(s, c.units[0], 1395);
                     Probe::AddEnemy(s, c.enemies[1], 5);
                   },
                   BattleResult::Victory},
        ResultCase{"GraveyardKingdomScores", StageMode::Graveyard, false, 0,
                   [](BattleSimulation& s, Content& c) { Probe::AddEnemy(s, c.enemies[1], 5); }, BattleResult::Defeat},
        ResultCase{"GraveyardTieAtTheLimit", StageMode::Graveyard, false, 0.1f, [](BattleSimulation&, Content&) {},
                   BattleResult::Defeat},
        ResultCase{"GraveyardHeroDeathDoesNotCount", StageMode::Graveyard, false, 0,
                   [](BattleSimulation& s, Content&) { Kill(s, s.Hero()); }, BattleResult::InProgress}),
    [](const auto& info) { return std::string(info.param.name); });

// Nobody reaches 3 points, so the time limit compares the scores, and 1 to 0 wins. The unit that
// scored counts neither as a loss nor among the defeated.
TEST(ResultRulesGraveyard, MorePointsAtTheLimitWin) {
  Content content;
  content.stage.mode = StageMode::Graveyard;
  content.stage.timeLimit = 0.1f;
  content.stage.graveyardPoints = 3;
  auto& runner = content.Unit("runner", 100, 0, 100);
  auto sim = content.Make();
  const Combatant& scorer = Probe::AddUnit(*sim, runner, 1395, 2);
  sim->Step(0.1f);
  EXPECT_EQ(sim->UndeadPoints(), 1);
  EXPECT_TRUE(scorer.Scored);
  EXPECT_EQ(sim->UnitLosses(), 0);
  EXPECT_EQ(sim->Defeated().size(), 0u);
  EXPECT_EQ(sim->Result(), BattleResult::Victory);
}

}  // namespace
}  // namespace BattleTest
