#pragma once
// A screen-space overlay canvas: the root of an interface hierarchy, drawn
// after the world. Higher sorting orders draw above lower ones; at equal
// order, the canvas created later draws above.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {

class CanvasScaler;

class Canvas : public Behaviour {
 public:
  int SortingOrder() const { return m_SortingOrder; }
  void SetSortingOrder(int order);
  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // Canvas units.
  Vector2 Size() const;
  // Screen pixels to canvas units and back (both y up, same origin).
  Vector2 ScreenToCanvas(Vector2 px) const;
  Vector2 CanvasToScreen(Vector2 units) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int m_SortingOrder = 0;
};

// Scale with screen size. Matching: scale = 2^lerp(log2(W / refW), log2(H / refH), m).
// Expanding: scale = min(W / refW, H / refH), so the whole reference rectangle
// always fits on the screen and the canvas only ever grows beyond it along
// one axis (a layout made for the reference never loses its edges on a
// wider or a squarer screen).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class CanvasScaler : public Behaviour {
 public:
  void SetScreenMatchMode(ScreenMatchMode mode);
  ScreenMatchMode MatchMode() const { return m_Mode; }
  void SetReferenceResolution(Vector2 r);
  Vector2 ReferenceResolution() const { return m_Reference; }
  void SetMatchWidthOrHeight(float m);
  float MatchWidthOrHeight() const { return m_Match; }
  float ScaleFor(Vector2 screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ScreenMatchMode m_Mode = ScreenMatchMode::MatchWidthOrHeight;
  Vector2 m_Reference{1920, 1080};
  float m_Match = 0;
};

// Marks its canvas as receiving pointer input.
class GraphicRaycaster : public Behaviour {};

}  // namespace Velmora::Ossward::Engine
