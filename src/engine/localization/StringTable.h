#pragma once
// One string table in one language: key -> smart-string text. On disk a
// table is a flat JSON object, "<Table>.<code>.json", e.g.
//   { "shop.draw_ten": "Draw ×10", "army.level": "Lv. {level}" }

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Velmora::Ossward::Engine {

class StringTable {
 public:
  StringTable() = default;
  StringTable(std::string name, std::string localeCode)
      : m_Name(std::move(name)), m_LocaleCode(std::move(localeCode)) {}

  const std::string& Name() const { return m_Name; }
  const std::string& LocaleCode() const { return m_LocaleCode; }

  const std::string* Find(std::string_view key) const;
  void Set(std::string key, std::string text) { m_Entries[std::move(key)] = std::move(text); }
  const std::map<std::string, std::string, std::less<>>& Entries() const { return m_Entries; }

  // Every member must be a string; on failure `into` keeps what it had and
  // `error` says which member was wrong.
  static bool Parse(std::string_view json, StringTable& into, std::string& error);

 private:
  std::string m_Name;
  std::string m_LocaleCode;
  std::map<std::string, std::string, std::less<>> m_Entries;
};

}  // namespace Velmora::Ossward::Engine
