#pragma once
// Something drawn in a canvas and, when it is a raycast target, hit by
// pointers. Its drawn colour is its own colour times the tint a Selectable
// sets, so a button's transitions never overwrite the image's colour.
// Alpha 0 is not drawn but still hits.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace Velmora::Ossward::Engine {

class RectTransform;

// Where a graphic writes its geometry: canvas units are mapped to output
// pixels (y down) by the canvas scale.
struct UiDrawContext {
  DrawList& list;
  float scale = 1;
  float screenHeight = 0;
  const ClipRect* clip = nullptr;  // output pixels, or null

  // The colour in vertex bytes; converted once per graphic, not per vertex.
  static Vertex Colored(Color c);
  // `colored` carries the colour; position and UVs are filled in.
  Vertex MakeVertex(Vector2 canvasPoint, Vector2 uvUp, const Vertex& colored) const {
    Vertex v = colored;
    v.x = canvasPoint.x * scale;
    v.y = screenHeight - canvasPoint.y * scale;
    v.u = uvUp.x;
    v.v = 1.0f - uvUp.y;
    return v;
  }
};

class Graphic : public Behaviour {
 public:
  Color GetColor() const { return m_Color; }
  void SetColor(Color c) { m_Color = c; }
  Color Tint() const { return m_Tint; }
  void SetTint(Color c) { m_Tint = c; }
  // Colour times tint.
  Color DrawnColor() const { return m_Color * m_Tint; }
  bool RaycastTarget() const { return m_RaycastTarget; }
  void SetRaycastTarget(bool v) { m_RaycastTarget = v; }

  RectTransform* GetRectTransform() const;

  // Writes this graphic's geometry (only called when it is visible).
  virtual void Populate(UiDrawContext& ctx) = 0;

 protected:
  void OnAttached() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color m_Color{1, 1, 1, 1};
  Color m_Tint{1, 1, 1, 1};
  bool m_RaycastTarget = true;
};

}  // namespace Velmora::Ossward::Engine
