#pragma once
// Draws a draw list into 32-bit pixels on the CPU, for a window that has
// no GPU renderer.
//
// - Several threads fill strips of rows in turn, reading the textures'
//   own pixels: nothing is copied per thread. (SDL's software
//   renderer keeps a copy of every texture per renderer, runs on one
//   thread, and fills each blended triangle through a scratch surface the
//   size of its bounds, which makes a crowded battle unplayable on it.)
// - Triangles are filled by the top-left rule on a 1/16-pixel grid, so
//   quads that share an edge (nine-slices, tiled layers) leave neither a
//   seam nor a doubled line.
// - Texture coordinates and colours are interpolated across each
//   triangle. Bilinear textures are sampled between texel centres, point
//   ones at the nearest texel, both clamped to the edge; the colour
//   modulates the texel and blending is straight alpha, as SDL's
//   renderers do it.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace Velmora::Ossward::Engine {

// Where to draw: rows top first, each pixel one 32-bit word whose channels
// sit at the given bit positions (alphaShift < 0: no alpha channel).
struct PixelTarget {
  std::uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // bytes from one row to the next
  int redShift = 0, greenShift = 8, blueShift = 16, alphaShift = 24;
};

struct RasterTriangle;

class Rasterizer {
 public:
  // threads = 0: DefaultThreads().
  explicit Rasterizer(int threads = 0);
  // One per core the process may use (its CPU affinity, where the system
  // tells it), up to 8.
  static int DefaultThreads();
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  // Clears the target to `clear` and draws the list over it.
  void Render(const DrawList& list, Color clear, const PixelTarget& target) const;

  // Scales a picture up (or down) to fill another of the same byte order,
  // filtered, on the same threads.
  void Stretch(const PixelTarget& from, const PixelTarget& to) const;

  int Threads() const { return m_Threads; }
  // Threads that drew the last frame (tests).
  int LastThreads() const { return m_LastThreads; }

 private:
  // Every triangle of the list set up once, in drawing order, for the
  // strips to fill.
  void Prepare(const DrawList& list, const PixelTarget& target) const;
  // Runs `strip` for every strip of `rows` rows, the strips shared out among
  // the threads; returns the number of threads that ran.
  int ForEachStrip(int rows, const std::function<void(int first, int end)>& strip) const;
  int m_Threads;
  mutable int m_LastThreads = 0;
  mutable std::vector<RasterTriangle> m_Triangles;
};

}  // namespace Velmora::Ossward::Engine
