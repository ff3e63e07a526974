#pragma once
// Wall-clock reads for day keys, roll-overs and seeds. Game code never reads
// the system clock directly, so tests can put the whole game on a virtual
// clock through SetOverride.

#include <cstdint>
#include <functional>
#include <string>

namespace Velmora::Ossward::Engine {

struct LocalDateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  bool operator==(const LocalDateTime&) const = default;
};

namespace Clock {
inline constexpr std::int64_t TicksPerSecond = 10'000'000;
inline constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;
inline constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

LocalDateTime LocalNow();
std::int64_t UtcNowTicks();  // 100-ns ticks since 0001-01-01 UTC
std::int32_t TickCountMs();  // milliseconds since start-up, wraps like a 32-bit counter
int UtcOffsetMinutes();      // of the local time zone, now

// Tests: UTC ticks come from the function, local time is UTC + the offset.
void SetOverride(std::function<std::int64_t()> utcTicks, int utcOffsetMinutes);
// Tests: the millisecond counter comes from the function.
void SetTickCountOverride(std::function<std::int32_t()> ms);
void ClearOverride();

std::string DayKey(const LocalDateTime& t);  // "yyyy-MM-dd"
// Calendar conversions (proleptic Gregorian), exact for years 1..9999.
std::int64_t ToTicks(const LocalDateTime& t);
LocalDateTime FromTicks(std::int64_t ticks);
}  // namespace Clock

}  // namespace Velmora::Ossward::Engine
