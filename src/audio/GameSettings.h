#pragma once
// The music and sound switches, kept in the preference store.

#include <string_view>

#include "common/Event.h"

namespace Velmora::Ossward::Audio {

class GameSettings {
 public:
  static constexpr std::string_view MusicKey = "settings.music";
  static constexpr std::string_view SoundKey = "settings.sound";

  // Raised after either switch was written.
  static inline Event<> Changed;

  // On unless the stored integer is something other than 1.
  static bool MusicOn();
  static void SetMusicOn(bool on) { Set(MusicKey, on); }
  static bool SoundOn();
  static void SetSoundOn(bool on) { Set(SoundKey, on); }

  // Writes 1 or 0, saves the store (a failed save is logged and the switch
  // still applies for this run), then raises Changed.
  static void Set(std::string_view key, bool on);
};

}  // namespace Velmora::Ossward::Audio
