// Files that the store cannot or must not read, and what it keeps of them:
// a file too large to read, memory running out while reading, a damaged
// file with no backup, a file the player may not read, and links put in
// the save folder.

#include <algorithm>
#include <cstdint>
#include <new>

#include "../engine/NamedPipes.h"
#include "ProfileTestSupport.h"
#include "engine/core/Clock.h"

namespace Velmora::Ossward::Progress::Testing {
// See ProfileAllocationFault.cpp.
void FailNextLargeAllocation(std::size_t bytes);
bool LargeAllocationArmed();
}  // namespace Velmora::Ossward::Progress::Testing

namespace Velmora::Ossward::Progress::Testing {
namespace {

// A valid profile of at least the given size: a codex of many enemies.
std::string LargeProfile(std::size_t atLeast) {
  std::string text = R"({"version":3,"gold":9,"seenEnemies":[)";
  text.reserve(atLeast + 64);
  for (int i = 0; text.size() < atLeast; ++i) {
    if (i > 0) text += ',';
    text += "\"enemy_" + std::to_string(i) + "\"";
  }
  return text + "]}";
}

class KeepSafe : public ProfileFolder {
 protected:
  void TearDown() override {
    FailNextLargeAllocation(0);
    Engine::Clock::ClearOverride();
    ProfileFolder::TearDown();
  }

  // Every call to the clock is one second later, so files set aside get
  // names in the order they were made.
  void TickingClock() {
    Engine::Clock::SetOverride(
        [t = std::int64_t{Engine::Clock::ToTicks({2026, 12, 27, 23, 0, 0, 0})}]() mutable {
          return t += Engine::Clock::TicksPerSecond;
        },
        0);
  }

  void ExpectOneReadWarning(const std::string& part) const {
    ASSERT_EQ(m_Warnings.size(), 1u);
    EXPECT_EQ(m_Warnings[0].rfind(ReadWarning(MainPath()), 0), 0u) << m_Warnings[0];
    EXPECT_NE(m_Warnings[0].find(part), std::string::npos) << m_Warnings[0];
  }
};

TEST_F(KeepSafe, AProfileAboveTheSizeCapIsRefusedUnreadAndTheBackupLoads) {
  const std::string huge = LargeProfile(ProfileStore::MaxFileBytes + 1);
  Put("profile.json", huge);
  Put("profile.json.bak", ProfileWithGold(77).ToJson());

  // Stands for a memory limit: the first allocation of a megabyte or more
  // fails. Refused before reading, the file never needs one.
  FailNextLargeAllocation(1u << 20);
  int gold = 0;
  EXPECT_NO_THROW(gold = ProfileStore::Current().gold);
  EXPECT_TRUE(LargeAllocationArmed()) << "the oversized file was read into memory";
  FailNextLargeAllocation(0);

  EXPECT_EQ(gold, 77);
  ExpectOneReadWarning("larger than the limit of 16777216 bytes");

  // The refused file is the player's: the next save keeps it aside whole.
  ASSERT_TRUE(ProfileStore::Save());
  const FolderBytes after = Files();
  ASSERT_EQ(after.count("profile.json.unreadable-1"), 1u) << Describe(after);
  EXPECT_TRUE(after.at("profile.json.unreadable-1") == huge);
  EXPECT_EQ(after.at("profile.json"), ProfileStore::Current().ToJson());
}

TEST_F(KeepSafe, MemoryRunningOutWhileReadingMakesTheFileUnreadableNotAFailedLoad) {
  const std::string large = LargeProfile(2u << 20);
  struct Case {
    const char* name;
    std::size_t failFrom;  // the first allocation of at least this size fails
  } cases[] = {
      {"while reading the text", 1u << 20},
      {"while parsing it", large.size() + 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_Warnings.clear();
    ProfileStore::Unload();
    Put("profile.json", large);
    Put("profile.json.bak", ProfileWithGold(77).ToJson());
    FailNextLargeAllocation(c.failFrom);
    int gold = 0;
    EXPECT_NO_THROW(gold = ProfileStore::Current().gold);
    EXPECT_FALSE(LargeAllocationArmed()) << "the case never ran short of memory";
    FailNextLargeAllocation(0);
    EXPECT_EQ(gold, 77);
    ASSERT_EQ(m_Warnings.size(), 1u);
    EXPECT_EQ(m_Warnings[0].rfind(ReadWarning(MainPath()), 0), 0u) << m_Warnings[0];
  }
  // With memory to spare the same file reads.
  m_Warnings.clear();
  EXPECT_EQ(LoadAsNewProcess().gold, 9);
  EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(KeepSafe, AnUnreadableMainFileWithoutABackupSurvivesEveryLaterSave) {
  // One value out of range, as a newer version of the game might write.
  const std::string old = R"({"version":4,"gold":99999999999,"heroLevel":40})";
  Put("profile.json", old);
  EXPECT_EQ(ProfileStore::Current().gold, 0);
  ExpectOneReadWarning("keeps it aside as profile.json.unreadable-");

  for (int i = 1; i <= 12; ++i) {
    ProfileStore::Current().gold = i;
    ASSERT_TRUE(ProfileStore::Save()) << i;
    EXPECT_EQ(Files().at("profile.json.unreadable-1"), old) << "after save " << i;
  }
  // A later start reads its own file and sets nothing more aside.
  EXPECT_EQ(LoadAsNewProcess().gold, 12);
  for (int i = 13; i <= 15; ++i) {
    ProfileStore::Current().gold = i;
    ASSERT_TRUE(ProfileStore::Save());
  }
  const FolderBytes after = Files();
  EXPECT_EQ(after.size(), 3u) << Describe(after);
  EXPECT_EQ(after.at("profile.json.unreadable-1"), old);
}

TEST_F(KeepSafe, OnlyTheNewestFewUnreadableFilesAreKept) {
  TickingClock();
  for (int round = 0; round < 6; ++round) {
    Put("profile.json", "damaged " + std::to_string(round));
    ProfileStore::Unload();
    ProfileStore::Current().gold = round;
    ASSERT_TRUE(ProfileStore::Save()) << round;
  }
  FolderBytes aside;
  for (const auto& [name, bytes] : Files())
    if (name.find(".unreadable-") != std::string::npos) aside[name] = bytes;
  EXPECT_EQ(aside, (FolderBytes{{"profile.json.unreadable-1", "damaged 3"},
                                {"profile.json.unreadable-2", "damaged 4"},
                                {"profile.json.unreadable-3", "damaged 5"}}));
  EXPECT_EQ(ProfileStore::MaxKeptAside, 3);
}

TEST_F(KeepSafe, ADamagedBackupBehindADamagedMainFileIsKeptAsideToo) {
  Put("profile.json", "main garbage");
  Put("profile.json.bak", "backup garbage");
  EXPECT_EQ(ProfileStore::Current().gold, 0);
  EXPECT_EQ(m_Warnings.size(), 2u);
  for (int i = 1; i <= 3; ++i) {
    ProfileStore::Current().gold = i;
    ASSERT_TRUE(ProfileStore::Save());
  }
  const FolderBytes after = Files();
  EXPECT_EQ(after.at("profile.json.unreadable-1"), "main garbage");
  EXPECT_EQ(after.at("profile.json.bak.unreadable-1"), "backup garbage");
}

// Permission and device errors, injected because the tests may run with
// rights that no permission bit stops.
TEST_F(KeepSafe, AFileThatCannotBeReadWarnsAndIsNeverWrittenOver) {
  const std::string mine = ProfileWithGold(5).ToJson();
  struct Case {
    const char* name;
    bool folderHidden;  // the folder cannot be searched: nothing even seems to exist
  } cases[] = {{"the file is not ours to read", false}, {"the folder cannot be searched", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_Warnings.clear();
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    Put("profile.json", mine);
    FaultyFileSystem denied;
    denied.readFaults["profile.json"] = "cannot open " + MainPath() + ": Permission denied";
    denied.hideFaulted = c.folderHidden;
    Engine::Files::SetFileSystem(&denied);
    ProfileStore::Unload();
    EXPECT_EQ(ProfileStore::Current().gold, 0);
    ExpectOneReadWarning("Permission denied");

    // Now readable again, but the game plays on with the new profile: its
    // save must put the player's file aside, not over.
    Engine::Files::SetFileSystem(nullptr);
    ProfileStore::Current().gold = 6;
    ASSERT_TRUE(ProfileStore::Save());
    ProfileStore::Current().gold = 7;
    ASSERT_TRUE(ProfileStore::Save());
    EXPECT_EQ(Files().at("profile.json.unreadable-1"), mine);
  }
}

TEST_F(KeepSafe, WhenTheUnreadableFileCannotBeMovedAsideTheSaveFailsAndWritesNothingOverIt) {
  Put("profile.json", "garbage");
  ProfileStore::Current().gold = 3;
  m_Warnings.clear();
  FaultyFileSystem faulty;
  faulty.fault = FaultyFileSystem::Mode::Refuse;
  faulty.faultStep = FaultyFileSystem::Step::Move;
  Engine::Files::SetFileSystem(&faulty);
  const IoStatus status = ProfileStore::Save();
  EXPECT_FALSE(status);
  EXPECT_NE(status.message.find("could not be kept aside"), std::string::npos) << status.message;
  EXPECT_EQ(m_SavedCount, 0);
  EXPECT_EQ(Files(),
            (FolderBytes{{"profile.json", "garbage"}, {"profile.json.tmp", ProfileStore::Current().ToJson()}}));

  Engine::Files::SetFileSystem(nullptr);
  ASSERT_TRUE(ProfileStore::Save());
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", ProfileStore::Current().ToJson()},
                                  {"profile.json.unreadable-1", "garbage"}}));
}

TEST_F(KeepSafe, LinksInTheSaveFolderAreReplacedNeverWrittenThrough) {
  const fs::path outside = m_Root / "outside";
  fs::create_directories(outside);
  WriteBytes(outside / "tmp-target", "precious one");
  WriteBytes(outside / "bak-target", "precious two");
  const std::string first = ProfileWithGold(1).ToJson();
  Put("profile.json", first);
  fs::create_symlink(outside / "tmp-target", m_Folder / "profile.json.tmp");
  fs::create_symlink(outside / "bak-target", m_Folder / "profile.json.bak");

  ProfileStore::Current().gold = 2;
  ASSERT_TRUE(ProfileStore::Save());
  EXPECT_EQ(ReadBytes(outside / "tmp-target"), "precious one");
  EXPECT_EQ(ReadBytes(outside / "bak-target"), "precious two");
  EXPECT_FALSE(fs::is_symlink(m_Folder / "profile.json"));
  EXPECT_FALSE(fs::is_symlink(m_Folder / "profile.json.bak"));
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", ProfileStore::Current().ToJson()}, {"profile.json.bak", first}}));

  // A stale link to nowhere creates nothing outside either.
  fs::create_symlink(outside / "new-file", m_Folder / "profile.json.tmp");
  ASSERT_TRUE(ProfileStore::Save());
  EXPECT_FALSE(fs::exists(outside / "new-file"));
  EXPECT_FALSE(fs::exists(m_Folder / "profile.json.tmp"));
}

// The clock set back (by hand, or a phone whose battery ran flat) must not
// make the file set aside last look the oldest and lose it at once.
TEST_F(KeepSafe, TheFileSetAsideLastSurvivesAClockThatGoesBack) {
  // Three files set aside by an older version while the clock said 2027.
  for (const char* stamp : {"20270301-100000", "20270302-100000", "20270303-100000"})
    Put(std::string("profile.json.unreadable-") + stamp, std::string("from ") + stamp);
  // Every call to the clock is an hour earlier than the one before.
  Engine::Clock::SetOverride(
      [t = std::int64_t{Engine::Clock::ToTicks({2026, 6, 1, 12, 0, 0, 0})}]() mutable {
        return t -= 3600 * Engine::Clock::TicksPerSecond;
      },
      0);
  for (int round = 0; round < 5; ++round) {
    Put("profile.json", "damaged " + std::to_string(round));
    ProfileStore::Unload();
    ProfileStore::Current().gold = round;
    ASSERT_TRUE(ProfileStore::Save()) << round;
    // The file just set aside is there, whatever its time says.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(m_Folder))
      kept = kept || ReadBytes(entry.path()) == "damaged " + std::to_string(round);
    EXPECT_TRUE(kept) << "round " << round << ":\n" << Describe(Files());
  }
  std::vector<std::string> aside;
  for (const auto& entry : fs::directory_iterator(m_Folder))
    if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
      aside.push_back(ReadBytes(entry.path()));
  std::sort(aside.begin(), aside.end());
  EXPECT_EQ(aside, (std::vector<std::string>{"damaged 2", "damaged 3", "damaged 4"}));
}

// A named pipe where a save file should be would keep the first read of the
// profile waiting for ever; it is refused at once, as a damaged file is.
TEST_F(KeepSafe, ANamedPipeInPlaceOfASaveFileIsRefusedAtOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> pipes;
    std::string mainBytes;  // written when the main file is no pipe
    int gold;               // what the load gives
  } cases[] = {
      {"main file", {"profile.json"}, "", 77},
      {"backup beside a damaged main file", {"profile.json.bak"}, "damaged", 0},
      {"both", {"profile.json", "profile.json.bak"}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(m_Folder)) fs::remove(entry.path());
    ProfileStore::Unload();
    m_Warnings.clear();
    std::vector<fs::path> pipes;
    for (const std::string& name : c.pipes) {
      pipes.push_back(m_Folder / name);
      ASSERT_TRUE(Velmora::Ossward::Testing::MakeNamedPipe(pipes.back()));
    }
    if (!c.mainBytes.empty()) Put("profile.json", c.mainBytes);
    if (std::find(c.pipes.begin(), c.pipes.end(), "profile.json.bak") == c.pipes.end())
      Put("profile.json.bak", ProfileWithGold(77).ToJson());
    int gold = -1;
    EXPECT_TRUE(Velmora::Ossward::Testing::EndsWithoutAWriter(pipes, [&] { gold = ProfileStore::Current().gold; }));
    EXPECT_EQ(gold, c.gold);
    const auto refused = std::count_if(m_Warnings.begin(), m_Warnings.end(), [](const std::string& w) {
      return w.find("it is not a regular file") != std::string::npos;
    });
    EXPECT_EQ(refused, static_cast<long>(c.pipes.size()));
  }
}

// A bag far beyond what play fills is cut to what the game takes, with one
// warning; the file itself goes aside whole at the next save.
TEST_F(KeepSafe, ABagLargerThanTheGameTakesLoadsItsFirstItemsAndKeepsTheFileWhole) {
  PlayerProfile huge = ProfileWithGold(5);
  huge.items.clear();
  for (int uid = 1; uid <= static_cast<int>(PlayerProfile::MaxItems) + 500; ++uid)
    huge.items.push_back({uid, Staff, "staff_" + std::to_string(uid % 7), 0});
  huge.nextItemUid = static_cast<int>(huge.items.size()) + 1;
  const std::string text = huge.ToJson();
  Put("profile.json", text);
  const PlayerProfile& loaded = ProfileStore::Current();
  EXPECT_EQ(loaded.items.size(), PlayerProfile::MaxItems);
  EXPECT_EQ(loaded.items.back().uid, static_cast<int>(PlayerProfile::MaxItems));
  EXPECT_EQ(loaded.gold, 5);
  ASSERT_EQ(m_Warnings.size(), 1u);
  EXPECT_NE(m_Warnings[0].find(std::to_string(PlayerProfile::MaxItems + 500) + " items"), std::string::npos)
      << m_Warnings[0];
  ASSERT_TRUE(ProfileStore::Save());
  const FolderBytes after = Files();
  ASSERT_EQ(after.count("profile.json.unreadable-1"), 1u) << Describe(after);
  EXPECT_TRUE(after.at("profile.json.unreadable-1") == text);
  EXPECT_EQ(LoadAsNewProcess().items.size(), PlayerProfile::MaxItems);
}

// What the next screen tells the player once a save has set files aside.
TEST_F(KeepSafe, ASaveThatSetsFilesAsideLeavesOneNoticeNamingThem) {
  struct Case {
    const char* name;
    std::string backup;  // empty: none
    bool fromBackup;
    std::size_t kept;
  } cases[] = {
      {"good backup", ProfileWithGold(77).ToJson(), true, 1},
      {"no backup", "", false, 1},
      {"damaged backup", "garbage too", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(m_Folder)) fs::remove(entry.path());
    ProfileStore::Unload();
    Put("profile.json", "damaged");
    if (!c.backup.empty()) Put("profile.json.bak", c.backup);
    (void)ProfileStore::Current();
    EXPECT_FALSE(ProfileStore::TakeNotice()) << "nothing is set aside before a save";
    ASSERT_TRUE(ProfileStore::Save());
    const auto notice = ProfileStore::TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->fromBackup, c.fromBackup);
    EXPECT_FALSE(notice->folderInUse);
    ASSERT_EQ(notice->keptFiles.size(), c.kept);
    EXPECT_EQ(ReadBytes(m_Folder / notice->keptFiles[0]), "damaged");
    EXPECT_EQ(notice->keptFiles[0].rfind("profile.json.unreadable-1-", 0), 0u) << notice->keptFiles[0];
    EXPECT_FALSE(ProfileStore::TakeNotice()) << "told once";
    ASSERT_TRUE(ProfileStore::Save());
    EXPECT_FALSE(ProfileStore::TakeNotice()) << "a later save sets nothing aside";
  }
}

}  // namespace
}  // namespace Velmora::Ossward::Progress::Testing
