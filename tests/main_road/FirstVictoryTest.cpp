#include "MainRoadSupport.h"

namespace Velmora::Ossward::MainRoad {
namespace {

using Battle::BattleResult;

// A new profile whose army is all open at level 1: a lone skeleton soldier,
// the real fresh deck, does not carry stage 1 under this simple play.
TEST_F(MainRoadTest, ANewPlayerWinsStageOneAndFindsStageTwoOpen) {
  RaiseArmy(1);
  WalkIntoFirstBattle();
  ASSERT_FALSE(HasFatalFailure());
  const int savesBeforeBattle = saveCount;
  const Progress::PlayerProfile before = ProfileStore::Current();
  EXPECT_EQ(before.highestCleared, 0);

  const int frames = PlayOut({}, 60 * 60 * 4);
  ASSERT_EQ(Sim().Result(), BattleResult::Victory)
      << "after " << frames << " frames; hero " << Sim().Hero().Hp << " of " << Sim().Hero().MaxHp << ", enemy base "
      << Sim().EnemyBase().Hp << ", " << Played("summon") << " summons";

  ASSERT_TRUE(Shown("BattleHud/ResultPanel"));
  EXPECT_EQ(host->Text("BattleHud/ResultPanel/ResultTitle"), "Victory");
  EXPECT_TRUE(Shown("BattleHud/ResultPanel/NextButton"));
  EXPECT_FALSE(Shown("BattleHud/ResultPanel/RetryButton"));
  EXPECT_EQ(saveCount - savesBeforeBattle, 1);

  // Paid in memory and on disk alike.
  const Progress::PlayerProfile& after = ProfileStore::Current();
  EXPECT_EQ(after.highestCleared, 1);
  const auto& rewards = Battle()->Rewards();
  EXPECT_GT(rewards.gold, 0);
  EXPECT_GT(rewards.exp, 0);
  EXPECT_TRUE(rewards.firstClear);
  EXPECT_EQ(after.gold, before.gold + rewards.gold);
  EXPECT_TRUE(after.heroLevel > before.heroLevel || after.heroExp == before.heroExp + rewards.exp);
  const auto saved = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(saved.has_value()) << ProfileStore::FilePath();
  EXPECT_EQ(saved->highestCleared, 1);
  EXPECT_EQ(saved->gold, after.gold);
  EXPECT_EQ(saved->heroExp, after.heroExp);

  // The panel's way back, and the road one stage longer.
  Tap("BattleHud/ResultPanel/StagesButton");
  ExpectScreen("StageSelect");
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_TRUE(ButtonAt("StageSelect/Grid/Stage_2")->Interactable());
  EXPECT_FALSE(ButtonAt("StageSelect/Grid/Stage_3")->Interactable());
  EXPECT_EQ(saveCount - savesBeforeBattle, 1) << "going back saves nothing more";

  // Home music, the taps, the battle music, the first summon, the victory
  // jingle, then home music again.
  const int home = IndexOf("bgm_home");
  const int startTap = IndexOf("ui_tap", home);
  const int battleMusic = IndexOf("bgm_battle", startTap);
  const int summon = IndexOf("summon", battleMusic);
  const int jingle = IndexOf("jingle_victory", summon);
  const int homeAgain = IndexOf("bgm_home", jingle);
  std::string order;
  for (const auto& id : SoundsPlayed()) order += id + " ";
  EXPECT_EQ(home, 0) << order;
  EXPECT_GT(startTap, home) << order;
  EXPECT_GT(battleMusic, startTap) << order;
  EXPECT_GT(summon, battleMusic) << order;
  EXPECT_GT(jingle, summon) << order;
  EXPECT_GT(homeAgain, jingle) << order;
  EXPECT_EQ(Played("jingle_victory"), 1) << order;
  EXPECT_EQ(Played("jingle_defeat"), 0) << order;
  EXPECT_EQ(Played("bgm_boss"), 0) << order;
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
