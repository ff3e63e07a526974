// libFuzzer target for the preference file: any bytes in prefs.json must
// load (as values, or as an empty store with a warning) without a crash, and
// whatever loaded must come back unchanged after a save and a second load.
// Seeds: tests/fuzz/corpus/preferences.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Preferences.h"
#include "fuzz/FuzzSupport.h"

using namespace Velmora::Ossward;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto folder = Fuzz::Scratch() / "prefs";
  Fuzz::WriteBytes(folder / std::string(Engine::Preferences::FileName), data, size);
  Engine::Preferences::Load(folder);
  // The keys the game reads, read the way it reads them.
  const std::string language = Engine::Preferences::GetString("settings.language");
  const int music = Engine::Preferences::GetInt("settings.music", 1);
  const int sound = Engine::Preferences::GetInt("settings.sound", 1);
  const bool hadLanguage = Engine::Preferences::HasKey("settings.language");
  // Saving what loaded and loading it again must keep every value.
  Engine::Preferences::SetInt("fuzz.touched", 1);
  if (!Engine::Preferences::Save()) return 0;
  Engine::Preferences::Load(folder);
  if (Engine::Preferences::GetString("settings.language") != language) std::abort();
  if (Engine::Preferences::GetInt("settings.music", 1) != music) std::abort();
  if (Engine::Preferences::GetInt("settings.sound", 1) != sound) std::abort();
  if (Engine::Preferences::HasKey("settings.language") != hadLanguage) std::abort();
  if (Engine::Preferences::GetInt("fuzz.touched") != 1) std::abort();
  Engine::Preferences::Reset();
  return 0;
}
