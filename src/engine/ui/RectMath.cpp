/*
 * Derives one canvas scale from a screen size and a reference size, then the canvas's size in its
 * own units.
 */
#include "engine/ui/RectMath.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Ossward::Engine::CanvasScaling {

float ScaleFactor(Vector2 screen, Vector2 reference, float match) {
  // Written as a negation so that NaN sizes are caught too.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  const float m = Mathf::Clamp01(match);
  const float lw = std::log2(screen.x / reference.x);
  const float lh = std::log2(screen.y / reference.y);
  // Double the width and half the height at match 0.5 give logs 1 and −1, so scale 1; a plain
  // average would give 1.25.
  const float s = std::exp2(lw + (lh - lw) * m);
  return std::isfinite(s) && s > 0 ? s : 1.0f;
}

float ExpandScaleFactor(Vector2 screen, Vector2 reference) {
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  const float s = std::min(screen.x / reference.x, screen.y / reference.y);
  return std::isfinite(s) && s > 0 ? s : 1.0f;
}

Vector2 CanvasSize(Vector2 screen, float scale) {
  if (!(scale > 0)) return screen;
  return {screen.x / scale, screen.y / scale};
}

}  // namespace Velmora::Ossward::Engine::CanvasScaling
