#pragma once
// A text bound to one entry of a string table, with the named variables the
// entry's smart string uses. While enabled it keeps the text current on its
// own (language, entry or variable changes); while disabled it keeps its
// last text and catches up when enabled again. Screens build labels
// inactive, set their variables, then activate them, so the first text shown
// is already formatted.

#include <string>
#include <string_view>

#include "common/Event.h"
#include "engine/core/Component.h"
#include "engine/localization/LocalizedString.h"

namespace Velmora::Ossward::Engine {
class Text;
}

namespace Velmora::Ossward::UI {

class LocalizedLabel : public Engine::Behaviour {
 public:
  // The table and entry reference and the variables; re-pointable at any time.
  Engine::LocalizedString text;

  // Sets an integer variable, replacing a variable of another kind.
  void SetInt(std::string_view name, int value);
  // Sets a real variable, replacing a variable of another kind.
  void SetFloat(std::string_view name, float value);
  // Points a nested string at (table, key), replacing a variable of another kind.
  void SetLocalized(std::string_view name, std::string table, std::string key);

  Engine::Text* Label() const { return m_Label; }

 protected:
  void OnAttached() override;  // a label needs a text on its object
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(const std::string& formatted);

  Engine::Text* m_Label = nullptr;
  ScopedConnection m_Subscription;
};

}  // namespace Velmora::Ossward::UI
