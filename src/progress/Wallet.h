#pragma once
// Arithmetic shared by the progress rules. Currencies, experience, counters
// and uids come from a save file that may be damaged or from content that
// may be extreme, so every change stops at the int range instead of
// wrapping, and a random bound that is not positive never reaches the
// generator.

#include <cstdint>
#include <limits>

#include "common/Numeric.h"
#include "common/Random.h"

namespace Velmora::Ossward::Progress::Wallet {

inline void Earn(int& purse, int amount) { purse = SaturatingAdd(purse, amount); }

inline void Spend(int& purse, int price) {
  const std::int64_t left = static_cast<std::int64_t>(purse) - price;
  purse = static_cast<int>(Clamp<std::int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The 64-bit value brought back into the int range.
inline int Saturate(std::int64_t v) {
  return static_cast<int>(Clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A whole number below `bound`; 0 without a draw when there is nothing to
// choose from. The answer is kept inside the bound whatever the generator
// returns, since it indexes a list.
inline int DrawBelow(Random& random, int bound) { return bound > 0 ? Clamp(random.Next(bound), 0, bound - 1) : 0; }

}  // namespace Velmora::Ossward::Progress::Wallet
