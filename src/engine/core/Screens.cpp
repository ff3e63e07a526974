/*
 * Maps screen names to recipes and switches between them in two steps. Load only records a
 * registered name; ProcessPendingLoad later takes that request, tears the world down and builds
 * the new screen, so code that asks for a load keeps its objects until then.
 */
#include "engine/core/Screens.h"

#include <map>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Velmora::Ossward::Engine::Screens {
namespace {
// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, Recipe, std::less<>>& Registry() {
  static std::map<std::string, Recipe, std::less<>> r;
  return r;
}
std::string s_Current;
std::string s_Requested;
std::uint64_t s_LoadCount = 0;
}  // namespace

void Register(std::string name, Recipe recipe) { Registry()[std::move(name)] = std::move(recipe); }

bool IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& [name, recipe] : Registry()) names.push_back(name);
  return names;
}

void Load(std::string_view name) {
  if (!IsRegistered(name)) {
    Log::Error("Screen \"" + std::string(name) + "\" does not exist; staying on \"" + s_Current + "\"");
    return;
  }
  s_Requested = std::string(name);
}

const std::string& Current() { return s_Current; }
const std::string& Requested() { return s_Requested; }
std::uint64_t LoadCount() { return s_LoadCount; }

namespace Detail {
bool ProcessPendingLoad() {
  if (s_Requested.empty()) return false;
  // Emptied before the recipe runs, so a Load made by the recipe itself stays pending for the next
  // call.
  const std::string name = std::exchange(s_Requested, {});
  auto it = Registry().find(name);
  if (it == Registry().end()) return false;
  // Copy: the recipe may register screens.
  const Recipe recipe = it->second;

  auto& world = World::Get();
  world.TearDownForLoad();
  ++s_LoadCount;
  FrameHooks::Run(FramePhase::ScreenUnloaded);
  Time::Detail::ResetScreenLoad();
  // Set ahead of the recipe, which therefore sees its own name as current.
  s_Current = name;
  world.HoldLifecycle();
  const std::string what = "The recipe of screen \"" + name + "\"";
  // Guarded so that a throwing recipe still reaches ReleaseLifecycle below.
  World::Guard(what.c_str(), nullptr, [&] { recipe(); });
  world.ReleaseLifecycle();
  world.RunStartPhase();
  return true;
}
void Reset() {
  s_Current.clear();
  s_Requested.clear();
}
void ClearRegistry() { Registry().clear(); }
}  // namespace Detail

}  // namespace Velmora::Ossward::Engine::Screens
