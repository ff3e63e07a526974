#include "progress/ProfileStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace Velmora::Ossward::Progress {

namespace Files = Engine::Files;
namespace Log = Engine::Log;
namespace fs = std::filesystem;
using Engine::IoStatus;

namespace {

std::unique_ptr<PlayerProfile> s_Current;
bool s_InMemory = false;
std::string s_FolderOverride;
// The files that the load of the current profile found but could not read.
// Each is renamed aside before the next save writes over anything, so that
// neither the backup copy nor the rename onto the main file destroys what
// the player had; with the damaged main file gone, a good backup is never
// overwritten either.
std::vector<std::string> s_Unreadable;

struct Attempt {
  std::optional<PlayerProfile> profile;
  bool unreadable = false;
};

// Reads one file. Any failure, running out of memory included, ends here
// as a warning: nothing thrown while reading leaves the store.
Attempt ReadFile(const std::string& path, bool migrate, std::string_view note) {
  std::string error;
  try {
    auto text = Files::ReadAllTextUpTo(path, ProfileStore::MaxFileBytes);
    if (!text) {
      if (text.missing) return {};
      error = std::move(text.message);
    } else {
      PlayerProfile profile;
      if (PlayerProfile::FromJson(ProfileStore::RenameLegacyFields(std::move(*text.value)), profile, error)) {
        if (migrate) ProfileStore::Migrate(profile);
        return {std::move(profile), false};
      }
    }
  } catch (const std::bad_alloc&) {
    error = "out of memory while reading it";
  } catch (const std::exception& e) {
    error = e.what();
  }
  try {
    Log::Warning("Save file " + path + " could not be read: " + error + std::string(note));
  } catch (...) {
    // Too short of memory even to say so; the file is still skipped.
  }
  return {std::nullopt, true};
}

struct Loaded {
  PlayerProfile profile;
  std::vector<std::string> unreadable;
};

Loaded LoadedFresh(std::vector<std::string> unreadable = {}) {
  Loaded fresh;
  // A negative stage would lock even the first stage; treat it as none.
  fresh.profile.highestCleared = std::max(0, Engine::Preferences::GetInt(ProfileStore::LegacyClearedKey, 0));
  fresh.unreadable = std::move(unreadable);
  return fresh;
}

Loaded LoadFromDisk() {
  // Without a data folder the paths would be relative to wherever the game
  // was started; never read a stranger's file from there.
  if (ProfileStore::Folder().empty()) return LoadedFresh();
  std::vector<std::string> unreadable;
  for (const std::string& path : {ProfileStore::FilePath(), ProfileStore::BackupPath()}) {
    const std::string note = "; the next save keeps it aside as " + fs::path(path).filename().string() +
                             std::string(ProfileStore::AsideMark) + "<time>, where no save writes";
    Attempt attempt = ReadFile(path, true, note);
    if (attempt.profile) return {std::move(*attempt.profile), std::move(unreadable)};
    if (attempt.unreadable) unreadable.push_back(path);
  }
  return LoadedFresh(std::move(unreadable));
}

std::string AsideStamp() {
  const Engine::LocalDateTime t = Engine::Clock::FromTicks(Engine::Clock::UtcNowTicks());
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

// Keeps the newest few files set aside from `path`; the names sort by age.
void PruneAside(const std::string& folder, const std::string& path) {
  const std::string prefix = fs::path(path).filename().string() + std::string(ProfileStore::AsideMark);
  auto names = Files::List(folder);
  if (!names) return;
  std::vector<std::string> aside;
  for (const std::string& name : *names.value)
    if (name.starts_with(prefix)) aside.push_back(name);
  std::sort(aside.begin(), aside.end());
  for (std::size_t i = 0; i + ProfileStore::MaxKeptAside < aside.size(); ++i) {
    const std::string old = Files::Combine(folder, aside[i]);
    if (auto s = Files::Delete(old); !s) Log::Warning("Save file " + old + " could not be removed: " + s.message);
  }
}

IoStatus SetAsideUnreadable(const std::string& folder) {
  while (!s_Unreadable.empty()) {
    const std::string path = s_Unreadable.front();
    if (Files::Exists(path)) {
      const std::string base = path + std::string(ProfileStore::AsideMark) + AsideStamp();
      std::string target = base;
      for (int n = 2; Files::Exists(target) && n < 100; ++n) target = base + "-" + std::to_string(n);
      if (auto s = Files::Move(path, target); !s)
        return IoStatus::Fail("the unreadable " + path +
                              " could not be kept aside, so nothing was written over it: " + s.message);
      Log::Info("Save file " + path + " could not be read and is kept as " + target);
      PruneAside(folder, path);
    }
    s_Unreadable.erase(s_Unreadable.begin());
  }
  return IoStatus::Ok();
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
  if (auto s = SetAsideUnreadable(folder); !s) return s;
  if (Files::Exists(main)) {
    if (auto s = Files::Copy(main, ProfileStore::BackupPath()); !s) return s;
  }
  if (auto s = Files::Replace(temp, main); !s) return s;
  // From here the main file holds the new, readable profile: the save
  // stands, and only its survival of a power cut is in doubt.
  if (auto s = Files::SyncDirectory(folder); !s)
    Log::Warning("Save file " + main + " was saved, but its folder could not be flushed: " + s.message);
  return IoStatus::Ok();
}

}  // namespace

PlayerProfile& ProfileStore::Current() {
  if (!s_Current) {
    Loaded loaded = LoadFromDisk();
    s_Unreadable = std::move(loaded.unreadable);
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

std::optional<PlayerProfile> ProfileStore::Read(const std::string& path) { return ReadFile(path, false, {}).profile; }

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
  s_Unreadable.clear();
}

void ProfileStore::Unload() {
  s_Current.reset();
  s_InMemory = false;
  s_Unreadable.clear();
}

}  // namespace Velmora::Ossward::Progress
