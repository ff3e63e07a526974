// Frames per second of a crowded battle in a real window: a private Xvfb,
// the game's own platform, presenter and frame loop, at 1280x720 and
// 1920x1080, with the accelerated renderer Mesa gives (llvmpipe on a
// machine without a GPU) and with SDL's software renderer. Each iteration
// is one whole frame (step, draw, present); "fps" is the rate, "rss_MB" the
// resident memory at the end ("peak_MB" the process's peak: run one case
// alone, with --benchmark_filter, for a figure of its own). The game runs
// with its built art and its sound device, as the executable does. Fails to start,
// with the reason, when there is no Xvfb. BM_WindowAtRest gives what a still
// window costs: "cpu_pct" is the whole process's processor time (every
// thread, Mesa's among them) as a share of one core over the run.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/Combatant.h"
#include "battle_screen/BattleController.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screens.h"
#include "engine/core/World.h"
#include "engine/platform/EngineLoop.h"
#include "engine/sdl/ResidentMemory.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlMixerDevice.h"
#include "engine/sdl/SdlPlatform.h"
#include "progress/ProfileStore.h"
#include "progress/StageSelection.h"
#include "screens/GameStartup.h"
#include "support/XvfbServer.h"

namespace {
using namespace Velmora::Ossward;
using Engine::Vector2Int;

// One X server and one start of the game's content for every run.
struct WindowedGame {
  WindowedGame() {
    Engine::Log::SetEchoToStderr(false);
    if (!server.Start({1920, 1080}, error)) return;
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    data = std::filesystem::temp_directory_path() / ("ossward-window-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"settings.language":"en"})";
    Engine::Application::SetPersistentDataPath(data);
    Engine::Preferences::Load(data);
    Engine::Assets::SetContentRoot(OSSWARD_CONTENT_DIR);
    // The built art and the sound device, as the game itself has them.
    Engine::Assets::SetGeneratedRoot(OSSWARD_GENERATED_DIR);
    services = std::make_unique<Engine::SdlBackend::Services>(std::filesystem::path(OSSWARD_CONTENT_DIR) / "fonts");
    std::vector<std::string> problems;
    started = UI::StartGame(problems);
    if (!started) error = problems.empty() ? "the content did not start" : problems.front();
    if (started) audio = Engine::SdlMixerDevice::OpenOrSilent();
  }
  ~WindowedGame() {
    audio.reset();
    services.reset();
    std::error_code ec;
    if (!data.empty()) std::filesystem::remove_all(data, ec);
  }
  Engine::Testing::XvfbServer server;
  std::filesystem::path data;
  std::unique_ptr<Engine::SdlBackend::Services> services;
  std::unique_ptr<Engine::IAudioDevice> audio;
  bool started = false;
  std::string error;
};

WindowedGame& Game() {
  static WindowedGame s_Game;
  return s_Game;
}

Battle::BattleController* LoadBattle(Engine::EngineLoop& loop) {
  Progress::StageSelection::SetNumber(1);
  Engine::Screens::Load("Battle");
  loop.Frame();
  return Engine::World::Get().FindAnyOfType<Battle::BattleController>();
}

void BM_WindowedBattle(benchmark::State& state) {
  WindowedGame& game = Game();
  if (!game.started) {
    state.SkipWithError(("no windowed game: " + game.error).c_str());
    return;
  }
  const Vector2Int size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  const bool software = state.range(2) != 0;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (software)
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  else
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);

  Engine::SdlPlatform platform;
  Engine::SdlPlatform::Options options;
  options.width = size.x;
  options.height = size.y;
  options.vsync = false;
  std::string error;
  if (!platform.Open(options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(platform.Renderer(), &info);
  {
    Engine::SdlBackend::WindowPresenter presenter(platform);
    Engine::EngineLoop loop(platform);
    Battle::BattleController* battle = LoadBattle(loop);
    if (!battle || !battle->Simulation() || battle->Deck().empty()) {
      state.SkipWithError("no battle on the screen");
      return;
    }
    // A crowd of marching bodies on top of the battle's own, as a long
    // fight has by its middle.
    std::vector<std::unique_ptr<Battle::Combatant>> crowd;
    auto addCrowd = [&] {
      crowd.clear();
      for (int i = 0; i < 120; ++i) {
        const bool undead = i % 2 == 0;
        auto body =
            std::make_unique<Battle::Combatant>(10000 + i, undead ? Battle::Team::Undead : Battle::Team::Kingdom,
                                                undead ? Battle::CombatantKind::Unit : Battle::CombatantKind::Enemy,
                                                undead ? "skeleton_soldier" : "militia",
                                                static_cast<float>(100 + (i * 37) % 2000), 100, 10, 1, 0, 50, 40, 0, 0);
        body->Hp = 100;
        body->IsMoving = true;
        battle->AddView(*body);
        crowd.push_back(std::move(body));
      }
    };
    addCrowd();
    for (int i = 0; i < 30; ++i) loop.Frame();
    long frames = 0;
    for (auto _ : state) {
      if (++frames % 20 == 0)
        battle->Summon(*battle->Deck()[static_cast<std::size_t>(frames / 20) % battle->Deck().size()]);
      for (auto& body : crowd) body->X += body->Direction();
      loop.Frame();
      if (battle->Simulation()->Result() != Battle::BattleResult::InProgress) {
        state.PauseTiming();
        battle = LoadBattle(loop);
        if (battle) addCrowd();
        state.ResumeTiming();
        if (!battle) break;
      }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["rss_MB"] = static_cast<double>(Engine::ResidentKb()) / 1024.0;
    state.counters["peak_MB"] = static_cast<double>(Engine::ResidentKb("VmHWM")) / 1024.0;  // the process's, so far
    state.counters["views"] = battle ? static_cast<double>(battle->Views().size()) : 0;
    state.SetLabel(info.name);
    loop.Shutdown();
    crowd.clear();
  }
  platform.Close();
}
BENCHMARK(BM_WindowedBattle)
    ->ArgNames({"w", "h", "software"})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 1})
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

// The peak memory of the way a player reaches a fight: the title, then the
// stage select, then a battle played for a while, in one process at
// 1920x1080 with the accelerated renderer, so every page those screens
// loaded is still cached when the battle's art joins it. "peak_MB" is the
// process's VmHWM: run this case alone, with --benchmark_filter.
void BM_WindowedPlayerPath(benchmark::State& state) {
  WindowedGame& game = Game();
  if (!game.started) {
    state.SkipWithError(("no windowed game: " + game.error).c_str());
    return;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  Engine::SdlPlatform platform;
  Engine::SdlPlatform::Options options;
  options.width = 1920;
  options.height = 1080;
  options.vsync = false;
  std::string error;
  if (!platform.Open(options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double titleMb = 0, selectMb = 0, battleMb = 0;  // resident at the end of each screen
  double selectPeakMb = 0, loadPeakMb = 0;         // the peak before and after the battle's first frame
  {
    Engine::SdlBackend::WindowPresenter presenter(platform);
    Engine::EngineLoop loop(platform);
    for (auto _ : state) {
      Engine::Screens::Load("Title");
      for (int i = 0; i < 120; ++i) loop.Frame();
      titleMb = static_cast<double>(Engine::ResidentKb()) / 1024.0;
      Engine::Screens::Load("StageSelect");
      for (int i = 0; i < 120; ++i) loop.Frame();
      selectMb = static_cast<double>(Engine::ResidentKb()) / 1024.0;
      selectPeakMb = static_cast<double>(Engine::ResidentKb("VmHWM")) / 1024.0;
      Battle::BattleController* battle = LoadBattle(loop);
      loadPeakMb = static_cast<double>(Engine::ResidentKb("VmHWM")) / 1024.0;
      if (!battle || !battle->Simulation() || battle->Deck().empty()) {
        state.SkipWithError("no battle on the screen");
        break;
      }
      // Summons in turn whenever the soul pays, as the autoplay does.
      std::size_t next = 0;
      for (int i = 0; i < 900; ++i) {
        const auto* unit = battle->Deck()[next % battle->Deck().size()];
        if (battle->Simulation()->Result() == Battle::BattleResult::InProgress && unit &&
            battle->Simulation()->Soul() >= static_cast<float>(unit->soulCost) &&
            battle->Simulation()->SummonCooldown(*unit) <= 0) {
          battle->Summon(*unit);
          ++next;
        }
        loop.Frame();
      }
      battleMb = static_cast<double>(Engine::ResidentKb()) / 1024.0;
    }
    loop.Shutdown();
  }
  platform.Close();
  state.counters["title_MB"] = titleMb;
  state.counters["select_MB"] = selectMb;
  state.counters["select_peak_MB"] = selectPeakMb;
  state.counters["load_peak_MB"] = loadPeakMb;
  state.counters["rss_MB"] = battleMb;
  state.counters["peak_MB"] = static_cast<double>(Engine::ResidentKb("VmHWM")) / 1024.0;
}
BENCHMARK(BM_WindowedPlayerPath)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Seconds of processor time the process has used, every thread counted.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void PushEscape(SDL_Window* window) {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
  }
}

Uint32 ShowAgain(Uint32, void* window) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SHOWN;
  e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window));
  SDL_PushEvent(&e);
  return 0;
}

// A still window at 1280x720 with the accelerated renderer and vsync, as the
// game opens it: the title and the stage select left alone, a battle under
// its pause menu, and a window hidden (its one frame waits until it is shown
// again, three seconds later). Each iteration is one frame of the loop.
enum class Rest { Title, StageSelect, PausedBattle, Hidden };

void BM_WindowAtRest(benchmark::State& state) {
  WindowedGame& game = Game();
  if (!game.started) {
    state.SkipWithError(("no windowed game: " + game.error).c_str());
    return;
  }
  const auto rest = static_cast<Rest>(state.range(0));
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  Engine::SdlPlatform platform;
  std::string error;
  if (!platform.Open(Engine::SdlPlatform::Options{}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double cpu = 0, wall = 0;
  long presented = 0;
  {
    Engine::SdlBackend::WindowPresenter presenter(platform);
    Engine::EngineLoop loop(platform);
    if (rest == Rest::StageSelect) {
      Engine::Screens::Load("StageSelect");
    } else if (rest == Rest::Title) {
      Engine::Screens::Load("Title");
    } else {
      LoadBattle(loop);
    }
    for (int i = 0; i < 60; ++i) loop.Frame();
    if (rest == Rest::PausedBattle) PushEscape(platform.Window());
    if (rest == Rest::Hidden) SDL_HideWindow(platform.Window());
    // The frame that sees the window hidden sends the pause; the next one waits.
    for (int i = 0; i < (rest == Rest::Hidden ? 1 : 10); ++i) loop.Frame();
    // SDL's own timer thread shows it again: its events wake the waiting loop.
    const SDL_TimerID showAgain = rest == Rest::Hidden ? SDL_AddTimer(3000, ShowAgain, platform.Window()) : 0;
    const long presentedBefore = platform.PresentedFrames();
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state) loop.Frame();
    cpu = ProcessCpuSeconds() - cpuBefore;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    presented = platform.PresentedFrames() - presentedBefore;
    if (showAgain != 0) SDL_RemoveTimer(showAgain);
    if (rest == Rest::Hidden) SDL_ShowWindow(platform.Window());
    loop.Shutdown();
  }
  platform.Close();
  state.counters["cpu_pct"] = wall > 0 ? 100 * cpu / wall : 0;
  state.counters["presented"] = static_cast<double>(presented);
  state.SetLabel(rest == Rest::Title          ? "title"
                 : rest == Rest::StageSelect  ? "stage select"
                 : rest == Rest::PausedBattle ? "paused battle"
                                              : "hidden");
}
BENCHMARK(BM_WindowAtRest)
    ->ArgName("rest")
    ->Arg(static_cast<int>(Rest::Title))
    ->Arg(static_cast<int>(Rest::StageSelect))
    ->Arg(static_cast<int>(Rest::PausedBattle))
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowAtRest)
    ->ArgName("rest")
    ->Arg(static_cast<int>(Rest::Hidden))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
