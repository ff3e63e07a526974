#pragma once
// Stacks the active children of its rect top-down. With child width
// controlled and expanded, every child spans the width less the padding;
// an uncontrolled height keeps each child's own height.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {

class RectTransform;

class VerticalLayoutGroup : public Behaviour {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  void SetPadding(Padding p);
  Padding GetPadding() const { return m_Padding; }
  void SetSpacing(float s);
  float Spacing() const { return m_Spacing; }
  void SetChildControl(bool width, bool height);
  void SetChildForceExpand(bool width, bool height);

  // Places the children; true when any child moved or resized.
  bool Apply();
  // padding + Σ child heights + spacing × (n − 1), and the widest child plus padding.
  float PreferredHeight() const;
  float PreferredWidth() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Padding m_Padding;
  float m_Spacing = 0;
  bool m_ControlWidth = true, m_ControlHeight = true;
  bool m_ExpandWidth = true, m_ExpandHeight = true;
};

// Sizes its rect to the preferred size of its layout group (or text).
class ContentSizeFitter : public Behaviour {
 public:
  enum class Fit { Unconstrained, PreferredSize };
  void SetVerticalFit(Fit f);
  void SetHorizontalFit(Fit f);
  Fit VerticalFit() const { return m_Vertical; }
  Fit HorizontalFit() const { return m_Horizontal; }
  bool Apply();
  // Hierarchy depth, so fitters run deepest first.
  int Depth() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Fit m_Vertical = Fit::Unconstrained, m_Horizontal = Fit::Unconstrained;
};

// Envelope parent covers the parent at the given width / height ratio,
// centred, cropping the longer side; fit in parent stays inside it.
class AspectRatioFitter : public Behaviour {
 public:
  enum class Mode { None, EnvelopeParent, FitInParent };
  void SetMode(Mode m);
  Mode GetMode() const { return m_Mode; }
  void SetAspectRatio(float r);
  float AspectRatio() const { return m_Ratio; }
  bool Apply();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Mode m_Mode = Mode::None;
  float m_Ratio = 1;
};

}  // namespace Velmora::Ossward::Engine
