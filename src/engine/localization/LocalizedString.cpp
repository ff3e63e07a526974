/*
 * Turns a table and entry reference into display text and pushes that text to subscribers when
 * something it depends on changes. SetValue and SetReference ignore equal values; otherwise the
 * new state is stored first and OnChanged runs after it, refreshing this string and then walking
 * up m_Parent, so an outer string that embeds this one is formatted again too. Format looks up the
 * entry and gives the formatter a callback that resolves names from m_Variables and recurses into
 * nested strings.
 */
#include "engine/localization/LocalizedString.h"

#include "engine/localization/LocalizationSettings.h"

namespace Velmora::Ossward::Engine {

void IntVariable::SetValue(int value) {
  if (value == m_Value) return;
  m_Value = value;
  if (m_Owner) m_Owner->OnChanged();
}

void FloatVariable::SetValue(float value) {
  if (value == m_Value) return;
  m_Value = value;
  if (m_Owner) m_Owner->OnChanged();
}

LocalizedString::LocalizedString(std::string table, std::string entry)
    : m_Table(std::move(table)), m_Entry(std::move(entry)) {}

LocalizedString::~LocalizedString() {
  if (m_Registered) LocalizationSettings::Detail::Unregister(this);
}

void LocalizedString::SetReference(std::string table, std::string entry) {
  if (table == m_Table && entry == m_Entry) return;
  m_Table = std::move(table);
  m_Entry = std::move(entry);
  OnChanged();
}

// Null means either that the name is missing or that it holds another kind. The pointer refers to
// the map's own element, so it is good only until that variable is removed or replaced through
// SetVariable.
IntVariable* LocalizedString::FindInt(std::string_view name) {
  auto it = m_Variables.find(name);
  return it == m_Variables.end() ? nullptr : std::get_if<IntVariable>(&it->second);
}

FloatVariable* LocalizedString::FindFloat(std::string_view name) {
  auto it = m_Variables.find(name);
  return it == m_Variables.end() ? nullptr : std::get_if<FloatVariable>(&it->second);
}

LocalizedString* LocalizedString::FindNested(std::string_view name) {
  auto it = m_Variables.find(name);
  if (it == m_Variables.end()) return nullptr;
  auto* nested = std::get_if<std::unique_ptr<LocalizedString>>(&it->second);
  return nested ? nested->get() : nullptr;
}

void LocalizedString::Adopt(Variable& v) {
  if (auto* i = std::get_if<IntVariable>(&v)) i->m_Owner = this;
  if (auto* f = std::get_if<FloatVariable>(&v)) f->m_Owner = this;
  if (auto* n = std::get_if<std::unique_ptr<LocalizedString>>(&v); n && *n) (*n)->m_Parent = this;
}

void LocalizedString::SetVariable(std::string name, Variable value) {
  // Erase first: assigning over a variable of the same kind would notify
  // once for the assignment and again below.
  m_Variables.erase(name);
  // Copying an IntVariable or FloatVariable drops its owner, so Adopt has to work on the element
  // stored in the map, not on the argument, and before anyone can change its value.
  auto it = m_Variables.emplace(std::move(name), std::move(value)).first;
  Adopt(it->second);
  OnChanged();
}

bool LocalizedString::RemoveVariable(std::string_view name) {
  auto it = m_Variables.find(name);
  if (it == m_Variables.end()) return false;
  m_Variables.erase(it);
  OnChanged();
  return true;
}

ScopedConnection LocalizedString::SubscribeChanged(const std::function<void(const std::string&)>& handler) {
  if (!handler) return {};
  // Registration happens once, at the first subscription, and lasts until the destructor even if
  // every connection is dropped; Refresh then returns early.
  if (!m_Registered) {
    LocalizationSettings::Detail::Register(this);
    m_Registered = true;
  }
  auto connection = m_Changed.Connect(handler);
  if (!IsEmpty()) handler(GetLocalizedString());
  return connection;
}

void LocalizedString::OnChanged() {
  Refresh();
  if (m_Parent) m_Parent->OnChanged();
}

void LocalizedString::Refresh() {
  // Nothing referenced: an authored text stays as it is.
  if (IsEmpty() || !m_Changed.HasSubscribers()) return;
  const std::string text = GetLocalizedString();
  m_Changed.Raise(text);
}

std::string LocalizedString::GetLocalizedString() const { return Format(0); }

std::string LocalizedString::Format(int depth) const {
  if (IsEmpty()) return {};
  const std::string* text = LocalizationSettings::FindEntry(m_Table, m_Entry);
  if (!text) return m_Entry;
  auto resolve = [this, depth](std::string_view name) -> std::optional<FormatValue> {
    auto it = m_Variables.find(name);
    if (it == m_Variables.end()) return std::nullopt;
    if (const auto* i = std::get_if<IntVariable>(&it->second))
      return std::optional<FormatValue>(std::in_place, std::in_place_type<int>, i->Value());
    if (const auto* f = std::get_if<FloatVariable>(&it->second))
      return std::optional<FormatValue>(std::in_place, std::in_place_type<float>, f->Value());
    const auto& nested = std::get<std::unique_ptr<LocalizedString>>(it->second);
    // The outermost string has depth 0, so with MaxDepth 8 nested strings at depths 1 to 7 are
    // formatted and one at depth 8 stays a placeholder. The limit also ends the recursion for very
    // long chains.
    if (!nested || depth + 1 >= MaxDepth) return std::nullopt;
    return std::optional<FormatValue>(std::in_place, std::in_place_type<std::string>, nested->Format(depth + 1));
  };
  return LocalizationSettings::Formatter().Format(*text, resolve, LocalizationSettings::SelectedLocale());
}

}  // namespace Velmora::Ossward::Engine
