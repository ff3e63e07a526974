#pragma once
// The rect placement formulas, free of the scene graph so they can be
// checked on their own (canvas units, y up):
//   aMin = P.min + anchorMin ⊙ P.size,  aMax = P.min + anchorMax ⊙ P.size
//   min  = aMin + anchoredPosition − sizeDelta ⊙ pivot
//   max  = aMax + anchoredPosition + sizeDelta ⊙ (1 − pivot)

#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {

struct RectPlacement {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vector2 anchoredPosition, sizeDelta{100, 100};
  constexpr bool operator==(const RectPlacement&) const = default;
};

namespace RectMath {

constexpr Vector2 One{1, 1};

inline Rect Resolve(const Rect& parent, const RectPlacement& p) {
  const Vector2 pmin = parent.Min(), psize = parent.Size();
  const Vector2 aMin = pmin + Vector2::Scale(p.anchorMin, psize);
  const Vector2 aMax = pmin + Vector2::Scale(p.anchorMax, psize);
  const Vector2 mn = aMin + p.anchoredPosition - Vector2::Scale(p.sizeDelta, p.pivot);
  const Vector2 mx = aMax + p.anchoredPosition + Vector2::Scale(p.sizeDelta, One - p.pivot);
  return Rect::FromMinMax(mn, mx);
}

inline Vector2 OffsetMin(const RectPlacement& p) { return p.anchoredPosition - Vector2::Scale(p.sizeDelta, p.pivot); }
inline Vector2 OffsetMax(const RectPlacement& p) {
  return p.anchoredPosition + Vector2::Scale(p.sizeDelta, One - p.pivot);
}
// Each keeps the other edge where it is.
inline void SetOffsetMin(RectPlacement& p, Vector2 v) {
  const Vector2 d = v - OffsetMin(p);
  p.sizeDelta -= d;
  p.anchoredPosition += Vector2::Scale(d, One - p.pivot);
}
inline void SetOffsetMax(RectPlacement& p, Vector2 v) {
  const Vector2 d = v - OffsetMax(p);
  p.sizeDelta += d;
  p.anchoredPosition += Vector2::Scale(d, p.pivot);
}

// Pivot and both anchors at `anchor`, then position and size.
inline RectPlacement Place(Vector2 anchor, Vector2 position, Vector2 size) {
  return {anchor, anchor, anchor, position, size};
}

// Size delta that gives `size` along each axis under the current anchors.
inline Vector2 SizeDeltaFor(const Rect& parent, const RectPlacement& p, Vector2 size) {
  return size - Vector2::Scale(p.anchorMax - p.anchorMin, parent.Size());
}

}  // namespace RectMath

namespace CanvasScaling {
// scale = 2^lerp(log2(W / refW), log2(H / refH), match); the canvas measures
// screen / scale. A degenerate screen or reference gives scale 1.
float ScaleFactor(Vector2 screen, Vector2 reference, float matchWidthOrHeight);
// min(W / refW, H / refH): the reference rectangle fits inside the screen.
// A degenerate screen or reference gives scale 1.
float ExpandScaleFactor(Vector2 screen, Vector2 reference);
Vector2 CanvasSize(Vector2 screen, float scale);
}  // namespace CanvasScaling

}  // namespace Velmora::Ossward::Engine
