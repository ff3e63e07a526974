/*
 * Looks up the texts of one table by key and fills the table from a JSON object.
 */
#include "engine/localization/StringTable.h"

#include "engine/core/Json.h"

namespace Velmora::Ossward::Engine {

// The pointer refers to the stored text, so a later successful Parse into this table invalidates
// it.
const std::string* StringTable::Find(std::string_view key) const {
  auto it = m_Entries.find(key);
  return it == m_Entries.end() ? nullptr : &it->second;
}

bool StringTable::Parse(std::string_view json, StringTable& into, std::string& error) {
  Json::Value doc;
  if (auto r = Json::Parse(json, doc); !r) {
    error = r.message;
    return false;
  }
  if (!doc.is_object()) {
    error = "a string table must be a JSON object of key to text";
    return false;
  }
  // Entries are gathered in a local map and moved in only after the last one passes, so a bad
  // member cannot leave `into` half replaced.
  std::map<std::string, std::string, std::less<>> entries;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!it.value().is_string()) {
      error = "entry '" + it.key() + "' is not a string";
      return false;
    }
    entries[it.key()] = it.value().get<std::string>();
  }
  into.m_Entries = std::move(entries);
  return true;
}

}  // namespace Velmora::Ossward::Engine
