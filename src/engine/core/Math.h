/*
 * Defines plain values whose equality is exact and member by member, and whose binary operators
 * return new values. Affine2D works on Vector2: Trs builds a map, operator* chains two of them,
 * Apply and ApplyVector use the result, and Inverse leads back.
 */
#pragma once
// Small value types shared by the scene graph, the UI toolkit and the
// renderer. Single precision throughout, like the game's formulas.

#include <cmath>

namespace Velmora::Ossward::Engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Exact float comparison, so results reached by different arithmetic may differ in the last bit.
  // Mathf::Approximately compares single floats with a tolerance.
  constexpr bool operator==(const Vector2&) const = default;
  // Component-wise product (anchor and pivot arithmetic).
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  float Length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when only comparing distances; compare it with the squared limit.
  float SqrLength() const { return x * x + y * y; }
};

struct Vector2Int {
  int x = 0, y = 0;
  constexpr bool operator==(const Vector2Int&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Lets a Vector2 go wherever a Vector3 is expected, with z set to 0. The way back is the
  // explicit XY, because it loses z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the 2D engines it mirrors
  constexpr Vector2 XY() const { return {x, y}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vector4&) const = default;
};

struct Color {
  // Opaque white is the neutral value for operator*, so a default colour used as a tint changes
  // nothing.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // Alpha multiplies along with the colour channels: two layers of 0.5 give 0.25. Nothing is
  // clamped.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle, y up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // All four edges count as inside, so a point on the border shared by two touching rectangles
  // lies in both.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  // The corners are not sorted. With mn (4, 4) and mx (1, 1) the size is (-3, -3), and Contains
  // then finds no point.
  static constexpr Rect FromMinMax(Vector2 mn, Vector2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  constexpr bool operator==(const Rect&) const = default;
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const RectInt&) const = default;
};

// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). z passes through
// untouched (it only orders nothing; the camera sits at z = -10).
struct Affine2D {
  // (a, b) is where the x axis lands and (c, d) where the y axis lands; the defaults form the
  // identity.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Affine2D Trs(Vector2 t, float degrees, Vector2 s);
  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, for directions and sizes that must not move with the origin.
  constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // Order matters. With this moving by (10, 0) and o scaling by 2, the point (1, 0) goes to (12,
  // 0); swapped, it goes to (22, 0).
  constexpr Affine2D operator*(const Affine2D& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // A map with zero or non-finite determinant yields just the negated translation, so applying it
  // after the original does not restore the point in general.
  Affine2D Inverse() const;
};

namespace Mathf {
inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
// t is clamped, so Lerp(10, 20, 1.5) gives 20 where LerpUnclamped gives 25.
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * (t < 0 ? 0 : (t > 1 ? 1 : t)); }
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// NaN fails both comparisons and comes back as NaN.
inline constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float InverseLerp(float a, float b, float v);
// Degrees wrapped to (-180, 180].
float WrapDegrees(float degrees);
bool Approximately(float a, float b);
}  // namespace Mathf

}  // namespace Velmora::Ossward::Engine
