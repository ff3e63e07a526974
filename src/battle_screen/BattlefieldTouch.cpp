/*
 * Passes pointer positions on unchanged; a press reads its position once, so both its events carry
 * the same point.
 */
#include "battle_screen/BattlefieldTouch.h"

namespace Velmora::Ossward::UI {

void BattlefieldTouch::OnPointerDown(Engine::PointerEventData& e) {
  const Engine::Vector2 at = e.position;
  Pressed.Raise(at);
  Touched.Raise(at);
}

void BattlefieldTouch::OnDrag(Engine::PointerEventData& e) { Touched.Raise(e.position); }

}  // namespace Velmora::Ossward::UI
