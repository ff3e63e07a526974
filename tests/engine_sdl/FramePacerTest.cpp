// The frame pacer against made-up times: the rate it holds a loop to, however
// its sleeps are cut or overshoot, and what it does after a stall.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/FramePacer.h"

namespace Velmora::Ossward::Engine {
namespace {

struct Loop {
  double work;       // seconds of each frame's own work
  double sleepCut;   // a sleep is cut down to a multiple of this (0: exact)
  double oversleep;  // and then wakes this late
};

// Frames per second over ten seconds of frames.
double Rate(const Loop& loop, FramePacer& pacer) {
  double now = 0;
  const double start = now;
  const int frames = 600;
  for (int i = 0; i < frames; ++i) {
    now += loop.work;
    double wait = pacer.WaitAfterFrame(now);
    if (loop.sleepCut > 0) wait = std::floor(wait / loop.sleepCut) * loop.sleepCut;
    if (wait > 0) now += wait + loop.oversleep;
  }
  return frames / (now - start);
}

TEST(FramePacerTest, HoldsTheRateWhateverTheSleepsDo) {
  struct Case {
    const char* name;
    Loop loop;
  };
  for (const Case& c :
       {Case{"exact sleeps", {0.004, 0, 0}}, Case{"sleeps a millisecond late", {0.004, 0, 0.001}},
        Case{"sleeps cut to milliseconds", {0.004, 0.001, 0}}, Case{"cut and late", {0.002, 0.001, 0.0008}},
        Case{"almost a whole frame of work", {0.016, 0, 0.0005}}}) {
    FramePacer pacer(60);
    const double rate = Rate(c.loop, pacer);
    EXPECT_GE(rate, 59.0) << c.name;
    EXPECT_LE(rate, 60.1) << c.name;
  }
}

TEST(FramePacerTest, ASlowLoopIsNotHeldAndAStallIsNotMadeUpInARush) {
  FramePacer pacer(60);
  EXPECT_EQ(pacer.WaitAfterFrame(0), 0);
  EXPECT_NEAR(pacer.WaitAfterFrame(0.005), 1.0 / 60 - 0.005, 1e-9);
  // Frames slower than the rate never wait.
  double now = 1.0 / 60;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(pacer.WaitAfterFrame(now += 0.03), 0) << i;
  // After a half-second stall the next frames keep the rate from there.
  now += 0.5;
  EXPECT_EQ(pacer.WaitAfterFrame(now), 0);
  EXPECT_NEAR(pacer.WaitAfterFrame(now + 0.004), 1.0 / 60 - 0.004, 1e-9);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
