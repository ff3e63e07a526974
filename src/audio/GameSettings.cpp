/*
 * Reads and writes the two audio switches as integers in the preference store, and tells
 * subscribers after each write.
 */
#include "audio/GameSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace Velmora::Ossward::Audio {

bool GameSettings::MusicOn() { return Engine::Preferences::GetInt(MusicKey, 1) == 1; }
bool GameSettings::SoundOn() { return Engine::Preferences::GetInt(SoundKey, 1) == 1; }

void GameSettings::Set(std::string_view key, bool on) {
  Engine::Preferences::SetInt(key, on ? 1 : 0);
  if (auto status = Engine::Preferences::Save(); !status)
    Engine::Log::Warning("The " + std::string(key) + " switch applies for this run only: " + status.message);
  // Raised after SetInt, so a subscriber that reads the switches back gets the new value.
  if (Changed.HasSubscribers()) Changed.Raise();
}

}  // namespace Velmora::Ossward::Audio
