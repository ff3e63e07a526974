/*
 * Converts between calendar dates and 100-nanosecond ticks counted from 0001-01-01, and supplies
 * the current UTC time, local time and a millisecond counter. While a UTC override is set,
 * UtcNowTicks, UtcOffsetMinutes and LocalNow all take their answer from it and its offset, so they
 * agree with each other; the millisecond counter has its own override. ClearOverride drops both.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace Velmora::Ossward::Engine::Clock {
namespace {
std::function<std::int64_t()> s_Utc;
int s_Offset = 0;
std::function<std::int32_t()> s_TickCount;
const auto s_Start = std::chrono::steady_clock::now();

// Days since 0001-01-01 for a civil date (month 1..12).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // The year is counted from March, which puts the leap day last; January and February belong to
  // the year before. 1970-01-01 becomes year 1969, day 306, and comes out as 719162.
  y -= m <= 2 ? 1 : 0;
  // Rounds down for negative years too, where plain division would round towards zero.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t sinceUnix = era * 146097 + doe - 719468;
  return sinceUnix + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(std::int64_t days, int& y, int& m, int& d) {
  std::int64_t z = days - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days back out before dividing, so the last day of a leap year does not spill
  // into the next.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March: day 306 gives 10, which becomes January, day 1, and the year goes up
  // by one.
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

void Pad(std::string& out, int v, int width) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (v < 0) out += '-';
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}
}  // namespace

std::int64_t ToTicks(const LocalDateTime& t) {
  const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
  return days * TicksPerDay + (static_cast<std::int64_t>(t.hour) * 3600 + t.minute * 60 + t.second) * TicksPerSecond +
         static_cast<std::int64_t>(t.millisecond) * 10'000;
}

LocalDateTime FromTicks(std::int64_t ticks) {
  std::int64_t days = ticks / TicksPerDay;
  std::int64_t rest = ticks % TicksPerDay;
  // Division rounds towards zero, so a negative rest borrows a day: -1 tick becomes the last tick
  // of the day before.
  if (rest < 0) {
    rest += TicksPerDay;
    --days;
  }
  LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  const std::int64_t ms = rest / 10'000;
  t.millisecond = static_cast<int>(ms % 1000);
  const std::int64_t secs = ms / 1000;
  t.second = static_cast<int>(secs % 60);
  t.minute = static_cast<int>((secs / 60) % 60);
  t.hour = static_cast<int>(secs / 3600);
  return t;
}

std::int64_t UtcNowTicks() {
  if (s_Utc) return s_Utc();
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return UnixEpochTicks + ns / 100;
}

int UtcOffsetMinutes() {
  if (s_Utc) return s_Offset;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

LocalDateTime LocalNow() {
  if (s_Utc) return FromTicks(s_Utc() + static_cast<std::int64_t>(s_Offset) * 60 * TicksPerSecond);
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // tm counts years from 1900 and months from 0. A leap second of 60 is held at 59, and a negative
  // remainder before 1970 is lifted into 0..999.
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec < 60 ? local.tm_sec : 59,
          static_cast<int>(ms < 0 ? ms + 1000 : ms)};
}

std::int32_t TickCountMs() {
  if (s_TickCount) return s_TickCount();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_Start).count();
  // Wraps like a 32-bit counter (two's complement on every target we build for).
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
}

void SetOverride(std::function<std::int64_t()> utcTicks, int utcOffsetMinutes) {
  s_Utc = std::move(utcTicks);
  s_Offset = utcOffsetMinutes;
}
void SetTickCountOverride(std::function<std::int32_t()> ms) { s_TickCount = std::move(ms); }
void ClearOverride() {
  s_Utc = nullptr;
  s_Offset = 0;
  s_TickCount = nullptr;
}

// Zero padding makes keys for years 0 to 9999 sort as text in date order, as in 2024-03-05.
std::string DayKey(const LocalDateTime& t) {
  std::string out;
  Pad(out, t.year, 4);
  out += '-';
  Pad(out, t.month, 2);
  out += '-';
  Pad(out, t.day, 2);
  return out;
}

}  // namespace Velmora::Ossward::Engine::Clock
