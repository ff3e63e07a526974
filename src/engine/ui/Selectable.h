#pragma once
// Something the pointer can press: tracks hover and press, shows its state
// on a target graphic by colour tint (multiplied with the graphic's own
// colour) or sprite swap, and can be made non-interactable.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace Velmora::Ossward::Engine {

class Graphic;
class Sprite;

struct ColorBlock {
  Color normal{1, 1, 1, 1}, highlighted{.961f, .961f, .961f, 1}, pressed{.784f, .784f, .784f, 1},
      selected{.961f, .961f, .961f, 1}, disabled{.784f, .784f, .784f, .502f};
  float multiplier = 1, fadeSeconds = 0.1f;
};

// A missing sprite shows the normal sprite in that state.
struct SpriteState {
  const Sprite *highlighted = nullptr, *pressed = nullptr, *selected = nullptr, *disabled = nullptr;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool Interactable() const { return m_Interactable; }
  void SetInteractable(bool on);
  Transition GetTransition() const { return m_Transition; }
  void SetTransition(Transition t);
  // Edits take effect from the next frame (or at once through ApplyNow).
  ColorBlock& Colors() { return m_Colors; }
  SpriteState& Sprites() { return m_Sprites; }
  void SetTargetGraphic(Graphic* g);
  Graphic* TargetGraphic() const { return m_Target; }

  State CurrentState() const;
  bool IsPointerDown() const { return m_PointerDown; }
  bool IsPointerInside() const { return m_PointerInside; }
  // Shows the current state with no fade.
  void ApplyNow();

  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnPointerEnter(PointerEventData&) override;
  void OnPointerExit(PointerEventData&) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Show(bool instant);
  Color TargetTint(State s) const;

  bool m_Interactable = true;
  Transition m_Transition = Transition::ColorTint;
  ColorBlock m_Colors;
  SpriteState m_Sprites;
  Graphic* m_Target = nullptr;
  bool m_PointerDown = false, m_PointerInside = false;
  int m_PressCount = 0;  // pointers holding it down

  State m_Shown = State::Normal;
  bool m_HasShown = false;
  Color m_FadeFrom{1, 1, 1, 1}, m_FadeTo{1, 1, 1, 1};
  float m_FadeElapsed = 0;
};

}  // namespace Velmora::Ossward::Engine
