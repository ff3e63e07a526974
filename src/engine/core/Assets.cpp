/*
 * Turns a type and a name into one shared object, loaded on first request, with all state in a
 * single function-local static. A request passes through the per-type cache, the type registry,
 * the name check, the file read and the JSON parse, and ends with the registered loader filling a
 * new instance. A type has to be registered before its first request: the miss is cached as null,
 * and registering later does not clear it. Nothing here takes a lock, so calls must not overlap
 * between threads.
 */
#include "engine/core/Assets.h"

#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Engine::Assets {
namespace {

struct Cached {
  std::shared_ptr<void> instance;  // null when loading failed
};

struct State {
  std::filesystem::path root = "content";
  std::filesystem::path generated;
  std::map<std::type_index, Detail::TypeEntry> types;
  // The transparent std::less<> lets Load search with a string_view, so a cache hit builds no
  // std::string.
  std::map<std::type_index, std::map<std::string, Cached, std::less<>>> cache;
  // Instances are kept for the life of the process, even across
  // SetContentRoot, because callers hold plain pointers to them.
  std::vector<std::shared_ptr<void>> keepAlive;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

bool IsValidName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool IsValidRelativePath(std::string_view path) {
  if (path.empty()) return false;
  // "ui/click.wav" is checked as "ui" and then "click.wav". A leading, trailing or doubled slash
  // yields an empty part, which IsValidName refuses.
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    if (!IsValidName(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)))
      return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

void SetContentRoot(std::filesystem::path root) {
  S().root = std::move(root);
  ClearCache();
}

const std::filesystem::path& ContentRoot() { return S().root; }

void SetGeneratedRoot(std::filesystem::path root) {
  S().generated = std::move(root);
  ClearCache();
}

const std::filesystem::path& GeneratedRoot() { return S().generated; }

std::filesystem::path Locate(std::string_view folder, const std::filesystem::path& file) {
  if (file.is_absolute()) return file;
  const std::filesystem::path relative = std::filesystem::path(std::string(folder)) / file;
  if (!S().generated.empty()) {
    // With an error code the probe does not throw; a built file that cannot be examined counts as
    // absent and the content root is used.
    std::error_code ec;
    auto built = S().generated / relative;
    if (std::filesystem::is_regular_file(built, ec)) return built;
  }
  return S().root / relative;
}

std::filesystem::path PathFor(std::string_view folder, std::string_view name) {
  if (!IsValidName(name)) return {};
  return Locate(folder, std::string(name) + ".json");
}

void ClearCache() { S().cache.clear(); }

namespace Detail {

void Register(std::type_index type, TypeEntry entry) { S().types[type] = std::move(entry); }

void* Load(std::type_index type, std::string_view name) {
  auto& state = S();
  auto& perType = state.cache[type];
  if (auto it = perType.find(name); it != perType.end()) return it->second.instance.get();

  const std::string key(name);
  auto typeIt = state.types.find(type);
  if (typeIt == state.types.end()) {
    Log::Warning("Asset \"" + key + "\" was asked for with a type that is not registered");
    perType[key] = Cached{};
    return nullptr;
  }
  // Copy: a loader may register types or load other assets.
  const TypeEntry entry = typeIt->second;
  if (!IsValidName(name)) {
    Log::Warning("Asset name \"" + key + "\" in " + entry.folder + " is not a valid name");
    perType[key] = Cached{};
    return nullptr;
  }

  const std::string path = PathFor(entry.folder, name).string();
  auto text = Files::ReadAllText(path);
  if (!text) {
    Log::Warning("Asset " + path + " could not be read: " + text.message);
    state.cache[type][key] = Cached{};
    return nullptr;
  }
  Json::Value doc;
  if (auto parsed = Json::Parse(*text.value, doc); !parsed) {
    Log::Warning("Asset " + path + " is not valid JSON: " + parsed.message);
    state.cache[type][key] = Cached{};
    return nullptr;
  }

  auto instance = entry.create();
  // Kept even when the loader then fails, because an asset loaded along the way may already hold a
  // pointer to this instance.
  state.keepAlive.push_back(instance);
  state.cache[type][key] = Cached{instance};  // before loading, so cycles resolve
  std::string error;
  bool ok = false;
  try {
    ok = entry.load(doc, instance.get(), error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!ok) {
    Log::Warning("Asset " + path + " could not be loaded: " + (error.empty() ? "unknown error" : error));
    // Looked up afresh instead of through perType: a loader that called ClearCache would have
    // destroyed the map perType refers to. The null replaces the entry made before loading.
    state.cache[type][key] = Cached{};
    return nullptr;
  }
  return instance.get();
}

}  // namespace Detail
}  // namespace Velmora::Ossward::Engine::Assets
