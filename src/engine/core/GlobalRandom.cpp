#include "engine/core/GlobalRandom.h"

#include <random>

namespace Velmora::Ossward::Engine::GlobalRandom {
namespace {
std::mt19937& Engine() {
  static std::mt19937 e{std::random_device{}()};
  return e;
}
}  // namespace

void Seed(std::uint32_t seed) { Engine().seed(seed); }

float Value() {
  // 24 bits over [0, 2^24 - 1]: every value is an exact float and 1 is reachable.
  const std::uint32_t bits = Engine()() >> 8;
  return static_cast<float>(bits) / 16777215.0f;
}

float Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * Value(); }

Vector2 InsideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1, 1), Range(-1, 1)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

}  // namespace Velmora::Ossward::Engine::GlobalRandom
