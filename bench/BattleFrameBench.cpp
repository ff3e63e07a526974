// One whole battle frame headless: the step, every view's sync, effects,
// the backdrop, the camera and the display, on the real "Battle" screen
// with the shipped content, while units keep being summoned into a fight.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "battle_screen/BattleController.h"
#include "battle_screen/BattleScreen.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"
#include "progress/ProfileStore.h"
#include "progress/StageSelection.h"

namespace {
using namespace Velmora::Ossward;

Battle::BattleController* BootBattle(Engine::TestHost& host, int stage) {
  Progress::StageSelection::SetNumber(stage);
  host.Boot("Battle");
  return Engine::World::Get().FindAnyOfType<Battle::BattleController>();
}

void BM_BattleFrame(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Progress::ProfileStore::Unload();
  Engine::TestHost::Options options;
  options.content = OSSWARD_CONTENT_DIR;
  Engine::TestHost host(options);
  Battle::RegisterBattleScreen();
  const int stage = static_cast<int>(state.range(0));
  Battle::BattleController* battle = BootBattle(host, stage);
  if (!battle || !battle->Simulation() || battle->Deck().empty()) {
    state.SkipWithError("no battle on the screen");
    return;
  }
  // Let both sides fill the field first.
  for (int i = 0; i < 1200; ++i) {
    if (i % 20 == 0) battle->Summon(*battle->Deck()[static_cast<std::size_t>(i / 20) % battle->Deck().size()]);
    host.Step();
  }
  long frames = 0;
  std::size_t bodies = 0;
  for (auto _ : state) {
    if (++frames % 20 == 0) battle->Summon(*battle->Deck()[static_cast<std::size_t>(frames / 20) % battle->Deck().size()]);
    host.Step();
    bodies += battle->Views().size();
    if (battle->Simulation()->Result() != Battle::BattleResult::InProgress) {
      state.PauseTiming();
      battle = BootBattle(host, stage);
      state.ResumeTiming();
    }
  }
  state.counters["views"] = benchmark::Counter(static_cast<double>(bodies) / static_cast<double>(frames ? frames : 1));
  state.SetItemsProcessed(state.iterations());
  Progress::ProfileStore::Unload();
}
BENCHMARK(BM_BattleFrame)->Arg(1)->Arg(7)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
