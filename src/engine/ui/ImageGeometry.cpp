/*
 * Splits an image's rect into textured quads: up to nine for a bordered sliced sprite, otherwise
 * at most one. Build picks the texture range first, then the shape, and trims positions and UVs
 * together so that a partial fill crops the picture without squashing it. The other functions
 * supply its border sizes and aspect fitting and keep no state.
 */
#include "engine/ui/ImageGeometry.h"

#include <cmath>

#include "engine/render/Sprite.h"

namespace Velmora::Ossward::Engine::ImageGeometry {
namespace {

// A pair of borders that is wider than the span shrinks in proportion.
void FitPair(float& a, float& b, float span) {
  const float sum = a + b;
  if (sum > span && sum > 0) {
    // Borders of 30 and 10 in a span of 20 give k = 0.5, so they become 15 and 5 and meet without
    // overlapping.
    const float k = span > 0 ? span / sum : 0.0f;
    a *= k;
    b *= k;
  }
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float UnitsPerPixel(const Sprite& sprite, float multiplier) {
  // A zero, negative or non-finite multiplier counts as 1. A sprite with 200 pixels per unit then
  // gives 0.5 canvas units per pixel.
  const float m = multiplier > 0 && std::isfinite(multiplier) ? multiplier : 1.0f;
  return 1.0f / (sprite.PixelsPerUnit() / 100.0f * m);
}

Vector4 SlicedBorders(const Sprite& sprite, float multiplier, Vector2 size) {
  const float k = UnitsPerPixel(sprite, multiplier);
  const Vector4 px = sprite.Border();
  Vector4 b{px.x * k, px.y * k, px.z * k, px.w * k};
  FitPair(b.x, b.z, size.x);
  FitPair(b.y, b.w, size.y);
  return b;
}

Rect FitAspect(const Rect& r, Vector2 pivot, float aspect) {
  // The negated comparisons also catch NaN, which a plain `<= 0` would let through.
  if (!(aspect > 0) || !(r.width > 0) || !(r.height > 0)) return r;
  Rect out = r;
  // A 200x100 rect with aspect 1 is too wide: the width becomes 100, and a pivot of 0.5 moves x by
  // half of the spare 100, which is 50.
  if (r.width / r.height > aspect) {
    out.width = r.height * aspect;
    out.x = r.x + (r.width - out.width) * pivot.x;
  } else {
    out.height = r.width / aspect;
    out.y = r.y + (r.height - out.height) * pivot.y;
  }
  return out;
}

void Build(const Rect& rect, Vector2 pivot, const Sprite* sprite, const ImageShape& shape, std::vector<UiQuad>& out) {
  if (!(rect.width > 0) || !(rect.height > 0)) return;
  Vector2 uv0{0, 0}, uv1{1, 1};
  if (sprite && sprite->GetTexture()) {
    uv0 = sprite->UvMin();
    uv1 = sprite->UvMax();
  }

  // Slicing ignores preserveAspect. A sliced image without borders falls through and is drawn as a
  // simple quad.
  if (shape.type == ImageType::Sliced && sprite && sprite->HasBorder()) {
    const Vector4 b = SlicedBorders(*sprite, shape.pixelsPerUnitMultiplier, rect.Size());
    const Texture* t = sprite->GetTexture();
    const float tw = static_cast<float>(t->Width()), th = static_cast<float>(t->Height());
    const Vector4 bp = sprite->Border();
    const float xs[4] = {rect.x, rect.x + b.x, rect.x + rect.width - b.z, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b.y, rect.y + rect.height - b.w, rect.y + rect.height};
    // UV cuts use the unshrunk pixel borders, while positions use the fitted ones. In a small rect
    // the corners are thus scaled down whole, not cropped.
    const float us[4] = {uv0.x, uv0.x + bp.x / tw, uv1.x - bp.z / tw, uv1.x};
    const float vs[4] = {uv0.y, uv0.y + bp.y / th, uv1.y - bp.w / th, uv1.y};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        const float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
        if (!(w > 0) || !(h > 0)) continue;  // a zero border leaves no quad
        out.push_back({{xs[i], ys[j], w, h}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}});
      }
    }
    return;
  }

  Rect r = rect;
  if (shape.preserveAspect && sprite && sprite->RectPx().height > 0)
    r = FitAspect(rect, pivot,
                  static_cast<float>(sprite->RectPx().width) / static_cast<float>(sprite->RectPx().height));

  if (shape.type == ImageType::Filled) {
    const float amount = Mathf::Clamp01(shape.fillAmount);
    if (!(amount > 0)) return;
    const bool fromFar = shape.fillOrigin == 1;
    if (shape.fillMethod == FillMethod::Horizontal) {
      const float w = r.width * amount;
      if (fromFar) {
        // Filling a width of 200 by 0.25 from the right starts 150 in. With UVs 0 to 1 the left
        // edge samples Lerp(1, 0, 0.25) = 0.75, so the visible part stays where it is in the full
        // image.
        out.push_back({{r.x + r.width - w, r.y, w, r.height}, {Lerp(uv1.x, uv0.x, amount), uv0.y}, uv1});
      } else {
        out.push_back({{r.x, r.y, w, r.height}, uv0, {Lerp(uv0.x, uv1.x, amount), uv1.y}});
      }
    } else {
      const float h = r.height * amount;
      if (fromFar) {
        out.push_back({{r.x, r.y + r.height - h, r.width, h}, {uv0.x, Lerp(uv1.y, uv0.y, amount)}, uv1});
      } else {
        out.push_back({{r.x, r.y, r.width, h}, uv0, {uv1.x, Lerp(uv0.y, uv1.y, amount)}});
      }
    }
    return;
  }
  out.push_back({r, uv0, uv1});
}

}  // namespace Velmora::Ossward::Engine::ImageGeometry
