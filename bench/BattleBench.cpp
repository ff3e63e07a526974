// One battle step in a crowded battle at 60 frames per second: units and
// soldiers locked in melee along the field (or across graveyard lanes),
// nobody dying, so the body count stays as set up.

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

#include "battle/BattleSimulation.h"

namespace {

using namespace Velmora::Ossward;
using namespace Velmora::Ossward::Battle;

constexpr float Frame = 1.0f / 60.0f;

struct CrowdedBattle {
  Data::BattleConfig config;
  Data::StageData stage;
  std::deque<Data::UnitData> units;
  Data::EnemyData soldier;
  Data::EnemyData archer;
  std::unique_ptr<BattleSimulation> sim;

  CrowdedBattle(int bodies, Data::StageMode mode, bool scans) {
    config.soulStart = 1000000;
    config.soulMax = 1000000;
    // One soldier per frame while the kingdom side fills up.
    config.threatPerSecondFirst = 60;
    config.threatPerSecondLast = 60;
    config.specialWaveBaseHpRatio = 0;
    stage.mode = mode;
    stage.graveyardLanes = 5;
    stage.graveyardLaneLength = 2400;
    stage.graveyardPoints = 1000000;
    const Data::UnitSkill skills[] = {Data::UnitSkill::None, Data::UnitSkill::Jump, Data::UnitSkill::Cleave,
                                      Data::UnitSkill::PiercingShot};
    for (int i = 0; i < 4; ++i) {
      auto& u = units.emplace_back();
      u.id = "unit" + std::to_string(i);
      u.hpLv1 = 1000000000;
      u.attackLv1 = 1;
      u.attackInterval = 1 + 0.1f * static_cast<float>(i);
      u.attackIntervalJitter = 0.1f;
      u.moveSpeed = 60;
      u.range = i == 3 ? 150.0f : 40.0f;
      u.skill = skills[i];
      u.skillChance = 0.2f;
      u.skillRadius = 40;
      u.skillCount = 2;
      if (i == 1) u.targetStyle = Data::TargetStyle::Area;
    }
    for (Data::EnemyData* e : {&soldier, &archer}) {
      e->hp = 1000000000;
      e->attack = 1;
      e->attackInterval = 1;
      e->attackIntervalJitter = 0.2f;
      e->moveSpeed = 60;
      e->threat = 1;
    }
    soldier.id = "soldier";
    soldier.range = 40;
    archer.id = "archer";
    archer.range = 160;
    stage.spawns = {{&soldier, 3}, {&archer, 1}};

    sim = std::make_unique<BattleSimulation>(config, stage, 42, HeroBonuses{});
    sim->UseReferenceScans(scans);
    // One unit and one soldier join per frame, so the two armies march in
    // files rather than in one heap.
    for (int i = 0; static_cast<int>(sim->Combatants().size()) < bodies + 2; ++i) {
      if (i < bodies / 2) sim->TrySummon(units[static_cast<std::size_t>(i) % units.size()], 1, i % 5);
      if (static_cast<int>(sim->Combatants().size()) < bodies + 2) sim->Step(Frame);
    }
    stage.threatScale = 0;                            // no more soldiers: the count stays put
    for (int i = 0; i < 2400; ++i) sim->Step(Frame);  // the two sides meet
  }
};

// A pile: every unit summoned in one go, so the whole army stands at one X
// and walks as one body, each of them moved past the others every step. A
// long field keeps it walking for the whole run.
struct PiledBattle {
  Data::BattleConfig config;
  Data::StageData stage;
  Data::UnitData unit;
  std::unique_ptr<BattleSimulation> sim;

  explicit PiledBattle(int bodies) {
    config.stageLength = 1000000;
    config.soulStart = 1000000;
    config.soulMax = 1000000;
    unit.id = "walker";
    unit.hpLv1 = 1000;
    unit.attackLv1 = 1;
    unit.attackInterval = 1;
    unit.moveSpeed = 50;
    unit.range = 40;
    sim = std::make_unique<BattleSimulation>(config, stage, 42, HeroBonuses{});
    for (int i = 0; i < bodies; ++i) sim->TrySummon(unit, 1, 0);
    sim->Step(Frame);
  }
};

void PiledStep(benchmark::State& state) {
  PiledBattle battle(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    battle.sim->Step(Frame);
    benchmark::DoNotOptimize(battle.sim->Elapsed());
  }
  state.counters["bodies"] = static_cast<double>(battle.sim->Combatants().size());
  state.counters["in_progress"] = battle.sim->Result() == BattleResult::InProgress ? 1 : 0;
}

void Step(benchmark::State& state, Data::StageMode mode, bool scans) {
  CrowdedBattle battle(static_cast<int>(state.range(0)), mode, scans);
  for (auto _ : state) {
    battle.sim->Step(Frame);
    benchmark::DoNotOptimize(battle.sim->Elapsed());
  }
  state.counters["bodies"] = static_cast<double>(battle.sim->Combatants().size());
  state.counters["in_progress"] = battle.sim->Result() == BattleResult::InProgress ? 1 : 0;
}

void BM_BattleStepNormal(benchmark::State& state) { Step(state, Data::StageMode::Normal, false); }
void BM_BattleStepNormalFieldScan(benchmark::State& state) { Step(state, Data::StageMode::Normal, true); }
void BM_BattleStepGraveyard(benchmark::State& state) { Step(state, Data::StageMode::Graveyard, false); }

BENCHMARK(BM_BattleStepNormal)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleStepNormalFieldScan)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleStepGraveyard)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(PiledStep)->Name("BM_BattleStepPiled")->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
