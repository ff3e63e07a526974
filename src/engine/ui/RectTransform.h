#pragma once
// A transform placed by anchors in its parent's rect (formulas in
// RectMath.h). The canvas's own rect covers the whole canvas. Rects resolve
// on demand and are cached until any rect changes, so reading a size in the
// middle of building a screen gives the size as it is at that moment.
//
// Rotation and scale of rect transforms are not used by the toolkit.

#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/ui/RectMath.h"

namespace Velmora::Ossward::Engine {

class Graphic;
class RectMask2D;
class Canvas;

class RectTransform : public Transform {
 public:
  Vector2 AnchorMin() const { return m_Placement.anchorMin; }
  void SetAnchorMin(Vector2 v);
  Vector2 AnchorMax() const { return m_Placement.anchorMax; }
  void SetAnchorMax(Vector2 v);
  Vector2 Pivot() const { return m_Placement.pivot; }
  void SetPivot(Vector2 v);
  Vector2 AnchoredPosition() const { return m_Placement.anchoredPosition; }
  void SetAnchoredPosition(Vector2 v);
  Vector2 SizeDelta() const { return m_Placement.sizeDelta; }
  void SetSizeDelta(Vector2 v);
  Vector2 OffsetMin() const { return RectMath::OffsetMin(m_Placement); }
  void SetOffsetMin(Vector2 v);
  Vector2 OffsetMax() const { return RectMath::OffsetMax(m_Placement); }
  void SetOffsetMax(Vector2 v);

  const RectPlacement& Placement() const { return m_Placement; }
  void SetPlacement(const RectPlacement& p);
  // Sets the size delta so the rect measures `size` under the current anchors.
  void SetSize(Vector2 size);

  // Relative to the pivot.
  Rect LocalRect() const;
  // In canvas units, from the canvas's lower-left corner.
  Rect CanvasRect() const;
  Vector2 Size() const { return CanvasRect().Size(); }

  RectTransform* ParentRect() const;
  // The canvas this rect is drawn by (on the root of its hierarchy), or null.
  Canvas* RootCanvas() const;

  // The enabled graphic and mask on this object (kept by those components).
  Graphic* GetGraphic() const { return m_Graphic; }
  RectMask2D* GetMask() const { return m_Mask; }

  RectTransform* AsRect() override { return this; }
  const RectTransform* AsRect() const override { return this; }

 protected:
  void OnParentChanged() override;
  void OnChildrenChanged() override;

 private:
  friend class Graphic;
  friend class RectMask2D;
  void Changed();

  RectPlacement m_Placement;
  mutable Rect m_Cached;
  mutable std::uint64_t m_CachedGeneration = 0;
  Graphic* m_Graphic = nullptr;
  RectMask2D* m_Mask = nullptr;
};

}  // namespace Velmora::Ossward::Engine
