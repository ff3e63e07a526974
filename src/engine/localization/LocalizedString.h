#pragma once
// A reference to one entry of a string table, with the named variables its
// smart-string text uses. Subscribers get the formatted text at once and
// again after every change that can alter it: the selected locale, the table
// or entry reference, a variable's value, a variable added or replaced, or a
// change inside a nested string.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "common/Event.h"

namespace Velmora::Ossward::Engine {

class LocalizedString;

// Observable values. A copy carries the value only, never the owner.
class IntVariable {
 public:
  IntVariable(int value = 0) : m_Value(value) {}  // NOLINT: implicit on purpose
  IntVariable(const IntVariable& o) : m_Value(o.m_Value) {}
  IntVariable& operator=(const IntVariable& o) {
    SetValue(o.m_Value);
    return *this;
  }
  int Value() const { return m_Value; }
  void SetValue(int value);

 private:
  friend class LocalizedString;
  int m_Value;
  LocalizedString* m_Owner = nullptr;
};

class FloatVariable {
 public:
  FloatVariable(float value = 0) : m_Value(value) {}  // NOLINT: implicit on purpose
  FloatVariable(const FloatVariable& o) : m_Value(o.m_Value) {}
  FloatVariable& operator=(const FloatVariable& o) {
    SetValue(o.m_Value);
    return *this;
  }
  float Value() const { return m_Value; }
  void SetValue(float value);

 private:
  friend class LocalizedString;
  float m_Value;
  LocalizedString* m_Owner = nullptr;
};

class LocalizedString {
 public:
  using Variable = std::variant<IntVariable, FloatVariable, std::unique_ptr<LocalizedString>>;
  // How deep nested strings are formatted; deeper ones stay as placeholders.
  static constexpr int MaxDepth = 8;

  explicit LocalizedString(std::string table = {}, std::string entry = {});
  ~LocalizedString();
  LocalizedString(const LocalizedString&) = delete;
  LocalizedString& operator=(const LocalizedString&) = delete;

  void SetReference(std::string table, std::string entry);
  const std::string& Table() const { return m_Table; }
  const std::string& Entry() const { return m_Entry; }
  bool IsEmpty() const { return m_Table.empty() || m_Entry.empty(); }

  IntVariable* FindInt(std::string_view name);
  FloatVariable* FindFloat(std::string_view name);
  LocalizedString* FindNested(std::string_view name);
  bool HasVariable(std::string_view name) const { return m_Variables.find(name) != m_Variables.end(); }
  // Adds or replaces (whatever kind was there) and re-delivers.
  void SetVariable(std::string name, Variable value);
  bool RemoveVariable(std::string_view name);

  // Delivers the current text to `handler` at once, then on every change
  // until the connection is dropped. Nothing is delivered while no table
  // and entry are referenced.
  [[nodiscard]] ScopedConnection SubscribeChanged(const std::function<void(const std::string&)>& handler);
  bool HasSubscribers() const { return m_Changed.HasSubscribers(); }

  // The entry formatted in the selected locale; the entry's key when the
  // table has no such entry, empty when nothing is referenced.
  std::string GetLocalizedString() const;

  // Formats and delivers to every subscriber (the service calls it after a
  // locale change).
  void Refresh();

 private:
  friend class IntVariable;
  friend class FloatVariable;

  std::string Format(int depth) const;
  void Adopt(Variable& v);
  void OnChanged();

  std::string m_Table;
  std::string m_Entry;
  std::map<std::string, Variable, std::less<>> m_Variables;
  LocalizedString* m_Parent = nullptr;
  Event<const std::string&> m_Changed;
  bool m_Registered = false;
};

}  // namespace Velmora::Ossward::Engine
