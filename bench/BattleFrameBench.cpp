// One whole battle frame headless: the step, every view's sync, effects,
// the backdrop, the camera and the display, on the real "Battle" screen
// with the shipped content, while units keep being summoned into a fight.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "battle_screen/BattleController.h"
#include "battle_screen/BattleScreen.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"
#include "progress/ProfileStore.h"
#include "progress/StageSelection.h"

namespace {
using namespace Velmora::Ossward;

// Gives null when the booted screen has no controller. The stage is chosen before the boot so that
// the screen starts on it, and a pointer from an earlier boot must not be used afterwards.
Battle::BattleController* BootBattle(Engine::TestHost& host, int stage) {
  Progress::StageSelection::SetNumber(stage);
  host.Boot("Battle");
  return Engine::World::Get().FindAnyOfType<Battle::BattleController>();
}

// A quiet headless host over the shipped content with a fresh profile.
struct BattleHost {
  // Options() runs while the host member is being initialised, so the log is quiet and the old
  // profile gone before the host exists. The screen is registered after that, but before any
  // caller can boot it.
  BattleHost() : host(Options()) { Battle::RegisterBattleScreen(); }
  // A destructor's body runs before its members are destroyed, so the profile is unloaded while
  // the host still exists.
  ~BattleHost() { Progress::ProfileStore::Unload(); }
  static Engine::TestHost::Options Options() {
    Engine::Log::SetEchoToStderr(false);
    Progress::ProfileStore::Unload();
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    return options;
  }
  Engine::TestHost host;
};

void BM_BattleFrame(benchmark::State& state) {
  BattleHost quiet;
  Engine::TestHost& host = quiet.host;
  const int stage = static_cast<int>(state.range(0));
  Battle::BattleController* battle = BootBattle(host, stage);
  // The deck must hold something, because its size is the divisor when the next card is picked.
  if (!battle || !battle->Simulation() || battle->Deck().empty()) {
    state.SkipWithError("no battle on the screen");
    return;
  }
  // Let both sides fill the field first.
  for (int i = 0; i < 1200; ++i) {
    // Steps 0, 20, 40 and so on summon, 60 attempts over the warm-up, each taking the next card
    // and wrapping at the end of the deck.
    if (i % 20 == 0) battle->Summon(*battle->Deck()[static_cast<std::size_t>(i / 20) % battle->Deck().size()]);
    host.Step();
  }
  long frames = 0;
  std::size_t bodies = 0;
  for (auto _ : state) {
    // The count goes up before the test, so the first timed summon comes on frame 20 and takes
    // card 1, or card 0 if the deck has a single card.
    if (++frames % 20 == 0)
      battle->Summon(*battle->Deck()[static_cast<std::size_t>(frames / 20) % battle->Deck().size()]);
    host.Step();
    bodies += battle->Views().size();
    // A finished battle would make later frames cheaper or different, so the same stage is booted
    // again off the clock. The pointer has to be replaced because the boot brings a new
    // controller.
    if (battle->Simulation()->Result() != Battle::BattleResult::InProgress) {
      state.PauseTiming();
      battle = BootBattle(host, stage);
      state.ResumeTiming();
    }
  }
  // The view counts were summed over all frames, so this is the average per frame; the inner test
  // avoids a division by zero.
  state.counters["views"] = benchmark::Counter(static_cast<double>(bodies) / static_cast<double>(frames ? frames : 1));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleFrame)->Arg(1)->Arg(7)->Arg(12)->Unit(benchmark::kMicrosecond);

// A PNG header is all the headless sprite loader reads.
void WritePng(const std::filesystem::path& file, int width, int height) {
  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Both sizes are written high byte first, as PNG requires: a width of 40 becomes 0, 0, 0, 40.
  for (int v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
  for (unsigned char b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Rigs of eight named parts for every unit and soldier the crowd uses.
Data::ArtCatalog CrowdArt(const std::filesystem::path& folder, const std::vector<std::string>& rigIds) {
  Data::ArtCatalog art;
  const char* parts[] = {"shadow", "leg_back", "leg_front", "body", "arm_back", "head", "arm_front", "cape"};
  std::filesystem::create_directories(folder);
  // All sprites share this one file, so the rigs differ in names and not in pictures.
  const auto png = folder / "part.png";
  WritePng(png, 40, 60);
  for (const auto& id : rigIds) {
    Data::ArtCatalog::Rig rig;
    rig.id = id;
    rig.bounds = {-0.35f, 0, 0.7f, 1.1f};
    int order = 0;
    for (const char* p : parts) {
      // A part finds its sprite by this name, for example "enemy_militia__head"; the rig id in
      // front keeps the names of different rigs apart.
      const std::string sprite = id + "__" + p;
      art.sprites.push_back({sprite, png.string(), std::nullopt, {0.5f, 0.5f}, 100, {}});
      // The order follows the list above, from 0 for the shadow to 7 for the cape, and starts
      // again for each rig.
      rig.parts.push_back({p, sprite, {0, 0.5f}, order++});
    }
    art.rigs.push_back(rig);
  }
  return art;
}

// The real screen plus a crowd of extra marching bodies, each with a view
// that is synced, animated and tinted every frame: placeholders, or rigs.
void BM_BattleFrameCrowded(benchmark::State& state) {
  BattleHost quiet;
  Engine::TestHost& host = quiet.host;
  Battle::BattleController* battle = BootBattle(host, 1);
  if (!battle || !battle->Simulation()) {
    state.SkipWithError("no battle on the screen");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  const bool rigs = state.range(1) != 0;
  const auto folder = std::filesystem::temp_directory_path() / ("ossward_crowd_" + std::to_string(::getpid()));
  // The ids are those of the bodies below with "unit_" or "enemy_" in front. The catalogue is made
  // in both modes, but the controller gets it only for rigs, as a pointer to this local object.
  const Data::ArtCatalog art = CrowdArt(folder, {"unit_skeleton_soldier", "enemy_militia"});
  if (rigs) battle->art = &art;
  std::vector<std::unique_ptr<Battle::Combatant>> crowd;
  for (int i = 0; i < count; ++i) {
    const bool undead = i % 2 == 0;
    // X runs from 100 to 2099 without repeats at this crowd size: index 55 gives 2035 % 2000 = 35,
    // so X is 135.
    auto body = std::make_unique<Battle::Combatant>(
        10000 + i, undead ? Battle::Team::Undead : Battle::Team::Kingdom,
        undead ? Battle::CombatantKind::Unit : Battle::CombatantKind::Enemy, undead ? "skeleton_soldier" : "militia",
        static_cast<float>(100 + (i * 37) % 2000), 100, 10, 1, 0, 50, 40, 0, 0);
    body->Hp = 100;
    body->IsMoving = true;
    battle->AddView(*body);
    crowd.push_back(std::move(body));
  }
  // Takes the first frames of the new views out of the measurement.
  host.Step(20);
  for (auto _ : state) {
    for (auto& body : crowd) {
      body->X += body->Direction();
      // Set again on every frame, so the same bodies stay poisoned: those whose id divides by
      // five, 40 out of 200.
      body->PoisonTimer = body->Id % 5 == 0 ? 1.0f : 0.0f;
    }
    host.Step();
  }
  state.SetItemsProcessed(state.iterations() * count);
  crowd.clear();
  std::error_code ec;
  // The error_code overload reports a failed cleanup without throwing.
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_BattleFrameCrowded)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
