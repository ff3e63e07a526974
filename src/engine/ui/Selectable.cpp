/*
 * Turns hover, press, selection and interactability into one state shown on a target graphic, and
 * lets a button raise its click. Pointer handlers update flags and call Show, which picks the
 * state and sets or fades a tint, or swaps the sprite. Update calls Show again to pick up
 * selection changes and colour edits made elsewhere, then advances the fade in unscaled time.
 * Disabling clears the pointer flags and takes the effect off the graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Velmora::Ossward::Engine {
namespace {
Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Times(Color c, float m) { return {c.r * m, c.g * m, c.b * m, c.a * m}; }
}  // namespace

void Selectable::SetInteractable(bool on) {
  if (m_Interactable == on) return;
  m_Interactable = on;
  // Gives up the selection, so the event system doesn't go on pointing at a control that is
  // switched off.
  if (!on && EventSystem::Current().CurrentSelected() == &Owner()) EventSystem::Current().SetSelected(nullptr);
  if (IsActiveAndEnabled()) Show(false);
}

void Selectable::SetTransition(Transition t) {
  if (m_Transition == t) return;
  // Leaving a transition takes its effect away.
  if (m_Target) {
    if (m_Transition == Transition::SpriteSwap)
      if (auto* img = dynamic_cast<Image*>(m_Target)) img->SetOverrideSprite(nullptr);
    if (m_Transition == Transition::ColorTint) m_Target->SetTint({1, 1, 1, 1});
  }
  m_Transition = t;
  m_HasShown = false;
  if (IsActiveAndEnabled()) Show(true);
}

void Selectable::SetTargetGraphic(Graphic* g) {
  m_Target = g;
  m_HasShown = false;
  if (IsActiveAndEnabled()) Show(true);
}

// The order of the tests is the priority. A press whose pointer slides off shows Selected or
// Normal, and shows Pressed again if the pointer returns while still down.
Selectable::State Selectable::CurrentState() const {
  if (!m_Interactable) return State::Disabled;
  if (m_PointerDown && m_PointerInside) return State::Pressed;
  if (EventSystem::Current().CurrentSelected() == &Owner()) return State::Selected;
  if (m_PointerInside) return State::Highlighted;
  return State::Normal;
}

Color Selectable::TargetTint(State s) const {
  Color c = m_Colors.normal;
  switch (s) {
    case State::Normal: c = m_Colors.normal; break;
    case State::Highlighted: c = m_Colors.highlighted; break;
    case State::Pressed: c = m_Colors.pressed; break;
    case State::Selected: c = m_Colors.selected; break;
    case State::Disabled: c = m_Colors.disabled; break;
  }
  // The multiplier scales alpha as well: 0.5 turns the default disabled alpha of .502 into .251.
  return Times(c, m_Colors.multiplier);
}

void Selectable::Show(bool instant) {
  const State s = CurrentState();
  // A cleared m_HasShown makes the state count as changed even if it equals the last one.
  const bool changed = !m_HasShown || s != m_Shown;
  m_Shown = s;
  m_HasShown = true;
  if (!m_Target) return;
  switch (m_Transition) {
    case Transition::None: break;
    case Transition::ColorTint: {
      const Color to = TargetTint(s);
      if (instant || !(m_Colors.fadeSeconds > 0)) {
        m_FadeFrom = m_FadeTo = to;
        // Marks the fade as finished, so Update holds this tint instead of blending.
        m_FadeElapsed = m_Colors.fadeSeconds;
        m_Target->SetTint(to);
      } else if (changed || !(to == m_FadeTo)) {
        // Starts from the tint on screen, so a fade interrupted halfway turns round without a
        // jump. Comparing with m_FadeTo also starts a fade when the colours were edited but the
        // state stayed the same.
        m_FadeFrom = m_Target->Tint();
        m_FadeTo = to;
        m_FadeElapsed = 0;
      }
      break;
    }
    case Transition::SpriteSwap: {
      auto* img = dynamic_cast<Image*>(m_Target);
      if (!img) break;
      const Sprite* sprite = nullptr;
      switch (s) {
        case State::Normal: break;
        case State::Highlighted: sprite = m_Sprites.highlighted; break;
        case State::Pressed: sprite = m_Sprites.pressed; break;
        case State::Selected: sprite = m_Sprites.selected; break;
        case State::Disabled: sprite = m_Sprites.disabled; break;
      }
      img->SetOverrideSprite(sprite);
      break;
    }
  }
}

void Selectable::ApplyNow() { Show(true); }

void Selectable::Update() {
  Show(false);
  if (m_Transition != Transition::ColorTint || !m_Target) return;
  if (m_FadeElapsed >= m_Colors.fadeSeconds) {
    // Written again on later frames too, so a tint set elsewhere on the graphic is replaced.
    m_Target->SetTint(m_FadeTo);
    return;
  }
  m_FadeElapsed += Time::UnscaledDeltaTime();
  // With a fade of 0.1 s, 0.025 s elapsed gives t = 0.25.
  const float t = m_Colors.fadeSeconds > 0 ? Mathf::Clamp01(m_FadeElapsed / m_Colors.fadeSeconds) : 1.0f;
  m_Target->SetTint(Lerp(m_FadeFrom, m_FadeTo, t));
}

void Selectable::Awake() {
  // A target set before Awake is kept.
  if (!m_Target) m_Target = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  m_HasShown = false;
  // Instant, so the control doesn't fade in from the white tint left by OnDisable.
  Show(true);
}

void Selectable::OnDisable() {
  // Forgets hover and presses, so the next enable doesn't start out highlighted or pressed.
  m_PointerDown = m_PointerInside = false;
  m_PressCount = 0;
  if (m_Target) {
    if (m_Transition == Transition::ColorTint) m_Target->SetTint({1, 1, 1, 1});
    if (m_Transition == Transition::SpriteSwap)
      if (auto* img = dynamic_cast<Image*>(m_Target)) img->SetOverrideSprite(nullptr);
  }
  m_HasShown = false;
}

void Selectable::OnPointerDown(PointerEventData&) {
  // With two pointers down, releasing one takes the count from 2 to 1 and the control stays
  // pressed.
  ++m_PressCount;
  m_PointerDown = true;
  // A press counts as inside even when no enter event came first.
  m_PointerInside = true;
  Show(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
  // An up whose press was forgotten by OnDisable must not take the count below zero.
  if (m_PressCount > 0) --m_PressCount;
  m_PointerDown = m_PressCount > 0;
  Show(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
  m_PointerInside = true;
  Show(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
  m_PointerInside = false;
  Show(false);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  // Checked here rather than in the click handler, so direct calls to Press obey it too.
  if (!IsActiveAndEnabled() || !Interactable()) return;
  World::Guard("OnClick", this, [this] { OnClick.Raise(); });
}

}  // namespace Velmora::Ossward::Engine
