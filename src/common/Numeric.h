#pragma once
// Rounding and clamping shared by the game's formulas and the runtime.
// Formulas are single precision; rounding is to the nearest integer with
// ties to even (std::nearbyint under the default rounding mode).

#include <cmath>
#include <cstdint>
#include <limits>

namespace Velmora::Ossward {

// Nearest integer, ties to even; saturates at the int range; NaN gives 0.
inline int RoundToEven(float v) {
  if (std::isnan(v)) return 0;
  const float r = std::nearbyint(v);
  if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (r <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

inline std::int64_t RoundToEven64(float v) {
  if (std::isnan(v)) return 0;
  const float r = std::nearbyint(v);
  if (r >= 9223372036854775808.0f) return std::numeric_limits<std::int64_t>::max();
  if (r <= -9223372036854775808.0f) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

// Largest integer not above v; saturates; NaN gives 0.
inline int FloorToInt(float v) {
  if (std::isnan(v)) return 0;
  const float r = std::floor(v);
  if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (r <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

// Toward zero; saturates; NaN gives 0.
inline int TruncToInt(float v) {
  if (std::isnan(v)) return 0;
  const float r = std::trunc(v);
  if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (r <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

// Below the low bound gives the low bound, else above the high bound gives
// the high bound. Unlike std::clamp this is defined when the bounds cross
// (a short field can make the hero's walk limits cross): the low test wins.
template <class T>
constexpr T Clamp(T v, T low, T high) {
  if (v < low) return low;
  if (v > high) return high;
  return v;
}

inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// Integer addition that stops at the type's limits instead of wrapping.
template <class T>
constexpr T SaturatingAdd(T a, T b) {
  static_assert(std::numeric_limits<T>::is_integer);
  if (b > 0 && a > std::numeric_limits<T>::max() - b) return std::numeric_limits<T>::max();
  if (b < 0 && a < std::numeric_limits<T>::min() - b) return std::numeric_limits<T>::min();
  return static_cast<T>(a + b);
}

}  // namespace Velmora::Ossward
