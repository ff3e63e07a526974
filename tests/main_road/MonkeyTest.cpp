// Ten thousand frames of seeded random input on each screen, each shop page
// and a battle of each mode. After every frame: no warning or error in the
// log, the profile on disk equals the one in memory whenever a save
// happened, an undecided battle stands still exactly while a popup is open,
// and stage select, whenever it is loaded again, holds as many objects as
// the first time. A failure names its seed and frame; the seed replays it:
//   OSSWARD_MONKEY_SEED=123 OSSWARD_MONKEY_FRAMES=4000 ossward_main_road_tests --gtest_filter='*Monkey*/Army'
// and OSSWARD_MONKEY_SIZE=2340x1080 runs it on another screen shape.

#include <csignal>
#include <cstdio>
#include <map>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define OSSWARD_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSSWARD_MONKEY_SANITIZED 1
#endif
#endif
#ifdef OSSWARD_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

#include "MainRoadSupport.h"
#include "MonkeySupport.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Screens.h"
#include "progress/Goals.h"

namespace Velmora::Ossward::MainRoad {
namespace {

constexpr int DefaultFrames = 10'000;

struct Scenario {
  const char* name;
  const char* screen;  // where the monkey is brought back to
  const char* page;    // a shop page tapped after arriving, or null
  int stage;           // the battle's stage, 0 on the menus
  bool veteran;        // a player far along, else a new one
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

const Scenario Scenarios[] = {
    {"Title", "Title", nullptr, 0, false},
    {"StageSelect", "StageSelect", nullptr, 0, true},
    {"StageSelectNewPlayer", "StageSelect", nullptr, 0, false},
    {"Army", "Army", nullptr, 0, true},
    {"Equipment", "Equipment", nullptr, 0, true},
    {"HeroSkills", "Hero", nullptr, 0, true},
    {"ShopGold", "Shop", "Shop/Page_Gold", 0, true},
    {"ShopGems", "Shop", "Shop/Page_Gems", 0, true},
    {"ShopLottery", "Shop", "Shop/Page_Gacha", 0, true},
    {"ShopItems", "Equipment", "Shop/Page_Items", 0, true},
    {"BattleNormal", "Battle", nullptr, 1, true},
    {"BattleDestiny", "Battle", nullptr, 4, true},
    {"BattleEscort", "Battle", nullptr, 7, true},
    {"BattleGraveyard", "Battle", nullptr, 10, true},
    {"BattleBoss", "Battle", nullptr, 12, true},
};

// What a crash prints before the process goes: the sanitizer's report or
// the signal carries no seed of its own.
volatile std::sig_atomic_t s_Seed = 0, s_Frame = -1;
char s_Scenario[64] = "";

void PrintWhere() {
  char line[200];
  const int n = std::snprintf(line, sizeof line, "\nmonkey %s died at seed %d frame %d\n", s_Scenario,
                              static_cast<int>(s_Seed), static_cast<int>(s_Frame));
  if (n > 0) (void)!::write(2, line, static_cast<std::size_t>(n));
}

extern "C" void OnFatalSignal(int signal) {
  PrintWhere();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

class MonkeyTest : public MainRoadTest, public ::testing::WithParamInterface<Scenario> {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    if (HasFatalFailure()) return;
    if (GetParam().veteran) MakeVeteran(ProfileStore::Current());
    if (HasFatalFailure()) return;
    // Another window or phone shape, as "2340x1080".
    if (const char* size = std::getenv("OSSWARD_MONKEY_SIZE")) {
      int w = 0, h = 0;
      if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) host->Platform().SetScreenSize({w, h});
    }
    m_Unloads = Engine::FrameHooks::Add(Engine::FramePhase::ScreenUnloaded, [this] { m_Loaded = true; });
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, OnFatalSignal);
#ifdef OSSWARD_MONKEY_SANITIZED
    __sanitizer_set_death_callback(PrintWhere);
#endif
  }
  void TearDown() override {
    Engine::FrameHooks::Remove(m_Unloads);
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, SIG_DFL);
    s_Frame = -1;
    MainRoadTest::TearDown();
  }

  // Brings the monkey back: straight to the screen, then its page.
  void Enter() {
    const Scenario& s = GetParam();
    if (s.stage > 0) StageSelection::SetNumber(s.stage);
    Engine::Screens::Load(s.page ? "Shop" : s.screen);
    host->Step();
    if (s.page) {
      host->Click(s.page);
      host->Step();
    }
  }
  bool OnTarget() const {
    const Scenario& s = GetParam();
    if (host->CurrentScreen() != s.screen) return false;
    if (s.stage == 0) return true;
    const auto* battle = Battle();
    return battle && battle->Stage() && battle->Stage()->number == s.stage;
  }

  // The checks after one frame; a message names what failed.
  std::string Check() {
    // No warning is expected anywhere: each names a fault.
    const auto& entries = host->LogEntries();
    for (; m_LogSeen < entries.size(); ++m_LogSeen) {
      const auto& e = entries[m_LogSeen];
      if (e.level != Engine::Log::Level::Info) return "logged: " + e.text;
    }
    if (saveCount != m_SavesSeen) {
      m_SavesSeen = saveCount;
      auto saved = ProfileStore::Read(ProfileStore::FilePath());
      if (!saved) return "the profile saved cannot be read back";
      // A read of today's missions (the menu's badge, redrawn on the save)
      // rolls the daily state over to a new day in memory only; whichever
      // copy is read next rolls over the same way, so both are compared as
      // of today.
      Progress::PlayerProfile current = ProfileStore::Current();
      Progress::Goals::StartDay(*saved, Engine::Clock::LocalNow());
      Progress::Goals::StartDay(current, Engine::Clock::LocalNow());
      if (!(*saved == current)) {
        const auto disk = nlohmann::json::parse(saved->ToJson(), nullptr, false);
        const auto memory = nlohmann::json::parse(current.ToJson(), nullptr, false);
        return "the profile on disk differs from the one in memory on " + host->CurrentScreen() + ": " +
               nlohmann::json::diff(disk, memory).dump();
      }
    }
    if (host->CurrentScreen() == "Battle") {
      const auto* battle = Battle();
      const bool undecided =
          battle && battle->Simulation() && battle->Simulation()->Result() == Battle::BattleResult::InProgress;
      const float scale = Engine::Time::TimeScale();
      if (undecided && UI::Popup::AnyOpen() && scale != 0)
        return "time scale " + std::to_string(scale) + " with a popup open";
      // Closing the last popup gives the time back within its frame.
      if (undecided && !UI::Popup::AnyOpen() && scale != 1)
        return "time scale " + std::to_string(scale) + " with no popup open";
    } else if (Engine::Time::TimeScale() != 1) {
      return "time scale " + std::to_string(Engine::Time::TimeScale()) + " off the battle";
    }
    if (m_Loaded && host->CurrentScreen() == "StageSelect") {
      const std::size_t objects = Engine::World::Get().ObjectCount();
      const auto [at, first] = m_Baseline.try_emplace(StageSelectShape(ProfileStore::Current()), objects);
      if (!first && at->second != objects)
        return "stage select loaded with " + std::to_string(objects) + " objects, " + std::to_string(at->second) +
               " the first time";
    }
    m_Loaded = false;
    return "";
  }

  int m_Unloads = 0;
  bool m_Loaded = false;
  std::size_t m_LogSeen = 0;
  int m_SavesSeen = 0;
  std::map<std::string, std::size_t> m_Baseline;
};

TEST_P(MonkeyTest, SurvivesSeededRandomInput) {
  const Scenario& s = GetParam();
  int index = 0;
  while (std::string(Scenarios[index].name) != s.name) ++index;
  const auto seed = static_cast<std::uint32_t>(EnvNumber("OSSWARD_MONKEY_SEED").value_or(1'000 + index));
  const int frames = static_cast<int>(EnvNumber("OSSWARD_MONKEY_FRAMES").value_or(DefaultFrames));
  std::snprintf(s_Scenario, sizeof s_Scenario, "%s", s.name);
  s_Seed = static_cast<std::sig_atomic_t>(seed);
  const std::string replay = std::string(" (replay: OSSWARD_MONKEY_SEED=") + std::to_string(seed) +
                             " --gtest_filter='*Monkey*/" + s.name + "')";

  // Stage select first, as every road in goes through it: its object count
  // is the baseline for every return.
  host->Boot("Title");
  Engine::Screens::Load("StageSelect");
  host->Step();
  Enter();
  ASSERT_TRUE(OnTarget()) << s.name << " not reached: on " << host->CurrentScreen();
  ASSERT_EQ(Check(), "") << replay;

  Monkey monkey(*host, seed);
  int away = 0, awayLimit = 0;
  struct {
    int onTarget = 0, running = 0, returns = 0, loads = 0, saves = 0, quits = 0, decided = 0;
  } seen;
  const int savesBefore = saveCount;
  bool wasDecided = false;
  int spell = 0;
  for (int frame = 0; frame < frames; ++frame) {
    s_Frame = frame;
    // Storms of a few hundred frames between longer calm spells.
    if (--spell <= 0) {
      monkey.SetCalm(!monkey.Calm());
      spell = monkey.Calm() ? monkey.Between(300, 3000) : monkey.Between(100, 600);
    }
    monkey.Frame();
    seen.loads += m_Loaded ? 1 : 0;
    if (host->CurrentScreen() == "Battle" && Battle() && Battle()->Simulation()) {
      const bool decided = Battle()->Simulation()->Result() != Battle::BattleResult::InProgress;
      seen.decided += decided && !wasDecided ? 1 : 0;
      seen.running += !decided && Engine::Time::TimeScale() == 1 ? 1 : 0;
      wasDecided = decided;
    } else {
      wasDecided = false;
    }
    if (Engine::Application::QuitRequested()) {
      ++seen.quits;
      // The player left the game; the next launch comes back here.
      Engine::Application::Detail::Reset();
      Engine::Application::Detail::SetScreenSize(host->Platform().ScreenSize());
      Enter();
    }
    const std::string fault = Check();
    ASSERT_EQ(fault, "") << s.name << " seed " << seed << " frame " << frame << replay;
    if (OnTarget()) {
      ++seen.onTarget;
      away = 0;
      awayLimit = monkey.Between(5, 90);
    } else if (++away > awayLimit) {
      Enter();
      ++seen.returns;
      ASSERT_EQ(Check(), "") << s.name << " seed " << seed << " frame " << frame << " coming back" << replay;
      away = 0;
    }
  }
  monkey.ReleaseAll();
  seen.saves = saveCount - savesBefore;
  std::printf(
      "monkey %s: %d frames, %d on the screen, %d running battle, %d loads, %d brought back, %d saves, %d quits, %d "
      "battles decided\n",
      s.name, frames, seen.onTarget, seen.running, seen.loads, seen.returns, seen.saves, seen.quits, seen.decided);
  ASSERT_EQ(Check(), "") << s.name << " seed " << seed << " at the end" << replay;
}

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeyTest, ::testing::ValuesIn(Scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
