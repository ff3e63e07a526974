#pragma once
// Clips its children, both drawing and pointer hits, to its own rect.

#include "engine/core/Component.h"

namespace Velmora::Ossward::Engine {

class RectMask2D : public Behaviour {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Velmora::Ossward::Engine
