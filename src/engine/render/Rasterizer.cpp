#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/render/DrawListWalk.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"

namespace Velmora::Ossward::Engine {
namespace {

constexpr int SubPixels = 16;  // the fill grid: 1/16 of a pixel
constexpr int StripRows = 32;

struct Rows {
  int x0, y0, x1, y1;  // pixels, ends exclusive
};

// a * b / 255, rounded, exactly for bytes.
inline std::uint32_t Scale255(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// Interpolated per pixel: texture coordinates, then colour.
constexpr int Attributes = 6;

// Edge i runs from p to q and is opposite vertex i; inside, every edge
// function is at least 0, and on an edge that is neither top nor left
// more than 0, so a shared edge belongs to one triangle only.
struct RasterEdge {
  std::int64_t px, py, dx, dy, bias;
  std::int64_t At(std::int64_t x, std::int64_t y) const { return dx * (y - py) - dy * (x - px) - bias; }
};

}  // namespace

// One triangle, set up once per frame and filled strip by strip.
struct RasterTriangle {
  const Texture* texture = nullptr;
  const std::uint8_t* texels = nullptr;
  int texWidth = 0, texHeight = 0;
  bool bilinear = false;
  bool clampFree = false;  // every sample lies inside the texture
  bool flatColour = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels to visit, ends exclusive
  RasterEdge edges[3];
  double inv = 0;  // 1 / twice the area, in sub-pixels squared
  float attrs[3][Attributes] = {};
  float stepX[Attributes] = {};
};

namespace {

// Pixels are handled as 32-bit words: texels in the texture's byte order
// (red, green, blue, alpha from the lowest byte), turned into the target's
// order before blending, two channels at a time.
constexpr std::uint32_t EvenBytes = 0x00FF00FFu;

inline std::uint32_t Load(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline const std::uint8_t* TexelRow(const RasterTriangle& s, int y) {
  // The texture's row 0 is its bottom; y here counts from the top.
  return s.texels + static_cast<std::size_t>(s.texHeight - 1 - y) * static_cast<std::size_t>(s.texWidth) * 4;
}

// Mixes two words by w / 256 of the second, every byte at once.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t keep = 256 - w;
  const std::uint32_t even = (((a & EvenBytes) * keep + (b & EvenBytes) * w) >> 8) & EvenBytes;
  const std::uint32_t odd = ((((a >> 8) & EvenBytes) * keep + ((b >> 8) & EvenBytes) * w)) & ~EvenBytes;
  return even | odd;
}

// (fu, fv): texture coordinates in 16.16 fixed point, in texels from the
// image's top-left corner (bilinear: from the first texel's centre).
template <bool Clamped>
inline std::uint32_t Sample(const RasterTriangle& s, std::int64_t fu, std::int64_t fv) {
  const int maxX = s.texWidth - 1, maxY = s.texHeight - 1;
  auto clampX = [&](std::int64_t v) { return Clamped ? std::clamp<std::int64_t>(v, 0, maxX) : v; };
  auto clampY = [&](std::int64_t v) { return Clamped ? std::clamp<std::int64_t>(v, 0, maxY) : v; };
  if (!s.bilinear)
    return Load(TexelRow(s, static_cast<int>(clampY(fv >> 16))) + static_cast<std::size_t>(clampX(fu >> 16)) * 4);
  const std::int64_t ix = fu >> 16, iy = fv >> 16;  // arithmetic shifts: the floor, left of the first centre too
  const auto wx = static_cast<std::uint32_t>((fu >> 8) & 255), wy = static_cast<std::uint32_t>((fv >> 8) & 255);
  const auto x0 = static_cast<std::size_t>(clampX(ix)) * 4, x1 = static_cast<std::size_t>(clampX(ix + 1)) * 4;
  const std::uint8_t* r0 = TexelRow(s, static_cast<int>(clampY(iy)));
  const std::uint8_t* r1 = TexelRow(s, static_cast<int>(clampY(iy + 1)));
  return Lerp(Lerp(Load(r0 + x0), Load(r0 + x1), wx), Lerp(Load(r1 + x0), Load(r1 + x1), wx), wy);
}

inline std::uint32_t Modulate(std::uint32_t texel, std::uint32_t colour) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= Scale255((texel >> shift) & 255, (colour >> shift) & 255) << shift;
  return out;
}

// How the target orders a pixel's bytes.
enum class Order : std::uint8_t { Same, SwapRedBlue, Other };

inline Order OrderOf(const PixelTarget& t) {
  const bool alphaHigh = t.alphaShift != 0 && t.alphaShift != 8 && t.alphaShift != 16;
  if (t.redShift == 0 && t.greenShift == 8 && t.blueShift == 16 && alphaHigh) return Order::Same;
  if (t.redShift == 16 && t.greenShift == 8 && t.blueShift == 0 && alphaHigh) return Order::SwapRedBlue;
  return Order::Other;
}

inline std::uint32_t ToTarget(const PixelTarget& t, Order order, std::uint32_t p) {
  switch (order) {
    case Order::Same: return p;
    case Order::SwapRedBlue: return (p & 0xFF00FF00u) | ((p >> 16) & 255) | ((p & 255) << 16);
    case Order::Other: break;
  }
  std::uint32_t out =
      ((p & 255) << t.redShift) | (((p >> 8) & 255) << t.greenShift) | (((p >> 16) & 255) << t.blueShift);
  if (t.alphaShift >= 0) out |= (p >> 24) << t.alphaShift;
  return out;
}

// Straight alpha over the target: every colour byte mixed at once, then
// the target's own alpha, if it has one, composited.
inline void Blend(const PixelTarget& t, Order order, std::uint32_t* pixel, std::uint32_t texelOrder) {
  const std::uint32_t alpha = texelOrder >> 24;
  if (alpha == 0) return;
  const std::uint32_t src = ToTarget(t, order, texelOrder);
  if (alpha == 255) {
    *pixel = src;
    return;
  }
  const std::uint32_t dst = *pixel;
  std::uint32_t out = Lerp(dst, src, alpha + (alpha >> 7));
  if (t.alphaShift >= 0) {
    const std::uint32_t mask = 255u << t.alphaShift;
    out = (out & ~mask) | ((alpha + Scale255((dst >> t.alphaShift) & 255, 255 - alpha)) << t.alphaShift);
  }
  *pixel = out;
}

Rows ClipRows(const Rows& rows, const DrawItem& item) {
  if (!item.clipped) return rows;
  const ClipRect& c = item.clip;
  const int cx0 = static_cast<int>(std::floor(c.x)), cy0 = static_cast<int>(std::floor(c.y));
  const int cx1 = static_cast<int>(std::ceil(c.x + c.width)), cy1 = static_cast<int>(std::ceil(c.y + c.height));
  return {std::max(rows.x0, cx0), std::max(rows.y0, cy0), std::min(rows.x1, cx1), std::min(rows.y1, cy1)};
}

std::int64_t ToFixed(float v) { return static_cast<std::int64_t>(std::nearbyint(v * static_cast<float>(SubPixels))); }

bool Setup(RasterTriangle& tri, const Texture* texture, Vertex a, Vertex b, Vertex c, const Rows& bounds) {
  if (!std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y)) return false;
  // Beyond this the fixed-point products could overflow; nothing drawn is that far out.
  constexpr float Far = 1 << 20;
  for (const Vertex* v : {&a, &b, &c})
    if (std::fabs(v->x) > Far || std::fabs(v->y) > Far) return false;
  std::int64_t ax = ToFixed(a.x), ay = ToFixed(a.y), bx = ToFixed(b.x), by = ToFixed(b.y), cx = ToFixed(c.x),
               cy = ToFixed(c.y);
  std::int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (area == 0) return false;
  if (area < 0) {
    std::swap(b, c);
    std::swap(bx, cx);
    std::swap(by, cy);
    area = -area;
  }
  auto floorDiv = [](std::int64_t v) {
    return static_cast<int>(v >= 0 ? v / SubPixels : -((-v + SubPixels - 1) / SubPixels));
  };
  tri.x0 = std::max(bounds.x0, floorDiv(std::min({ax, bx, cx})));
  tri.x1 = std::min(bounds.x1, floorDiv(std::max({ax, bx, cx})) + 2);
  tri.y0 = std::max(bounds.y0, floorDiv(std::min({ay, by, cy})));
  tri.y1 = std::min(bounds.y1, floorDiv(std::max({ay, by, cy})) + 2);
  if (tri.x0 >= tri.x1 || tri.y0 >= tri.y1) return false;

  auto edge = [](std::int64_t px, std::int64_t py, std::int64_t qx, std::int64_t qy) {
    const std::int64_t dx = qx - px, dy = qy - py;
    const bool topOrLeft = (dy == 0 && dx > 0) || dy < 0;
    return RasterEdge{px, py, dx, dy, topOrLeft ? 0 : 1};
  };
  tri.edges[0] = edge(bx, by, cx, cy);
  tri.edges[1] = edge(cx, cy, ax, ay);
  tri.edges[2] = edge(ax, ay, bx, by);
  const Vertex* corner[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const Vertex& v = *corner[i];
    const float values[Attributes] = {
        v.u, v.v, static_cast<float>(v.r), static_cast<float>(v.g), static_cast<float>(v.b), static_cast<float>(v.a)};
    std::copy(values, values + Attributes, tri.attrs[i]);
  }
  tri.flatColour =
      a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b && a.b == c.b && a.a == b.a && a.a == c.a;
  // Per-pixel steps of each attribute: the weights are the edge functions
  // over the area (the bias is left out of the interpolation).
  tri.inv = 1.0 / static_cast<double>(area);
  auto step = [&](int k, bool down) {
    double sum = 0;
    for (int i = 0; i < 3; ++i)
      sum += static_cast<double>((down ? tri.edges[i].dx : -tri.edges[i].dy) * SubPixels) * tri.attrs[i][k];
    return sum * tri.inv;
  };
  for (int k = 0; k < Attributes; ++k) tri.stepX[k] = static_cast<float>(step(k, false));

  tri.texture = texture;
  if (!texture) return true;
  tri.texels = texture->Pixels().data();
  tri.texWidth = texture->Width();
  tri.texHeight = texture->Height();
  if (!tri.texels || tri.texWidth <= 0 || tri.texHeight <= 0) return false;
  const float w = static_cast<float>(tri.texWidth), h = static_cast<float>(tri.texHeight);
  tri.bilinear = texture->Filter() == FilterMode::Bilinear;
  if (tri.bilinear) {
    // A picture shown at its own size on whole pixels samples texel centres
    // exactly: the nearest texel is the same colour, at a quarter of the reads.
    const double su = tri.stepX[0] * w, sv = step(1, true) * h,
                 cross = std::fabs(tri.stepX[1] * h) + std::fabs(step(0, true) * w);
    const float cu = a.u * w - a.x, cv = a.v * h - a.y;
    if (std::fabs(su - 1) < 1e-4 && std::fabs(sv - 1) < 1e-4 && cross < 1e-4 &&
        std::fabs(cu - std::nearbyint(cu)) < 1e-3f && std::fabs(cv - std::nearbyint(cv)) < 1e-3f)
      tri.bilinear = false;
  }
  // Samples stay between the corners' coordinates; a texel's margin from
  // the texture's edge leaves room for the neighbour a bilinear read takes
  // and for rounding.
  float minU = std::min({a.u, b.u, c.u}) * w, maxU = std::max({a.u, b.u, c.u}) * w;
  float minV = std::min({a.v, b.v, c.v}) * h, maxV = std::max({a.v, b.v, c.v}) * h;
  tri.clampFree = minU >= 1 && minV >= 1 && maxU <= w - 2 && maxV <= h - 2;
  return true;
}

template <bool Clamped>
void Fill(const RasterTriangle& tri, const PixelTarget& t, int firstRow, int endRow) {
  const Order order = OrderOf(t);
  const int y0 = std::max(tri.y0, firstRow), y1 = std::min(tri.y1, endRow);
  const std::int64_t px0 = static_cast<std::int64_t>(tri.x0) * SubPixels + SubPixels / 2;
  const float tw = static_cast<float>(tri.texWidth), th = static_cast<float>(tri.texHeight);
  const float centre = tri.bilinear ? 0.5f : 0.0f;
  const std::int64_t du = static_cast<std::int64_t>(std::nearbyint(tri.stepX[0] * tw * 65536.0f));
  const std::int64_t dv = static_cast<std::int64_t>(std::nearbyint(tri.stepX[1] * th * 65536.0f));
  for (int y = y0; y < y1; ++y) {
    const std::int64_t py = static_cast<std::int64_t>(y) * SubPixels + SubPixels / 2;
    // The span of this row inside all three edges, solved per edge.
    std::int64_t lo = tri.x0, hi = tri.x1 - 1;
    for (int i = 0; i < 3 && lo <= hi; ++i) {
      const RasterEdge& e = tri.edges[i];
      const std::int64_t e0 = e.At(px0, py);
      const std::int64_t step = -e.dy * SubPixels;  // per pixel to the right
      if (step == 0) {
        if (e0 < 0) lo = hi + 1;
      } else if (step > 0) {
        if (e0 < 0) lo = std::max(lo, tri.x0 + (-e0 + step - 1) / step);
      } else if (e0 < 0) {
        lo = hi + 1;
      } else {
        hi = std::min(hi, tri.x0 + e0 / -step);
      }
    }
    if (lo > hi) continue;
    // Attributes at the span's first pixel, from its weights.
    const std::int64_t pxs = lo * SubPixels + SubPixels / 2;
    double w[3];
    for (int i = 0; i < 3; ++i) w[i] = static_cast<double>(tri.edges[i].At(pxs, py) + tri.edges[i].bias) * tri.inv;
    float value[Attributes];
    for (int k = 0; k < Attributes; ++k)
      value[k] = static_cast<float>(w[0] * tri.attrs[0][k] + w[1] * tri.attrs[1][k] + w[2] * tri.attrs[2][k]);
    if (tri.flatColour)
      for (int k = 2; k < Attributes; ++k) value[k] = tri.attrs[0][k];
    auto* row = reinterpret_cast<std::uint32_t*>(t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch);
    std::int64_t fu = static_cast<std::int64_t>(std::nearbyint((value[0] * tw - centre) * 65536.0f));
    std::int64_t fv = static_cast<std::int64_t>(std::nearbyint((value[1] * th - centre) * 65536.0f));
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::nearbyint(std::clamp(v, 0.0f, 255.0f))); };
    auto colourAt = [&] {
      return byte(value[2]) | (byte(value[3]) << 8) | (byte(value[4]) << 16) | (byte(value[5]) << 24);
    };
    std::uint32_t colour = colourAt();
    for (std::int64_t x = lo; x <= hi; ++x) {
      if (!tri.flatColour) {
        colour = colourAt();
        for (int k = 2; k < Attributes; ++k) value[k] += tri.stepX[k];
      }
      if (tri.texture) {
        std::uint32_t texel = Sample<Clamped>(tri, fu, fv);
        fu += du;
        fv += dv;
        if ((texel >> 24) == 0) continue;
        if (colour != 0xFFFFFFFFu) texel = Modulate(texel, colour);
        Blend(t, order, row + x, texel);
      } else {
        Blend(t, order, row + x, colour);
      }
    }
  }
}

}  // namespace

Rasterizer::Rasterizer(int threads) : m_Threads(threads > 0 ? threads : DefaultThreads()) {}

int Rasterizer::DefaultThreads() {
  int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) cores = CPU_COUNT(&set);
#endif
  return std::min(8, cores);
}

Rasterizer::~Rasterizer() = default;

void Rasterizer::Prepare(const DrawList& list, const PixelTarget& t) const {
  m_Triangles.clear();
  const Rows whole{0, 0, t.width, t.height};
  IFontEngine* fonts = Fonts::Engine();
  const GlyphAtlas* atlas = fonts ? &GlyphAtlas::Shared(*fonts) : nullptr;
  auto add = [&](const Texture* texture, const Vertex& a, const Vertex& b, const Vertex& c, const Rows& rows) {
    RasterTriangle& tri = m_Triangles.emplace_back();
    if (!Setup(tri, texture, a, b, c, rows)) m_Triangles.pop_back();
  };
  for (const DrawItem& item : list.items) {
    const Rows rows = ClipRows(whole, item);
    if (rows.x0 >= rows.x1 || rows.y0 >= rows.y1) continue;
    if (item.kind == DrawItem::Kind::Sprite) {
      if (!SpriteItemInList(list, item)) continue;
      const Vertex* v = list.vertices.data() + item.firstVertex;
      ForEachTriangle(list, item, [&](const std::uint32_t* t) { add(item.texture, v[t[0]], v[t[1]], v[t[2]], rows); });
      continue;
    }
    if (!atlas) continue;
    ForEachGlyph(list, item, *atlas, [&](const GlyphRef& ref, const AtlasGlyph& g, const Vertex& tint) {
      if (tint.a == 0) return;
      Vertex q[4];
      GlyphCorners(ref, g, tint, 0, q);
      add(g.texture, q[0], q[1], q[2], rows);
      add(g.texture, q[0], q[2], q[3], rows);
    });
  }
}

void Rasterizer::Render(const DrawList& list, Color clear, const PixelTarget& target) const {
  m_LastThreads = 0;
  if (!target.pixels || target.width <= 0 || target.height <= 0 || target.pitch < target.width * 4) return;
  ResolveGlyphs(list);  // the atlas is only read from here on
  Prepare(list, target);
  std::uint8_t c[4];
  ColorToBytes(clear, c);
  std::uint32_t fill = (std::uint32_t{c[0]} << target.redShift) | (std::uint32_t{c[1]} << target.greenShift) |
                       (std::uint32_t{c[2]} << target.blueShift);
  if (target.alphaShift >= 0) fill |= std::uint32_t{c[3]} << target.alphaShift;

  m_LastThreads = ForEachStrip(target.height, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch);
      std::fill(row, row + target.width, fill);
    }
    for (const RasterTriangle& tri : m_Triangles) {
      if (tri.y1 <= first || tri.y0 >= end) continue;
      if (tri.clampFree)
        Fill<false>(tri, target, first, end);
      else
        Fill<true>(tri, target, first, end);
    }
  });
}

int Rasterizer::ForEachStrip(int rows, const std::function<void(int first, int end)>& strip) const {
  // Strips handed out in turn, so that the threads whose rows hold the
  // crowd do not finish last while the sky's are idle.
  const int strips = (rows + StripRows - 1) / StripRows;
  const int threads = std::max(1, std::min(m_Threads, strips));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < strips; i = next++) strip(i * StripRows, std::min(rows, (i + 1) * StripRows));
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(threads - 1));
  for (int i = 1; i < threads; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no thread to spare: the others share its strips
    }
  }
  work();
  for (std::thread& w : workers) w.join();
  return static_cast<int>(workers.size()) + 1;
}

void Rasterizer::Stretch(const PixelTarget& from, const PixelTarget& to) const {
  if (!from.pixels || !to.pixels || from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0 ||
      from.pitch < from.width * 4 || to.pitch < to.width * 4)
    return;
  // Source positions of the target's pixel centres, in 16.16 fixed point
  // from the first source pixel's centre.
  auto source = [](int i, int toSize, int fromSize) {
    return (static_cast<std::int64_t>(2 * i + 1) * fromSize * 65536 / toSize - 65536) / 2;
  };
  struct Column {
    std::size_t x0, x1;
    std::uint32_t weight;
  };
  std::vector<Column> columns(static_cast<std::size_t>(to.width));
  for (int x = 0; x < to.width; ++x) {
    const std::int64_t sx = source(x, to.width, from.width);
    const std::int64_t ix = sx >> 16;
    columns[static_cast<std::size_t>(x)] = {
        static_cast<std::size_t>(std::clamp<std::int64_t>(ix, 0, from.width - 1)),
        static_cast<std::size_t>(std::clamp<std::int64_t>(ix + 1, 0, from.width - 1)),
        static_cast<std::uint32_t>((sx >> 8) & 255)};
  }
  ForEachStrip(to.height, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const std::int64_t sy = source(y, to.height, from.height);
      const std::int64_t iy = sy >> 16;
      const auto wy = static_cast<std::uint32_t>((sy >> 8) & 255);
      auto rowOf = [&](std::int64_t r) {
        return from.pixels + static_cast<std::ptrdiff_t>(std::clamp<std::int64_t>(r, 0, from.height - 1)) * from.pitch;
      };
      const std::uint8_t *r0 = rowOf(iy), *r1 = rowOf(iy + 1);
      auto* out = reinterpret_cast<std::uint32_t*>(to.pixels + static_cast<std::ptrdiff_t>(y) * to.pitch);
      for (int x = 0; x < to.width; ++x) {
        const Column& c = columns[static_cast<std::size_t>(x)];
        const std::uint32_t top = Lerp(Load(r0 + c.x0 * 4), Load(r0 + c.x1 * 4), c.weight);
        const std::uint32_t bottom = Lerp(Load(r1 + c.x0 * 4), Load(r1 + c.x1 * 4), c.weight);
        out[x] = Lerp(top, bottom, wy);
      }
    }
  });
}

}  // namespace Velmora::Ossward::Engine
