#pragma once
// A selectable that raises OnClick when a press is released over it.

#include "common/Event.h"
#include "engine/ui/Selectable.h"

namespace Velmora::Ossward::Engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> OnClick;
  void OnPointerClick(PointerEventData& e) override;
  // What a click does, without a pointer (keyboard shortcuts, tools).
  void Press();
};

}  // namespace Velmora::Ossward::Engine
