#pragma once
// The caller's local calendar date and time. The goal rules never read a
// clock: the menus pass the device's local time in, and tests pass any day
// they like.

#include <ctime>

namespace Velmora::Ossward::Progress {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;

  static LocalDateTime FromTm(const std::tm& t) {
    return LocalDateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
  }

  bool operator==(const LocalDateTime&) const = default;
};

}  // namespace Velmora::Ossward::Progress
