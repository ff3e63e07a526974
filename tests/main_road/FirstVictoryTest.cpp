#include "MainRoadSupport.h"
#include "data/ContentLoader.h"

namespace Velmora::Ossward::MainRoad {
namespace {

using Battle::BattleResult;

// What a brand-new player takes into the first battle: the free unit alone
// and the starter staffs, equipped in order; the kit reaches the disk with
// the battle's one save.
TEST_F(MainRoadTest, ANewPlayerMarchesWithTheFreeUnitAndTheStarterStaffs) {
  WalkIntoFirstBattle();
  // A failed ASSERT inside a helper returns from the helper alone, so the test has to ask for it
  // here; otherwise it would go on into a battle that may not exist.
  ASSERT_FALSE(HasFatalFailure());
  std::vector<std::string> deck;
  for (const Data::UnitData* unit : Battle()->Deck()) deck.push_back(unit->id);
  EXPECT_EQ(deck, std::vector<std::string>{"skeleton_soldier"});
  const auto* items = Engine::Assets::Load<Data::ItemCatalog>(Data::ContentNames::Items);
  ASSERT_NE(items, nullptr);
  const auto staffs = Battle()->Staffs();
  ASSERT_EQ(staffs.size(), items->starterStaffs.size());
  for (std::size_t k = 0; k < staffs.size(); ++k) EXPECT_EQ(staffs[k].spell, items->starterStaffs[k]) << k;
  EXPECT_TRUE(ProfileStore::Current().starterKitGiven);
  // The kit is already marked as given in memory while nothing has been written, so the checks on
  // the file have to wait until the battle has ended.
  EXPECT_EQ(saveCount, 0);

  // With all three actions off the battle runs without the player's help. How it ends does not
  // matter here, just that it does within 60 * 60 * 5 = 18000 frames, because the save comes with
  // the end.
  PlayOut({.summon = false, .cast = false, .advance = false}, 60 * 60 * 5);
  ASSERT_NE(Sim().Result(), BattleResult::InProgress);
  const auto saved = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->starterKitGiven);
  EXPECT_EQ(saved->equippedStaffs.size(), staffs.size());
}

// The first stage is won with nothing but what a new player is given.
TEST_F(MainRoadTest, ANewPlayerWinsStageOneWithTheFreeUnitAlone) {
  WalkIntoFirstBattle();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Battle()->Deck().size(), 1u);
  const int frames = PlayOut({}, 60 * 60 * 8);
  EXPECT_EQ(Sim().Result(), BattleResult::Victory)
      << "after " << frames << " frames; hero " << Sim().Hero().Hp << " of " << Sim().Hero().MaxHp << ", enemy base "
      << Sim().EnemyBase().Hp << ", " << Played("summon") << " summons";
  EXPECT_EQ(saveCount, 1);
}

TEST_F(MainRoadTest, StageOneWonPaysSavesOnceAndOpensStageTwo) {
  RaiseArmy(1);
  // A copy, not a reference: winning changes the current profile, and the sums below need the
  // figures from before the battle.
  const Progress::PlayerProfile before = ProfileStore::Current();
  EXPECT_EQ(before.highestCleared, 0);
  WinStageOne();
  ASSERT_FALSE(HasFatalFailure());
  // Nothing before the end of the battle saves.
  EXPECT_EQ(saveCount, 1);

  ASSERT_TRUE(Shown("BattleHud/ResultPanel"));
  EXPECT_EQ(host->Text("BattleHud/ResultPanel/ResultTitle"), "Victory");
  EXPECT_TRUE(Shown("BattleHud/ResultPanel/NextButton"));
  EXPECT_FALSE(Shown("BattleHud/ResultPanel/RetryButton"));

  // Paid in memory and on disk alike.
  const Progress::PlayerProfile& after = ProfileStore::Current();
  EXPECT_EQ(after.highestCleared, 1);
  const auto& rewards = Battle()->Rewards();
  EXPECT_GT(rewards.gold, 0);
  EXPECT_GT(rewards.exp, 0);
  EXPECT_TRUE(rewards.firstClear);
  // The stars are a set of bits, so this tests the lowest one whatever the others hold: 7 & 1 is
  // 1, while 6 & 1 would be 0 and fail.
  EXPECT_EQ(rewards.stars & 1, 1);
  EXPECT_EQ(after.gold, before.gold + rewards.gold);
  // The plain sum holds just while the level stays the same. Once a level is gained the experience
  // is not compared, and the higher level alone counts as proof of payment.
  EXPECT_TRUE(after.heroLevel > before.heroLevel || after.heroExp == before.heroExp + rewards.exp);
  const auto saved = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(saved.has_value()) << ProfileStore::FilePath();
  EXPECT_EQ(*saved, after);

  // The panel's way back, and the road one stage longer.
  host->StepSeconds(3);
  Tap("BattleHud/ResultPanel/StagesButton");
  ExpectScreen("StageSelect");
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_TRUE(ButtonAt("StageSelect/Grid/Stage_2")->Interactable());
  EXPECT_FALSE(ButtonAt("StageSelect/Grid/Stage_3")->Interactable());
  EXPECT_EQ(saveCount, 1) << "going back saves nothing more";
  // The menu frame reads the saved profile.
  std::string gold = std::to_string(after.gold);
  // Groups the digits from the right, so positions still to come are not shifted: "1234567" gets a
  // comma at 4, then at 1, giving "1,234,567". Three digits start at 0 and stay as they are. The
  // size is made signed because with fewer digits the subtraction goes below zero, which an
  // unsigned value would wrap.
  for (int at = static_cast<int>(gold.size()) - 3; at > 0; at -= 3) gold.insert(static_cast<std::size_t>(at), ",");
  EXPECT_EQ(host->Text("StageSelect/MenuFrame/GoldPill/Gold"), gold);

  // Home music, the taps, the battle music, the first summon, the victory
  // jingle and its star chime, then home music again.
  std::string order;
  for (const auto& id : SoundsPlayed()) order += id + " ";
  const int home = IndexOf("bgm_home");
  // Each search starts from the place the one before it found, so the second "bgm_home" is looked
  // for after the star chime and is not mistaken for the opening one.
  const int startTap = IndexOf("ui_tap", home);
  const int battleMusic = IndexOf("bgm_battle", startTap);
  const int summon = IndexOf("summon", battleMusic);
  const int jingle = IndexOf("jingle_victory", summon);
  const int star = IndexOf("star", jingle);
  const int homeAgain = IndexOf("bgm_home", star);
  EXPECT_EQ(home, 0) << order;
  EXPECT_GT(startTap, home) << order;
  EXPECT_GT(battleMusic, startTap) << order;
  EXPECT_GT(summon, battleMusic) << order;
  EXPECT_GT(jingle, summon) << order;
  EXPECT_GT(star, jingle) << order;
  EXPECT_GT(homeAgain, star) << order;
  EXPECT_EQ(Played("jingle_victory"), 1) << order;
  EXPECT_EQ(Played("jingle_defeat"), 0) << order;
  EXPECT_EQ(Played("bgm_boss"), 0) << order;

  // Started again from the folder, the game finds the same player.
  ProfileStore::Unload();
  EXPECT_EQ(ProfileStore::Current().highestCleared, 1);
  // Compared with the copy read from disk earlier, which does not depend on what unloading does to
  // the profile that "after" refers to.
  EXPECT_EQ(ProfileStore::Current().gold, saved->gold);
}

struct PanelWay {
  const char* button;
  const char* screen;
  int stage;  // the stage the next battle plays
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const PanelWay& c, std::ostream* os) { *os << c.button << " to " << c.screen; }

class ResultPanelWayTest : public MainRoadTest, public ::testing::WithParamInterface<PanelWay> {};

TEST_P(ResultPanelWayTest, LeadsWhereItSays) {
  WinStageOne();
  ASSERT_FALSE(HasFatalFailure());
  Tap(std::string("BattleHud/ResultPanel/") + GetParam().button);
  ExpectScreen(GetParam().screen);
  EXPECT_EQ(StageSelection::Number(), GetParam().stage);
  // Made a std::string so that the characters are compared; two const char pointers would be
  // compared by address.
  if (std::string(GetParam().screen) == "Battle") {
    ASSERT_NE(Battle(), nullptr);
    EXPECT_EQ(Battle()->Stage()->number, GetParam().stage);
    EXPECT_EQ(Sim().Result(), BattleResult::InProgress);
  }
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_EQ(saveCount, 1);
}

// The button's name becomes part of the test's name, so it must be unique among the rows and hold
// just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(MainRoad, ResultPanelWayTest,
                         ::testing::Values(PanelWay{"NextButton", "Battle", 2}, PanelWay{"ArmyButton", "Army", 1},
                                           PanelWay{"StagesButton", "StageSelect", 1}),
                         [](const ::testing::TestParamInfo<PanelWay>& info) { return std::string(info.param.button); });

TEST_F(MainRoadTest, DoublingTheRewardsPaysGoldAndExperienceOnceMoreWithASecondSave) {
  WinStageOne();
  ASSERT_FALSE(HasFatalFailure());
  const Progress::PlayerProfile won = ProfileStore::Current();
  const auto rewards = Battle()->Rewards();
  ASSERT_TRUE(Shown("BattleHud/ResultPanel/DoubleButton"));
  Tap("BattleHud/ResultPanel/DoubleButton");
  // The test advertisement runs on real time.
  host->StepSeconds(2);
  EXPECT_EQ(saveCount, 2);
  // Copied so that the last check compares against the state before the second tap; a reference
  // would compare the profile with itself.
  const Progress::PlayerProfile doubled = ProfileStore::Current();
  EXPECT_EQ(doubled.gold, won.gold + rewards.gold);
  EXPECT_TRUE(doubled.heroLevel > won.heroLevel || doubled.heroExp == won.heroExp + rewards.exp);
  EXPECT_EQ(doubled.gems, won.gems) << "gems are not paid again";
  EXPECT_EQ(doubled.highestCleared, 1);
  const auto saved = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->gold, doubled.gold);

  // Once only.
  Engine::GameObject* again = host->Find("BattleHud/ResultPanel/DoubleButton");
  // The button may be gone, hidden or still on show after its use. All three are accepted, but if
  // it can still be clicked, the click must neither pay nor save.
  if (again && again->ActiveInHierarchy()) {
    host->Click("BattleHud/ResultPanel/DoubleButton");
    host->StepSeconds(2);
  }
  EXPECT_EQ(saveCount, 2);
  EXPECT_EQ(ProfileStore::Current().gold, doubled.gold);
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
