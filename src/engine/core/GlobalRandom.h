#pragma once
// Visual-only randomness (jitter, debris, spins). Never used by rules,
// which take a seedable Random from their callers. Tests reseed it.

#include <cstdint>

#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine::GlobalRandom {

float Range(float minInclusive, float maxInclusive);
float Value();  // [0, 1], both ends included
Vector2 InsideUnitCircle();
void Seed(std::uint32_t seed);

}  // namespace Velmora::Ossward::Engine::GlobalRandom
