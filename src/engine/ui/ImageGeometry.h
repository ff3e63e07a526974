#pragma once
// Image quads as pure functions of the rect, the sprite and the image's
// settings, in canvas units (y up) with texture coordinates v up.

#include <vector>

#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

struct ImageShape {
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
  float fillAmount = 1;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;
};

struct UiQuad {
  Rect rect;             // canvas units
  Vector2 uvMin, uvMax;  // v up
};

namespace ImageGeometry {

// Canvas units per sprite pixel: the reference canvas has 100 units per
// world unit, so a border of p pixels spans p / (ppu / 100 × multiplier).
float UnitsPerPixel(const Sprite& sprite, float multiplier);

// Sliced borders (left, bottom, right, top) in canvas units for a rect of
// `size`: each pair shrinks proportionally when it does not fit.
Vector4 SlicedBorders(const Sprite& sprite, float multiplier, Vector2 size);

// The rect actually covered with preserve aspect: the sprite's aspect fitted
// inside, placed by the pivot along the loose axis.
Rect FitAspect(const Rect& rect, Vector2 pivot, float aspect);

// Appends the image's quads (nothing for an empty fill or an empty rect).
// Without a sprite the quad spans UVs 0..1 and draws in the flat colour.
void Build(const Rect& rect, Vector2 pivot, const Sprite* sprite, const ImageShape& shape, std::vector<UiQuad>& out);

}  // namespace ImageGeometry
}  // namespace Velmora::Ossward::Engine
