// Saving and loading a late-game profile: 500 items, stars on all 120
// stages, every goal counter. The device flush is left out of the figure
// (writes are not made durable and the folder is not synced), so what is
// measured is the game's own work: encoding, decoding, migration and the
// file calls.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"

namespace {

using namespace Velmora::Ossward;
using Progress::PlayerProfile;
using Progress::ProfileStore;

// Hands each call to the real file system with two exceptions: WriteAllText passes false whatever
// flag the caller gave, and SyncDirectory reports success without doing anything. Saves through
// the store therefore take their usual path and never see a failed folder sync.
class NoFlushFileSystem final : public Engine::IFileSystem {
 public:
  bool Exists(const std::string& p) override { return Real().Exists(p); }
  Engine::IoResult<std::string> ReadAllText(const std::string& p) override { return Real().ReadAllText(p); }
  Engine::IoStatus WriteAllText(const std::string& p, std::string_view t, bool) override {
    return Real().WriteAllText(p, t, false);
  }
  Engine::IoStatus Copy(const std::string& a, const std::string& b) override { return Real().Copy(a, b); }
  Engine::IoStatus Delete(const std::string& p) override { return Real().Delete(p); }
  Engine::IoStatus Move(const std::string& a, const std::string& b) override { return Real().Move(a, b); }
  Engine::IoStatus Replace(const std::string& a, const std::string& b) override { return Real().Replace(a, b); }
  Engine::IoStatus CreateDirectories(const std::string& p) override { return Real().CreateDirectories(p); }
  Engine::IoStatus SyncDirectory(const std::string&) override { return Engine::IoStatus::Ok(); }

 private:
  static Engine::IFileSystem& Real() { return Engine::RealFileSystem(); }
};

// Built from constants and loop counters alone, so each call gives the same profile and the save,
// load, encode and decode figures all describe the same data.
PlayerProfile LargeProfile() {
  static const char* const Stats[] = {"Victories",        "EnemiesDefeated", "UnitUpgrades",  "GachaDraws",
                                      "ItemEnhancements", "HighestStage",    "BossesDefeated"};
  PlayerProfile p;
  p.gold = 1234567;
  p.gems = 4321;
  p.heroLevel = 60;
  p.highestCleared = 120;
  p.bossesDefeated = 10;
  for (int i = 0; i < 9; ++i) p.SetUnitLevel("unit_" + std::to_string(i), 20);
  for (int i = 0; i < 24; ++i) p.SetSkillLevel("skill_" + std::to_string(i), 3);
  p.skillOffer = {"skill_1", "skill_2", "skill_3"};
  // 7 is binary 111, so each stage gets its three lowest bits set.
  for (int stage = 1; stage <= 120; ++stage) p.SetStarMask(stage, 7);
  for (int i = 0; i < 500; ++i) {
    // Every third item is armor, starting with the first: uids 1, 4, 7 and so on are armor, the
    // rest are staffs. The equipped lists below depend on this pattern.
    const bool armor = i % 3 == 0;
    // The uid is i + 1, while the name repeats every 40 items. For i = 41 this gives uid 42, a
    // staff named staff_spell_1, with 1 in the last field.
    p.items.push_back({i + 1, armor ? Data::ItemKind::Armor : Data::ItemKind::Staff,
                       (armor ? "armor_piece_" : "staff_spell_") + std::to_string(i % 40), i % 10});
  }
  // One past the last uid handed out above, which is 500. Change it together with the item count.
  p.nextItemUid = 501;
  // These are uids, and they must match the kind of item made above: 2, 3 and 5 come from i = 1, 2
  // and 4, which are staffs, and the armor uids come from i = 0, 3, 6 and 9.
  p.equippedStaffs = {2, 3, 5};
  p.equippedArmor = {1, 4, 7, 10};
  p.adGemClaimedTicks = 639012345678901235LL;
  for (const char* stat : Stats) {
    p.SetTotal(stat, 99999);
    p.SetDaily(stat, 12);
  }
  p.dailyDate = "2026-12-27";
  p.attendanceDate = "2026-12-27";
  for (int i = 0; i < 6; ++i) {
    p.SetAchievementTier("achievement_" + std::to_string(i), 5);
    p.SetAchievementExtraTier("achievement_" + std::to_string(i), 4);
  }
  for (int i = 0; i < 60; ++i) p.seenEnemies.push_back("enemy_" + std::to_string(i));
  // Covers every name the item loop can produce, since its suffix i % 40 also runs from 0 to 39.
  for (int i = 0; i < 40; ++i) {
    p.seenItems.push_back("armor_piece_" + std::to_string(i));
    p.seenItems.push_back("staff_spell_" + std::to_string(i));
  }
  p.starterKitGiven = true;
  return p;
}

// Argument 0: the temporary folder on the disk; 1: a memory file system,
// which also leaves out the writeback that a rename over a file starts on
// some disk file systems.
std::filesystem::path ScratchRoot(std::int64_t where) {
  // Without /dev/shm, argument 1 falls through to the temporary folder, and both arguments then
  // measure the same place.
  if (where == 1 && std::filesystem::is_directory("/dev/shm")) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// Points the process-wide store and file layer at a fresh folder for as long as it lives. Keep
// only one alive at a time: the destructor resets both to their defaults instead of restoring what
// was set before.
struct ScratchFolder {
  std::filesystem::path path;
  NoFlushFileSystem files;
  explicit ScratchFolder(std::int64_t where) {
    // mkdtemp writes the chosen name over the six X characters, so it needs this modifiable string
    // and not a temporary's buffer.
    std::string pattern = (ScratchRoot(where) / "ossward-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
    ProfileStore::SetFolderOverride(path.string());
    Engine::Files::SetFileSystem(&files);
    // Done after both switches, so the next Current() starts from the new folder and not from a
    // profile held in memory.
    ProfileStore::Unload();
  }
  ~ScratchFolder() {
    ProfileStore::Unload();
    // The file layer holds a pointer to the files member, which is destroyed after this body ends,
    // so the pointer must be cleared here.
    Engine::Files::SetFileSystem(nullptr);
    ProfileStore::SetFolderOverride({});
    // The error code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void ProfileSave(benchmark::State& state) {
  ScratchFolder folder(state.range(0));
  const PlayerProfile profile = LargeProfile();
  ProfileStore::Current() = profile;
  // Runs outside the timing so that every timed save finds an earlier file in place. An error set
  // before the loop makes the loop run no iterations.
  if (!ProfileStore::Save()) state.SkipWithError("the first save failed");
  for (auto _ : state) {
    // Makes each saved text differ from the one before.
    ++ProfileStore::Current().gold;
    if (!ProfileStore::Save()) state.SkipWithError("save failed");
  }
  // Measured on the untouched copy, whose gold has seven digits. The saved text has the same
  // length until gold reaches ten million.
  state.counters["bytes"] = static_cast<double>(profile.ToJson().size());
}
BENCHMARK(ProfileSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ProfileLoad(benchmark::State& state) {
  ScratchFolder folder(state.range(0));
  ProfileStore::Current() = LargeProfile();
  if (!ProfileStore::Save()) state.SkipWithError("the save failed");
  for (auto _ : state) {
    // Discards the profile in memory, so the Current() call below has to read and decode the file
    // again.
    ProfileStore::Unload();
    benchmark::DoNotOptimize(ProfileStore::Current().gold);
  }
  // Catches a load that quietly ended in some other profile, which would give a fast but
  // meaningless time.
  if (ProfileStore::Current().items.size() != 500) state.SkipWithError("the load lost items");
}
BENCHMARK(ProfileLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ProfileEncode(benchmark::State& state) {
  const PlayerProfile profile = LargeProfile();
  for (auto _ : state) benchmark::DoNotOptimize(profile.ToJson());
}
BENCHMARK(ProfileEncode)->Unit(benchmark::kMicrosecond);

// The text is made once, outside the timing. Each iteration decodes into a new profile, so nothing
// is left from the previous round, and building and freeing that profile is part of the figure.
void ProfileDecode(benchmark::State& state) {
  const std::string text = LargeProfile().ToJson();
  for (auto _ : state) {
    PlayerProfile profile;
    std::string error;
    benchmark::DoNotOptimize(PlayerProfile::FromJson(text, profile, error));
  }
}
BENCHMARK(ProfileDecode)->Unit(benchmark::kMicrosecond);

// The most work a profile file can ask of a load: just under the 16 MiB cap,
// filled with distinct items (about 190,000), of which the loader takes the
// first PlayerProfile::MaxItems.
void ProfileLoadLargestBag(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);  // the one warning of each load is expected
  ScratchFolder folder(1);
  PlayerProfile huge;
  std::string text;
  for (int uid = 1;; ++uid) {
    huge.items.push_back({uid, Data::ItemKind::Staff, "staff_spell_" + std::to_string(uid), 0});
    // Encoding the whole bag is costly, so the size is checked only every 4096 items. The 512 KiB
    // margin must exceed what one such batch adds: at roughly 88 bytes an item that is about
    // 360,000 bytes against 524,288, so the text passes the threshold but stays under the cap.
    if (uid % 4096 == 0 && (text = huge.ToJson()).size() > ProfileStore::MaxFileBytes - (512u << 10)) break;
  }
  // Written straight to the store's path and not through Save, so the file holds exactly this
  // text.
  if (!Engine::Files::WriteAllText(ProfileStore::FilePath(), text)) state.SkipWithError("the file was not written");
  for (auto _ : state) {
    ProfileStore::Unload();
    benchmark::DoNotOptimize(ProfileStore::Current().gold);
  }
  if (ProfileStore::Current().items.size() != PlayerProfile::MaxItems) state.SkipWithError("the bag was not bounded");
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["itemsInFile"] = static_cast<double>(huge.items.size());
  Engine::Log::SetEchoToStderr(true);
}
BENCHMARK(ProfileLoadLargestBag)->Unit(benchmark::kMillisecond);

}  // namespace
