#pragma once
// The seedable generator that rules take from their callers. Deterministic
// for a given seed (xoshiro128** seeded through splitmix64).

#include <cstdint>

namespace Velmora::Ossward {

class Random {
 public:
  explicit Random(std::int32_t seed);
  Random();  // seeded by the platform's default source
  virtual ~Random() = default;

  // Integer in [0, n); 0 when n is 0 or less.
  virtual int Next(int n);
  // Real in [0, 1) with 53 bits.
  virtual double NextDouble();
  // Real in [0, 1) with 24 bits, so that it is exactly representable as a
  // float and never rounds up to 1 (a chance of 1 must always succeed).
  virtual float NextFloat();

 protected:
  std::uint32_t NextU32();

 private:
  std::uint32_t m_S[4];
};

}  // namespace Velmora::Ossward
