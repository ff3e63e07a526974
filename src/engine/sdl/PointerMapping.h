#pragma once
// Pointer coordinates from SDL's conventions to the engine's: window points
// (y down, possibly fewer than output pixels on high-DPI screens) and
// normalised finger positions become output pixels with y up. Free of SDL
// itself so that it can be checked without a window.

#include <cstdint>

#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine::PointerMapping {

inline Vector2 WindowToScreen(Vector2 windowPoint, Vector2Int windowSize, Vector2Int outputSize) {
  const float sx = windowSize.x > 0 ? static_cast<float>(outputSize.x) / static_cast<float>(windowSize.x) : 1.0f;
  const float sy = windowSize.y > 0 ? static_cast<float>(outputSize.y) / static_cast<float>(windowSize.y) : 1.0f;
  return {windowPoint.x * sx, static_cast<float>(outputSize.y) - windowPoint.y * sy};
}

inline Vector2 FingerToScreen(Vector2 normalised, Vector2Int outputSize) {
  return {normalised.x * static_cast<float>(outputSize.x), static_cast<float>(outputSize.y) * (1.0f - normalised.y)};
}

// Finger ids are arbitrary 64-bit values; the engine's ids are small ints
// where 0 is the mouse, so fingers never take 0.
inline int FingerPointerId(std::int64_t fingerId) {
  return 1 + static_cast<int>(static_cast<std::uint64_t>(fingerId) & 0x3fffffffu);
}

}  // namespace Velmora::Ossward::Engine::PointerMapping
