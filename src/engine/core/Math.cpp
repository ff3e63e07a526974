/*
 * Builds and inverts 2D transforms and holds the scalar helpers that need more than one
 * expression.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace Velmora::Ossward::Engine {

Affine2D Affine2D::Trs(Vector2 t, float degrees, Vector2 s) {
  const float r = degrees * Mathf::Deg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  // Scale applies first, then rotation, then translation.
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2D Affine2D::Inverse() const {
  const float det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return {1, 0, 0, 1, -tx, -ty};  // a zero scale has no inverse
  const float inv = 1.0f / det;
  const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
  // The new translation is the old one negated and sent through the inverted linear part.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

namespace Mathf {
float InverseLerp(float a, float b, float v) {
  if (a == b) return 0;
  return Clamp01((v - a) / (b - a));
}
float WrapDegrees(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  // For example 270 becomes -90, and -180 becomes 180.
  if (r <= -180.0f) r += 360.0f;
  if (r > 180.0f) r -= 360.0f;
  return r;
}
bool Approximately(float a, float b) {
  // The floor of 8e-6 covers values near zero; above magnitude 8 the relative tolerance takes
  // over.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
}  // namespace Mathf

}  // namespace Velmora::Ossward::Engine
