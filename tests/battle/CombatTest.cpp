/*
 * Checks the combat rules of the battle simulation: target choice, strikes and unit skills, damage
 * reductions, crowd control and walking. A test fills a Content, builds a simulation from it and
 * places bodies at chosen X positions through Probe. It then calls a single rule directly or
 * advances time with Step, and compares body state, recorded events or the number of random draws.
 * Steps of 0.3 s recur because a new body's attack cooldown starts at 0.3, so one such step brings
 * its first strike and no second one. Kingdom units face towards higher X and soldiers towards
 * lower X, which decides what counts as ahead or behind.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"

namespace BattleTest {
namespace {

using Data::UnitSkill;

// ---- Targeting, checked with both the position index and the plain scan.

struct TargetCase {
  const char* name;
  float attackerX;
  // Soldiers join in this order. On equal distance the earlier entry is the expected winner, so
  // reordering a list changes what its case tests. An empty list leaves the enemy base as the one
  // thing to find.
  std::vector<float> enemyXs;
  int expected;  // index into enemyXs, -1 for none, -2 for the enemy base
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

// The bool is passed to UseReferenceScans, so every case runs once with the index and once with
// the plain scan, and both must give the same answer.
class Targeting : public ::testing::TestWithParam<std::tuple<TargetCase, bool>> {};

// No step is run, so the bodies stand exactly where the case puts them and only the lookup is
// tested.
TEST_P(Targeting, NearestAheadWithinReachEarliestAmongEquals) {
  const auto& [c, scans] = GetParam();
  Content content;
  auto& unit = content.Unit("u", 100, 10, 0, 40);
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto sim = content.Make();
  sim->UseReferenceScans(scans);
  std::vector<const Combatant*> enemies;
  // Keeps pointers while more bodies join, so the test relies on a body's address staying the same
  // as the field grows.
  for (float x : c.enemyXs) enemies.push_back(&Probe::AddEnemy(*sim, enemy, x));
  const Combatant& attacker = Probe::AddUnit(*sim, unit, c.attackerX);
  const Combatant* found = Probe::FindTarget(*sim, attacker);
  // Compared by address rather than by position, since the tie cases hold bodies of the same kind
  // at the same X.
  const Combatant* expected = c.expected == -1   ? nullptr
                              : c.expected == -2 ? &sim->EnemyBase()
                                                 : enemies[static_cast<std::size_t>(c.expected)];
  EXPECT_EQ(found, expected);
}

// Reach is 40 and inclusive: from 1000, a soldier at 1040 is found and one at 1040.5 is not.
// Behind the attacker the limit is 10, also inclusive. The base stands at 2300 and its body counts
// for 75: from 2185 the gap is 115 - 75 = 40, just in reach, while from 2184 it is 41. From 2190
// the base is at 35, so a soldier at 2220 (distance 30) beats it, and one at 2225 (distance 35)
// ties and loses to the base.
INSTANTIATE_TEST_SUITE_P(
    Cases, Targeting,
    ::testing::Combine(::testing::Values(TargetCase{"AtReach", 1000, {1040}, 0},
                                         TargetCase{"BeyondReach", 1000, {1040.5f}, -1},
                                         TargetCase{"TenBehind", 1000, {990}, 0},
                                         TargetCase{"MoreThanTenBehind", 1000, {989.5f}, -1},
                                         TargetCase{"EqualDistanceFirstJoined", 1000, {1020, 1020}, 0},
                                         TargetCase{"EqualDistanceEitherSide", 1000, {1005, 995}, 0},
                                         TargetCase{"EqualDistanceBehindJoinedFirst", 1000, {995, 1005}, 0},
                                         TargetCase{"NearerBehindWins", 1000, {1020, 995}, 1},
                                         TargetCase{"NearestOfMany", 1000, {1039, 1010, 1030, 1011}, 1},
                                         TargetCase{"BaseBodyRadiusCounts", 2185, {}, -2},
                                         TargetCase{"BaseJustOutOfReach", 2184, {}, -1},
                                         TargetCase{"SoldierNearerThanBase", 2190, {2220}, 0},
                                         TargetCase{"BaseWinsATieWithALaterSoldier", 2190, {2225}, -2}),
                       ::testing::Bool()),
    [](const auto& info) {
      // The suffix keeps the two runs of a case apart in name and shows which lookup failed.
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Scan" : "_Index");
    });

// The decoys at distances 5, 6 and 7 are all nearer than the expected body at 30, and each is
// ruled out for a different reason. One missing filter is therefore enough to change the result.
TEST(TargetingRules, DeadHiddenAndOtherLaneBodiesAreSkipped) {
  for (bool scans : {false, true}) {
    Content content;
    content.stage.mode = Data::StageMode::Graveyard;
    auto& unit = content.Unit("u", 100, 10, 0, 40);
    auto& enemy = content.Enemy("e", 100, 0, 0);
    auto& sneak = content.Enemy("sneak", 100, 0, 0);
    sneak.stealth = true;
    // With no delay the soldier is hidden from the moment it joins, so no step is needed before
    // the lookup.
    sneak.stealthDelay = 0;
    auto sim = content.Make();
    sim->UseReferenceScans(scans);
    const Combatant& dead = Probe::AddEnemy(*sim, enemy, 1005);
    // Sets Hp directly instead of calling the damage rule, so the corpse is still on the field
    // without any death handling having run.
    Probe::Mutable(dead).Hp = 0;
    Probe::AddEnemy(*sim, sneak, 1006);
    Probe::AddEnemy(*sim, enemy, 1007, 1);
    const Combatant& visible = Probe::AddEnemy(*sim, enemy, 1030);
    const Combatant& attacker = Probe::AddUnit(*sim, unit, 1000);
    EXPECT_EQ(Probe::FindTarget(*sim, attacker), &visible) << scans;
  }
}

// Bodies at one X: the earliest joined candidate wins from either side,
// whatever order the index keeps a side's ties in.
TEST(TargetingRules, EarliestJoinedCandidateOfAPileFromEitherSide) {
  for (bool scans : {false, true}) {
    Content content;
    auto& unit = content.Unit("u", 100, 10, 0, 40);
    auto& enemy = content.Enemy("e", 100, 10, 0, 40);
    auto sim = content.Make();
    sim->UseReferenceScans(scans);
    std::vector<const Combatant*> units, enemies;
    for (int i = 0; i < 4; ++i) units.push_back(&Probe::AddUnit(*sim, unit, 1000));
    for (int i = 0; i < 4; ++i) enemies.push_back(&Probe::AddEnemy(*sim, enemy, 1030));
    // With the first of each pile dead, index 1 is the earliest living candidate. A lookup that
    // takes the first of the pile without checking life, or the last one, fails.
    Probe::Mutable(*units[0]).Hp = 0;
    Probe::Mutable(*enemies[0]).Hp = 0;
    EXPECT_EQ(Probe::FindTarget(*sim, *enemies[3]), units[1]) << scans;
    EXPECT_EQ(Probe::FindTarget(*sim, *units[3]), enemies[1]) << scans;
    // Behind the attacker, within the tolerance.
    const Combatant& back = Probe::AddUnit(*sim, unit, 1035);
    // The soldiers at 1030 are 5 behind this unit, within the 10 allowed, so the tie rule is
    // checked for a pile behind the attacker too.
    EXPECT_EQ(Probe::FindTarget(*sim, back), enemies[1]) << scans;
  }
}

// A pile summoned together walks as one body; keeping the position index
// in order must not pass every body of the pile past every other.
TEST(Walk, APileWalkingTogetherCostsNoShuffling) {
  Content content;
  // 300 summons at 10 soul each cost 3000. The large store, together with the zero summon cooldown
  // below, lets the whole pile be summoned before any time passes.
  content.config.soulStart = 100000;
  content.config.soulMax = 100000;
  auto& unit = content.Unit("u", 100, 10, 50);
  unit.summonCooldown = 0;
  auto& enemy = content.Enemy("e", 100, 10, 50);
  auto sim = content.Make();
  constexpr int Pile = 300;
  for (int i = 0; i < Pile; ++i) ASSERT_EQ(sim->TrySummon(unit, 1, 0), SummonResult::Summoned);
  for (int i = 0; i < Pile; ++i) Probe::AddEnemy(*sim, enemy, 2000);
  // Shifts counted while the piles were being built are left out; only those made by the ten steps
  // are compared. The bound allows 80 in total, against about 45000 per step and side if the
  // bodies passed each other one by one.
  const long long before = Probe::IndexShifts(*sim);
  for (int i = 0; i < 10; ++i) sim->Step(0.05f);
  // Passing the pile one by one would be about Pile * Pile / 2 per step and side.
  EXPECT_LE(Probe::IndexShifts(*sim) - before, 10 * 2 * 4);
  // The last body added is a soldier: 50 per second over 10 * 0.05 s is 25 towards lower X. This
  // shows that the pile really walked, so a low shift count is not just the result of standing
  // still.
  EXPECT_FLOAT_EQ(sim->Combatants().back()->X, 2000 - 25);
}

// The unit at 225 is only 5 from the soldier and the hero, at 200, is 30 away, yet the hero is
// chosen. With the hero moved to 100, out of reach, the answer is no target at all rather than the
// unit.
TEST(TargetingRules, HiddenSoldierGoesOnlyForTheHero) {
  for (bool scans : {false, true}) {
    Content content;
    auto& unit = content.Unit("u", 100, 10, 0, 40);
    auto& sneak = content.Enemy("sneak", 100, 5, 40, 40);
    sneak.stealth = true;
    sneak.stealthDelay = 0;
    auto sim = content.Make();
    sim->UseReferenceScans(scans);
    Probe::AddUnit(*sim, unit, 225);
    const Combatant& s = Probe::AddEnemy(*sim, sneak, 230);
    ASSERT_TRUE(s.IsHidden());
    EXPECT_EQ(Probe::FindTarget(*sim, s), &sim->Hero());
    Probe::Place(*sim, sim->Hero(), 100);
    EXPECT_EQ(Probe::FindTarget(*sim, s), nullptr);  // walks past the unit
  }
}

// ---- Strikes.

TEST(Strike, AttackedComesBeforeTheDamageEvenWhenTheTargetDies) {
  Content content;
  auto& unit = content.Unit("u", 100, 500, 0);
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto sim = content.Make();
  const Combatant& e = Probe::AddEnemy(*sim, enemy, 1030);
  const Combatant& u = Probe::AddUnit(*sim, unit, 1000);
  EventLog log(*sim);
  // One step covers the first strike: 500 damage against 100 health, so the attack, the damage and
  // the death all fall into the same step.
  sim->Step(0.3f);
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.lines[0], Words("attacked", u.Id, e.Id, 0));
  // These are prefix checks (rfind at position 0), which leave out the trailing health and
  // position. The reported amount is the full 500, although the target had only 100 left.
  EXPECT_EQ(log.lines[1].rfind(Words("damaged", e.Id, Bits(500)), 0), 0u);
  EXPECT_EQ(log.lines[2].rfind(Words("died", e.Id), 0), 0u);
  EXPECT_EQ(sim->Defeated().size(), 1u);
  // The total books the soldier's 100 health, not the 500 dealt.
  EXPECT_FLOAT_EQ(sim->DefeatedEnemyHp(), 100);
}

// Bonuses are added before they are applied: 10 * (1 + 0.1 + 0.2) = 13, and with berserk 10 * (1 +
// 0.1 + 0.2 + 0.5) = 18. Multiplying berserk on top would give 19.5. The 0.3 and 0.29 cases fix
// the threshold: berserk needs health below 30 percent, not at it.
TEST(Strike, AuraAndBerserkRaiseTheDamage) {
  struct Case {
    float hpShare;
    float expected;
  };
  for (const Case c : {Case{1.0f, 13}, Case{0.3f, 13}, Case{0.29f, 18}}) {
    Content content;
    content.config.auraAttackBonus = 0.1f;
    auto& unit = content.Unit("u", 100, 10, 0);
    auto& enemy = content.Enemy("e", 1000, 0, 0);
    HeroBonuses bonuses;
    bonuses.auraAttack = 0.2f;
    bonuses.auraBerserk = 0.5f;
    auto sim = content.Make(1, bonuses);
    const Combatant& e = Probe::AddEnemy(*sim, enemy, 330);
    const Combatant& u = Probe::AddUnit(*sim, unit, 300);
    Probe::Mutable(u).Hp = 100 * c.hpShare;
    sim->Step(0.3f);
    EXPECT_TRUE(u.InAura);
    EXPECT_FLOAT_EQ(e.Hp, 1000 - c.expected) << c.hpShare;
  }
}

// Attack speed is taken off the 1 s interval, giving 1 - 0.25 = 0.75, where dividing by 1.25 would
// give 0.8. The jitter of 0.4 is spread to both sides: a draw of 0.75 gives (2 * 0.75 - 1) * 0.4 =
// 0.2, which is added without being scaled by the aura.
TEST(Strike, CooldownAfterAStrikeUsesAuraSpeedAndJitter) {
  Content content;
  auto& unit = content.Unit("u", 100, 10, 0);
  unit.attackIntervalJitter = 0.4f;
  auto& enemy = content.Enemy("e", 1000, 0, 0);
  HeroBonuses bonuses;
  bonuses.auraAttackSpeed = 0.25f;
  ScriptedRandom* random = nullptr;
  auto sim = content.Make(random, bonuses);
  random->floats = {0.75f};
  Probe::AddEnemy(*sim, enemy, 330);
  const Combatant& u = Probe::AddUnit(*sim, unit, 300);
  sim->Step(0.3f);
  EXPECT_FLOAT_EQ(u.AttackCooldown, 0.75f + 0.2f);
  EXPECT_EQ(random->calls, (std::vector<std::string>{"F"}));  // no skill: only the jitter draws
}

// Zero attack does not turn a unit into a walker: it has speed 50 but still holds its place in
// front of the enemy.
TEST(Strike, NoJitterDrawsNothingAndZeroAttackNeverStrikes) {
  Content content;
  auto& idle = content.Unit("idle", 100, 0, 50);
  auto& unit = content.Unit("u", 100, 10, 50);
  auto& enemy = content.Enemy("e", 1000, 0, 0);
  ScriptedRandom* random = nullptr;
  auto sim = content.Make(random);
  const Combatant& e = Probe::AddEnemy(*sim, enemy, 1030);
  const Combatant& i = Probe::AddUnit(*sim, idle, 1000);
  EventLog log(*sim);
  for (int k = 0; k < 20; ++k) sim->Step(0.1f);
  EXPECT_FLOAT_EQ(i.X, 1000);  // stands at the enemy
  EXPECT_FALSE(i.IsMoving);
  EXPECT_EQ(log.Count("attacked"), 0u);
  Probe::AddUnit(*sim, unit, 1000);
  for (int k = 0; k < 20; ++k) sim->Step(0.1f);
  // Twenty steps of 0.1 s make 2 s. The unit strikes at about 0.3 and 1.3, and the next strike
  // would come at 2.3, hence two strikes and 20 damage.
  EXPECT_EQ(log.Count("attacked"), 2u);
  EXPECT_FLOAT_EQ(e.Hp, 980);
  EXPECT_TRUE(random->calls.empty());
}

// The radius of 35 is measured from the target at 1030, not from the unit: 1060 is 30 away and is
// hit, 1066 is 36 away and is not. The hidden soldier cannot be picked as a target but still takes
// the splash.
TEST(Strike, SplashHitsEveryBodyAroundTheTargetHiddenIncluded) {
  Content content;
  auto& unit = content.Unit("u", 100, 10, 0);
  unit.targetStyle = Data::TargetStyle::Area;
  unit.areaRadius = 35;
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto& sneak = content.Enemy("sneak", 100, 0, 0);
  sneak.stealth = true;
  sneak.stealthDelay = 0;
  auto sim = content.Make();
  const Combatant& a = Probe::AddEnemy(*sim, enemy, 1030);
  const Combatant& b = Probe::AddEnemy(*sim, sneak, 1060);
  const Combatant& c = Probe::AddEnemy(*sim, enemy, 1066);
  Probe::AddUnit(*sim, unit, 1000);
  sim->Step(0.3f);
  EXPECT_FLOAT_EQ(a.Hp, 90);
  EXPECT_FLOAT_EQ(b.Hp, 90);
  EXPECT_FLOAT_EQ(c.Hp, 100);
}

// ---- Unit skills: one strike from a unit at 1000 with reach 100 at soldiers
// at 1030 (the target), 1060 and 1090.

struct SkillCase {
  const char* name;
  UnitSkill skill;
  // Health and stun expected after the strike, one entry per soldier in the order 1030, 1060,
  // 1090. Both lists are indexed once per soldier, so each needs three entries.
  std::vector<float> hp;
  std::vector<float> stun;
  bool frozen;
  // Like `frozen`, this is checked on the first soldier only, the one the strike aims at.
  float targetX;
  // All random calls made during the step, not only skill rolls. The unit has no attack jitter, so
  // a skill roll is the one draw expected here.
  int skillDraws;
  // The skill passed with the Attacked event. It differs from `skill` where the strike itself
  // triggers nothing, as with Bulwark.
  UnitSkill reported;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.name; }

class Skills : public ::testing::TestWithParam<SkillCase> {};

TEST_P(Skills, FireWithTheirStrike) {
  const SkillCase& c = GetParam();
  Content content;
  auto& unit = content.Unit("u", 100, 10, 0, 100);
  unit.skill = c.skill;
  unit.skillChance = 0.5f;
  unit.skillDamageMultiplier = 2;
  unit.skillStunSeconds = 1.5f;
  // Equal to the spacing of the soldiers, so the neighbour at 1060 lies exactly on the edge around
  // the target and 1090 is well outside.
  unit.skillRadius = 30;
  unit.skillCount = 2;
  unit.skillKnockback = 30;
  auto& enemy = content.Enemy("e", 100, 0, 0);
  ScriptedRandom* random = nullptr;
  auto sim = content.Make(random);
  // Just below the chance of 0.5, so every skill that rolls fires.
  random->floats = {0.49f};
  std::vector<const Combatant*> es;
  for (float x : {1030.0f, 1060.0f, 1090.0f}) es.push_back(&Probe::AddEnemy(*sim, enemy, x));
  Probe::AddUnit(*sim, unit, 1000);
  UnitSkill reported = UnitSkill::None;
  auto conn = sim->Attacked.Connect([&](const Combatant&, const Combatant&, UnitSkill s) { reported = s; });
  sim->Step(0.3f);
  for (std::size_t i = 0; i < es.size(); ++i) {
    EXPECT_FLOAT_EQ(es[i]->Hp, c.hp[i]) << i;
    EXPECT_FLOAT_EQ(es[i]->StunTimer, c.stun[i]) << i;
  }
  EXPECT_EQ(es[0]->Frozen, c.frozen);
  EXPECT_FLOAT_EQ(es[0]->X, c.targetX);
  EXPECT_EQ(static_cast<int>(random->calls.size()), c.skillDraws);
  EXPECT_EQ(reported, c.reported);
}

// A plain strike leaves 90; a skill with its multiplier of 2 deals 20 and leaves 80. Charge fires
// without a draw, as it depends on readiness rather than chance. Combo also leaves 80, but from
// two plain strikes of 10, and its knockback of 30 moves the target from 1030 to 1060. The soldier
// at 1090 is untouched in every row.
INSTANTIATE_TEST_SUITE_P(
    Cases, Skills,
    ::testing::Values(
        SkillCase{"None", UnitSkill::None, {90, 100, 100}, {0, 0, 0}, false, 1030, 0, UnitSkill::None},
        SkillCase{"Jump", UnitSkill::Jump, {80, 100, 100}, {1.5f, 0, 0}, false, 1030, 1, UnitSkill::Jump},
        SkillCase{"Charge", UnitSkill::Charge, {80, 100, 100}, {1.5f, 0, 0}, false, 1030, 0, UnitSkill::Charge},
        SkillCase{"Freeze", UnitSkill::Freeze, {80, 100, 100}, {1.5f, 0, 0}, true, 1030, 1, UnitSkill::Freeze},
        SkillCase{
            "PiercingShot", UnitSkill::PiercingShot, {80, 80, 100}, {0, 0, 0}, false, 1030, 1, UnitSkill::PiercingShot},
        SkillCase{"Cleave", UnitSkill::Cleave, {80, 80, 100}, {1.5f, 1.5f, 0}, false, 1030, 1, UnitSkill::Cleave},
        SkillCase{"Bomb", UnitSkill::Bomb, {80, 80, 100}, {1.5f, 1.5f, 0}, false, 1030, 1, UnitSkill::Bomb},
        SkillCase{
            "FireBreath", UnitSkill::FireBreath, {80, 80, 100}, {1.5f, 1.5f, 0}, false, 1030, 1, UnitSkill::FireBreath},
        // Two strikes' worth, without the multiplier, then pushed back.
        SkillCase{"Combo", UnitSkill::Combo, {80, 100, 100}, {0, 0, 0}, false, 1060, 1, UnitSkill::Combo},
        SkillCase{"Bulwark", UnitSkill::Bulwark, {90, 100, 100}, {0, 0, 0}, false, 1030, 0, UnitSkill::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkillRoll, ChanceAuraConditionAndChargeReadiness) {
  struct Case {
    const char* name;
    UnitSkill skill;
    float chance;
    bool needsAura;
    float unitX;  // 300 is inside the aura, 1000 outside
    float roll;
    bool fires;
    // Zero means the aura condition turned the skill down before any roll. A draw made there would
    // shift every later random result of a seeded battle.
    int draws;
  };
  // A skill fires when the roll is below the chance: 0 against 0 fails, while the largest float
  // below 1 still passes against 1. Inside the aura the chances add up to 0.1 + 0.2 + 0.1 = 0.4,
  // so a roll of 0.35 fires; outside only the unit's own 0.1 counts and the same roll fails.
  const Case cases[] = {
      {"ChanceZeroStillDraws", UnitSkill::Jump, 0, false, 1000, 0, false, 1},
      {"ChanceOneAlwaysFires", UnitSkill::Jump, 1, false, 1000, 0.99999994f, true, 1},
      {"AuraBonusesAdd", UnitSkill::Jump, 0.1f, false, 300, 0.35f, true, 1},
      {"AuraBonusesOnlyInside", UnitSkill::Jump, 0.1f, false, 1000, 0.35f, false, 1},
      {"NeedsAuraOutsideNoDraw", UnitSkill::Jump, 1, true, 1000, 0, false, 0},
      {"NeedsAuraInside", UnitSkill::Jump, 0.5f, true, 300, 0.1f, true, 1},
  };
  for (const Case& c : cases) {
    Content content;
    content.config.auraSkillChanceBonus = 0.2f;
    auto& unit = content.Unit("u", 100, 10, 0);
    unit.skill = c.skill;
    unit.skillChance = c.chance;
    unit.skillNeedsAura = c.needsAura;
    auto& enemy = content.Enemy("e", 1000, 0, 0);
    HeroBonuses bonuses;
    bonuses.auraSkillChance = 0.1f;
    ScriptedRandom* random = nullptr;
    auto sim = content.Make(random, bonuses);
    random->floats = {c.roll};
    Probe::AddEnemy(*sim, enemy, c.unitX + 30);
    Probe::AddUnit(*sim, unit, c.unitX);
    // Starts at a value no case expects, so a step without any strike fails instead of passing as
    // None.
    UnitSkill reported = UnitSkill::Bulwark;
    auto conn = sim->Attacked.Connect([&](const Combatant&, const Combatant&, UnitSkill s) { reported = s; });
    sim->Step(0.3f);
    EXPECT_EQ(reported, c.fires ? c.skill : UnitSkill::None) << c.name;
    EXPECT_EQ(static_cast<int>(random->calls.size()), c.draws) << c.name;
  }
}

TEST(SkillRoll, ChargeFiresOnTheFirstStrikeAndAgainAfterWalking) {
  Content content;
  auto& unit = content.Unit("u", 100, 10, 50);
  unit.skill = UnitSkill::Charge;
  unit.skillStunSeconds = 0.1f;
  auto& enemy = content.Enemy("e", 10000, 0, 0);
  auto sim = content.Make();
  const Combatant& e = Probe::AddEnemy(*sim, enemy, 1030);
  Probe::AddUnit(*sim, unit, 1000);
  std::vector<UnitSkill> skills;
  auto conn = sim->Attacked.Connect([&](const Combatant&, const Combatant&, UnitSkill s) { skills.push_back(s); });
  // The unit stands between these two strikes, so the second one is plain: charging needs a walk
  // first.
  for (int i = 0; i < 15; ++i) sim->Step(0.1f);  // strikes at 0.3 and about 1.3
  Probe::Place(*sim, e, 1200);                   // out of reach: the unit walks again
  for (int i = 0; i < 3; ++i) sim->Step(0.1f);
  Probe::Place(*sim, e, 1020);
  // Reaches about 2.6 s, enough for the strike due near 2.3 but not for a fourth. The comparison
  // below also fixes the count at three.
  for (int i = 0; i < 8; ++i) sim->Step(0.1f);
  EXPECT_EQ(skills, (std::vector<UnitSkill>{UnitSkill::Charge, UnitSkill::None, UnitSkill::Charge}));
}

// ---- The damage rule.

TEST(DamageRule, ReductionsAndIgnoredHits) {
  Content content;
  content.config.auraDamageReduction = 0.1f;
  auto& unit = content.Unit("u", 1000, 0, 0);
  auto& guard = content.Unit("guard", 1000, 0, 0);
  guard.skill = UnitSkill::Bulwark;
  guard.skillDamageMultiplier = 0.5f;
  auto& onlyHero = content.Enemy("blessed", 1000, 0, 0);
  onlyHero.pattern = Data::BossPattern::HeroOnly;
  HeroBonuses bonuses;
  bonuses.heroDamageReduction = 0.25f;
  bonuses.auraDamageReduction = 0.1f;
  auto sim = content.Make(1, bonuses);
  const Combatant& inAura = Probe::AddUnit(*sim, unit, 300);
  const Combatant& guardIn = Probe::AddUnit(*sim, guard, 300);
  const Combatant& guardOut = Probe::AddUnit(*sim, guard, 900);
  const Combatant& blessed = Probe::AddEnemy(*sim, onlyHero, 1500);
  // No step runs in this test, so aura membership has to be worked out by hand before the
  // reductions that depend on it.
  Probe::UpdateAura(*sim);
  std::vector<float> amounts;
  auto conn = sim->Damaged.Connect([&](const Combatant&, float a, HitKind) { amounts.push_back(a); });

  Probe::Damage(*sim, sim->Hero(), 100, HitKind::Attack);
  Probe::Damage(*sim, inAura, 100, HitKind::Attack);
  Probe::Damage(*sim, guardIn, 100, HitKind::Attack);
  Probe::Damage(*sim, guardOut, 100, HitKind::Attack);
  for (HitKind k : {HitKind::Attack, HitKind::Skill, HitKind::Poison}) Probe::Damage(*sim, blessed, 100, k);
  Probe::Damage(*sim, blessed, 100, HitKind::Spell);
  Probe::Damage(*sim, inAura, 0, HitKind::Attack);
  Probe::Damage(*sim, inAura, -5, HitKind::Attack);

  // Ten hits, five events: the three non-spell hits on the HeroOnly soldier and the hits of 0 and
  // -5 are dropped without one. The fatal check also protects the indexing below.
  ASSERT_EQ(amounts.size(), 5u);
  EXPECT_FLOAT_EQ(amounts[0], 75);
  // Aura reductions add up: 100 * (1 - 0.1 - 0.1) = 80, where applying them in turn would give 81.
  EXPECT_FLOAT_EQ(amounts[1], 80);
  // Bulwark halves what the aura leaves, 80 * 0.5 = 40. The same guard at 900, outside the aura,
  // takes the full 100 in the next check.
  EXPECT_FLOAT_EQ(amounts[2], 40);
  EXPECT_FLOAT_EQ(amounts[3], 100);
  EXPECT_FLOAT_EQ(amounts[4], 100);
  EXPECT_FLOAT_EQ(sim->Hero().Hp, 1925);
  EXPECT_FLOAT_EQ(blessed.Hp, 900);
}

// The second hit on `a` is a spell, so if corpses still took damage it would show three ways: a
// third amount, a second spell kill and more booked health.
TEST(DamageRule, KingdomDeathIsBookedOnceAndTheEventIsNotCapped) {
  Content content;
  auto& enemy = content.Enemy("e", 30, 0, 0);
  auto sim = content.Make();
  const Combatant& a = Probe::AddEnemy(*sim, enemy, 1500);
  const Combatant& b = Probe::AddEnemy(*sim, enemy, 1500);
  std::vector<float> amounts;
  auto conn = sim->Damaged.Connect([&](const Combatant&, float amount, HitKind) { amounts.push_back(amount); });
  Probe::Damage(*sim, a, 100, HitKind::Attack);
  Probe::Damage(*sim, a, 100, HitKind::Spell);  // already dead: ignored
  Probe::Damage(*sim, b, 100, HitKind::Spell);
  EXPECT_EQ(amounts, (std::vector<float>{100, 100}));
  // Health stops at zero even though the hit of 100 exceeded the 30 available.
  EXPECT_EQ(a.Hp, 0);
  EXPECT_EQ(sim->SpellKills(), 1);
  // Two soldiers of 30 health each; the 200 damage dealt plays no part.
  EXPECT_FLOAT_EQ(sim->DefeatedEnemyHp(), 60);
  ASSERT_EQ(sim->Defeated().size(), 2u);
  EXPECT_EQ(sim->Defeated()[0], &a);
  EXPECT_EQ(sim->Defeated()[1], &b);
}

TEST(DamageRule, BaseFallIsDefeated) {
  Content content;
  auto sim = content.Make();
  Probe::Damage(*sim, sim->EnemyBase(), 1e9f, HitKind::Attack);
  ASSERT_EQ(sim->Defeated().size(), 1u);
  EXPECT_EQ(sim->Defeated()[0], &sim->EnemyBase());
  // The base's health under the default config, which this test leaves alone. Changing that
  // default changes this number.
  EXPECT_FLOAT_EQ(sim->DefeatedEnemyHp(), 5000);
}

// ---- Crowd control.

TEST(CrowdControl, StunScalesForBossesAndKeepsTheLonger) {
  Content content;
  content.config.bossCrowdControlScale = 0.5f;
  auto& boss = content.Enemy("boss", 100, 0, 0);
  boss.isBoss = true;
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto sim = content.Make();
  const Combatant& b = Probe::AddEnemy(*sim, boss, 1500);
  const Combatant& e = Probe::AddEnemy(*sim, enemy, 1500);
  // Bosses take only the scaled share: 2 * 0.5 = 1 second.
  Probe::Stun(*sim, b, 2, false);
  EXPECT_FLOAT_EQ(b.StunTimer, 1);
  Probe::Stun(*sim, e, 0.8f, true);
  // Shorter than the 0.8 s still running, so neither the timer nor the freeze changes.
  Probe::Stun(*sim, e, 0.5f, false);
  EXPECT_FLOAT_EQ(e.StunTimer, 0.8f);
  EXPECT_TRUE(e.Frozen);
  Probe::Stun(*sim, e, 0.8f, false);  // equal plain stun ends the freeze
  EXPECT_FALSE(e.Frozen);
  // Neither this nor the next call may do anything: a stun of zero length does not bring the
  // freeze back, and the base cannot be stunned.
  Probe::Stun(*sim, e, 0, true);
  Probe::Stun(*sim, sim->EnemyBase(), 5, false);
  EXPECT_FALSE(e.Frozen);
  EXPECT_EQ(sim->EnemyBase().StunTimer, 0);
  Probe::Mutable(e).Hp = 0;
  Probe::Stun(*sim, e, 9, false);
  EXPECT_FLOAT_EQ(e.StunTimer, 0.8f);
}

// Soldiers are pushed towards higher X and units towards lower X. The boss moves 100 * 0.5 = 50;
// the soldier at 2250 would reach 2350 but is held at 2300; the unit at 30 would reach -30 but is
// held at 0. The base does not move at all.
TEST(CrowdControl, KnockbackAwayFromTheOtherSideWithinTheField) {
  Content content;
  content.config.bossCrowdControlScale = 0.5f;
  auto& boss = content.Enemy("boss", 100, 0, 0);
  boss.isBoss = true;
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto& unit = content.Unit("u", 100, 0, 0);
  auto sim = content.Make();
  const Combatant& b = Probe::AddEnemy(*sim, boss, 1000);
  const Combatant& e = Probe::AddEnemy(*sim, enemy, 2250);
  const Combatant& u = Probe::AddUnit(*sim, unit, 30);
  Probe::Knockback(*sim, b, 100);
  Probe::Knockback(*sim, e, 100);
  Probe::Knockback(*sim, u, 60);
  Probe::Knockback(*sim, sim->EnemyBase(), 60);
  EXPECT_FLOAT_EQ(b.X, 1050);
  EXPECT_FLOAT_EQ(e.X, 2300);  // never past its own base
  EXPECT_FLOAT_EQ(u.X, 0);
  EXPECT_FLOAT_EQ(sim->EnemyBase().X, 2300);
}

TEST(CrowdControl, StunnedBodiesStandAndOnlyActingBodiesCountDown) {
  Content content;
  content.stage.mode = Data::StageMode::Escort;
  auto& enemy = content.Enemy("e", 100, 10, 40);
  auto sim = content.Make();
  const Combatant& e = Probe::AddEnemy(*sim, enemy, 1500);
  // Not a multiple of the 0.1 s step, so the stun runs out in the middle of the third step. The
  // timer must then stop at 0 instead of going negative.
  Probe::Stun(*sim, e, 0.25f, true);
  Probe::Stun(*sim, sim->Hero(), 5, false);
  Probe::Stun(*sim, *sim->Cart(), 5, false);
  sim->HeroInput = 1;
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(e.X, 1500);
  EXPECT_FLOAT_EQ(e.AttackCooldown, 0.3f);  // stands still while stunned
  EXPECT_FALSE(e.IsMoving);
  EXPECT_TRUE(e.Frozen);
  sim->Step(0.1f);
  sim->Step(0.1f);
  EXPECT_FLOAT_EQ(e.StunTimer, 0);
  EXPECT_FALSE(e.Frozen);
  sim->Step(0.1f);
  // The first step with movement covers 40 * 0.1 = 4. What was left of the third step after the
  // stun ended is not used for walking.
  EXPECT_FLOAT_EQ(e.X, 1496);
  // The hero and the cart move in spite of their timers, and the timers do not run down either;
  // stun holds neither of them.
  EXPECT_FLOAT_EQ(sim->Hero().StunTimer, 5);
  EXPECT_FLOAT_EQ(sim->Cart()->StunTimer, 5);
  EXPECT_GT(sim->Hero().X, 200);
  EXPECT_GT(sim->Cart()->X, 150);
}

TEST(CrowdControl, PolymorphedUnitWalksAtHalfSpeedAndNeverStrikes) {
  Content content;
  HeroBonuses bonuses;
  auto& unit = content.Unit("u", 100, 10, 50);
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto sim = content.Make(1, bonuses);
  const Combatant& u = Probe::AddUnit(*sim, unit, 1000);
  Probe::Mutable(u).PolymorphTimer = 5;
  sim->Step(0.2f);
  // Half of 50 per second over 0.2 s is 5.
  EXPECT_FLOAT_EQ(u.X, 1005);
  EXPECT_FLOAT_EQ(u.PolymorphTimer, 4.8f);
  Probe::AddEnemy(*sim, enemy, 1030);
  EventLog log(*sim);
  // A full second in front of an enemy 25 away, well past the first cooldown of 0.3, with the
  // polymorph still running at the end. Only the polymorph can account for the absence of strikes.
  for (int i = 0; i < 10; ++i) sim->Step(0.1f);
  EXPECT_FLOAT_EQ(u.X, 1005);  // still stops at the enemy
  EXPECT_EQ(log.Count("attacked"), 0u);
}

TEST(Walk, AuraSpeedsUnitsUpAndFieldEndsHold) {
  Content content;
  content.config.auraMoveSpeedBonus = 0.1f;
  auto& unit = content.Unit("u", 100, 10, 100);
  auto& enemy = content.Enemy("e", 100, 10, 100);
  HeroBonuses bonuses;
  bonuses.auraMoveSpeed = 0.4f;
  auto sim = content.Make(1, bonuses);
  const Combatant& inside = Probe::AddUnit(*sim, unit, 300);
  const Combatant& outside = Probe::AddUnit(*sim, unit, 2395);
  const Combatant& soldier = Probe::AddEnemy(*sim, enemy, 55);
  sim->Step(0.1f);
  // 100 * (1 + 0.1 + 0.4) * 0.1 = 15. The bonuses add up; multiplying them would give 15.4.
  EXPECT_FLOAT_EQ(inside.X, 315);
  // Ten units of walking would end at 2405; the field ends at 2400.
  EXPECT_FLOAT_EQ(outside.X, 2400);
  EXPECT_FLOAT_EQ(soldier.X, BattleSimulation::KingdomLowestX);  // 45 without the floor
  EXPECT_TRUE(soldier.IsAlive());                                // only graveyard lanes score
}

// A boss that walked past the hero used to go on to X 0, where no fresh unit
// (more than the tolerance behind it), no spell and not the hero could reach
// it: a boss stage without a time limit then never ended.
TEST(Walk, KingdomBodiesStopWhereFreshUnitsStillEngageThem) {
  Content content;
  auto& boss = content.Enemy("boss", 1000, 10, 100);
  boss.isBoss = true;
  // Makes the boss the objective of the battle. The stage points into the content, which stays
  // valid when "stray" is added later because a deque does not move its elements as it grows at
  // the end.
  content.stage.boss = &boss;
  auto& unit = content.Unit("u", 100, 10, 50);
  auto sim = content.Make();
  // Out of the way, so that the boss is not stopped by having the hero in front of it.
  Probe::Place(*sim, sim->Hero(), 1000);
  Probe::Place(*sim, sim->Objective(), 300);  // already past the hero (say a shield bash threw it back)
  const Combatant& stray = Probe::AddEnemy(*sim, content.Enemy("stray", 100, 10, 100), 45);
  // Thirty seconds, while the boss needs only 2.5 s from 300 to 50. The rest shows that it stays
  // there and that the battle does not end.
  for (int i = 0; i < 600; ++i) sim->Step(0.05f);
  EXPECT_FLOAT_EQ(sim->Objective().X, 50);
  EXPECT_FLOAT_EQ(stray.X, 45);  // below the floor already (a teleport): it stands, it is not lifted
  EXPECT_EQ(sim->Result(), BattleResult::InProgress);

  ASSERT_EQ(sim->TrySummon(unit, 1, 0), SummonResult::Summoned);
  const Combatant& fresh = *sim->Combatants().back();
  // Asked before any step, so the boss must be within reach from the very spot where units are
  // summoned.
  EXPECT_EQ(Probe::FindTarget(*sim, fresh), &sim->Objective());
  // Stops at the first loss of health, or after one second, in which case the check below fails.
  for (int i = 0; i < 20 && sim->Objective().Hp == sim->Objective().MaxHp; ++i) sim->Step(0.05f);
  EXPECT_LT(sim->Objective().Hp, sim->Objective().MaxHp);

  // Graveyard lanes keep the far end: a soldier walks on to 0 and scores.
  Content graveyard;
  // In this mode the floor at 50 must not hold. From 60 at 100 per second the soldier reaches 0
  // after 0.6 s, and the loop runs for 1 s, long enough to score its single point.
  graveyard.stage.mode = Data::StageMode::Graveyard;
  graveyard.stage.graveyardLanes = 1;
  auto lanes = graveyard.Make();
  Probe::AddEnemy(*lanes, graveyard.Enemy("e", 100, 10, 100), 60);
  for (int i = 0; i < 20; ++i) lanes->Step(0.05f);
  EXPECT_EQ(lanes->KingdomPoints(), 1);
}

}  // namespace
}  // namespace BattleTest

namespace BattleTest {
namespace {

// The count of 2 includes the target. The hidden soldier at 1030 does not use up a hit, so the
// second goes to 1050, where the earlier joined of the two equals takes it. A splash, by contrast,
// does hit hidden soldiers.
TEST(SkillRules, PiercingShotPassesOverHiddenSoldiersAndKeepsFieldOrderAmongEquals) {
  Content content;
  auto& unit = content.Unit("archer", 100, 10, 0, 100);
  unit.skill = UnitSkill::PiercingShot;
  // A chance of 1 fires on any roll, so the seeded generator can be used here without scripting
  // its draws.
  unit.skillChance = 1;
  unit.skillCount = 2;
  unit.skillDamageMultiplier = 1;
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto& sneak = content.Enemy("sneak", 100, 0, 0);
  sneak.stealth = true;
  sneak.stealthDelay = 0;
  auto sim = content.Make();
  const Combatant& target = Probe::AddEnemy(*sim, enemy, 1020);
  const Combatant& hidden = Probe::AddEnemy(*sim, sneak, 1030);
  const Combatant& second = Probe::AddEnemy(*sim, enemy, 1050);
  const Combatant& tiedLater = Probe::AddEnemy(*sim, enemy, 1050);
  Probe::AddUnit(*sim, unit, 1000);
  sim->Step(0.3f);
  EXPECT_FLOAT_EQ(target.Hp, 90);
  EXPECT_FLOAT_EQ(hidden.Hp, 100);
  EXPECT_FLOAT_EQ(second.Hp, 90);
  EXPECT_FLOAT_EQ(tiedLater.Hp, 100);
}

}  // namespace
}  // namespace BattleTest
