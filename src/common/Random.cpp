/*
 * Expands a 32-bit seed into four words of state, from which each draw takes its bits through
 * NextU32. Every NextU32 call advances that state, so two generators with one seed agree only
 * while they make the same draws in the same order. NextDouble uses two steps, NextFloat one, and
 * Next one, or none when n is 0 or less.
 */
#include "common/Random.h"

#include <random>

namespace Velmora::Ossward {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
inline std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

Random::Random(std::int32_t seed) {
  std::uint64_t x = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
  const std::uint64_t a = SplitMix(x), b = SplitMix(x);
  m_S[0] = static_cast<std::uint32_t>(a);
  m_S[1] = static_cast<std::uint32_t>(a >> 32);
  m_S[2] = static_cast<std::uint32_t>(b);
  m_S[3] = static_cast<std::uint32_t>(b >> 32);
  // Shifts, xors and rotations would keep an all-zero state at zero forever.
  if ((m_S[0] | m_S[1] | m_S[2] | m_S[3]) == 0) m_S[0] = 1;
}

Random::Random() : Random(static_cast<std::int32_t>(std::random_device{}())) {}

std::uint32_t Random::NextU32() {
  const std::uint32_t result = Rotl(m_S[1] * 5, 7) * 9;
  const std::uint32_t t = m_S[1] << 9;
  m_S[2] ^= m_S[0];
  m_S[3] ^= m_S[1];
  m_S[1] ^= m_S[2];
  m_S[0] ^= m_S[3];
  m_S[2] ^= t;
  m_S[3] = Rotl(m_S[3], 11);
  return result;
}

int Random::Next(int n) {
  if (n <= 0) return 0;
  // The high half of the 64-bit product is below n without a division: for n = 6, a draw of
  // 0x80000000 gives 3.
  return static_cast<int>((static_cast<std::uint64_t>(NextU32()) * static_cast<std::uint64_t>(n)) >> 32);
}

double Random::NextDouble() {
  const std::uint64_t hi = NextU32() >> 5;  // 27 bits
  const std::uint64_t lo = NextU32() >> 6;  // 26 bits
  return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

float Random::NextFloat() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

}  // namespace Velmora::Ossward
