// The step must not allocate once a battle is under way: counted through
// the global allocation functions of this test binary.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BattleFixture.h"

namespace {
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};
}  // namespace

// Kept out of line: inlined, the compiler would pair a new-expression with
// the free() inside and warn about a mismatch that is not there.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace BattleTest {
namespace {

TEST(Allocation, CrowdedStepsAllocateNothingAfterWarmUp) {
  Content content;
  content.config.soulStart = 100000;
  content.config.soulMax = 100000;
  content.config.threatPerSecondFirst = 60;
  content.config.threatPerSecondLast = 60;
  content.config.specialWaveBaseHpRatio = 0;
  const Data::UnitSkill skills[] = {Data::UnitSkill::Cleave, Data::UnitSkill::PiercingShot, Data::UnitSkill::Jump};
  std::vector<const Data::UnitData*> deck;
  for (int i = 0; i < 3; ++i) {
    auto& u = content.Unit(Words("unit", i), 1000000, 1, 60, i == 1 ? 150.0f : 40.0f);
    u.soulCost = 0;
    u.skill = skills[i];
    u.skillChance = 0.3f;
    u.skillRadius = 40;
    u.skillCount = 3;
    u.attackIntervalJitter = 0.2f;
    if (i == 0) u.targetStyle = Data::TargetStyle::Area;
    deck.push_back(&u);
  }
  auto& soldier = content.Enemy("soldier", 1000000, 1, 60, 40);
  soldier.threat = 1;
  soldier.pattern = Data::BossPattern::Sweep;
  soldier.patternValue = 2;
  content.Spawns(soldier);
  auto& bolt = content.Spell("bolt", Data::SpellKind::Bolt, 1);
  bolt.maxTargets = 5;
  bolt.range = 3000;
  auto sim = content.Make();
  for (int i = 0; i < 100; ++i) sim->TrySummon(*deck[static_cast<std::size_t>(i % 3)], 1, 0);
  for (int i = 0; i < 100; ++i) sim->Step(1 / 60.0f);
  content.stage.threatScale = 0;  // no more soldiers
  for (int i = 0; i < 3000; ++i) sim->Step(1 / 60.0f);
  ASSERT_EQ(sim->Combatants().size(), 202u);
  ASSERT_EQ(sim->Result(), BattleResult::InProgress);

  int strikes = 0;
  auto conn = sim->Attacked.Connect([&strikes](const Combatant&, const Combatant&, Data::UnitSkill) { ++strikes; });
  g_Allocations = 0;
  g_Counting = true;
  for (int i = 0; i < 600; ++i) {
    sim->Step(1 / 60.0f);
    if (i % 60 == 0) sim->TryCast(bolt, 0);
  }
  g_Counting = false;
  EXPECT_GT(strikes, 1000);
  EXPECT_EQ(g_Allocations.load(), 0);
}

}  // namespace
}  // namespace BattleTest
