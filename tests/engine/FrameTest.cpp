/*
 * Checks what happens within a frame and in which order: input, hooks, updates, routines, screen
 * loads and drawing, and how time and keys look from inside an Update. Tests build objects that
 * carry a recorder, step a headless host by chosen deltas, and then read the shared journal or the
 * values their callbacks stored. Screen loads are requests carried out later in the frame, so
 * several tests depend on the exact phase in which one is made. The last tests hand the host's
 * platform to the real run loop and check its teardown and exit code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/Application.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screens.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"

namespace {
using namespace EngineTest;
using Strings = std::vector<std::string>;

// Adds hooks for one test and removes them afterwards (hooks outlive hosts).
struct ScopedHook {
  int id;
  // Locals are destroyed in reverse order, so a hook must be declared after the locals its
  // function captures by reference; it is then removed before they go.
  ScopedHook(FramePhase p, std::function<void()> fn) : id(FrameHooks::Add(p, std::move(fn))) {}
  ~ScopedHook() { FrameHooks::Remove(id); }
};

// The tag is taken by value because a coroutine keeps its own copy of such a parameter while
// suspended; a reference to the caller's temporary would dangle. The loop has no end, so the
// routine stops only with its owner.
Routine Marker(std::string tag) {
  for (;;) {
    co_await NextFrame{};
    Journal().push_back(tag + ".routine");
  }
}

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
  TestHost host;
  // The journal is shared by the tests of this binary, so entries of earlier ones have to go
  // first.
  Journal().clear();
  Screens::Register("FrameOrderNext", [] { AddRecorder(GameObject::Create("next"))->logUpdates = true; });
  ScopedHook events(FramePhase::EventSystem, [] { Journal().push_back("events"); });
  ScopedHook unload(FramePhase::ScreenUnloaded, [] { Journal().push_back("unloaded"); });
  ScopedHook draw(FramePhase::LayoutAndDraw, [] { Journal().push_back("draw"); });
  auto* a = AddRecorder(GameObject::Create("a"));
  a->logUpdates = true;
  a->StartRoutine(Marker("a"));
  host.Step();
  // The first step has taken the object through its start-up, so the journal below holds one
  // ordinary frame with a load in it.
  Journal().clear();
  // The load is asked for during Update but waits: the old object still gets its routine and
  // LateUpdate, then it is torn down, and the new screen starts up and updates before this same
  // frame is drawn.
  a->onUpdate = [](Recorder&) { Screens::Load("FrameOrderNext"); };
  host.Step();
  EXPECT_EQ(Journal(),
            (Strings{"events", "a.Update", "a.routine", "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "unloaded",
                     "next.Awake", "next.OnEnable", "next.Start", "next.Update", "next.LateUpdate", "draw"}));
}

// The frame that loads a screen draws it as its Update leaves it. That
// settling Update takes no time and no input, which belonged to the old
// screen, and objects kept across the load still update once a frame.
TEST(FrameOrder, ANewScreenSettlesBeforeItsFirstDrawWithNoTimeAndNoInput) {
  TestHost host;
  struct Seen {
    // The starting values are ones the checks below reject, so a callback that didn't run can't
    // pass for one that saw zeros.
    float delta = -1, unscaled = -1;
    bool escape = true;
    int updates = 0;
  };
  // Being static, it can be used by the screen's lambdas without a capture. It would also keep its
  // values if the test ran twice in one process, hence the reset.
  static Seen seen;
  seen = {};
  Screens::Register("FrameSettleOld", [] { GameObject::Create("old"); });
  Screens::Register("FrameSettleNew", [] {
    AddRecorder(GameObject::Create("new"))->onUpdate = [](Recorder&) {
      seen.delta = Time::DeltaTime();
      seen.unscaled = Time::UnscaledDeltaTime();
      seen.escape = Input::GetKeyDown(Key::Escape);
      ++seen.updates;
    };
  });
  host.Boot("FrameSettleOld");
  auto* kept = AddRecorder(GameObject::Create("kept"));
  Objects::KeepAcrossLoads(&kept->Owner());
  host.Step();
  const int keptBefore = kept->updates;
  bool escapeSeenByOld = false;
  kept->onUpdate = [&](Recorder&) {
    // The key is still down for the whole frame, so the screen's name is checked too; the load is
    // asked for only while the old screen is current.
    if (Input::GetKeyDown(Key::Escape) && host.CurrentScreen() == "FrameSettleOld") {
      escapeSeenByOld = true;
      Screens::Load("FrameSettleNew");
    }
  };
  // This runs a frame by itself, so the key press, the load and the new screen's settling Update
  // are all over when it returns.
  host.TapKey(Key::Escape);
  EXPECT_TRUE(escapeSeenByOld);
  ASSERT_EQ(host.CurrentScreen(), "FrameSettleNew");
  EXPECT_EQ(seen.updates, 1);
  EXPECT_EQ(seen.delta, 0);
  EXPECT_EQ(seen.unscaled, 0);
  EXPECT_FALSE(seen.escape);
  // The kept object had its ordinary Update before the load; the settling pass must not give it a
  // second one.
  EXPECT_EQ(kept->updates, keptBefore + 1);
  host.Step(1, 0.25f);
  EXPECT_EQ(seen.updates, 2);
  EXPECT_EQ(seen.delta, 0.25f);
}

TEST(FrameOrder, ASelectionMadeInTheEventPhaseIsSeenByUpdateBeforeTheLoad) {
  TestHost host;
  Screens::Register("FrameOrderA", [] { GameObject::Create("A"); });
  Screens::Register("FrameOrderB", [] { GameObject::Create("B"); });
  host.Boot("FrameOrderA");
  std::string clicked;
  ScopedHook events(FramePhase::EventSystem, [&] {
    // The hook runs in each frame; without this test the second step would ask for the load again.
    if (clicked.empty()) {
      clicked = "Tab";
      Screens::Load("FrameOrderB");
    }
  });
  std::string heard;
  auto* audio = AddRecorder(GameObject::Create("GameAudio"));
  Objects::KeepAcrossLoads(&audio->Owner());
  audio->onUpdate = [&](Recorder&) {
    // Only the first Update is kept. It must know of the click but still find the old screen,
    // which shows that the load waits until updates are done.
    if (heard.empty()) heard = clicked + " on " + host.CurrentScreen();
  };
  host.Step(2);
  EXPECT_EQ(heard, "Tab on FrameOrderA");
  EXPECT_EQ(host.CurrentScreen(), "FrameOrderB");
}

// A pause asked for in the input phase or by an earlier Update stops the
// rest of the frame; set between frames, the scale waits for the next one.
TEST(FrameOrder, ATimeScaleSetDuringAFrameRescalesThatFrame) {
  TestHost host;
  // Creation order matters: the pauser has to update before the reader, so that the reader sees
  // the scale already changed.
  auto* pauser = AddRecorder(GameObject::Create("pauser"));
  auto* reader = AddRecorder(GameObject::Create("reader"));
  host.Step(1, 0.25f);
  const double before = Time::TimeSinceStart();
  pauser->onUpdate = [](Recorder&) { Time::SetTimeScale(0); };
  float seen = -1;
  double clock = -1;
  reader->onUpdate = [&](Recorder&) {
    seen = Time::DeltaTime();
    clock = Time::TimeSinceStart();
  };
  host.Step(1, 0.25f);
  EXPECT_EQ(seen, 0);
  // The clock seen inside the frame equals the one before it, so the 0.25 s this frame would have
  // added is taken back along with the delta.
  EXPECT_EQ(clock, before);
  EXPECT_EQ(Time::TimeSinceStart(), before);
  EXPECT_EQ(Time::UnscaledDeltaTime(), 0.25f);

  // Resumed between frames: the frame already run keeps its zero.
  pauser->onUpdate = nullptr;
  Time::SetTimeScale(1);
  // The scale is 1 again but no frame has run since, so the finished frame's values stay as they
  // were.
  EXPECT_EQ(Time::DeltaTime(), 0);
  EXPECT_EQ(Time::TimeSinceStart(), before);
  host.Step(1, 0.25f);
  EXPECT_EQ(seen, 0.25f);
  // 0.25 is exact in binary, so these sums can be compared without a tolerance.
  EXPECT_EQ(clock, before + 0.25);

  // Halved mid-frame, capped delta and all.
  pauser->onUpdate = [](Recorder&) { Time::SetTimeScale(0.5f); };
  host.Step(1, 1.0f);
  // The real second is first capped to 1/3 and then halved, giving about 0.167.
  EXPECT_FLOAT_EQ(seen, 0.5f / 3);
  Time::SetTimeScale(1);
}

struct DeltaCase {
  float realDelta;
  float scale;
  float scaled;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const DeltaCase& c, std::ostream* os) { *os << "delta " << c.realDelta << " at scale " << c.scale; }
class TimeDeltas : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(TimeDeltas, ScaledDeltaIsCappedAndScaledWhileUnscaledIsNot) {
  TestHost host;
  Time::SetTimeScale(GetParam().scale);
  host.Step(1, GetParam().realDelta);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), GetParam().scaled);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), GetParam().realDelta);
  // Real time takes the full delta, while the clock on the next line takes the capped and scaled
  // one: a second at scale 1 adds 1 here and 1/3 there.
  EXPECT_NEAR(Time::RealtimeSinceStartup(), GetParam().realDelta, 1e-6);
  EXPECT_NEAR(Time::TimeSinceStart(), GetParam().scaled, 1e-6);
}

// The last row fixes the order of the two steps: capping 1.0 to 1/3 and then doubling gives 2/3,
// whereas scaling first would give 2.0 and end at 1/3.
INSTANTIATE_TEST_SUITE_P(Engine, TimeDeltas,
                         ::testing::Values(DeltaCase{0.02f, 1, 0.02f}, DeltaCase{0.02f, 0, 0},
                                           DeltaCase{0.02f, 0.5f, 0.01f}, DeltaCase{1.0f, 1, 1.0f / 3},
                                           DeltaCase{1.0f, 2, 2.0f / 3}));

TEST(Time, TimeSinceScreenLoadRestartsAtEachLoadAndNegativeScalesAreRefused) {
  TestHost host;
  Screens::Register("TimeScreen", [] {});
  host.Boot("TimeScreen");
  host.Step(30);
  // A step without a delta is a sixtieth of a second, so 30 of them make 0.5 s.
  EXPECT_NEAR(Time::TimeSinceScreenLoad(), 0.5, 1e-4);
  Screens::Load("TimeScreen");
  host.Step();
  // The frame that carries out the load gives the new screen no time, so this is exactly zero.
  EXPECT_EQ(Time::TimeSinceScreenLoad(), 0);
  host.Step(60);
  EXPECT_NEAR(Time::TimeSinceScreenLoad(), 1.0, 1e-4);
  Time::SetTimeScale(-1);
  // The refused value leaves the earlier scale in force instead of being clamped to 0.
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_GE(host.CountWarnings("Time scale"), 1);
}

TEST(Input, HeldAndDownThisFrameFollowTheKeyEvents) {
  TestHost host;
  struct Sample {
    bool held, down;
  };
  std::vector<Sample> seen;
  auto* r = AddRecorder(GameObject::Create("reader"));
  r->onUpdate = [&](Recorder&) { seen.push_back({Input::GetKey(Key::Left), Input::GetKeyDown(Key::Left)}); };
  host.Step();
  // Drops the sample taken before the key was touched, so the four left are press, hold, repeat
  // and release.
  seen.clear();
  host.HoldKey(Key::Left, true);
  host.Step(2);
  host.HoldKey(Key::Left, true);  // a repeat is not a new press
  host.Step();
  host.HoldKey(Key::Left, false);
  host.Step();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[0].held && seen[0].down);
  EXPECT_TRUE(seen[1].held && !seen[1].down);
  EXPECT_TRUE(seen[2].held && !seen[2].down);
  EXPECT_TRUE(!seen[3].held && !seen[3].down);
}

TEST(Input, TapKeyPressesForOneFrameAndNothingIsSeenWithoutAKeyboard) {
  TestHost host;
  int escapes = 0;
  auto* r = AddRecorder(GameObject::Create("reader"));
  r->onUpdate = [&](Recorder&) { escapes += Input::GetKeyDown(Key::Escape) ? 1 : 0; };
  host.Step();
  host.TapKey(Key::Escape);
  EXPECT_EQ(escapes, 1);
  host.Step(3);
  // Three more frames add nothing, so the tap was seen as a press just once and the key didn't
  // stay down.
  EXPECT_EQ(escapes, 1);
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  host.SetKeyboardPresent(false);
  host.TapKey(Key::Escape);
  EXPECT_EQ(escapes, 1);
  EXPECT_FALSE(Input::KeyboardPresent());
}

TEST(Application, QuitIsARequestAndTheVersionComesFromTheProject) {
  {
    TestHost::Options options;
    options.width = 2400;
    options.height = 1080;
    TestHost host(options);
    EXPECT_EQ(Application::ScreenSize(), (Vector2Int{2400, 1080}));
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    // Quit only records the wish and returns; ending the loop is left to whoever runs the frames.
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_FALSE(Application::Version().empty());
    EXPECT_EQ(Application::Version().find_first_not_of("0123456789."), std::string::npos);
  }
  TestHost fresh;
  EXPECT_FALSE(Application::QuitRequested());
  EXPECT_EQ(Application::ScreenSize(), (Vector2Int{1920, 1080}));
}

}  // namespace

namespace {
TEST(EngineRun, QuitTearsDownEverythingKeptIncludedAndSavesChangedPreferences) {
  TestHost host;
  Journal().clear();
  Screens::Register("RunScreen", [] {
    auto* kept = GameObject::Create("GameAudio");
    AddRecorder(kept);
    Objects::KeepAcrossLoads(kept);
    auto* quitter = AddRecorder(GameObject::Create("Quitter"));
    quitter->onUpdate = [](Recorder& r) {
      // An equality, so the preference is written and the quit asked for in one update only.
      if (r.updates == 3) {
        Preferences::SetInt("settings.music", 0);
        Application::Quit();
      }
    };
  });
  // The headless platform's clock only moves when told; every frame is dt 0 here.
  EXPECT_EQ(Velmora::Ossward::Engine::Run(host.Platform(), "RunScreen"), 0);
  EXPECT_EQ(World::Get().ObjectCount(), 0u);
  // Just the last four entries are compared, because the start-up entries come before them. The
  // kept object is torn down like the other one, and first, in order of creation.
  const Strings tail(Journal().end() - 4, Journal().end());
  EXPECT_EQ(tail, (Strings{"GameAudio.OnDisable", "GameAudio.OnDestroy", "Quitter.OnDisable", "Quitter.OnDestroy"}));
  Preferences::Load(host.DataPath());
  // The fallback of 1 differs from the 0 that was set, so a value that was not saved would show.
  EXPECT_EQ(Preferences::GetInt("settings.music", 1), 0);
}

TEST(EngineRun, AnUnknownFirstScreenIsAnErrorNotAHang) {
  TestHost host;
  // The run must return with a non-zero code, and the single warning has to name the screen that
  // was asked for.
  EXPECT_NE(Velmora::Ossward::Engine::Run(host.Platform(), "NoSuchFirstScreen"), 0);
  EXPECT_EQ(host.CountWarnings("NoSuchFirstScreen"), 1);
}
}  // namespace
