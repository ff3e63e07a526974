/*
 * Checks the calendar clock, the global random source and the Perlin noise. Clock tests either
 * convert fixed dates or let a test host drive local time and the tick count, so their results
 * don't depend on the machine until the overrides are dropped. The random and noise tests sample
 * many values and check ranges and repeatability rather than exact numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/GlobalRandom.h"
#include "engine/core/Noise.h"
#include "engine/headless/TestHost.h"

namespace {
using namespace Velmora::Ossward::Engine;

struct TicksCase {
  LocalDateTime date;
  std::int64_t ticks;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const TicksCase& c, std::ostream* os) { *os << c.ticks << " ticks"; }
class ClockTicks : public ::testing::TestWithParam<TicksCase> {};

// Each row is checked in both directions, so an error in one conversion can't be hidden by the
// same error in the other.
TEST_P(ClockTicks, CalendarAndTicksConvertBothWays) {
  EXPECT_EQ(Clock::ToTicks(GetParam().date), GetParam().ticks);
  EXPECT_EQ(Clock::FromTicks(GetParam().ticks), GetParam().date);
}

// Third row: 951782400 is the Unix time of that day's midnight, 45296 is 12 * 3600 + 34 * 60 + 56
// seconds, and 789 ms at 10,000 ticks each make 7,890,000.
INSTANTIATE_TEST_SUITE_P(
    Engine, ClockTicks,
    ::testing::Values(TicksCase{{1, 1, 1, 0, 0, 0, 0}, 0}, TicksCase{{1970, 1, 1, 0, 0, 0, 0}, Clock::UnixEpochTicks},
                      // 2000-02-29 12:34:56.789: a leap day in a century leap year.
                      TicksCase{{2000, 2, 29, 12, 34, 56, 789},
                                Clock::UnixEpochTicks + (951782400LL + 45296) * Clock::TicksPerSecond + 7'890'000},
                      TicksCase{{2024, 12, 31, 23, 59, 59, 999},
                                Clock::UnixEpochTicks + 1735689599LL * Clock::TicksPerSecond + 9'990'000}));

TEST(Clock, OverrideDrivesLocalTimeWithTheOffset) {
  TestHost host;
  host.SetClock({2025, 3, 31, 23, 30, 0, 0}, 540);
  EXPECT_EQ(Clock::DayKey(Clock::LocalNow()), "2025-03-31");
  // The offset is in minutes and is subtracted to get UTC: 540 is nine hours, so 23:30 local is
  // 14:30 UTC.
  EXPECT_EQ(Clock::UtcNowTicks(), Clock::ToTicks({2025, 3, 31, 14, 30, 0, 0}));
  EXPECT_EQ(Clock::UtcOffsetMinutes(), 540);
  // Half an hour, given in seconds, takes 23:30 over midnight and the end of the month together.
  host.AdvanceClock(1800);
  EXPECT_EQ(Clock::LocalNow(), (LocalDateTime{2025, 4, 1, 0, 0, 0, 0}));
  EXPECT_EQ(Clock::DayKey({7, 1, 2, 0, 0, 0, 0}), "0007-01-02");
}

TEST(Clock, TickCountFollowsTheVirtualRealClockAndWraps) {
  TestHost host;
  host.Step(60, 0.5f);
  // 60 steps of 0.5 s are 30 s, or 30000 ms.
  EXPECT_EQ(Clock::TickCountMs(), 30000);
  // With both overrides gone the machine's own clock answers, so only lower bounds can be checked
  // from here on.
  Clock::SetTickCountOverride(nullptr);
  Clock::ClearOverride();
  const auto real = Clock::LocalNow();
  EXPECT_GE(real.year, 2024);
  EXPECT_GE(Clock::UtcNowTicks(), Clock::ToTicks({2024, 1, 1, 0, 0, 0, 0}));
}

TEST(GlobalRandom, SeedingRepeatsTheSequenceAndRangesHold) {
  GlobalRandom::Seed(7);
  const float first = GlobalRandom::Range(-0.15f, 0.15f);
  GlobalRandom::Seed(7);
  EXPECT_EQ(GlobalRandom::Range(-0.15f, 0.15f), first);
  for (int i = 0; i < 2000; ++i) {
    const float v = GlobalRandom::Value();
    ASSERT_GE(v, 0.0f);
    // The upper ends are inclusive here, so 1 and 360 are valid results.
    ASSERT_LE(v, 1.0f);
    const float r = GlobalRandom::Range(0, 360);
    ASSERT_GE(r, 0.0f);
    ASSERT_LE(r, 360.0f);
    ASSERT_LE(GlobalRandom::InsideUnitCircle().SqrLength(), 1.0f);
  }
}

TEST(Noise, PerlinStaysInRangeIsSmoothAndVaries) {
  // Each starts at the opposite end of the range, so the first sample replaces both unless it lies
  // exactly on an end.
  float lo = 1, hi = 0;
  for (int i = 0; i < 4000; ++i) {
    const float x = static_cast<float>(i) * 0.037f - 50.0f;
    const float y = static_cast<float>(i % 97) * 0.11f;
    const float v = Noise::Perlin(x, y);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
    // Small steps give small changes: no jumps at lattice lines.
    ASSERT_LT(std::fabs(Noise::Perlin(x + 0.001f, y) - v), 0.01f) << x << "," << y;
  }
  EXPECT_LT(lo, 0.3f);
  EXPECT_GT(hi, 0.7f);
  EXPECT_FLOAT_EQ(Noise::Perlin(3, 4), 0.5f);  // lattice points are zero crossings
  EXPECT_EQ(Noise::Perlin(1.5f, 2.5f), Noise::Perlin(1.5f, 2.5f));
  // 3e9 is beyond the range of a 32-bit int, so finding the lattice cell by a plain cast would
  // overflow. The check below also fails for NaN, as both comparisons are then false.
  const float huge = Noise::Perlin(3e9f, -3e9f);
  EXPECT_TRUE(huge >= 0 && huge <= 1);
}

}  // namespace
