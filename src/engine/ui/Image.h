#pragma once
// A sprite, or with none a flat rect in the colour: simple, nine-sliced or
// filled, optionally keeping the sprite's aspect.

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageGeometry.h"

namespace Velmora::Ossward::Engine {

class Sprite;

class Image : public Graphic {
 public:
  using Type = ImageType;
  using FillMethod = Engine::FillMethod;

  void SetSprite(const Sprite* s) { m_Sprite = s; }
  const Sprite* GetSprite() const { return m_Sprite; }
  // Shown instead of the sprite while set (sprite swap).
  void SetOverrideSprite(const Sprite* s) { m_Override = s; }
  const Sprite* OverrideSprite() const { return m_Override; }
  const Sprite* ActiveSprite() const { return m_Override ? m_Override : m_Sprite; }

  void SetType(Type t) { m_Shape.type = t; }
  Type GetType() const { return m_Shape.type; }
  void SetPreserveAspect(bool v) { m_Shape.preserveAspect = v; }
  bool PreserveAspect() const { return m_Shape.preserveAspect; }
  void SetPixelsPerUnitMultiplier(float m) { m_Shape.pixelsPerUnitMultiplier = m; }
  float PixelsPerUnitMultiplier() const { return m_Shape.pixelsPerUnitMultiplier; }
  void SetFillMethod(FillMethod m) { m_Shape.fillMethod = m; }
  FillMethod GetFillMethod() const { return m_Shape.fillMethod; }
  void SetFillOrigin(int o) { m_Shape.fillOrigin = o; }
  int FillOrigin() const { return m_Shape.fillOrigin; }
  void SetFillAmount(float a) { m_Shape.fillAmount = Mathf::Clamp01(a); }
  float FillAmount() const { return m_Shape.fillAmount; }
  const ImageShape& Shape() const { return m_Shape; }

  void Populate(UiDrawContext& ctx) override;

 private:
  const Sprite* m_Sprite = nullptr;
  const Sprite* m_Override = nullptr;
  ImageShape m_Shape;
  std::vector<UiQuad> m_Quads;  // reused
};

}  // namespace Velmora::Ossward::Engine
