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
// Whether the current profile came from the backup, for the notice.
bool s_FromBackup = false;
std::optional<ProfileStore::AsideNotice> s_Notice;
// Held from the first load on: another game on the same folder finds it
// taken, says so, and saves nothing.
Files::FolderLock s_Lock;
bool s_FolderTaken = false;

struct Attempt {
  std::optional<PlayerProfile> profile;
  bool unreadable = false;
  // Read, but not whole: the file goes aside before the next save, so what
  // the loader left out is never lost.
  bool keepAside = false;
};

// A bag far larger than play can fill would make every screen that lists
// it slow; the loader takes the first items only. Logs one warning.
bool TrimItems(PlayerProfile& profile, const std::string& path) {
  if (profile.items.size() <= PlayerProfile::MaxItems) return false;
  Log::Warning("Save file " + path + " holds " + std::to_string(profile.items.size()) + " items, more than the " +
               std::to_string(PlayerProfile::MaxItems) +
               " the game takes; the rest are left out and the file is kept " + "whole as " +
               fs::path(path).filename().string() + std::string(ProfileStore::AsideMark) + "<n>-<time>");
  profile.items.resize(PlayerProfile::MaxItems);
  return true;
}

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
        const bool trimmed = TrimItems(profile, path);
        if (migrate) ProfileStore::Migrate(profile);
        return {std::move(profile), false, trimmed};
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
  bool fromBackup = false;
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
                             std::string(ProfileStore::AsideMark) + "<n>-<time>, where no save writes";
    Attempt attempt = ReadFile(path, true, note);
    if (attempt.profile) {
      if (attempt.keepAside) unreadable.push_back(path);
      return {std::move(*attempt.profile), std::move(unreadable), path == ProfileStore::BackupPath()};
    }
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

// The place of a file set aside in the order of setting aside: the count in
// its name, "<n>-<yyyymmdd>-<hhmmss>". Names without one (older versions
// wrote only the time) come before every counted one. The clock plays no
// part: set back, it would make the newest file look the oldest.
std::uint64_t AsideCount(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 18) return 0;
  const std::string_view count = rest.substr(0, dash), stamp = rest.substr(dash + 1);
  const auto digits = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(count) || stamp.size() != 15 || stamp[8] != '-' || !digits(stamp.substr(0, 8)) ||
      !digits(stamp.substr(9)))
    return 0;
  std::uint64_t n = 0;
  for (char c : count) n = n * 10 + static_cast<std::uint64_t>(c - '0');
  return n;
}

// The files set aside from `path`, oldest first.
std::vector<std::string> AsideFiles(const std::string& folder, const std::string& path) {
  const std::string prefix = fs::path(path).filename().string() + std::string(ProfileStore::AsideMark);
  auto names = Files::List(folder);
  std::vector<std::pair<std::uint64_t, std::string>> aside;
  if (names)
    for (const std::string& name : *names.value)
      if (name.starts_with(prefix)) aside.emplace_back(AsideCount(std::string_view(name).substr(prefix.size())), name);
  std::sort(aside.begin(), aside.end());
  std::vector<std::string> ordered;
  ordered.reserve(aside.size());
  for (auto& entry : aside) ordered.push_back(std::move(entry.second));
  return ordered;
}

// Keeps the few files set aside last from `path`.
void PruneAside(const std::string& folder, const std::string& path) {
  const std::vector<std::string> aside = AsideFiles(folder, path);
  for (std::size_t i = 0; i + ProfileStore::MaxKeptAside < aside.size(); ++i) {
    const std::string old = Files::Combine(folder, aside[i]);
    if (auto s = Files::Delete(old); !s) Log::Warning("Save file " + old + " could not be removed: " + s.message);
  }
}

// "<path>.unreadable-<n>-<UTC time>", n one more than any file set aside
// from the same path so far.
std::string AsideTarget(const std::string& folder, const std::string& path) {
  const std::string prefix = fs::path(path).filename().string() + std::string(ProfileStore::AsideMark);
  std::uint64_t last = 0;
  for (const std::string& name : AsideFiles(folder, path))
    last = std::max(last, AsideCount(std::string_view(name).substr(prefix.size())));
  return path + std::string(ProfileStore::AsideMark) + std::to_string(last + 1) + "-" + AsideStamp();
}

IoStatus SetAsideUnreadable(const std::string& folder) {
  while (!s_Unreadable.empty()) {
    const std::string path = s_Unreadable.front();
    if (Files::Exists(path)) {
      const std::string target = AsideTarget(folder, path);
      if (auto s = Files::Move(path, target); !s)
        return IoStatus::Fail("the unreadable " + path +
                              " could not be kept aside, so nothing was written over it: " + s.message);
      Log::Info("Save file " + path + " could not be read whole and is kept as " + target);
      if (!s_Notice) s_Notice = ProfileStore::AsideNotice{{}, s_FromBackup, false};
      s_Notice->keptFiles.push_back(fs::path(target).filename().string());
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

// Taken before the first read, so the game that holds the folder is the one
// whose profile the reading reflects, or at the first save when the folder
// was not there yet. A folder that cannot be locked at all (a file system
// without locks) is used as before. Another game holding it turns this one
// to memory only, with one warning and a notice.
void TakeFolder() {
  const std::string folder = ProfileStore::Folder();
  if (s_InMemory || folder.empty() || s_Lock.Held()) return;
  std::string error;
  if (s_Lock.Take(folder, error) != Files::FolderLock::State::TakenElsewhere) return;
  s_FolderTaken = true;
  s_InMemory = true;
  s_Unreadable.clear();  // not ours to set aside
  s_Notice = ProfileStore::AsideNotice{{}, false, true};
  Log::Warning("Another game is playing from the data folder " + folder +
               "; this one plays on without saving, so neither loses the other's progress");
}

// Temporary files of saves that never finished (a failed step, or the game
// killed between writing and renaming) are never read. While this game
// holds the folder no other save can be under way, so each save clears
// them first, as the one shared name of older versions was written over.
void SweepTemps(const std::string& folder) {
  if (!s_Lock.Held()) return;
  auto names = Files::List(folder);
  if (!names) return;
  for (const std::string& name : *names.value)
    if (Files::IsTempNameOf(name, ProfileStore::FileName) || Files::IsTempNameOf(name, Engine::Preferences::FileName))
      (void)Files::Delete(Files::Combine(folder, name));
}

IoStatus WriteCurrent(const PlayerProfile& profile) {
  std::string text = profile.ToJson();
  // The writer falls back to "null" when it cannot encode; such a file
  // would only be skipped by the next load.
  if (text.empty() || text.front() != '{') return IoStatus::Fail("the profile could not be encoded");

  const std::string folder = ProfileStore::Folder();
  const std::string main = ProfileStore::FilePath();
  // Its own name, so that a game that did not see the folder's lock (on a
  // file system without locks) never renames this save's file away.
  const std::string temp = ProfileStore::TempPath();
  if (folder.empty()) return IoStatus::Fail("there is no data folder; the profile is kept in memory only");
  if (auto s = Files::CreateDirectories(folder); !s) return s;
  TakeFolder();
  if (s_FolderTaken) return IoStatus::Ok();
  SweepTemps(folder);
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
    if (Files::Exists(Folder())) TakeFolder();
    Loaded loaded = LoadFromDisk();
    // Not ours to set aside while another game holds the folder.
    s_Unreadable = s_FolderTaken ? std::vector<std::string>{} : std::move(loaded.unreadable);
    s_FromBackup = loaded.fromBackup;
    s_Current = std::make_unique<PlayerProfile>(std::move(loaded.profile));
  }
  return *s_Current;
}

std::optional<ProfileStore::AsideNotice> ProfileStore::TakeNotice() {
  auto notice = std::move(s_Notice);
  s_Notice.reset();
  return notice;
}

bool ProfileStore::FolderInUseElsewhere() { return s_FolderTaken; }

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
std::string ProfileStore::TempPath() { return Files::UniqueTempPath(FilePath()); }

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
  // As MarkSeen for each item, without a search of the list per item.
  std::unordered_set<std::string_view> seen(profile.seenItems.begin(), profile.seenItems.end());
  std::vector<std::string> newlySeen;
  for (const auto& item : profile.items)
    if (!item.id.empty() && seen.insert(item.id).second) newlySeen.push_back(item.id);
  profile.seenItems.insert(profile.seenItems.end(), std::make_move_iterator(newlySeen.begin()),
                           std::make_move_iterator(newlySeen.end()));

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
  s_FromBackup = false;
  s_Notice.reset();
  s_Lock.Release();
  s_FolderTaken = false;
}

}  // namespace Velmora::Ossward::Progress
