#pragma once
// Sits on a transparent full-screen layer under every other element of the
// heads-up display and reports the touches nothing else took, in screen
// pixels as the pointer reported them (the driver turns them into world
// positions). A press raises Pressed then Touched; each movement of a drag
// that began on the layer raises Touched.

#include "common/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace Velmora::Ossward::UI {

class BattlefieldTouch : public Engine::Behaviour, public Engine::IPointerDownHandler, public Engine::IDragHandler {
 public:
  Event<Engine::Vector2> Touched;
  Event<Engine::Vector2> Pressed;

  void OnPointerDown(Engine::PointerEventData& e) override;
  void OnDrag(Engine::PointerEventData& e) override;
};

}  // namespace Velmora::Ossward::UI
