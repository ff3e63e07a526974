#include "progress/PlayerProfile.h"

#include <algorithm>

#include "engine/core/Json.h"

namespace Velmora::Ossward::Progress {

namespace Json = Engine::Json;

int PlayerProfile::Get(const std::vector<LevelEntry>& entries, std::string_view id) {
  for (const auto& e : entries)
    if (e.id == id) return e.level;
  return 0;
}

void PlayerProfile::Set(std::vector<LevelEntry>& entries, std::string_view id, int level) {
  for (auto& e : entries) {
    if (e.id == id) {
      e.level = level;
      return;
    }
  }
  entries.push_back(LevelEntry{std::string(id), level});
}

void PlayerProfile::MarkSeen(std::vector<std::string>& seen, std::string_view id) {
  if (id.empty()) return;
  if (std::find(seen.begin(), seen.end(), id) != seen.end()) return;
  seen.emplace_back(id);
}

std::string PlayerProfile::ToJson() const { return Json::WriteCompact(*this); }

namespace {

// The record reader takes an enumeration by its number but would also take a
// name, and any number of the underlying type. The file stores 0 or 1 only;
// anything else there is damage, not a kind we could show.
bool CheckItemKinds(const Json::Value& document, std::string& error) {
  auto items = document.find("items");
  if (items == document.end() || !items->is_array()) return true;
  for (std::size_t i = 0; i < items->size(); ++i) {
    const auto& item = (*items)[i];
    if (!item.is_object()) continue;  // the record reader names this one
    auto kind = item.find("kind");
    if (kind == item.end() || kind->is_null()) continue;
    const std::string where = "member \"items[" + std::to_string(i) + "].kind\" ";
    if (!kind->is_number_integer()) {
      error = where + (kind->is_number() ? "must be a whole number" : "must be a number");
      return false;
    }
    const bool known = kind->is_number_unsigned() ? kind->get<std::uint64_t>() <= 1 : kind->get<std::int64_t>() == 0;
    if (!known) {
      error = where + "is out of range";
      return false;
    }
  }
  return true;
}

// The record reader turns a null inside a list into a default element: a
// phantom item with no id, a slot, a key "". The game never writes one, so
// it is damage and the file is refused like any other wrong type.
class NullElementCheck {
 public:
  NullElementCheck(const Json::Value& document, std::string& error) : m_Document(document), m_Error(error) {}

  template <class T>
  void operator()(std::string_view name, T&) {
    if constexpr (Json::IsVector<T>::value) {
      if (!m_Ok) return;
      auto list = m_Document.find(std::string(name));
      if (list == m_Document.end() || !list->is_array()) return;
      for (std::size_t i = 0; i < list->size(); ++i) {
        if (!(*list)[i].is_null()) continue;
        m_Error = "member \"" + std::string(name) + "[" + std::to_string(i) + "]\" must not be null";
        m_Ok = false;
        return;
      }
    }
  }

  bool Ok() const { return m_Ok; }

 private:
  const Json::Value& m_Document;
  std::string& m_Error;
  bool m_Ok = true;
};

}  // namespace

bool PlayerProfile::FromJson(std::string_view text, PlayerProfile& into, std::string& error) {
  Json::Value document;
  if (auto parsed = Json::Parse(text, document); !parsed) {
    error = parsed.message;
    return false;
  }
  PlayerProfile read;
  read.version = 0;
  if (auto r = Json::FromValue(document, read); !r) {
    error = r.message;
    return false;
  }
  NullElementCheck nulls(document, error);
  VisitFields(read, nulls);
  if (!nulls.Ok() || !CheckItemKinds(document, error)) return false;
  into = std::move(read);
  return true;
}

}  // namespace Velmora::Ossward::Progress
