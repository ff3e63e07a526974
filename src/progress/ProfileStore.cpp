#include "progress/ProfileStore.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace Velmora::Ossward::Progress {

namespace Files = Engine::Files;
namespace Log = Engine::Log;
using Engine::IoStatus;

namespace {

std::unique_ptr<PlayerProfile> s_Current;
bool s_InMemory = false;
std::string s_FolderOverride;
// Set when the last load found the main file unreadable and took the
// backup. The next save must not copy the damaged main file over the only
// good copy: a crash in that save would then leave nothing readable.
bool s_BackupIsTheGoodCopy = false;

enum class Source { MainFile, Backup, New };

struct Loaded {
  PlayerProfile profile;
  Source source = Source::New;
};

Loaded LoadedFresh() {
  Loaded fresh;
  // A negative stage would lock even the first stage; treat it as none.
  fresh.profile.highestCleared = std::max(0, Engine::Preferences::GetInt(ProfileStore::LegacyClearedKey, 0));
  return fresh;
}

Loaded LoadFromDisk() {
  // Without a data folder the paths would be relative to wherever the game
  // was started; never read a stranger's file from there.
  if (ProfileStore::Folder().empty()) return LoadedFresh();
  if (auto main = ProfileStore::Read(ProfileStore::FilePath())) {
    ProfileStore::Migrate(*main);
    return {std::move(*main), Source::MainFile};
  }
  if (auto backup = ProfileStore::Read(ProfileStore::BackupPath())) {
    ProfileStore::Migrate(*backup);
    return {std::move(*backup), Source::Backup};
  }
  return LoadedFresh();
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

IoStatus WriteCurrent(const PlayerProfile& profile) {
  std::string text = profile.ToJson();
  // The writer falls back to "null" when it cannot encode; such a file
  // would only be skipped by the next load.
  if (text.empty() || text.front() != '{') return IoStatus::Fail("the profile could not be encoded");

  const std::string folder = ProfileStore::Folder();
  const std::string main = ProfileStore::FilePath();
  const std::string temp = ProfileStore::TempPath();
  if (folder.empty()) return IoStatus::Fail("there is no data folder; the profile is kept in memory only");
  if (auto s = Files::CreateDirectories(folder); !s) return s;
  if (auto s = Files::WriteAllText(temp, text, true); !s) return s;
  if (!s_BackupIsTheGoodCopy && Files::Exists(main)) {
    if (auto s = Files::Copy(main, ProfileStore::BackupPath()); !s) return s;
  }
  if (auto s = Files::Replace(temp, main); !s) return s;
  // From here the main file holds the new, readable profile.
  s_BackupIsTheGoodCopy = false;
  return Files::SyncDirectory(folder);
}

}  // namespace

PlayerProfile& ProfileStore::Current() {
  if (!s_Current) {
    Loaded loaded = LoadFromDisk();
    s_BackupIsTheGoodCopy = loaded.source == Source::Backup;
    s_Current = std::make_unique<PlayerProfile>(std::move(loaded.profile));
  }
  return *s_Current;
}

PlayerProfile ProfileStore::Load() { return LoadFromDisk().profile; }

IoStatus ProfileStore::Save() {
  if (!s_InMemory && s_Current) {
    IoStatus status;
    try {
      status = WriteCurrent(*s_Current);
    } catch (const std::exception& e) {
      status = IoStatus::Fail(e.what());
    }
    if (!status) {
      Log::Warning("Save file " + FilePath() + " could not be written: " + status.message);
      return status;
    }
  }
  Saved.Raise();
  return IoStatus::Ok();
}

const std::string& ProfileStore::FolderOverride() { return s_FolderOverride; }
void ProfileStore::SetFolderOverride(std::string folder) { s_FolderOverride = std::move(folder); }

std::string ProfileStore::Folder() {
  if (!s_FolderOverride.empty()) return s_FolderOverride;
  return Engine::Application::PersistentDataPath().string();
}

std::string ProfileStore::FilePath() { return Files::Combine(Folder(), FileName); }
std::string ProfileStore::BackupPath() { return FilePath() + ".bak"; }
std::string ProfileStore::TempPath() { return FilePath() + ".tmp"; }

std::optional<PlayerProfile> ProfileStore::Read(const std::string& path) {
  if (!Files::Exists(path)) return std::nullopt;
  std::string error;
  auto text = Files::ReadAllText(path);
  if (text) {
    PlayerProfile profile;
    if (PlayerProfile::FromJson(RenameLegacyFields(std::move(*text.value)), profile, error)) return profile;
  } else {
    error = text.message;
  }
  Log::Warning("Save file " + path + " could not be read: " + error);
  return std::nullopt;
}

std::string ProfileStore::RenameLegacyFields(std::string json) {
  ReplaceAll(json, "\"equippedRings\":", "\"equippedArmor\":");
  ReplaceAll(json, "\"extraRingSlot\":", "\"extraArmorSlot\":");
  return json;
}

std::string_view ProfileStore::ArmorForRing(std::string_view ringId) {
  for (const auto& [ring, armor] : RingToArmor)
    if (ring == ringId) return armor;
  return {};
}

void ProfileStore::Migrate(PlayerProfile& profile) {
  // Absent lists already read as empty ones.
  for (const auto& item : profile.items) PlayerProfile::MarkSeen(profile.seenItems, item.id);

  // No uid may be handed out twice: the counter goes past every uid in the
  // bag, and an item that repeats an earlier uid (or has none) gets a fresh
  // one. Slots keep pointing at the first holder of a uid.
  std::int64_t next = std::max(1, profile.nextItemUid);
  for (const auto& item : profile.items) next = std::max<std::int64_t>(next, std::int64_t{item.uid} + 1);
  std::unordered_set<int> taken;
  for (auto& item : profile.items) {
    if (item.uid > 0 && taken.insert(item.uid).second) continue;
    if (next > std::numeric_limits<int>::max()) break;  // no uid left to give
    item.uid = static_cast<int>(next++);
    taken.insert(item.uid);
  }
  profile.nextItemUid = static_cast<int>(std::min<std::int64_t>(next, std::numeric_limits<int>::max()));

  if (profile.version < 2) profile.skillPoints = profile.heroLevel > 1 ? profile.heroLevel - 1 : 0;

  if (profile.version < 3) {
    for (auto& item : profile.items) {
      if (item.kind != Data::ItemKind::Armor) continue;
      if (auto mapped = ArmorForRing(item.id); !mapped.empty()) item.id = std::string(mapped);
    }
    for (auto& skill : profile.skills)
      if (skill.id == "ring_mastery") skill.id = "armor_mastery";
    for (auto& offered : profile.skillOffer)
      if (offered == "ring_mastery") offered = "armor_mastery";
  }

  profile.version = PlayerProfile::CurrentVersion;
}

IoStatus ProfileStore::Reset() {
  s_Current = std::make_unique<PlayerProfile>();
  Engine::Preferences::DeleteKey(LegacyClearedKey);
  const IoStatus forgotten = Engine::Preferences::Save();
  const IoStatus saved = Save();
  return saved ? forgotten : saved;
}

void ProfileStore::UseInMemory(PlayerProfile profile) {
  s_Current = std::make_unique<PlayerProfile>(std::move(profile));
  s_InMemory = true;
  s_BackupIsTheGoodCopy = false;
}

void ProfileStore::Unload() {
  s_Current.reset();
  s_InMemory = false;
  s_BackupIsTheGoodCopy = false;
}

}  // namespace Velmora::Ossward::Progress
