/*
 * Passes each formatted string from the localized text to the text component on the same object.
 * The subscription lasts from OnEnable to OnDisable, and the setters change variables on the
 * localized text, never the shown string directly.
 */
#include "ui/LocalizedLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Velmora::Ossward::UI {

void LocalizedLabel::OnAttached() {
  m_Label = GetComponent<Engine::Text>();
  // Added on attaching, so Label() already has a text to return before the label wakes.
  if (!m_Label) m_Label = Owner().AddComponent<Engine::Text>();
}

void LocalizedLabel::Awake() { m_Label = GetComponent<Engine::Text>(); }

void LocalizedLabel::OnEnable() {
  if (!m_Label) m_Label = GetComponent<Engine::Text>();
  m_Subscription = text.SubscribeChanged([this](const std::string& formatted) { Show(formatted); });
}

void LocalizedLabel::OnDisable() { m_Subscription.Disconnect(); }

void LocalizedLabel::Show(const std::string& formatted) {
  if (m_Label) m_Label->SetText(formatted);
}

void LocalizedLabel::SetInt(std::string_view name, int value) {
  if (auto* v = text.FindInt(name)) {
    // A variable of the right kind is updated in place; otherwise a new one is stored under the
    // name. The two setters below follow the same pattern.
    v->SetValue(value);
  } else {
    text.SetVariable(std::string(name), Engine::IntVariable(value));
  }
}

void LocalizedLabel::SetFloat(std::string_view name, float value) {
  if (auto* v = text.FindFloat(name)) {
    v->SetValue(value);
  } else {
    text.SetVariable(std::string(name), Engine::FloatVariable(value));
  }
}

void LocalizedLabel::SetLocalized(std::string_view name, std::string table, std::string key) {
  if (auto* nested = text.FindNested(name)) {
    nested->SetReference(std::move(table), std::move(key));
  } else {
    text.SetVariable(std::string(name), std::make_unique<Engine::LocalizedString>(std::move(table), std::move(key)));
  }
}

}  // namespace Velmora::Ossward::UI
