/*
 * Plays the game through its own screens on a profile that already has a history. Each test
 * prepares the shared ProfileStore or its files, boots at Title and taps through StageSelect to a
 * battle or the army screen. The profile has to be in place before Boot, because the open stages
 * and the gold shown are checked against it. Depending on the test, the outcome is read from the
 * screens, from the store in memory, from the saved file, and from the log or the list of sounds.
 */
#include <fstream>

#include "MainRoadSupport.h"

namespace Velmora::Ossward::MainRoad {
namespace {

TEST_F(MainRoadTest, TheFirstBossStageOpensWithBossMusicThenTheBossCall) {
  // With 11 cleared, stage 12 is the next one and so the furthest that is open.
  ProfileStore::Current().highestCleared = 11;
  host->Boot("Title");
  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");
  ASSERT_TRUE(ButtonAt("StageSelect/Grid/Stage_12")->Interactable());
  // Searching from here skips the sounds of the title and the grid. If 3 sounds came before, the
  // music must be at index 3 or later and the call after it; a sound that is not found gives -1
  // and fails the check.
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
// How gtest lists the case, instead of its bytes.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class DamagedProfileTest : public MainRoadTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedProfileTest, TheGameStartsOnWhatCanBeRead) {
  Progress::PlayerProfile earlier;
  earlier.highestCleared = 5;
  earlier.gold = 1234;
  // The text stops inside a key, so it does not parse. The temporary stream closes at the end of
  // the statement, which puts the bytes on disk before the load.
  std::ofstream(ProfileStore::FilePath(), std::ios::trunc) << "{\"gold\": 12, \"highestCle";
  if (GetParam().goodBackup) {
    std::ofstream(ProfileStore::BackupPath(), std::ios::trunc) << earlier.ToJson();
  } else {
    std::ofstream(ProfileStore::BackupPath(), std::ios::trunc) << "not a profile";
  }
  // Drops the profile held in memory, so that the boot has to read the two files just written.
  ProfileStore::Unload();
  host->ClearLog();

  host->Boot("Title");
  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");
  EXPECT_EQ(ProfileStore::Current().highestCleared, GetParam().expectedCleared);
  // A cleared count of 5 opens stage 6 and leaves 7 locked; a new profile with 0 opens stage 1 and
  // leaves 2 locked.
  const int next = GetParam().expectedCleared + 1;
  EXPECT_TRUE(ButtonAt("StageSelect/Grid/Stage_" + std::to_string(next))->Interactable());
  EXPECT_FALSE(ButtonAt("StageSelect/Grid/Stage_" + std::to_string(next + 1))->Interactable());
  EXPECT_GE(host->CountWarnings("profile.json"), 1) << WarningsAndErrors();
  EXPECT_EQ(saveCount, 0);
  std::ifstream main(ProfileStore::FilePath());
  // The extra parentheses round the first iterator matter: without them the line would declare a
  // function.
  std::string text((std::istreambuf_iterator<char>(main)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "{\"gold\": 12, \"highestCle") << "loading never writes";

  // The menus run on it.
  Tap("StageSelect/MenuFrame/TabBar/Tab_Army");
  ExpectScreen("Army");
  // The 12 gold in the cut file must not show up in either case.
  EXPECT_EQ(host->Text("Army/MenuFrame/GoldPill/Gold"), GetParam().goodBackup ? "1,234" : "0");
}

INSTANTIATE_TEST_SUITE_P(MainRoad, DamagedProfileTest,
                         ::testing::Values(Damage{"GoodBackup", true, 5}, Damage{"NothingReadable", false, 0}),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Velmora::Ossward::MainRoad

namespace Velmora::Ossward::MainRoad {
namespace {

TEST_F(MainRoadTest, AVeteranPlaysTheNextStageToAnEndWithOneSave) {
  MakeVeteran(ProfileStore::Current());
  // A fatal failure inside a helper only leaves the helper, so the test has to stop itself here.
  ASSERT_FALSE(HasFatalFailure());
  host->Boot("Title");
  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");
  Tap("StageSelect/Grid/Stage_41");
  ExpectScreen("Battle");
  ASSERT_EQ(Battle()->Stage()->number, 41);
  EXPECT_EQ(Battle()->Staffs().size(), 2u);
  // Counted before the battle is played, since its item rewards go into the same bag.
  const auto heldBefore = ProfileStore::Current().items.size();

  // The limit is 60 * 60 * 6 = 21600 frames, so a battle that is never decided fails below instead
  // of running on.
  const int frames = PlayOut({}, 60 * 60 * 6);
  ASSERT_NE(Sim().Result(), Battle::BattleResult::InProgress) << "undecided after " << frames << " frames";
  EXPECT_TRUE(Shown("BattleHud/ResultPanel"));
  EXPECT_EQ(saveCount, 1);
  const Progress::PlayerProfile& after = ProfileStore::Current();
  // Either outcome is accepted: a win moves the mark from 40 to 41, a loss leaves it at 40.
  EXPECT_EQ(after.highestCleared, Sim().Result() == Battle::BattleResult::Victory ? 41 : 40);
  EXPECT_EQ(after.items.size(), heldBefore + static_cast<std::size_t>(Battle()->Rewards().items));
  const auto saved = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, after);
  EXPECT_EQ(WarningsAndErrors(), "");
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad

namespace Velmora::Ossward::MainRoad {
namespace {

// Gold from the road spent in the army screen: the unit bought there is in
// the next battle's deck and on its summon slots.
TEST_F(MainRoadTest, AUnitUnlockedInTheArmyJoinsTheNextBattle) {
  // 2500 less the 500 expected below makes the price of the unit 2000.
  ProfileStore::Current().gold = 2500;
  host->Boot("Title");
  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");
  Tap("StageSelect/MenuFrame/TabBar/Tab_Army");
  ExpectScreen("Army");
  Tap("Army/Unit_skeleton_archer/BuyButton");
  host->Step();
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(ProfileStore::Current().gold, 500);
  EXPECT_EQ(host->Text("Army/MenuFrame/GoldPill/Gold"), "500");
  const auto saved = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->gold, 500);

  host->TapKey(Key::Escape);
  ExpectScreen("StageSelect");
  Tap("StageSelect/Grid/Stage_1");
  ExpectScreen("Battle");
  std::vector<std::string> deck;
  for (const Data::UnitData* unit : Battle()->Deck()) deck.push_back(unit->id);
  EXPECT_NE(std::find(deck.begin(), deck.end(), "skeleton_archer"), deck.end());
  EXPECT_TRUE(Shown("BattleHud/Summon_skeleton_archer"));
  EXPECT_TRUE(Shown("BattleHud/Summon_skeleton_soldier"));
  // The ghoul was not bought, so its slot must be absent: the bar follows the deck and does not
  // list every unit.
  EXPECT_FALSE(Shown("BattleHud/Summon_ghoul"));
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad

namespace Velmora::Ossward::MainRoad {
namespace {

// Each kind of stage of the first region played by a veteran through the
// screen's own controls comes to an end, shows its panel and saves once.
class StageModeTest : public MainRoadTest, public ::testing::WithParamInterface<int> {};

TEST_P(StageModeTest, PlaysToAnEndWithOneSaveAndNoWarnings) {
  MakeVeteran(ProfileStore::Current());
  ASSERT_FALSE(HasFatalFailure());
  // Chosen before the boot so that the grid holds the low stage numbers, whatever region a profile
  // this far along would open on.
  StageSelection::SetRegion(1);
  host->Boot("Title");
  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");
  Tap("StageSelect/Grid/Stage_" + std::to_string(GetParam()));
  ExpectScreen("Battle");
  ASSERT_EQ(Battle()->Stage()->number, GetParam());
  const int frames = PlayOut({}, 60 * 60 * 6);
  ASSERT_NE(Sim().Result(), Battle::BattleResult::InProgress) << "undecided after " << frames << " frames";
  EXPECT_TRUE(Shown("BattleHud/ResultPanel"));
  EXPECT_EQ(saveCount, 1);
  const auto saved = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, ProfileStore::Current());
  EXPECT_EQ(WarningsAndErrors(), "");
}

// Destiny, escort, graveyard and the region's boss.
INSTANTIATE_TEST_SUITE_P(MainRoad, StageModeTest, ::testing::Values(4, 7, 10, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Stage" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
