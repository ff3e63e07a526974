#include <fstream>

#include "MainRoadSupport.h"

namespace Velmora::Ossward::MainRoad {
namespace {

TEST_F(MainRoadTest, TheFirstBossStageOpensWithBossMusicThenTheBossCall) {
  ProfileStore::Current().highestCleared = 11;
  host->Boot("Title");
  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");
  ASSERT_TRUE(ButtonAt("StageSelect/Grid/Stage_12")->Interactable());
  const int from = static_cast<int>(SoundsPlayed().size());
  Tap("StageSelect/Grid/Stage_12");
  ExpectScreen("Battle");
  EXPECT_EQ(Battle()->Stage()->number, 12);
  const int music = IndexOf("bgm_boss", from);
  const int call = IndexOf("boss_appear", from);
  EXPECT_GE(music, from);
  EXPECT_GT(call, music);
  EXPECT_EQ(IndexOf("bgm_battle", from), -1);
  EXPECT_EQ(WarningsAndErrors(), "");
}

// What a player finds after the profile file was damaged between two runs:
// the backup when it reads, else a new profile; the damaged files stay as
// they were until the next save.
struct Damage {
  const char* name;
  bool goodBackup;
  int expectedCleared;
};

class DamagedProfileTest : public MainRoadTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedProfileTest, TheGameStartsOnWhatCanBeRead) {
  Progress::PlayerProfile earlier;
  earlier.highestCleared = 5;
  earlier.gold = 1234;
  std::ofstream(ProfileStore::FilePath(), std::ios::trunc) << "{\"gold\": 12, \"highestCle";
  if (GetParam().goodBackup) {
    std::ofstream(ProfileStore::BackupPath(), std::ios::trunc) << earlier.ToJson();
  } else {
    std::ofstream(ProfileStore::BackupPath(), std::ios::trunc) << "not a profile";
  }
  ProfileStore::Unload();
  host->ClearLog();

  host->Boot("Title");
  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");
  EXPECT_EQ(ProfileStore::Current().highestCleared, GetParam().expectedCleared);
  const int next = GetParam().expectedCleared + 1;
  EXPECT_TRUE(ButtonAt("StageSelect/Grid/Stage_" + std::to_string(next))->Interactable());
  EXPECT_FALSE(ButtonAt("StageSelect/Grid/Stage_" + std::to_string(next + 1))->Interactable());
  EXPECT_GE(host->CountWarnings("profile.json"), 1) << WarningsAndErrors();
  EXPECT_EQ(saveCount, 0);
  std::ifstream main(ProfileStore::FilePath());
  std::string text((std::istreambuf_iterator<char>(main)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "{\"gold\": 12, \"highestCle") << "loading never writes";

  // The menus run on it.
  Tap("StageSelect/MenuFrame/TabBar/Tab_Army");
  ExpectScreen("Army");
  EXPECT_EQ(host->Text("Army/MenuFrame/GoldPill/Gold"), GetParam().goodBackup ? "1,234" : "0");
}

INSTANTIATE_TEST_SUITE_P(MainRoad, DamagedProfileTest,
                         ::testing::Values(Damage{"GoodBackup", true, 5}, Damage{"NothingReadable", false, 0}),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
