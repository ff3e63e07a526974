#pragma once
// Makes the object it sits on report whether a finger is holding it, for
// the move arrows the driver reads every frame. Released by the first lift,
// by the pointer leaving the object, or by the component being disabled;
// sliding back onto the object does not hold it again.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Velmora::Ossward::UI {

class HoldButton : public Engine::Behaviour,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerExitHandler {
 public:
  bool IsHeld() const { return m_Held; }

  void OnPointerDown(Engine::PointerEventData&) override { m_Held = true; }
  void OnPointerUp(Engine::PointerEventData&) override { m_Held = false; }
  void OnPointerExit(Engine::PointerEventData&) override { m_Held = false; }

 protected:
  void OnDisable() override { m_Held = false; }

 private:
  bool m_Held = false;
};

}  // namespace Velmora::Ossward::UI
