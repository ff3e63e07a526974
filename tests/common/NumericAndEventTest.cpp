/*
 * Checks the number helpers, the event type with its connections, and the seeded random source.
 * The rounding cases come from a parameter table, while the other tests are plain. The event
 * handlers write to locals captured by reference, and the order of connecting, disconnecting and
 * raising is itself what those tests check, so moving a line there changes its meaning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/Event.h"
#include "common/Numeric.h"
#include "common/Random.h"

namespace {
using namespace Velmora::Ossward;

struct RoundCase {
  float in;
  int out;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.in << " rounds to " << c.out; }
class RoundToEvenCases : public ::testing::TestWithParam<RoundCase> {};
TEST_P(RoundToEvenCases, TiesGoToEvenAndExtremesSaturate) { EXPECT_EQ(RoundToEven(GetParam().in), GetParam().out); }
// 2.5 lies halfway and goes down to the even 2, while 3.5 goes up to the even 4. 0.49999997f is
// the largest float below one half: adding 0.5 in float arithmetic gives 1.0, so rounding by "add
// a half, then floor" would answer 1 instead of 0.
INSTANTIATE_TEST_SUITE_P(Common, RoundToEvenCases,
                         ::testing::Values(RoundCase{2.5f, 2}, RoundCase{3.5f, 4}, RoundCase{-2.5f, -2},
                                           RoundCase{0.49999997f, 0}, RoundCase{1e30f, 2147483647},
                                           RoundCase{-1e30f, std::numeric_limits<int>::min()},
                                           RoundCase{std::numeric_limits<float>::infinity(), 2147483647},
                                           RoundCase{std::nanf(""), 0}));

TEST(Numeric, ClampTestsTheLowBoundFirstWhenTheBoundsCross) {
  // Neither nesting of min and max passes both crossed cases: min(max(v, 40), 10) gives 10 for 5,
  // and max(min(v, 10), 40) gives 40 for 50.
  EXPECT_EQ(Clamp(5.0f, 40.0f, 10.0f), 40.0f);
  EXPECT_EQ(Clamp(50.0f, 40.0f, 10.0f), 10.0f);  // above both: the high test still runs
  EXPECT_EQ(Clamp(5, 0, 10), 5);
  EXPECT_EQ(Clamp(-1, 0, 10), 0);
  EXPECT_EQ(Clamp(11, 0, 10), 10);
  EXPECT_EQ(FloorToInt(-0.5f), -1);
  EXPECT_EQ(TruncToInt(-0.5f), 0);
}

TEST(Event, HandlersRemovedDuringARaiseAreSkippedAndAddedOnesWait) {
  Event<int> e;
  std::vector<int> calls;
  Connection second;
  e.Connect([&](int v) {
    calls.push_back(v);
    // In Raise(1) this drops the second handler before its turn, so only 1 is logged. The handler
    // added next waits for Raise(2), which logs 2 and then 102; the one added during that raise
    // waits in turn.
    second.Disconnect();
    e.Connect([&](int w) { calls.push_back(100 + w); });
  });
  second = e.Connect([&](int v) { calls.push_back(-v); });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  calls.clear();
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<int>{2, 102}));
}

TEST(Event, MemberHandlersAreRemovedByTargetAndMethod) {
  struct Counter {
    int hits = 0, misses = 0;
    void Hit() { ++hits; }
    void Miss() { ++misses; }
  } a, b;
  Event<> e;
  e.Add(&a, &Counter::Hit);
  e.Add(&a, &Counter::Miss);
  e.Add(&b, &Counter::Hit);
  e.Remove(&a, &Counter::Hit);
  e.Raise();
  EXPECT_EQ(a.hits, 0);
  EXPECT_EQ(a.misses, 1);
  EXPECT_EQ(b.hits, 1);
}

TEST(Event, ScopedConnectionDisconnectsAndOutlivesItsEvent) {
  int calls = 0;
  ScopedConnection outer;
  {
    Event<> e;
    {
      ScopedConnection c = e.Connect([&] { ++calls; });
      e.Raise();
    }
    // The inner connection has gone out of scope, so this raise must leave the count at 1.
    e.Raise();
    outer = e.Connect([&] { ++calls; });
  }
  // The event is already destroyed here; the connection must notice that, both for this answer and
  // when its own destructor runs.
  EXPECT_FALSE(outer.Connected());
  EXPECT_EQ(calls, 1);
}

TEST(Random, SameSeedGivesTheSameSequenceWithinRange) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const int x = a.Next(10);
    EXPECT_EQ(x, b.Next(10));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 10);
    differs |= x != c.Next(10);
    const float f = a.NextFloat();
    // The generators must draw in step: leaving out b's float would shift its sequence against a's
    // and fail the next comparison.
    b.NextFloat();
    c.NextFloat();
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Next(0), 0);
  EXPECT_EQ(a.Next(-3), 0);
}

}  // namespace
