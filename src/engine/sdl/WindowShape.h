#pragma once
// The shapes the desktop window may take. Every screen is laid out on a
// 1920 x 1080 reference that the canvases keep whole, so the window only
// has to stay large enough for the scaled-down texts to be read and no
// squarer than the 4:3 tablets the layouts are checked on: a taller window
// is given back its landscape height. Free of SDL so that it can be checked
// without a window.

#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine::WindowShape {

// Half the reference: a 26-unit text is still 13 pixels tall.
inline constexpr Vector2Int MinimumSize{960, 540};
// Width to height, at its narrowest.
inline constexpr int NarrowestWidth = 4, NarrowestHeight = 3;

// The size a window of `size` (window points) is put back to; `size` itself
// when it is allowed.
inline Vector2Int Allowed(Vector2Int size) {
  Vector2Int out{size.x < MinimumSize.x ? MinimumSize.x : size.x, size.y < MinimumSize.y ? MinimumSize.y : size.y};
  // Integer division keeps the result at or below 4:3 exactly.
  const long long tallest = static_cast<long long>(out.x) * NarrowestHeight / NarrowestWidth;
  if (out.y > tallest) out.y = static_cast<int>(tallest);
  return out;
}

}  // namespace Velmora::Ossward::Engine::WindowShape
