/*
 * Coroutine bodies write each stage they reach into a Steps log, while the tests advance a
 * TestHost frame by frame and compare the log with the stages due by then. StartRoutine runs a
 * body up to its first co_await, and the stages after that need host.Step. The bodies hold Steps
 * by pointer, so it must outlive any coroutine that can still write to it, including one whose
 * frame is being destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"

namespace {
using namespace EngineTest;

struct Steps {
  std::vector<std::string> log;
  bool flag = false;
};

Routine Scaled(Steps* s, float seconds) {
  s->log.push_back("begin");
  co_await WaitSeconds{seconds};
  s->log.push_back("after scaled");
}
Routine Real(Steps* s, float seconds) {
  s->log.push_back("begin");
  co_await WaitRealSeconds{seconds};
  s->log.push_back("after real");
}
Routine Frames(Steps* s, int n) {
  for (int i = 0; i < n; ++i) {
    s->log.push_back("frame " + std::to_string(i));
    co_await NextFrame{};
  }
  s->log.push_back("done");
}
Routine Until(Steps* s) {
  co_await WaitUntil{[s] { return s->flag; }};
  s->log.push_back("flag seen");
}
// Locals live across waits and are destroyed with the frame.
struct Witness {
  Steps* s;
  ~Witness() { s->log.push_back("frame freed"); }
};
// No test here steps as far as 100 s, so the one entry this can leave is the Witness's "frame
// freed", which proves that the suspended frame was destroyed.
Routine Holding(Steps* s) {
  Witness w{s};
  co_await WaitSeconds{100};
  s->log.push_back("never");
}
Routine Throwing(Steps* s) {
  co_await NextFrame{};
  s->log.push_back("throwing");
  throw std::runtime_error("routine broke");
}

class RoutineTest : public ::testing::Test {
 protected:
  TestHost host;
  Steps steps;
  Recorder* owner = AddRecorder(GameObject::Create("owner"));
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
  owner->StartRoutine(Scaled(&steps, 0.5f));
  EXPECT_EQ(steps.log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, ScaledWaitEndsInTheFirstPhaseWhereTheTimeIsUp) {
  owner->StartRoutine(Scaled(&steps, 0.5f));
  // 29 frames of 1/60 s are about 0.483 s, still short of the 0.5 s asked for.
  host.Step(29);
  EXPECT_EQ(steps.log.size(), 1u);
  host.Step(1);  // 30 frames of 1/60 s
  EXPECT_EQ(steps.log.back(), "after scaled");
}

TEST_F(RoutineTest, UnderTimeScaleZeroScaledWaitNeverEndsAndRealWaitDoes) {
  Steps real;
  // Both waits are far shorter than the 5 s stepped below, so only the zero time scale can hold
  // the scaled one back.
  owner->StartRoutine(Scaled(&steps, 0.6f));
  owner->StartRoutine(Real(&real, 1.2f));
  Time::SetTimeScale(0);
  host.StepSeconds(5);
  EXPECT_EQ(steps.log, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(real.log.back(), "after real");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  // "frame 0" is logged at the start, "frame 1" in the first step and "done" in the second.
  owner->StartRoutine(Frames(&steps, 2));
  EXPECT_EQ(steps.log.size(), 1u);
  host.Step();
  EXPECT_EQ(steps.log.size(), 2u);
  host.Step();
  EXPECT_EQ(steps.log.back(), "done");
  EXPECT_EQ(Routines::ActiveCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilPollsEachFrame) {
  owner->StartRoutine(Until(&steps));
  host.Step(3);
  EXPECT_TRUE(steps.log.empty());
  steps.flag = true;
  host.Step();
  EXPECT_EQ(steps.log, (std::vector<std::string>{"flag seen"}));
}

TEST_F(RoutineTest, RoutineDiesWithItsDestroyedObject) {
  owner->StartRoutine(Holding(&steps));
  host.Step();
  Objects::Destroy(&owner->Owner());
  host.Step();
  EXPECT_EQ(steps.log, (std::vector<std::string>{"frame freed"}));
  EXPECT_EQ(Routines::ActiveCount(), 0u);
}

TEST_F(RoutineTest, RoutineDiesWhenItsObjectIsDeactivated) {
  owner->StartRoutine(Frames(&steps, 5));
  owner->Owner().SetActive(false);
  // Reactivating does not revive the routine: ten further steps would have been enough for all
  // five entries.
  owner->Owner().SetActive(true);
  host.Step(10);
  EXPECT_EQ(steps.log, (std::vector<std::string>{"frame 0"}));
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopIt) {
  owner->StartRoutine(Frames(&steps, 1));
  owner->SetEnabled(false);
  host.Step();
  EXPECT_EQ(steps.log.back(), "done");
}

TEST_F(RoutineTest, StopAllAndStopOneDestroyTheFrames) {
  auto h = owner->StartRoutine(Holding(&steps));
  EXPECT_TRUE(Routines::IsRunning(h));
  owner->StopRoutine(h);
  EXPECT_FALSE(Routines::IsRunning(h));
  EXPECT_EQ(steps.log, (std::vector<std::string>{"frame freed"}));
  owner->StartRoutine(Holding(&steps));
  owner->StopAllRoutines();
  // The second entry comes without a step in between, so the frames are freed inside the stop
  // call.
  EXPECT_EQ(steps.log.size(), 2u);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
  owner->StartRoutine(Throwing(&steps));
  // The throw comes in the first step; the other two show that the routine is not resumed and the
  // warning not repeated.
  host.Step(3);
  EXPECT_EQ(steps.log, (std::vector<std::string>{"throwing"}));
  EXPECT_EQ(host.CountWarnings("routine broke"), 1);
  EXPECT_EQ(Routines::ActiveCount(), 0u);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
  owner->Owner().SetActive(false);
  auto h = owner->StartRoutine(Scaled(&steps, 0.1f));
  // The handle tests false and the body has not run even to "begin".
  EXPECT_FALSE(h);
  EXPECT_TRUE(steps.log.empty());
  EXPECT_EQ(host.CountWarnings("routine cannot start"), 1);
}

}  // namespace
