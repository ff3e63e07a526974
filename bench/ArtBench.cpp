// The game with its art: rasterising every SVG from a cold cache (the
// build's art step), and a crowded battle frame at 1920x1080 drawn with the
// built atlases, measured as the draw-list build and the texture switches
// it issues (each change of texture between consecutive draw calls).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle_screen/BattleController.h"
#include "battle_screen/BattleScreen.h"
#include "data/ContentLoader.h"
#include "data/MenuCatalog.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/SpriteFiles.h"
#include "progress/ProfileStore.h"
#include "progress/StageSelection.h"
#include "ui/UiSkin.h"

namespace {
using namespace Velmora::Ossward;
namespace fs = std::filesystem;

#ifdef OSSWARD_ART_BUILD
// The whole art step with nothing cached, on eight threads: what a fresh
// clone's first build pays. One iteration: it takes seconds.
void BM_ArtRasteriseAll(benchmark::State& state) {
  // The process id in the name keeps two runs at the same time from deleting each other's output.
  const fs::path out = fs::temp_directory_path() / ("ossward_art_bench_" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    // Emptying the folder here, with the clock stopped, is what makes the build start cold.
    // Without it, output left by an earlier run under the same process id could be reused.
    fs::remove_all(out);
    state.ResumeTiming();
    // The quotes keep paths with spaces whole when the shell splits the command. Only standard
    // output is dropped, so error messages still reach the terminal.
    const std::string cmd = std::string("\"") + OSSWARD_ART_BUILD + "\" \"" + OSSWARD_CONTENT_DIR + "/art\" \"" +
                            out.string() + "\" --jobs 8 > /dev/null";
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("the art build failed");
  }
  // Counts the PNG files at the top level of the output only, because directory_iterator does not
  // go into subfolders.
  std::size_t pages = 0;
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().extension() == ".png") ++pages;
  state.counters["pages"] = static_cast<double>(pages);
  fs::remove_all(out);
}
// The work happens in a child process, so this process's own CPU time would show next to nothing.
// Wall time is the figure that counts.
BENCHMARK(BM_ArtRasteriseAll)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

// The shipped battle with the built art, every unit open, the field filled
// by summons and a crowd of extra bodies of every kind marching through.
void BM_ArtBattleFrameDrawList(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Progress::ProfileStore::Unload();
  Engine::Assets::SetGeneratedRoot(OSSWARD_GENERATED_DIR);
  {
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    Engine::TestHost host(options);
    Engine::SpriteFiles::ClearCache();
    UI::UiSkin::Forget();
    Battle::RegisterBattleScreen();
    if (!Data::LoadArtCatalog() || Data::LoadArtCatalog()->sprites.empty()) {
      state.SkipWithError("no built art: build the art_build_run target first");
      Engine::Assets::SetGeneratedRoot({});
      return;
    }
    Data::MenuCatalog::ForgetCurrent();
    Data::RegisterContentTypes();
    const Data::MenuCatalog* menu = Data::MenuCatalog::Current();
    auto& profile = Progress::ProfileStore::Current();
    profile.units.clear();
    if (menu)
      for (const Data::UnitData* unit : menu->units)
        if (unit) profile.units.push_back({unit->id, 5});
    Progress::StageSelection::SetNumber(static_cast<int>(state.range(0)));
    host.Boot("Battle");
    auto* battle = Engine::World::Get().FindAnyOfType<Battle::BattleController>();
    if (!battle || !battle->Simulation() || battle->Deck().empty()) {
      state.SkipWithError("no battle on the screen");
      Engine::Assets::SetGeneratedRoot({});
      return;
    }
    for (int i = 0; i < 900; ++i) {
      if (i % 15 == 0) battle->Summon(*battle->Deck()[static_cast<std::size_t>(i / 15) % battle->Deck().size()]);
      host.Step();
    }
    // Extra marchers of every unit and soldier, so the frame holds every rig kind.
    std::vector<std::string> enemies;
    for (const auto& e : fs::directory_iterator(fs::path(OSSWARD_CONTENT_DIR) / "enemies"))
      enemies.push_back(e.path().stem().string());
    std::vector<std::unique_ptr<Battle::Combatant>> crowd;
    const int extra = static_cast<int>(state.range(1));
    for (int i = 0; i < extra; ++i) {
      const bool undead = i % 2 == 0;
      const std::string id = undead ? battle->Deck()[static_cast<std::size_t>(i / 2) % battle->Deck().size()]->id
                                    : enemies[(i / 2) % enemies.size()];
      auto body =
          std::make_unique<Battle::Combatant>(20000 + i, undead ? Battle::Team::Undead : Battle::Team::Kingdom,
                                              undead ? Battle::CombatantKind::Unit : Battle::CombatantKind::Enemy, id,
                                              static_cast<float>(200 + (i * 37) % 1400), 100, 10, 1, 0, 50, 40, 0, 0);
      body->Hp = 100;
      body->IsMoving = true;
      battle->AddView(*body);
      crowd.push_back(std::move(body));
    }
    host.Step(10);

    Engine::DrawList list;
    double items = 0, switches = 0, textures = 0;
    long frames = 0;
    for (auto _ : state) {
      state.PauseTiming();
      for (auto& body : crowd) body->X += body->Direction() * 0.5f;
      host.Step();
      state.ResumeTiming();
      Engine::FrameDrawing::Build(list, {1920, 1080});
      benchmark::DoNotOptimize(list.vertices.data());
      state.PauseTiming();
      const Engine::Texture* last = nullptr;
      std::set<const Engine::Texture*> seen;
      int changes = 0;
      for (std::size_t k = 0; k < list.items.size(); ++k) {
        if (k == 0 || list.items[k].texture != last) ++changes;
        last = list.items[k].texture;
        seen.insert(last);
      }
      items += static_cast<double>(list.items.size());
      switches += changes;
      textures += static_cast<double>(seen.size());
      ++frames;
      state.ResumeTiming();
    }
    const double n = frames ? static_cast<double>(frames) : 1;
    state.counters["views"] = static_cast<double>(battle->Views().size());
    state.counters["draw_calls"] = items / n;
    state.counters["texture_switches"] = switches / n;
    state.counters["textures"] = textures / n;
    crowd.clear();
  }
  Progress::ProfileStore::Unload();
  UI::UiSkin::Forget();
  Engine::SpriteFiles::ClearCache();
  Engine::Assets::SetGeneratedRoot({});
}
// Stage 70: the five graveyard lanes, each on its own strip.
BENCHMARK(BM_ArtBattleFrameDrawList)
    ->Args({13, 0})
    ->Args({13, 120})
    ->Args({13, 200})
    ->Args({70, 120})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
