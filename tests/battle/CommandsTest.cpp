/*
 * Plays the part of the player against a battle: summoning units, rallying, playing Destiny cards
 * and casting staff spells. The tests fill a Content with units, spells and settings, build a
 * simulation from it, give a command, and read back public state or the events it raised. Probe
 * sets up what play would take long to reach, such as a given soul or mana, a wounded body or a
 * hero at 0 HP, and a ScriptedRandom supplies the draws where the outcome hangs on them. Unless a
 * test changes them, the numbers rest on a battle that starts with 50 soul, 50 mana and the hero
 * at X 200. Refused commands are checked for leaving no trace as well as for their answer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BattleFixture.h"

namespace BattleTest {
namespace {

using Data::SpellKind;
using Data::StageMode;

// ---- Summons.

TEST(Summon, RefusalsComeInOrderAndChangeNothing) {
  Content content;
  auto& unit = content.Unit("u");
  unit.soulCost = 60;
  unit.summonCooldown = 5;
  struct Case {
    const char* name;
    StageMode mode;
    bool over;
    bool onCooldown;
    float soul;
    SummonResult expected;
  };
  const Case cases[] = {
      {"BattleOverEvenInDestiny", StageMode::Destiny, true, false, 100, SummonResult::BattleOver},
      {"DestinyNotAllowed", StageMode::Destiny, false, false, 100, SummonResult::NotAllowed},
      {"CooldownBeforeSoul", StageMode::Normal, false, true, 0, SummonResult::OnCooldown},
      {"SoulShort", StageMode::Normal, false, false, 59.9f, SummonResult::NotEnoughSoul},
  };
  for (const Case& c : cases) {
    content.stage.mode = c.mode;
    auto sim = content.Make();
    // A real summon is what starts the cooldown. It needs soul of its own, so 100 is set first to
    // cover the cost of 60, and the row's own soul is set further down.
    if (c.onCooldown) {
      Probe::SetSoul(*sim, 100);
      ASSERT_EQ(sim->TrySummon(unit, 1, 0), SummonResult::Summoned);
    }
    if (c.over) {
      // Setting Hp alone does not end the battle; the short step lets the simulation notice the
      // dead hero and settle the result.
      Probe::Mutable(sim->Hero()).Hp = 0;
      sim->Step(0.01f);
    }
    Probe::SetSoul(*sim, c.soul);
    // The counts are taken after the setup, because the cooldown row already has one summoned unit
    // on the field.
    const auto before = sim->Combatants().size();
    const int count = sim->SummonCount(unit);
    EXPECT_EQ(sim->TrySummon(unit, 1, 0), c.expected) << c.name;
    EXPECT_EQ(sim->Combatants().size(), before) << c.name;
    EXPECT_FLOAT_EQ(sim->Soul(), c.soul) << c.name;
    EXPECT_EQ(sim->SummonCount(unit), count) << c.name;
  }
}

// The cost of 50 uses up the whole starting soul, so an exact match is enough to pay. The cooldown
// is the unit's own length times one minus the reduction: 4 * (1 - 0.25) = 3.
TEST(Summon, PaysStartsTheCooldownAndBringsTheUnitAtOnce) {
  Content content;
  auto& unit = content.Unit("u", 100, 10);
  unit.soulCost = 50;
  unit.summonCooldown = 4;
  HeroBonuses bonuses;
  bonuses.summonCooldownReduction = 0.25f;
  auto sim = content.Make(1, bonuses);
  const Combatant* spawned = nullptr;
  auto conn = sim->Spawned.Connect([&](const Combatant& b) { spawned = &b; });
  EXPECT_EQ(sim->TrySummon(unit, 10, 3), SummonResult::Summoned);
  // An assertion that stops the test, since the lines below read through this pointer. The Spawned
  // event has to arrive inside TrySummon, before any step runs.
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(sim->Combatants().back(), spawned);
  EXPECT_FLOAT_EQ(sim->Soul(), 0);
  EXPECT_FLOAT_EQ(sim->SummonCooldown(unit), 3);
  EXPECT_FLOAT_EQ(sim->SummonCooldownLength(unit), 3);
  EXPECT_EQ(sim->SummonCount(unit), 1);
  EXPECT_EQ(spawned->Kind, CombatantKind::Unit);
  EXPECT_EQ(spawned->Unit, &unit);
  EXPECT_FLOAT_EQ(spawned->X, 60);
  // Lane 3 was asked for, but this is not a graveyard stage, so the unit lands in lane 0.
  EXPECT_EQ(spawned->Lane, 0);
  EXPECT_FLOAT_EQ(spawned->MaxHp, 147);  // level 10
  EXPECT_FLOAT_EQ(spawned->Attack, 15);
  EXPECT_TRUE(spawned->ChargeReady);
  EXPECT_FLOAT_EQ(spawned->AttackCooldown, 0.3f);
  sim->Step(0.5f);
  EXPECT_FLOAT_EQ(sim->SummonCooldown(unit), 2.5f);
  // Ten more half seconds are 5 s against the 2.5 s left, so the timer has to stop at 0 and not
  // run below it.
  for (int i = 0; i < 10; ++i) sim->Step(0.5f);
  EXPECT_FLOAT_EQ(sim->SummonCooldown(unit), 0);

  // A reduction above 1 would give 4 * (1 - 1.5) = -2; the length is held at 0 instead.
  bonuses.summonCooldownReduction = 1.5f;
  auto free = content.Make(1, bonuses);
  EXPECT_FLOAT_EQ(free->SummonCooldownLength(unit), 0);
}

TEST(Summon, GraveyardLaneIsClampedOtherModesUseLaneZero) {
  Content content;
  auto& unit = content.Unit("u");
  unit.soulCost = 0;
  struct Case {
    StageMode mode;
    int lane;
    int expected;
  };
  // The graveyard stage here has five lanes, 0 to 4, so 7 becomes 4 and -1 becomes 0, while 2 is
  // kept. A lane out of range is corrected and does not make the summon fail.
  for (const Case c : {Case{StageMode::Graveyard, 7, 4}, Case{StageMode::Graveyard, -1, 0},
                       Case{StageMode::Graveyard, 2, 2}, Case{StageMode::Normal, 3, 0}}) {
    content.stage.mode = c.mode;
    auto sim = content.Make();
    ASSERT_EQ(sim->TrySummon(unit, 1, c.lane), SummonResult::Summoned);
    EXPECT_EQ(sim->Combatants().back()->Lane, c.expected) << c.lane;
  }
}

// A rally is paid in mana alone: 95 falls to 5, so it costs 90. Soul stays at 50 and the unit's 9
// s cooldown is not started, yet all five bodies count as summons of that unit.
TEST(Rally, OneUnitIntoEveryLaneForMana) {
  Content content;
  content.stage.mode = StageMode::Graveyard;
  content.config.manaStart = 95;
  auto& unit = content.Unit("u");
  unit.summonCooldown = 9;
  auto sim = content.Make();
  EXPECT_TRUE(sim->TryRally(unit, 1));
  EXPECT_FLOAT_EQ(sim->Mana(), 5);
  EXPECT_FLOAT_EQ(sim->Soul(), 50);
  EXPECT_EQ(sim->SummonCount(unit), 5);
  EXPECT_FLOAT_EQ(sim->SummonCooldown(unit), 0);
  const auto bodies = sim->Combatants();
  ASSERT_EQ(bodies.size(), 7u);
  // Two bodies stood on the field before the rally, so the new ones begin at index 2 and follow in
  // lane order.
  for (int lane = 0; lane < 5; ++lane) EXPECT_EQ(bodies[static_cast<std::size_t>(2 + lane)]->Lane, lane);
  EXPECT_FALSE(sim->TryRally(unit, 1));  // mana short
  EXPECT_EQ(sim->Combatants().size(), 7u);

  content.stage.mode = StageMode::Normal;
  auto normal = content.Make();
  // Plenty of mana is given here so that the refusal can come from the mode and not from the
  // price.
  Probe::SetMana(*normal, 100);
  EXPECT_FALSE(normal->TryRally(unit, 1));
}

// ---- Destiny cards.

Content DestinyContent() {
  // No opening cards, one card per 2.5 s, a hand of two and a spell share of 0.3. Tests that need
  // an opening hand or a bigger one change these before they build the battle.
  Content content;
  content.stage.mode = StageMode::Destiny;
  content.config.destinyStartCards = 0;
  content.config.destinyCardInterval = 2.5f;
  content.config.destinyMaxCards = 2;
  content.config.destinySpellShare = 0.3f;
  return content;
}

// The timer keeps running while the hand is full. After 2.5 s the first card comes; the next 5 s
// cover two intervals, and the card without room uses up its interval too, which leaves the timer
// at 0. If lost cards kept their time, a freed place would be filled at once.
TEST(Cards, DealtOnTheIntervalUpToTheHandLimitWithLostCardsKeepingTime) {
  Content content = DestinyContent();
  auto& a = content.Unit("a");
  content.stage.destinyUnits = {&a};
  auto sim = content.Make();
  sim->Step(2);
  EXPECT_EQ(sim->Cards().size(), 0u);
  sim->Step(0.5f);
  EXPECT_EQ(sim->Cards().size(), 1u);
  sim->Step(5);  // two fall due: one fills the hand, one is lost
  EXPECT_EQ(sim->Cards().size(), 2u);
  EXPECT_FLOAT_EQ(Probe::CardTimer(*sim), 0);
  sim->Step(2.5f);
  EXPECT_EQ(sim->Cards().size(), 2u);
  EXPECT_FLOAT_EQ(Probe::CardTimer(*sim), 0);
}

TEST(Cards, SpellShareDecidesWhenBothKindsAreOffered) {
  Content content = DestinyContent();
  auto& a = content.Unit("a");
  auto& b = content.Unit("b");
  auto& s = content.Spell("s", SpellKind::Harvest);
  content.stage.destinyUnits = {&a, &b};
  content.stage.destinySpells = {&s};
  content.config.destinyStartCards = 2;
  ScriptedRandom* random = nullptr;
  auto owned = std::make_unique<ScriptedRandom>();
  // The raw pointer is taken before the move, since owned is empty afterwards, and it is how the
  // test reads the recorded calls later.
  random = owned.get();
  // The share is a strict limit: 0.29 lies below 0.3 and gives a spell, 0.3 itself gives a unit.
  owned->floats = {0.29f, 0.3f};
  owned->ints = {0, 1};
  BattleSimulation sim(content.config, content.stage, std::move(owned), HeroBonuses{});
  ASSERT_EQ(sim.Cards().size(), 2u);
  EXPECT_EQ(sim.Cards()[0].spell, &s);
  EXPECT_EQ(sim.Cards()[0].unit, nullptr);
  EXPECT_EQ(sim.Cards()[1].unit, &b);
  // A card takes one float for its kind and then one integer for the pick, bounded by the size of
  // the chosen list: 1 for the single spell, 2 for the two units. A changed order would shift the
  // draws that follow.
  EXPECT_EQ(random->calls, (std::vector<std::string>{"F", "I1", "F", "I2"}));
}

// With neither units nor spells on offer, ten seconds pass without a card. Intervals of zero,
// below zero or NaN must not deal or loop for ever; a NaN fails ordinary comparisons, so it needs
// its own case.
TEST(Cards, NothingToDealAndRunawayIntervalsDealNothingAndReturn) {
  Content empty = DestinyContent();
  auto sim = empty.Make();
  for (int i = 0; i < 10; ++i) sim->Step(1);
  EXPECT_EQ(sim->Cards().size(), 0u);

  Content zero = DestinyContent();
  auto& a = zero.Unit("a");
  zero.stage.destinyUnits = {&a};
  for (float interval : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    zero.config.destinyCardInterval = interval;
    auto z = zero.Make();
    z->Step(0.1f);
    EXPECT_EQ(z->Cards().size(), 0u) << interval;
  }
  // Neighbouring floats near 0.1 lie about 7e-9 apart, so 0.1f - 1e-9f rounds back to 0.1f. The
  // step must still end with a full hand of two and a timer below one interval.
  zero.config.destinyCardInterval = 1e-9f;  // would never shrink the timer by subtraction
  auto tiny = zero.Make();
  tiny->Step(0.1f);
  EXPECT_EQ(tiny->Cards().size(), 2u);
  EXPECT_LT(Probe::CardTimer(*tiny), 1e-9f);
}

TEST(Cards, PlayingTakesTheCardOutAndActsForFree) {
  Content content = DestinyContent();
  content.config.destinyMaxCards = 5;
  content.config.destinyStartCards = 3;
  auto& a = content.Unit("a", 100, 10);
  // Both prices are far above the 50 soul and 50 mana at hand, so these plays can succeed just
  // because cards are free.
  a.soulCost = 999;
  auto& b = content.Unit("b", 100, 10);
  b.unlockGold = 100;
  auto& harvest = content.Spell("harvest", SpellKind::Harvest);
  harvest.amount = 20;
  harvest.manaCost = 999;
  content.stage.destinyUnits = {&a, &b};
  content.stage.destinySpells = {&harvest};
  auto owned = std::make_unique<ScriptedRandom>();
  // Against the share of 0.3 the floats give unit, spell, unit, and the integers pick a, harvest
  // and b from their lists.
  owned->floats = {0.9f, 0.1f, 0.9f};
  owned->ints = {0, 0, 1};
  HeroBonuses bonuses;
  bonuses.staffEnhancement = 10;
  BattleSimulation sim(content.config, content.stage, std::move(owned), bonuses);
  ASSERT_EQ(sim.Cards().size(), 3u);  // a, harvest, b

  auto levelOf = [](const Data::UnitData& u) { return u.id == "a" ? 5 : 0; };
  // An index on either side of the hand is refused; with three cards the last valid one is 2.
  EXPECT_FALSE(sim.PlayCard(-1, levelOf));
  EXPECT_FALSE(sim.PlayCard(3, levelOf));
  EXPECT_TRUE(sim.PlayCard(0, levelOf));
  ASSERT_EQ(sim.Cards().size(), 2u);
  // The cards behind the played one move up, so harvest is now at index 0 and b at index 1.
  EXPECT_EQ(sim.Cards()[0].spell, &harvest);
  EXPECT_EQ(sim.Cards()[1].unit, &b);
  EXPECT_FLOAT_EQ(sim.Combatants().back()->MaxHp, 121);  // level 5
  EXPECT_EQ(sim.SummonCount(a), 1);
  EXPECT_FLOAT_EQ(sim.Soul(), 50);

  // The callback answers 0 for b, which is raised to level 1, so the unit has its plain 100 HP.
  EXPECT_TRUE(sim.PlayCard(1, levelOf));  // not unlocked: joins at level 1
  EXPECT_FLOAT_EQ(sim.Combatants().back()->MaxHp, 100);

  std::vector<std::string> casts;
  auto conn =
      sim.SpellCast.Connect([&](const Data::SpellData& s, BattleSimulation::BodyList) { casts.push_back(s.id); });
  // The empty level callback is enough here, because a spell card does not ask for a unit level.
  EXPECT_TRUE(sim.PlayCard(0, {}));
  EXPECT_EQ(casts, (std::vector<std::string>{"harvest"}));
  // The bonus of 10 adds 7 percent a point, so 20 becomes 34 and soul ends at 84. Mana and the
  // shared spell cooldown stay as they were, unlike after a staff cast.
  EXPECT_FLOAT_EQ(sim.Soul(), 50 + 20 * 1.7f);  // the staff bonus still applies
  EXPECT_FLOAT_EQ(sim.Mana(), 50);
  EXPECT_FLOAT_EQ(sim.SpellCooldown(), 0);
  EXPECT_TRUE(sim.Cards().empty());
}

// Once the result is settled the card stays in the hand, so a refused play does not use it up.
TEST(Cards, NoPlayAfterTheResult) {
  Content content = DestinyContent();
  auto& a = content.Unit("a");
  content.stage.destinyUnits = {&a};
  content.config.destinyStartCards = 1;
  auto sim = content.Make();
  Probe::Mutable(sim->Hero()).Hp = 0;
  sim->Step(0.01f);
  EXPECT_FALSE(sim->PlayCard(0, {}));
  EXPECT_EQ(sim->Cards().size(), 1u);
}

// ---- Staff spells.

TEST(Cast, RefusalsChangeNothing) {
  Content content;
  auto& bolt = content.Spell("bolt", SpellKind::Bolt);
  bolt.manaCost = 10;
  struct Case {
    const char* name;
    StageMode mode;
    float mana;
    bool over;
    bool cooling;
    bool cast;
  };
  const Case cases[] = {
      {"Normal", StageMode::Normal, 10, false, false, true},
      {"Destiny", StageMode::Destiny, 100, false, false, false},
      {"Graveyard", StageMode::Graveyard, 100, false, false, false},
      {"AfterTheResult", StageMode::Normal, 100, true, false, false},
      {"OnCooldown", StageMode::Normal, 100, false, true, false},
      {"ManaShort", StageMode::Normal, 9.9f, false, false, false},
  };
  for (const Case& c : cases) {
    content.stage.mode = c.mode;
    auto sim = content.Make();
    if (c.over) {
      Probe::Mutable(sim->Hero()).Hp = 0;
      sim->Step(0.01f);
    }
    if (c.cooling) {
      ASSERT_TRUE(sim->TryCast(bolt, 0));
    }
    // Mana is set after the setup cast has paid its price, and the event is connected later still,
    // so that cast is not counted.
    Probe::SetMana(*sim, c.mana);
    const float cooldown = sim->SpellCooldown();
    int events = 0;
    auto conn = sim->SpellCast.Connect([&](const Data::SpellData&, BattleSimulation::BodyList) { ++events; });
    EXPECT_EQ(sim->TryCast(bolt, 0), c.cast) << c.name;
    EXPECT_EQ(events, c.cast ? 1 : 0) << c.name;
    EXPECT_FLOAT_EQ(sim->Mana(), c.cast ? c.mana - 10 : c.mana) << c.name;
    EXPECT_FLOAT_EQ(sim->SpellCooldown(), c.cast ? 0.5f : cooldown) << c.name;
  }
}

// 5 * (1 - 0.3) is 3.5 and is cut down to 3, which takes mana from 50 to 47. One cooldown of 0.5 s
// serves all staffs: casting a blocks b until both quarter-second steps have passed.
TEST(Cast, CostIsFlooredAfterTheReductionAndTheCooldownIsShared) {
  Content content;
  auto& a = content.Spell("a", SpellKind::Harvest);
  a.manaCost = 5;
  auto& b = content.Spell("b", SpellKind::Harvest);
  b.manaCost = 5;
  HeroBonuses bonuses;
  bonuses.manaCostReduction = 0.3f;
  auto sim = content.Make(1, bonuses);
  EXPECT_EQ(sim->ManaCost(a), 3);
  EXPECT_TRUE(sim->TryCast(a, 0));
  EXPECT_FLOAT_EQ(sim->Mana(), 47);
  EXPECT_FALSE(sim->TryCast(b, 0));
  sim->Step(0.25f);
  EXPECT_FLOAT_EQ(sim->SpellCooldown(), 0.25f);
  sim->Step(0.25f);
  EXPECT_TRUE(sim->TryCast(b, 0));

  // A reduction above 1 would turn the price negative and pay the player; it stops at 0.
  bonuses.manaCostReduction = 1.2f;
  EXPECT_EQ(content.Make(1, bonuses)->ManaCost(a), 0);
}

TEST(Cast, EnhancementRaisesPowerAndBoltTargets) {
  struct Case {
    int enhancement;
    int staffBonus;
    int extraEvery;
    int hits;
    float damage;
  };
  // The enhancement and the staff bonus are added and held at 0 or more. Power grows 7 percent a
  // point and one extra target comes per full extraEvery: 45 / 20 gives 2 extra, so 3 hits for 415
  // each, and 30 + 10 gives 3 hits for 380. An extraEvery of 0 means no extra targets and must not
  // be divided by.
  for (const Case c : {Case{45, 0, 20, 3, 100 * (1 + 0.07f * 45)}, Case{45, 0, 0, 1, 100 * (1 + 0.07f * 45)},
                       Case{-5, 0, 20, 1, 100}, Case{30, 10, 20, 3, 100 * (1 + 0.07f * 40)}}) {
    Content content;
    auto& bolt = content.Spell("bolt", SpellKind::Bolt, 100);
    bolt.maxTargets = 1;
    bolt.extraTargetEvery = c.extraEvery;
    auto& enemy = content.Enemy("e", 10000, 0, 0);
    HeroBonuses bonuses;
    bonuses.staffEnhancement = c.staffBonus;
    auto sim = content.Make(1, bonuses);
    std::vector<const Combatant*> es;
    // The soldiers join out of distance order, so a bolt that took them as they joined would hit
    // 500 first. By distance, three hits land on 300, 350 and 400.
    for (float x : {500.0f, 300.0f, 400.0f, 350.0f}) es.push_back(&Probe::AddEnemy(*sim, enemy, x));
    ASSERT_TRUE(sim->TryCast(bolt, c.enhancement));
    int hits = 0;
    for (const Combatant* e : es) {
      if (e->Hp < 10000) {
        ++hits;
        EXPECT_FLOAT_EQ(e->Hp, 10000 - c.damage) << c.enhancement;
      }
    }
    EXPECT_EQ(hits, c.hits) << c.enhancement;
    EXPECT_FLOAT_EQ(es[1]->Hp, 10000 - c.damage);  // the nearest always
    EXPECT_EQ(es[0]->Hp, 10000);                   // the farthest never here
  }
}

// Soldiers ahead of the hero (at 200): V1 at 300, a hidden one at 250, V2 at
// 500 and one beyond the reach at 700, joining in that order. Range 400,
// radius 60, damage 10.
struct SpellCase {
  const char* name;
  SpellKind kind;
  // The lists for HP and stun hold one entry per soldier in the order they joined; listed uses the
  // same indexes but holds just the soldiers the event names.
  std::vector<float> hp;    // V1, hidden, V2, far
  std::vector<int> listed;  // indexes in the event's target list
  std::vector<float> stun;
  float v1X;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const SpellCase& c, std::ostream* os) { *os << c.name; }

class SpellKinds : public ::testing::TestWithParam<SpellCase> {};

// Runs one spell of each kind against the same four soldiers. The reach ends at 200 + 400 = 600,
// which leaves out the one at 700.
TEST_P(SpellKinds, HitWhatTheirKindReaches) {
  const SpellCase& c = GetParam();
  Content content;
  auto& spell = content.Spell("spell", c.kind, 10);
  spell.maxTargets = 2;
  spell.range = 400;
  spell.radius = 60;
  spell.duration = 2;
  spell.knockback = 25;
  // With no chance of an outright kill, and damageMin equal to the damage, Judgment deals 10
  // whatever is drawn.
  spell.killChance = 0;
  spell.damageMin = 10;
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto& sneak = content.Enemy("sneak", 100, 0, 0);
  sneak.stealth = true;
  sneak.stealthDelay = 0;
  ScriptedRandom* random = nullptr;
  auto sim = content.Make(random);
  std::vector<const Combatant*> es = {&Probe::AddEnemy(*sim, enemy, 300), &Probe::AddEnemy(*sim, sneak, 250),
                                      &Probe::AddEnemy(*sim, enemy, 500), &Probe::AddEnemy(*sim, enemy, 700)};
  std::vector<int> listed;
  auto conn = sim->SpellCast.Connect([&](const Data::SpellData&, BattleSimulation::BodyList targets) {
    // Bodies are turned back into their index in es, so the order of the target list is compared
    // as well as its content.
    for (const Combatant* t : targets) {
      for (std::size_t i = 0; i < es.size(); ++i)
        if (es[i] == t) listed.push_back(static_cast<int>(i));
    }
  });
  ASSERT_TRUE(sim->TryCast(spell, 0));
  for (std::size_t i = 0; i < es.size(); ++i) {
    EXPECT_FLOAT_EQ(es[i]->Hp, c.hp[i]) << i;
    EXPECT_FLOAT_EQ(es[i]->StunTimer, c.stun[i]) << i;
  }
  EXPECT_EQ(listed, c.listed);
  EXPECT_FLOAT_EQ(es[0]->X, c.v1X);
}

// Aimed kinds skip the hidden soldier, while area kinds still strike it. Tombstone centres on V1
// at 300 and catches the hidden one 50 away; Judgment centres on the hero at 200, so it reaches
// 250 but not 300. Shriek deals no damage but stuns and pushes V1 from 300 to 325. Rot leaves HP
// alone at the cast, as its poison works over time.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SpellKinds,
    ::testing::Values(SpellCase{"Bolt", SpellKind::Bolt, {90, 100, 90, 100}, {0, 2}, {0, 0, 0, 0}, 300},
                      SpellCase{"Grip", SpellKind::Grip, {90, 100, 100, 100}, {0}, {2, 0, 0, 0}, 300},
                      SpellCase{"Fire", SpellKind::Fire, {90, 90, 90, 100}, {0, 1, 2}, {0, 0, 0, 0}, 300},
                      SpellCase{"Shriek", SpellKind::Shriek, {100, 100, 100, 100}, {0, 1, 2}, {2, 2, 2, 0}, 325},
                      SpellCase{"Judgment", SpellKind::Judgment, {100, 90, 100, 100}, {1}, {0, 0, 0, 0}, 300},
                      SpellCase{"Tombstone", SpellKind::Tombstone, {90, 90, 100, 100}, {0, 1}, {0, 0, 0, 0}, 300},
                      SpellCase{"Rot", SpellKind::Rot, {100, 100, 100, 100}, {0}, {0, 0, 0, 0}, 300},
                      SpellCase{"Lightning", SpellKind::Lightning, {90, 95, 100, 100}, {0, 1}, {0, 0, 0, 0}, 300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpellRules, GripFreezesAndRotPoisonsReplacingTheOld) {
  Content content;
  auto& rot = content.Spell("rot", SpellKind::Rot, 8);
  rot.duration = 3;
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto sim = content.Make();
  const Combatant& e = Probe::AddEnemy(*sim, enemy, 190);  // 10 behind still counts as ahead
  // The old poison is both stronger and longer, so this tells replacing from adding up and from
  // keeping the larger value.
  Probe::Mutable(e).PoisonTimer = 10;
  Probe::Mutable(e).PoisonDamagePerSecond = 99;
  ASSERT_TRUE(sim->TryCast(rot, 0));
  EXPECT_FLOAT_EQ(e.PoisonTimer, 3);
  EXPECT_FLOAT_EQ(e.PoisonDamagePerSecond, 8);
  EXPECT_FLOAT_EQ(e.Hp, 100);
  // Half a second at 8 a second takes 4 HP; the cast itself took none.
  sim->Step(0.5f);
  EXPECT_FLOAT_EQ(e.Hp, 96);
}

TEST(SpellRules, HeroOnlySoldierIsHurtBySpellsButNotByRot) {
  Content content;
  auto& fire = content.Spell("fire", SpellKind::Fire, 10);
  auto& rot = content.Spell("rot", SpellKind::Rot, 10);
  rot.duration = 5;
  // Without a cooldown the second spell can follow the first in the same instant.
  content.config.spellCooldown = 0;
  auto& blessed = content.Enemy("blessed", 100, 0, 0);
  blessed.pattern = Data::BossPattern::HeroOnly;
  auto sim = content.Make();
  const Combatant& b = Probe::AddEnemy(*sim, blessed, 300);
  ASSERT_TRUE(sim->TryCast(fire, 0));
  EXPECT_FLOAT_EQ(b.Hp, 90);
  ASSERT_TRUE(sim->TryCast(rot, 0));
  sim->Step(1);
  EXPECT_FLOAT_EQ(b.Hp, 90);
}

TEST(SpellRules, JudgmentNeverKillsABossOutrightAndDrawsOnceForIt) {
  Content content;
  auto& judgment = content.Spell("judgment", SpellKind::Judgment, 30);
  judgment.damageMin = 10;
  judgment.radius = 500;
  judgment.killChance = 0.5f;
  judgment.killChancePerEnhancement = 0.1f;
  judgment.killChanceMax = 0.8f;
  auto& enemy = content.Enemy("e", 1000, 0, 0);
  auto& boss = content.Enemy("boss", 1000, 0, 0);
  boss.isBoss = true;
  ScriptedRandom* random = nullptr;
  auto sim = content.Make(random);
  const Combatant& killed = Probe::AddEnemy(*sim, enemy, 300);
  const Combatant& spared = Probe::AddEnemy(*sim, enemy, 100);  // behind the hero: the radius reaches both sides
  const Combatant& b = Probe::AddEnemy(*sim, boss, 400);
  // Enhancement 5: kill chance min(0.8, 1.0); power 1.35.
  random->floats = {0.79f, 0.8f, 0.5f, 0.0f};
  ASSERT_TRUE(sim->TryCast(judgment, 5));
  EXPECT_EQ(killed.Hp, 0);
  EXPECT_FLOAT_EQ(spared.Hp, 1000 - 1.35f * 20);
  EXPECT_FLOAT_EQ(b.Hp, 1000 - 1.35f * 10);
  EXPECT_EQ(random->calls.size(), 4u);
  EXPECT_EQ(sim->SpellKills(), 1);
}

TEST(SpellRules, TombstoneWithNothingAheadStrikesAtHalfItsRange) {
  Content content;
  auto& tomb = content.Spell("tomb", SpellKind::Tombstone, 10);
  tomb.range = 400;
  tomb.radius = 20;
  auto& sneak = content.Enemy("sneak", 100, 0, 0);
  sneak.stealth = true;
  sneak.stealthDelay = 0;
  auto sim = content.Make();
  // A hidden soldier cannot be aimed at, so the blow falls at 200 + 400 / 2 = 400. Its radius of
  // 20 reaches up to 420 and still hurts the one at 415.
  const Combatant& s = Probe::AddEnemy(*sim, sneak, 415);
  ASSERT_TRUE(sim->TryCast(tomb, 0));
  EXPECT_FLOAT_EQ(s.Hp, 90);
}

TEST(SpellRules, LightningWithNothingVisibleStillReports) {
  Content content;
  auto& bolt = content.Spell("lightning", SpellKind::Lightning, 10);
  bolt.radius = 100;
  auto& sneak = content.Enemy("sneak", 100, 0, 0);
  sneak.stealth = true;
  sneak.stealthDelay = 0;
  ScriptedRandom* random = nullptr;
  auto sim = content.Make(random);
  const Combatant& s = Probe::AddEnemy(*sim, sneak, 300);
  int events = 0;
  // Starts at a value the event could not give here, so a 0 has to come from the handler.
  std::size_t listed = 99;
  auto conn = sim->SpellCast.Connect([&](const Data::SpellData&, BattleSimulation::BodyList targets) {
    ++events;
    listed = targets.size();
  });
  ASSERT_TRUE(sim->TryCast(bolt, 0));
  EXPECT_EQ(events, 1);
  EXPECT_EQ(listed, 0u);
  EXPECT_FLOAT_EQ(s.Hp, 100);
  EXPECT_TRUE(random->calls.empty());
}

TEST(SpellRules, LightningPicksByDrawAndHitsThePickFirst) {
  Content content;
  auto& bolt = content.Spell("lightning", SpellKind::Lightning, 10);
  bolt.radius = 30;
  auto& enemy = content.Enemy("e", 100, 0, 0);
  ScriptedRandom* random = nullptr;
  auto sim = content.Make(random);
  const Combatant& a = Probe::AddEnemy(*sim, enemy, 300);
  const Combatant& b = Probe::AddEnemy(*sim, enemy, 320);
  // The draw is bounded by the two visible soldiers, and 1 picks b, the second to join. It takes
  // the full 10 and is hit first; a stands 20 away, inside the radius of 30, and takes half.
  random->ints = {1};
  std::vector<int> order;
  auto conn = sim->Damaged.Connect([&](const Combatant& t, float, HitKind) { order.push_back(t.Id); });
  ASSERT_TRUE(sim->TryCast(bolt, 0));
  EXPECT_EQ(random->calls, (std::vector<std::string>{"I2"}));
  EXPECT_EQ(order, (std::vector<int>{b.Id, a.Id}));
  EXPECT_FLOAT_EQ(b.Hp, 90);
  EXPECT_FLOAT_EQ(a.Hp, 95);
}

TEST(SpellRules, MendAndHarvestStopAtTheirMaximum) {
  Content content;
  // Escort gives the battle a cart, so the heal can be checked on it too.
  content.stage.mode = StageMode::Escort;
  content.config.spellCooldown = 0;
  auto& mend = content.Spell("mend", SpellKind::Mend);
  mend.amount = 50;
  auto& harvest = content.Spell("harvest", SpellKind::Harvest);
  harvest.amount = 500;
  auto& unit = content.Unit("u", 100, 0, 0);
  auto sim = content.Make();
  const Combatant& near = Probe::AddUnit(*sim, unit, 440);
  const Combatant& far = Probe::AddUnit(*sim, unit, 460);
  const Combatant& dead = Probe::AddUnit(*sim, unit, 200);
  Probe::Mutable(near).Hp = 70;
  Probe::Mutable(far).Hp = 10;
  Probe::Mutable(dead).Hp = 0;
  Probe::Mutable(sim->Hero()).Hp = 1900;
  Probe::Mutable(*sim->Cart()).Hp = 2990;
  std::size_t listed = 0;
  auto conn = sim->SpellCast.Connect(
      [&](const Data::SpellData&, BattleSimulation::BodyList targets) { listed = targets.size(); });
  ASSERT_TRUE(sim->TryCast(mend, 0));
  // Healing of 50 is cut off at the maximum: 70 goes to 100 and the cart's 2990 to 3000, while the
  // hero has room for all of it. The unit at 460 is out of reach, and the one at 0 HP is not
  // brought back.
  EXPECT_FLOAT_EQ(near.Hp, 100);
  EXPECT_FLOAT_EQ(far.Hp, 10);
  EXPECT_FLOAT_EQ(dead.Hp, 0);
  EXPECT_FLOAT_EQ(sim->Hero().Hp, 1950);
  EXPECT_FLOAT_EQ(sim->Cart()->Hp, 3000);
  EXPECT_EQ(listed, 3u);  // hero, cart, near
  ASSERT_TRUE(sim->TryCast(harvest, 0));
  EXPECT_FLOAT_EQ(sim->Soul(), sim->SoulMax());
  EXPECT_EQ(listed, 0u);
}

// Damage, the kill count and the defeated HP are settled inside TryCast, but the body stays in the
// list until the next step raises its death. The defeated HP grows by the soldier's 100, not by
// the 500 dealt.
TEST(SpellRules, HitsHappenInsideTheCommandDeathsAtTheNextStep) {
  Content content;
  auto& fire = content.Spell("fire", SpellKind::Fire, 500);
  auto& enemy = content.Enemy("e", 100, 0, 0);
  auto sim = content.Make();
  const Combatant& e = Probe::AddEnemy(*sim, enemy, 300);
  EventLog log(*sim);
  ASSERT_TRUE(sim->TryCast(fire, 0));
  EXPECT_EQ(log.Count("damaged"), 1u);
  EXPECT_EQ(log.Count("died"), 0u);
  EXPECT_EQ(sim->SpellKills(), 1);
  EXPECT_FLOAT_EQ(sim->DefeatedEnemyHp(), 100);
  EXPECT_EQ(sim->Combatants().back(), &e);
  sim->Step(0.01f);
  EXPECT_EQ(log.Count("died"), 1u);
  EXPECT_NE(sim->Combatants().back(), &e);
}

}  // namespace
}  // namespace BattleTest
