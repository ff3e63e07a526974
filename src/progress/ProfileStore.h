#pragma once
// The current player profile and its file.
//
// Saving never leaves the folder without a readable profile: the new text is
// written and flushed to a temporary file of its own ("profile.json.tmp-"
// and a name no other save uses), the previous file is copied to
// "profile.json.bak", and the temporary file is then renamed over the main
// file in one step, after which the folder itself is flushed. A crash or a
// power cut at any moment leaves either the old or the new profile in
// "profile.json" (or, if the main file was already damaged, the good
// backup).
//
// Loading reads the main file, then the backup, then starts a new profile;
// it never writes. A missing file is a first start; a file that exists but
// cannot be read (damaged, from a newer version, too large, not ours to
// read) logs one warning and is skipped, and the next save first renames it
// aside to "<name>.unreadable-<n>-<UTC time>", where no save ever writes, so
// the player's bytes are never lost to the new profile; a file read only in
// part (a bag larger than the game takes) goes aside the same way. The few
// files set aside last (by n, never by the clock) are kept, and the player
// is told once. Failures of a save come back as a status: the in-memory
// profile is kept as it is, `Saved` is not raised, and the next save writes
// it. A save whose only failure is flushing the folder after the rename is
// a save: the new file is in place.
//
// The first load takes an advisory lock on the folder. A second game on the
// same folder finds it taken, says so once, and plays on in memory.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Event.h"
#include "engine/core/Files.h"
#include "progress/PlayerProfile.h"

namespace Velmora::Ossward::Progress {

class ProfileStore {
 public:
  static constexpr std::string_view FileName = "profile.json";
  // Where an older version of the game kept the highest cleared stage.
  static constexpr std::string_view LegacyClearedKey = "campaign.cleared";
  // Far above any real profile; a larger file is refused unread.
  static constexpr std::size_t MaxFileBytes = 16u << 20;
  // Unreadable files set aside per file name; the oldest goes first.
  static constexpr int MaxKeptAside = 3;
  static constexpr std::string_view AsideMark = ".unreadable-";

  // What the player is told once, on the next screen: the files a save set
  // aside (names in the data folder) and whether the game went on from the
  // backup or afresh; or that another game holds the folder.
  struct AsideNotice {
    std::vector<std::string> keptFiles;
    bool fromBackup = false;
    bool folderInUse = false;
  };
  // The notice waiting to be shown, at most once; none afterwards.
  static std::optional<AsideNotice> TakeNotice();
  // Another game held the data folder at the load: nothing is saved.
  static bool FolderInUseElsewhere();

  // The old ring items and the armour pieces that replaced them.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> RingToArmor{{
      {"ring_of_wisdom", "sage_hood"},
      {"ring_of_greed", "robbers_gloves"},
      {"ring_of_fortune", "lucky_cloak"},
      {"ring_of_bones", "bone_plate"},
      {"ring_of_regrowth", "moss_robe"},
      {"ring_of_swiftness", "bat_boots"},
      {"ring_of_mana", "mana_helm"},
      {"ring_of_prayer", "dark_vestment"},
      {"ring_of_souls", "soul_belt"},
      {"ring_of_the_jar", "jar_pack"},
  }};

  // Raised at the end of every successful Save, in subscription order.
  static inline Event<> Saved;

  // Loaded on first use; never missing.
  static PlayerProfile& Current();

  // Writes the current profile (nothing in memory-only mode or before
  // anything was loaded) and raises Saved. On failure: nothing raised, one
  // warning logged, the status names the step that failed.
  static Engine::IoStatus Save();

  // Empty means the application's persistent data folder. With neither,
  // nothing is read (a new profile starts) and every save fails, rather
  // than using whatever folder the game was started in.
  static const std::string& FolderOverride();
  static void SetFolderOverride(std::string folder);
  static std::string Folder();
  static std::string FilePath();
  static std::string BackupPath();
  // A fresh name at every call: "<FilePath>.tmp-<process>-<count>".
  static std::string TempPath();

  // The steps of loading, public so that tools and tests can run them one by
  // one. Load reads main file, backup, or makes a seeded new profile.
  static PlayerProfile Load();
  // None when the file is missing (silently) or unreadable (with a warning).
  // Never throws, not even when memory runs out.
  static std::optional<PlayerProfile> Read(const std::string& path);
  // Repairs any profile read from disk and brings older formats up to date.
  static void Migrate(PlayerProfile& profile);
  static std::string RenameLegacyFields(std::string json);
  // The armour id that replaced an old ring id, or empty.
  static std::string_view ArmorForRing(std::string_view ringId);

  // Starts over: a new profile, the legacy seed forgotten, then a save.
  static Engine::IoStatus Reset();
  // Later saves write nothing but still raise Saved.
  static void UseInMemory(PlayerProfile profile);
  // Drops the current profile (and the folder's lock, and any notice); the
  // next Current loads from disk again.
  static void Unload();
};

}  // namespace Velmora::Ossward::Progress
