#pragma once
// The shapes the desktop window may take. Every screen is laid out on a
// 1920 x 1080 reference that the canvases keep whole, so the window only
// has to stay large enough for the scaled-down texts to be read and no
// squarer than the 4:3 tablets the layouts are checked on: a taller window
// is given back its landscape height. Free of SDL so that it can be checked
// without a window.

#include <cmath>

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

// Pixels a software window's frame may have per drawing thread and still
// come at 30 a second with a crowded battle (measured on 1 to 8 cores).
inline constexpr long long SoftwarePixelsPerThread = 1280 * 720 / 2;

// The size a software window's frames are drawn at before they are scaled
// up to fill it: the window's own size when the threads can fill it in
// time, else the largest size of the same shape within their budget (and
// never below the smallest window).
inline Vector2Int SoftwareDrawingSize(Vector2Int output, int threads) {
  if (output.x <= 0 || output.y <= 0) return output;
  const long long budget = SoftwarePixelsPerThread * (threads < 1 ? 1 : threads);
  const long long pixels = static_cast<long long>(output.x) * output.y;
  if (pixels <= budget) return output;
  // The largest height whose width, in proportion, keeps w * h within budget.
  const long long lowest = output.y < MinimumSize.y ? output.y : MinimumSize.y;
  long long h = static_cast<long long>(std::sqrt(static_cast<double>(budget) * output.y / output.x)) + 1;
  if (h > output.y) h = output.y;
  if (h < lowest) h = lowest;
  while (h > MinimumSize.y && (h * output.x / output.y) * h > budget) --h;
  const long long w = h * output.x / output.y;
  return {static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace Velmora::Ossward::Engine::WindowShape
