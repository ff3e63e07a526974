#pragma once
// Every sound of the game by id, with its clip and volume. One asset,
// "SoundCatalog" (content/audio/SoundCatalog.json):
//   { "sounds": [ { "id": "ui_tap", "clip": "ui_tap.ogg", "volume": 1 }, ... ] }
// A clip is a file name looked up in the audio folders.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Json.h"

namespace Velmora::Ossward::Audio {

class SoundCatalog {
 public:
  static constexpr const char* ResourceName = "SoundCatalog";
  static constexpr const char* Folder = "audio";

  struct Entry {
    std::string id;
    const Engine::AudioClip* clip = nullptr;
    float volume = 1;  // multiplies every play
  };

  std::vector<Entry> sounds;

  // Exact, case-sensitive. The map is built on the first lookup from the
  // entries that have a clip, a later entry replacing an earlier one, and
  // never rebuilt.
  bool TryGet(std::string_view id, Entry& out) const;
  const Entry* Find(std::string_view id) const;

  // Registers the asset type (idempotent) and loads "SoundCatalog" once;
  // null when there is none.
  static const SoundCatalog* Resource();
  static void RegisterType();
  static bool Load(const Engine::Json::Value& document, SoundCatalog& into, std::string& error);

 private:
  mutable std::map<std::string, Entry, std::less<>> m_ById;
  mutable bool m_Built = false;
};

}  // namespace Velmora::Ossward::Audio
