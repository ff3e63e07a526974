#include "engine/core/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Velmora::Ossward::Engine::Noise {
namespace {
// A fixed shuffle of 0..255 (our own, from a small LCG), doubled so that
// corner hashes need no wrapping.
const std::array<std::uint8_t, 512>& Permutation() {
  static const auto table = [] {
    std::array<std::uint8_t, 512> p{};
    std::array<std::uint8_t, 256> base{};
    for (int i = 0; i < 256; ++i) base[i] = static_cast<std::uint8_t>(i);
    std::uint32_t s = 0x2545F491u;
    for (int i = 255; i > 0; --i) {
      s = s * 1664525u + 1013904223u;
      const int j = static_cast<int>((s >> 8) % static_cast<std::uint32_t>(i + 1));
      std::swap(base[i], base[j]);
    }
    for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
    return p;
  }();
  return table;
}

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + t * (b - a); }

// Eight gradient directions; the dot product with the offset.
float Grad(int hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}
}  // namespace

float Perlin(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const auto& p = Permutation();
  const float fx = std::floor(x), fy = std::floor(y);
  // Wrapped in floats first: a huge coordinate must not overflow an int.
  const int xi = static_cast<int>(fx - 256.0f * std::floor(fx / 256.0f)) & 255;
  const int yi = static_cast<int>(fy - 256.0f * std::floor(fy / 256.0f)) & 255;
  const float dx = x - fx, dy = y - fy;
  const float u = Fade(dx), v = Fade(dy);
  const int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
  const int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
  const float n =
      Lerp(Lerp(Grad(aa, dx, dy), Grad(ba, dx - 1, dy), u), Lerp(Grad(ab, dx, dy - 1), Grad(bb, dx - 1, dy - 1), u), v);
  // The 2D gradient sum lies in [-1, 1] for these gradients.
  const float r = (n + 1) * 0.5f;
  return r < 0 ? 0 : (r > 1 ? 1 : r);
}

}  // namespace Velmora::Ossward::Engine::Noise
