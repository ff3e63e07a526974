// Two games on one data folder, and the temporary files of saves: the first
// game holds the folder, the second says so once and plays without saving,
// and no save ever renames another save's temporary file.

#include "ProfileTestSupport.h"

namespace Velmora::Ossward::Progress::Testing {
namespace {

using FolderLockTest = ProfileFolder;

TEST_F(FolderLockTest, ASecondGameOnTheFolderSaysSoOnceAndSavesNothing) {
  const std::string first = ProfileWithGold(40).ToJson();
  Put("profile.json", first);
  Engine::Files::FolderLock other;  // the game that was there first
  std::string error;
  ASSERT_EQ(other.Take(m_Folder.string(), error), Engine::Files::FolderLock::State::Held) << error;

  EXPECT_EQ(ProfileStore::Current().gold, 40) << "it still plays the profile";
  EXPECT_TRUE(ProfileStore::FolderInUseElsewhere());
  for (int victory = 1; victory <= 3; ++victory) {
    ProfileStore::Current().gold += 10;
    EXPECT_TRUE(ProfileStore::Save());
  }
  EXPECT_EQ(m_SavedCount, 3) << "screens still redraw after each save";
  ASSERT_EQ(m_Warnings.size(), 1u);
  EXPECT_NE(m_Warnings[0].find("Another game is playing from the data folder " + m_Folder.string()), std::string::npos)
      << m_Warnings[0];
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", first}})) << "the other game's file is left as it was";
  const auto notice = ProfileStore::TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->folderInUse);
  EXPECT_FALSE(ProfileStore::TakeNotice());

  // Once the other game has gone, the next start holds the folder and saves.
  other.Release();
  ProfileStore::Unload();
  ProfileStore::Current().gold = 90;
  ASSERT_TRUE(ProfileStore::Save());
  EXPECT_FALSE(ProfileStore::FolderInUseElsewhere());
  EXPECT_EQ(LoadAsNewProcess().gold, 90);
}

TEST_F(FolderLockTest, TheGameThatHoldsTheFolderKeepsOthersOut) {
  (void)ProfileStore::Current();
  Engine::Files::FolderLock second;
  std::string error;
  EXPECT_EQ(second.Take(m_Folder.string(), error), Engine::Files::FolderLock::State::TakenElsewhere);
  EXPECT_NE(error.find(m_Folder.string()), std::string::npos) << error;
  ProfileStore::Unload();
  EXPECT_EQ(second.Take(m_Folder.string(), error), Engine::Files::FolderLock::State::Held) << error;
}

TEST_F(FolderLockTest, AFolderMadeByTheFirstSaveIsHeldFromThen) {
  fs::remove_all(m_Folder);
  ProfileStore::Current().gold = 3;
  ASSERT_TRUE(ProfileStore::Save());
  Engine::Files::FolderLock second;
  std::string error;
  EXPECT_EQ(second.Take(m_Folder.string(), error), Engine::Files::FolderLock::State::TakenElsewhere);
}

// Another game's save in progress (on a file system that keeps no locks)
// writes a temporary file of its own; this one's never has that name, and
// what a killed game left behind is cleared while the folder is held.
TEST_F(FolderLockTest, EverySaveWritesItsOwnTemporaryFileAndClearsOnesLeftBehind) {
  FaultyFileSystem watch;
  Engine::Files::SetFileSystem(&watch);
  std::vector<std::string> temps;
  for (int gold = 1; gold <= 2; ++gold) {
    const std::string temp = ProfileStore::TempPath();
    temps.push_back(temp);
    EXPECT_EQ(temp.rfind(MainPath() + ".tmp-", 0), 0u) << temp;
  }
  EXPECT_NE(temps[0], temps[1]);

  Put("profile.json.tmp", "left by an older version");
  Put("profile.json.tmp-1-1", "left by a game killed mid-save");
  Put("prefs.json.tmp-1-2", "{}");
  Put("profile.json.unreadable-1-20270101-000000", "kept aside, not a temporary file");
  ProfileStore::Current().gold = 5;
  ASSERT_TRUE(ProfileStore::Save());
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", ProfileStore::Current().ToJson()},
                                  {"profile.json.unreadable-1", "kept aside, not a temporary file"}}));
}

}  // namespace
}  // namespace Velmora::Ossward::Progress::Testing
