/*
 * Checks ProfileStore from the outside: a test puts bytes into the fixture's scratch folder, loads
 * or saves through the store, and compares the profile, the captured warnings, the count of Saved
 * signals and the folder's exact contents. The store keeps one loaded profile until Unload, so
 * files and preferences have to be in place before the first Current() of a test, or before
 * LoadAsNewProcess, which unloads first. The tests that care about the order of disk operations
 * install a FaultyFileSystem with no fault set and read its log. The second half is a table of
 * JSON files that run through one shared test body, each with its own check of the migrated
 * profile.
 */
#include <functional>

#include "ProfileTestSupport.h"

namespace Velmora::Ossward::Progress::Testing {
namespace {

using StoreTest = ProfileFolder;

TEST_F(StoreTest, PathsFollowTheFolder) {
  EXPECT_EQ(ProfileStore::FilePath(), MainPath());
  EXPECT_EQ(ProfileStore::BackupPath(), MainPath() + ".bak");
  // A name of its own for every save, made from the main file's.
  const std::string temp = ProfileStore::TempPath();
  // rfind with position 0 can match only at the start, so this is a prefix test; the part after
  // ".tmp-" is left open, and the next line only asks that a second call gives another name.
  EXPECT_EQ(temp.rfind(MainPath() + ".tmp-", 0), 0u) << temp;
  EXPECT_NE(ProfileStore::TempPath(), temp);
  // An empty override makes the store fall back to the application's data path, which the fixture
  // has pointed at a scratch folder of its own.
  ProfileStore::SetFolderOverride({});
  EXPECT_EQ(ProfileStore::FilePath(),
            Engine::Files::Combine(Engine::Application::PersistentDataPath().string(), "profile.json"));
}

TEST_F(StoreTest, NothingOnDiskGivesANewProfileSeededFromTheLegacyPreference) {
  // The fixture leaves the store unloaded, so the preference is set before Current() below does
  // the load that reads it.
  Engine::Preferences::SetInt(ProfileStore::LegacyClearedKey, 7);
  PlayerProfile expected;
  expected.highestCleared = 7;
  EXPECT_EQ(ProfileStore::Current(), expected);
  EXPECT_EQ(ProfileStore::Current().version, 3);
  // Taking over the seed is not a save: the folder stays empty until someone calls Save.
  EXPECT_TRUE(Files().empty());
  EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(StoreTest, LegacySeedDefaultsAndRefusesANegativeStage) {
  EXPECT_EQ(LoadAsNewProcess().highestCleared, 0);
  // The second load sees the changed preference only because LoadAsNewProcess unloads the profile;
  // -3 then comes out as 0.
  Engine::Preferences::SetInt(ProfileStore::LegacyClearedKey, -3);
  EXPECT_EQ(LoadAsNewProcess().highestCleared, 0);
}

TEST_F(StoreTest, TheSeedIsIgnoredWhenAFileReads) {
  Engine::Preferences::SetInt(ProfileStore::LegacyClearedKey, 40);
  // ProfileWithGold leaves highestCleared at its default of 0, so a seed of 40 leaking into a
  // loaded file would show.
  Put("profile.json", ProfileWithGold(5).ToJson());
  EXPECT_EQ(LoadAsNewProcess().highestCleared, 0);
}

TEST_F(StoreTest, BothFilesBrokenWarnTwiceAndStartSeeded) {
  Engine::Preferences::SetInt(ProfileStore::LegacyClearedKey, 12);
  Put("profile.json", "{broken");
  // An empty backup counts as unreadable, not as absent, which is why a second warning is
  // expected.
  Put("profile.json.bak", "");
  const PlayerProfile p = LoadAsNewProcess();
  EXPECT_EQ(p.highestCleared, 12);
  EXPECT_EQ(p.gold, 0);
  ASSERT_EQ(m_Warnings.size(), 2u);
  // Only the start of each warning is compared, since the reason follows it. The main file is
  // tried before the backup, and the warnings keep that order.
  EXPECT_EQ(m_Warnings[0].rfind(ReadWarning(MainPath()), 0), 0u) << m_Warnings[0];
  EXPECT_EQ(m_Warnings[1].rfind(ReadWarning(BackupPath()), 0), 0u) << m_Warnings[1];
}

TEST_F(StoreTest, FirstSaveOfANewProfileWritesOnlyTheMainFileDurably) {
  FaultyFileSystem watch;
  // Installed before the first Current(), so the load passes through it too; reads go to a
  // separate list and leave the log of changes alone.
  Engine::Files::SetFileSystem(&watch);
  ProfileStore::Current().gold = 31;
  ASSERT_TRUE(ProfileStore::Save());
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", ProfileStore::Current().ToJson()}}));
  // No copy step appears because there is no earlier main file to back up. The new bytes go to the
  // temporary name first and reach the real name only by the replace.
  EXPECT_EQ(watch.log, (std::vector<std::string>{"mkdir", "write profile.json.tmp",
                                                 "replace profile.json.tmp profile.json", "sync"}));
  EXPECT_TRUE(watch.AllWritesDurable());
  EXPECT_EQ(m_SavedCount, 1);
}

TEST_F(StoreTest, SaveKeepsThePreviousFileAsBackup) {
  const std::string previous = ProfileWithGold(1).ToJson();
  Put("profile.json", previous);
  // This content must be gone after the save: one earlier generation is kept, not two.
  Put("profile.json.bak", "older");
  FaultyFileSystem watch;
  Engine::Files::SetFileSystem(&watch);
  ProfileStore::Current().gold = 2;
  ASSERT_TRUE(ProfileStore::Save());
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", ProfileStore::Current().ToJson()}, {"profile.json.bak", previous}}));
  // The backup is copied after the temporary file is complete and before the replace, so the main
  // name holds the previous profile until the new one is ready to take its place.
  EXPECT_EQ(watch.log,
            (std::vector<std::string>{"mkdir", "write profile.json.tmp", "copy profile.json profile.json.bak",
                                      "replace profile.json.tmp profile.json", "sync"}));
  EXPECT_EQ(m_SavedCount, 1);
  // LoadAsNewProcess puts the real file system back first, so this load no longer goes through the
  // watch.
  EXPECT_EQ(LoadAsNewProcess().gold, 2);
}

TEST_F(StoreTest, SaveCreatesAMissingFolder) {
  ProfileStore::SetFolderOverride((m_Folder / "deeper" / "still").string());
  ProfileStore::Current().gold = 4;
  ASSERT_TRUE(ProfileStore::Save());
  // Read directly, because the folder picture would show the subfolder only as "<dir>".
  EXPECT_EQ(ReadBytes(m_Folder / "deeper" / "still" / "profile.json"), ProfileStore::Current().ToJson());
}

TEST_F(StoreTest, WithoutADataFolderNothingIsReadOrWrittenAndTheSaveSaysSo) {
  ProfileStore::SetFolderOverride({});
  // With the override empty as well, the store has no folder left to fall back on.
  Engine::Application::SetPersistentDataPath({});
  const fs::path started = fs::current_path();
  // A bare "profile.json" would now resolve to the file put below, so a store that used a relative
  // path would load gold 8 or overwrite that file.
  fs::current_path(m_Folder);
  Put("profile.json", ProfileWithGold(8).ToJson());
  m_Warnings.clear();
  EXPECT_EQ(ProfileStore::Current().gold, 0);
  ProfileStore::Current().gold = 5;
  const IoStatus status = ProfileStore::Save();
  // Restored ahead of the checks, since a failing ASSERT returns at once and TearDown removes the
  // folder.
  fs::current_path(started);
  EXPECT_FALSE(status);
  EXPECT_EQ(m_SavedCount, 0);
  ASSERT_EQ(m_Warnings.size(), 1u);
  EXPECT_NE(m_Warnings[0].find("no data folder"), std::string::npos) << m_Warnings[0];
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", ProfileWithGold(8).ToJson()}}));
}

TEST_F(StoreTest, SaveBeforeAnyLoadWritesNothingButRaisesSaved) {
  // Nothing is loaded, so there is nothing to write; the call still succeeds and listeners are
  // still told.
  ASSERT_TRUE(ProfileStore::Save());
  EXPECT_EQ(m_SavedCount, 1);
  EXPECT_TRUE(Files().empty());
}

TEST_F(StoreTest, InMemoryProfileIsNeverWritten) {
  PlayerProfile p = ProfileWithGold(50);
  ProfileStore::UseInMemory(p);
  EXPECT_EQ(ProfileStore::Current(), p);
  ASSERT_TRUE(ProfileStore::Save());
  ASSERT_TRUE(ProfileStore::Save());
  EXPECT_EQ(m_SavedCount, 2);
  EXPECT_TRUE(Files().empty());

  // Unload also ends the in-memory mode: the next Current() loads from the folder and Save writes
  // to disk again.
  ProfileStore::Unload();
  ProfileStore::Current().gold = 9;
  ASSERT_TRUE(ProfileStore::Save());
  EXPECT_EQ(LoadAsNewProcess().gold, 9);
}

TEST_F(StoreTest, TheCurrentProfileIsOneObjectUntilUnloaded) {
  // Edits made through one reference show through the next, because the address stays the same
  // while the profile is loaded.
  PlayerProfile* first = &ProfileStore::Current();
  first->gold = 3;
  EXPECT_EQ(&ProfileStore::Current(), first);
  EXPECT_EQ(ProfileStore::Current().gold, 3);
  ProfileStore::Unload();
  EXPECT_EQ(ProfileStore::Current().gold, 0);  // nothing was saved
}

TEST_F(StoreTest, ResetStartsOverForgetsTheSeedAndSaves) {
  Put("profile.json", ProfileWithGold(70).ToJson());
  Engine::Preferences::SetInt(ProfileStore::LegacyClearedKey, 9);
  EXPECT_EQ(ProfileStore::Current().gold, 70);
  ASSERT_TRUE(ProfileStore::Reset());
  EXPECT_EQ(ProfileStore::Current(), PlayerProfile());
  // With the key left behind, a later start without a file would be seeded with stage 9 again.
  EXPECT_FALSE(Engine::Preferences::HasKey(ProfileStore::LegacyClearedKey));
  EXPECT_EQ(m_SavedCount, 1);
  // Reset saves like any other change, so the discarded profile with 70 gold survives as the
  // backup.
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", PlayerProfile().ToJson()},
                                  {"profile.json.bak", ProfileWithGold(70).ToJson()}}));
}

TEST_F(StoreTest, RingTableMapsTheTenOldRings) {
  EXPECT_EQ(ProfileStore::RingToArmor.size(), 10u);
  EXPECT_EQ(ProfileStore::ArmorForRing("ring_of_the_jar"), "jar_pack");
  EXPECT_EQ(ProfileStore::ArmorForRing("ring_of_wisdom"), "sage_hood");
  // The lookup is case-sensitive and runs one way, from ring to armour; an unknown id gives an
  // empty string.
  EXPECT_EQ(ProfileStore::ArmorForRing("Ring_of_wisdom"), "");
  EXPECT_EQ(ProfileStore::ArmorForRing("sage_hood"), "");
}

TEST_F(StoreTest, LegacyRenamesTouchOnlyTheQuotedKeyWithItsColon) {
  EXPECT_EQ(ProfileStore::RenameLegacyFields(R"({"equippedRings":[3,0],"extraRingSlot":true})"),
            R"({"equippedArmor":[3,0],"extraArmorSlot":true})");
  // The renaming works on raw text and matches the quotes and the colon as one piece, so a space
  // before the colon, or the same word used as a value, leaves the text alone.
  EXPECT_EQ(ProfileStore::RenameLegacyFields(R"({"equippedRings" :[1],"x":"equippedRings"})"),
            R"({"equippedRings" :[1],"x":"equippedRings"})");
  EXPECT_EQ(ProfileStore::RenameLegacyFields(R"({"EquippedRings":[1]})"), R"({"EquippedRings":[1]})");
}

// One old or odd file, loaded through the store, and what must come out.
struct MigrationCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* file;
  // Runs after the checks common to all cases.
  std::function<void(const PlayerProfile&)> check;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const MigrationCase& c, std::ostream* os) { *os << c.name; }

class StoreMigration : public ProfileFolder, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(StoreMigration, LoadsMigratedAndWarnsNothing) {
  Put("profile.json", GetParam().file);
  const PlayerProfile p = LoadAsNewProcess();
  EXPECT_TRUE(m_Warnings.empty()) << (m_Warnings.empty() ? "" : m_Warnings[0]);
  // Holds for files of any stated version, including the one that says 7.
  EXPECT_EQ(p.version, 3);
  GetParam().check(p);
}

// Files of version 1, or with no version, get skill points of hero level minus one, never below
// zero: level 5 gives 4, level 3 gives 2, level 0 gives 0. The lowest int also gives 0, where a
// plain subtraction would overflow.
INSTANTIATE_TEST_SUITE_P(
    , StoreMigration,
    ::testing::Values(
        MigrationCase{"Version1RecomputesSkillPoints", R"({"version":1,"heroLevel":5,"skillPoints":9})",
                      [](const PlayerProfile& p) { EXPECT_EQ(p.skillPoints, 4); }},
        MigrationCase{"Version1AtLevelZeroHasNoPoints", R"({"version":1,"heroLevel":0,"skillPoints":9})",
                      [](const PlayerProfile& p) { EXPECT_EQ(p.skillPoints, 0); }},
        MigrationCase{"Version1AtTheLowestLevelDoesNotOverflow",
                      R"({"version":1,"heroLevel":-2147483648,"skillPoints":9})",
                      [](const PlayerProfile& p) { EXPECT_EQ(p.skillPoints, 0); }},
        MigrationCase{"NoVersionIsTheOldestFormat", R"({"heroLevel":3,"skillPoints":0})",
                      [](const PlayerProfile& p) { EXPECT_EQ(p.skillPoints, 2); }},
        MigrationCase{"Version2KeepsSkillPoints", R"({"version":2,"heroLevel":5,"skillPoints":9})",
                      [](const PlayerProfile& p) { EXPECT_EQ(p.skillPoints, 9); }},
        MigrationCase{"Version2RingArmourBecomesItsReplacement",
                      R"({"version":2,"items":[{"uid":1,"kind":1,"id":"ring_of_mana","enhancement":4},)"
                      R"({"uid":2,"kind":0,"id":"ring_of_mana","enhancement":0},)"
                      R"({"uid":3,"kind":1,"id":"ring_of_the_jar","enhancement":0}],"nextItemUid":4})",
                      [](const PlayerProfile& p) {
                        // Only armour is renamed; the staff with the same id keeps it, and uids
                        // and enhancements are untouched.
                        EXPECT_EQ(p.items, (std::vector<ItemEntry>{{1, Armor, "mana_helm", 4},
                                                                   {2, Staff, "ring_of_mana", 0},
                                                                   {3, Armor, "jar_pack", 0}}));
                        // Seen marks are taken before the renaming.
                        EXPECT_EQ(p.seenItems, (std::vector<std::string>{"ring_of_mana", "ring_of_the_jar"}));
                      }},
        MigrationCase{"Version2RingMasteryBecomesArmorMasteryEverywhere",
                      R"({"version":2,"skills":[{"id":"ring_mastery","level":2},{"id":"armor_mastery","level":1}],)"
                      R"("skillOffer":["bone_wall","ring_mastery"]})",
                      [](const PlayerProfile& p) {
                        // The two entries are not merged, so the id now occurs twice; the level
                        // reported is 2, not the sum of 3.
                        EXPECT_EQ(p.skills, (std::vector<LevelEntry>{{"armor_mastery", 2}, {"armor_mastery", 1}}));
                        EXPECT_EQ(p.SkillLevel("armor_mastery"), 2);
                        EXPECT_EQ(p.skillOffer, (std::vector<std::string>{"bone_wall", "armor_mastery"}));
                      }},
        MigrationCase{"NewerVersionGetsOnlyTheRepairs",
                      R"({"version":7,"heroLevel":5,"skillPoints":9,"nextItemUid":0,)"
                      R"("items":[{"uid":1,"kind":1,"id":"ring_of_mana","enhancement":0}],)"
                      R"("skills":[{"id":"ring_mastery","level":1}]})",
                      [](const PlayerProfile& p) {
                        EXPECT_EQ(p.skillPoints, 9);
                        // Ids are renamed for older files only, and the skill points stay at 9
                        // where a version 1 file would get 4.
                        EXPECT_EQ(p.items[0].id, "ring_of_mana");
                        EXPECT_EQ(p.skills[0].id, "ring_mastery");
                        // Repairs apply whatever the version: the largest uid is 1, so the counter
                        // of 0 moves to 2.
                        EXPECT_EQ(p.nextItemUid, 2);
                        EXPECT_EQ(p.seenItems, (std::vector<std::string>{"ring_of_mana"}));
                      }},
        MigrationCase{"LegacyRingSlotKeysCarryOver", R"({"version":2,"equippedRings":[3,0],"extraRingSlot":true})",
                      [](const PlayerProfile& p) {
                        // The bag is empty here, yet the 3 survives: loading does not drop
                        // equipped uids that match no item.
                        EXPECT_EQ(p.equippedArmor, (std::vector<int>{3, 0}));
                        EXPECT_TRUE(p.extraArmorSlot);
                      }},
        MigrationCase{"SpacedLegacyKeyIsJustUnknown", R"({"version":2,"equippedRings" : [3,0]})",
                      [](const PlayerProfile& p) { EXPECT_TRUE(p.equippedArmor.empty()); }},
        MigrationCase{"UidCounterGoesPastTheBag",
                      R"({"version":3,"nextItemUid":2,"items":[{"uid":9,"kind":0,"id":"a","enhancement":0},)"
                      R"({"uid":4,"kind":0,"id":"b","enhancement":0}]})",
                      [](const PlayerProfile& p) { EXPECT_EQ(p.nextItemUid, 10); }},
        MigrationCase{"RepeatedAndMissingUidsGetFreshOnes",
                      R"({"version":3,"nextItemUid":3,"equippedStaffs":[5],"items":[)"
                      R"({"uid":5,"kind":0,"id":"a","enhancement":0},{"uid":5,"kind":0,"id":"b","enhancement":0},)"
                      R"({"uid":0,"kind":1,"id":"c","enhancement":0},{"uid":-4,"kind":1,"id":"d","enhancement":0}]})",
                      [](const PlayerProfile& p) {
                        std::vector<int> uids;
                        for (const auto& item : p.items) uids.push_back(item.uid);
                        // The largest uid is 5, so the stored counter of 3 rises to 6. The first
                        // item keeps 5, then the repeat, the 0 and the -4 take 6, 7 and 8, which
                        // leaves the counter at 9.
                        EXPECT_EQ(uids, (std::vector<int>{5, 6, 7, 8}));
                        EXPECT_EQ(p.nextItemUid, 9);
                        // The equipped 5 still means item "a", because the first holder of a
                        // repeated uid keeps it.
                        EXPECT_EQ(p.equippedStaffs, (std::vector<int>{5}));
                      }},
        MigrationCase{"LargestUidLeavesTheCounterAtTheTop",
                      R"({"version":3,"items":[{"uid":2147483647,"kind":0,"id":"a","enhancement":0}]})",
                      [](const PlayerProfile& p) {
                        EXPECT_EQ(p.items[0].uid, 2147483647);
                        // One past the largest int would overflow, so the counter stops at the
                        // maximum, here equal to a uid in use.
                        EXPECT_EQ(p.nextItemUid, 2147483647);
                      }},
        MigrationCase{"SeenItemsAreNotRepeated",
                      R"({"version":3,"seenItems":["a"],"items":[{"uid":1,"kind":0,"id":"a","enhancement":0},)"
                      R"({"uid":2,"kind":0,"id":"","enhancement":0},{"uid":3,"kind":0,"id":"b","enhancement":0}]})",
                      [](const PlayerProfile& p) {
                        // "a" was already marked, the empty id is passed over, and only "b" is
                        // appended.
                        EXPECT_EQ(p.seenItems, (std::vector<std::string>{"a", "b"}));
                      }},
        MigrationCase{"UnknownMembersAndNullsAreSkipped",
                      R"({"version":3,"gold":8,"pets":[1,2],"heroLevel":null,"units":null})",
                      [](const PlayerProfile& p) {
                        EXPECT_EQ(p.gold, 8);
                        // A null leaves the member at its default, which for the hero level is 1,
                        // not 0.
                        EXPECT_EQ(p.heroLevel, 1);
                        EXPECT_TRUE(p.units.empty());
                      }},
        MigrationCase{"DuplicateKeysTakeTheLastValue", R"({"version":3,"gold":1,"gold":2})",
                      [](const PlayerProfile& p) { EXPECT_EQ(p.gold, 2); }},
        MigrationCase{"ByteOrderMarkIsSkipped", "\xEF\xBB\xBF{\"version\":3,\"gold\":6}",
                      [](const PlayerProfile& p) { EXPECT_EQ(p.gold, 6); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Velmora::Ossward::Progress::Testing
