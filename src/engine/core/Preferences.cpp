/*
 * Keeps settings in one JSON object in memory and carries them to and from disk. The getters,
 * setters and deletes reach that object through a helper that loads the default folder on first
 * use, and an explicit Load or a Reset replaces the whole state they share. Changes only raise a
 * dirty flag; nothing reaches the disk until Save, which lowers the flag once the new file is in
 * place.
 */
#include "engine/core/Preferences.h"

#include <limits>
#include <new>

#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Engine::Preferences {
namespace {
struct State {
  Json::Value values = Json::Value::object();
  std::filesystem::path folder;
  bool loaded = false;
  bool dirty = false;
};
State s_State;

State& Loaded() {
  if (!s_State.loaded) Load(Application::PersistentDataPath());
  return s_State;
}

std::string FilePath(const std::filesystem::path& folder) { return (folder / FileName).string(); }
}  // namespace

void Load(const std::filesystem::path& folder) {
  s_State = State{};
  // Set before reading, so a failed load still counts as loaded: later calls use the empty store
  // instead of reading and warning again.
  s_State.loaded = true;
  s_State.folder = folder;
  if (folder.empty()) return;
  const std::string path = FilePath(folder);
  // Parsed into a local, so that a failed parse leaves nothing half-read in the store.
  Json::Value v;
  try {
    auto text = Files::ReadAllTextUpTo(path, MaxFileBytes);
    if (!text) {
      if (text.missing) return;
      Log::Warning("Preferences " + path + " could not be read (" + text.message + "); starting with defaults");
      return;
    }
    if (auto parsed = Json::Parse(*text.value, v); !parsed) {
      Log::Warning("Preferences " + path + " are corrupt (" + parsed.message + "); starting with defaults");
      return;
    }
  } catch (const std::bad_alloc&) {
    Log::Warning("Preferences " + path + " could not be read (out of memory); starting with defaults");
    return;
  }
  if (!v.is_object()) {
    Log::Warning("Preferences " + path + " are not a JSON object; starting with defaults");
    return;
  }
  s_State.values = std::move(v);
}

void Reset() { s_State = State{}; }

int GetInt(std::string_view key, int fallback) {
  auto& values = Loaded().values;
  auto it = values.find(std::string(key));
  if (it == values.end()) return fallback;
  if (it->is_number_integer()) {
    // Unsigned values are compared as unsigned first: 3000000000 exceeds the int maximum of
    // 2147483647 and gives the fallback, where a plain cast would change the number.
    if (it->is_number_unsigned()) {
      const auto u = it->get<std::uint64_t>();
      return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : fallback;
    }
    const auto s = it->get<std::int64_t>();
    if (s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max()) return static_cast<int>(s);
  }
  return fallback;
}

void SetInt(std::string_view key, int value) {
  Loaded().values[std::string(key)] = value;
  // Raised after Loaded(), because a first-use load replaces the whole state and would clear the
  // flag.
  s_State.dirty = true;
}

std::string GetString(std::string_view key, std::string fallback) {
  auto& values = Loaded().values;
  auto it = values.find(std::string(key));
  if (it == values.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

void SetString(std::string_view key, std::string value) {
  Loaded().values[std::string(key)] = std::move(value);
  s_State.dirty = true;
}

bool HasKey(std::string_view key) { return Loaded().values.contains(std::string(key)); }

void DeleteKey(std::string_view key) {
  // Deleting an absent key changes nothing and leaves the flag as it was.
  if (Loaded().values.erase(std::string(key)) > 0) s_State.dirty = true;
}

void DeleteAll() {
  Loaded().values = Json::Value::object();
  s_State.dirty = true;
}

// Reads the flag without Loaded(), so asking never triggers a load.
bool HasUnsavedChanges() { return s_State.dirty; }

IoStatus Save() {
  auto& st = Loaded();
  if (st.folder.empty()) return IoStatus::Fail("preferences have no data folder; kept in memory");
  if (st.folder == Application::PersistentDataPath() && !Application::PersistentDataWritable()) {
    // Already reported when the folder was set; settings change often, so no line per Save.
    return IoStatus::Fail("the data folder " + st.folder.string() + " cannot be written; kept in memory");
  }
  const std::string path = FilePath(st.folder);
  // Its own temporary file: another game saving into the same folder at
  // the same moment never renames this one away.
  const std::string tmp = Files::UniqueTempPath(path);
  if (auto w = Files::WriteAllText(tmp, Json::Dump(st.values), true); !w) {
    (void)Files::Delete(tmp);
    Log::Warning("Preferences could not be saved: " + w.message);
    return w;
  }
  if (auto r = Files::Replace(tmp, path); !r) {
    (void)Files::Delete(tmp);
    Log::Warning("Preferences could not be saved: " + r.message);
    return r;
  }
  (void)Files::SyncDirectory(st.folder.string());
  // Reached only after the rename; the failed paths above return with the flag still up, so a
  // later Save can try again.
  st.dirty = false;
  return IoStatus::Ok();
}

}  // namespace Velmora::Ossward::Engine::Preferences
