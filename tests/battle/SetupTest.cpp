/*
 * Builds battle simulations from small hand-made content and checks the state they start in. Tests
 * fill in a Content, construct a simulation from it and read it back; apart from one 0.1 second
 * step in the last test, no time passes. A table covers which bodies each stage mode creates,
 * where they stand and which one is the objective, and single tests cover bonuses, boss fields,
 * the Destiny hand and lanes.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"

namespace BattleTest {
namespace {

using Data::StageMode;

struct SetupCase {
  const char* name;
  StageMode mode;
  bool boss;
  std::vector<std::string> ids;  // definition ids in creation order
  // Must be as long as ids, because both are read with the same index.
  std::vector<float> xs;
  int objective;  // index of the objective body
  int lanes;
  float fieldLength;
  bool heroTargetable;
  bool baseTargetable;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class SetupTest : public ::testing::TestWithParam<SetupCase> {};

TEST_P(SetupTest, BuildsTheBodiesOfEachMode) {
  const SetupCase& c = GetParam();
  Content content;
  content.stage.mode = c.mode;
  content.stage.number = 2;
  // Created for every case but put on the stage only when asked for, so the cases without a boss
  // also show that an unused definition adds no body.
  auto& boss = content.Enemy("knight_boss", 900);
  boss.isBoss = true;
  if (c.boss) content.stage.boss = &boss;
  auto sim = content.Make();

  const auto bodies = sim->Combatants();
  // Stops here on a mismatch, since the loop uses the body index on ids and xs.
  ASSERT_EQ(bodies.size(), c.ids.size());
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_EQ(bodies[i]->Id, static_cast<int>(i));
    EXPECT_EQ(bodies[i]->DefinitionId, c.ids[i]);
    EXPECT_FLOAT_EQ(bodies[i]->X, c.xs[i]) << c.ids[i];
    EXPECT_FLOAT_EQ(bodies[i]->AttackCooldown, BattleSimulation::SpawnWindup);
  }
  EXPECT_EQ(&sim->Objective(), bodies[static_cast<std::size_t>(c.objective)]);
  EXPECT_EQ(sim->Lanes(), c.lanes);
  EXPECT_FLOAT_EQ(sim->FieldLength(), c.fieldLength);
  EXPECT_EQ(sim->Hero().Targetable, c.heroTargetable);
  EXPECT_EQ(sim->EnemyBase().Targetable, c.baseTargetable);
  EXPECT_FLOAT_EQ(sim->EnemyBase().MaxHp, 5750);  // stage 2
  EXPECT_FLOAT_EQ(sim->EnemyBase().BodyRadius, 75);
  // Cart is null outside Escort, so a caller has to know the mode or test the pointer.
  EXPECT_EQ(sim->Cart() != nullptr, c.mode == StageMode::Escort);
  EXPECT_EQ(sim->Result(), BattleResult::InProgress);
  EXPECT_FLOAT_EQ(sim->Soul(), 50);
  EXPECT_FLOAT_EQ(sim->Mana(), 50);
}

// A boss takes over as objective, and the base can then not be targeted. In Escort the base cannot
// be targeted even without a boss, though it stays the objective body. The boss stands 150 in
// front of the base (2300 - 150 = 2150), and the cart is created last, 50 behind the hero.
// Graveyard has a shorter field with the base on its far edge. The case names become test names,
// so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, SetupTest,
    ::testing::Values(
        SetupCase{"Normal", StageMode::Normal, false, {"hero", "enemy_base"}, {200, 2300}, 1, 1, 2400, true, true},
        SetupCase{"NormalBoss",
                  StageMode::Normal,
                  true,
                  {"hero", "enemy_base", "knight_boss"},
                  {200, 2300, 2150},
                  2,
                  1,
                  2400,
                  true,
                  false},
        SetupCase{"Escort",
                  StageMode::Escort,
                  false,
                  {"hero", "enemy_base", "coffin_cart"},
                  {200, 2300, 150},
                  1,
                  1,
                  2400,
                  true,
                  false},
        SetupCase{"EscortBoss",
                  StageMode::Escort,
                  true,
                  {"hero", "enemy_base", "knight_boss", "coffin_cart"},
                  {200, 2300, 2150, 150},
                  2,
                  1,
                  2400,
                  true,
                  false},
        SetupCase{"Destiny", StageMode::Destiny, false, {"hero", "enemy_base"}, {200, 2300}, 1, 1, 2400, true, true},
        SetupCase{
            "Graveyard", StageMode::Graveyard, false, {"hero", "enemy_base"}, {200, 1400}, 1, 5, 1400, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Health, soul and mana bonuses are added as amounts, while speed and aura radius bonuses are
// fractions: 2000 + 500 = 2500 health, 90 * 1.5 = 135 speed, 250 * 1.2 = 300 radius. The cart
// follows the stage values and not the hero's bonuses.
TEST(Setup, HeroAndCartTakeBonusesAndStageValues) {
  Content content;
  content.stage.mode = StageMode::Escort;
  content.stage.cartHp = 1234;
  content.stage.cartSpeed = 12;
  HeroBonuses bonuses;
  bonuses.heroHp = 500;
  bonuses.heroMoveSpeed = 0.5f;
  bonuses.soulMax = 20;
  bonuses.manaMax = 30;
  bonuses.auraRadius = 0.2f;
  auto sim = content.Make(1, bonuses);
  EXPECT_FLOAT_EQ(sim->Hero().MaxHp, 2500);
  EXPECT_FLOAT_EQ(sim->Hero().Hp, 2500);
  EXPECT_FLOAT_EQ(sim->Hero().MoveSpeed, 135);
  EXPECT_FLOAT_EQ(sim->Cart()->MaxHp, 1234);
  EXPECT_FLOAT_EQ(sim->Cart()->MoveSpeed, 12);
  EXPECT_FLOAT_EQ(sim->CartGoalX(), 2150);
  EXPECT_FLOAT_EQ(sim->CartProgress(), 0);
  EXPECT_FLOAT_EQ(sim->SoulMax(), 220);
  EXPECT_FLOAT_EQ(sim->ManaMax(), 130);
  EXPECT_FLOAT_EQ(sim->AuraRadius(), 300);
  EXPECT_EQ(sim->Bonuses().heroHp, 500);
}

// The timers start at the full interval or delay and not at zero, so a stealthy boss begins
// visible, with 2 seconds left before it may hide.
TEST(Setup, BossIsBuiltFromItsDefinition) {
  Content content;
  auto& boss = content.Enemy("chief", 800, 25, 30, 90);
  boss.isBoss = true;
  boss.attackInterval = 2;
  boss.attackIntervalJitter = 0.5f;
  boss.targetStyle = Data::TargetStyle::Area;
  boss.areaRadius = 77;
  boss.summonInterval = 6;
  boss.patternInterval = 4;
  boss.stealth = true;
  boss.stealthDelay = 2;
  content.stage.boss = &boss;
  auto sim = content.Make();
  const Combatant& b = sim->Objective();
  EXPECT_EQ(b.Team, Team::Kingdom);
  EXPECT_EQ(b.Kind, CombatantKind::Enemy);
  EXPECT_TRUE(b.IsBoss());
  EXPECT_EQ(b.Enemy, &boss);
  EXPECT_FLOAT_EQ(b.MaxHp, 800);
  EXPECT_FLOAT_EQ(b.Attack, 25);
  EXPECT_FLOAT_EQ(b.AttackInterval, 2);
  EXPECT_FLOAT_EQ(b.AttackIntervalJitter, 0.5f);
  EXPECT_FLOAT_EQ(b.Range, 90);
  EXPECT_FLOAT_EQ(b.EngageRange(), 90);
  EXPECT_FLOAT_EQ(b.AreaRadius, 77);
  EXPECT_FLOAT_EQ(b.SummonTimer, 6);
  EXPECT_FLOAT_EQ(b.PatternTimer, 4);
  EXPECT_FLOAT_EQ(b.RevealTimer, 2);
  EXPECT_FALSE(b.IsHidden());
  EXPECT_EQ(b.Direction(), -1);
}

TEST(Setup, DestinyDealsTheStartingHandWithoutTheHandLimit) {
  Content content;
  content.stage.mode = StageMode::Destiny;
  content.config.destinyStartCards = 4;
  content.config.destinyMaxCards = 2;
  auto& a = content.Unit("a");
  auto& b = content.Unit("b");
  content.stage.destinyUnits = {&a, &b};
  ScriptedRandom* random = nullptr;
  content.stage.destinySpells.clear();
  auto sim = [&] {
    auto owned = std::make_unique<ScriptedRandom>();
    // Each card takes one draw, used as an index into the two units: 1 gives b and 0 gives a. The
    // spells are cleared above so that nothing else is in the pool.
    owned->ints = {1, 0, 1, 1};
    // Kept to read the call log after ownership has moved into the simulation, so it may be used
    // only while sim lives.
    random = owned.get();
    return std::make_unique<BattleSimulation>(content.config, content.stage, std::move(owned), HeroBonuses{});
  }();
  ASSERT_EQ(sim->Cards().size(), 4u);
  EXPECT_EQ(sim->Cards()[0].unit, &b);
  EXPECT_EQ(sim->Cards()[1].unit, &a);
  EXPECT_EQ(sim->Cards()[3].unit, &b);
  EXPECT_EQ(random->calls, (std::vector<std::string>{"I2", "I2", "I2", "I2"}));
}

TEST(Setup, GraveyardLaneCountIsAtLeastOne) {
  Content content;
  content.stage.mode = StageMode::Graveyard;
  content.stage.graveyardLanes = 0;
  EXPECT_EQ(content.Make()->Lanes(), 1);
  content.stage.graveyardLanes = 3;
  EXPECT_EQ(content.Make()->Lanes(), 3);
  // The setting of 3 lanes is still in place here, but it counts only in Graveyard.
  content.stage.mode = StageMode::Normal;
  EXPECT_EQ(content.Make()->Lanes(), 1);
}

TEST(Setup, ReadOutsWithoutTimeLimitOrCart) {
  Content content;
  auto sim = content.Make();
  // Minus one means that there is no limit, so it must not be read as time that has run out.
  EXPECT_FLOAT_EQ(sim->TimeLeft(), -1);
  EXPECT_FLOAT_EQ(sim->CartProgress(), 0);
  content.stage.timeLimit = 30;
  auto limited = content.Make();
  limited->Step(0.1f);
  EXPECT_FLOAT_EQ(limited->TimeLeft(), 29.9f);
}

}  // namespace
}  // namespace BattleTest
