/*
 * Plays battles through the hosted game to check how they end, pause, pay and save. The tests tap
 * controls by path and step frames, then compare the screen with the simulation, the global time
 * scale, the profile in memory and the profile read back from disk. Pause tests start inside a
 * running first battle; the others walk or win their way there. A fatal failure inside a helper
 * leaves only that helper, so tests look at HasFatalFailure before relying on the battle it should
 * have reached.
 */
#include "MainRoadSupport.h"

namespace Velmora::Ossward::MainRoad {
namespace {

using Battle::BattleResult;

TEST_F(MainRoadTest, StandingStillLosesStageOneSavesOnceAndRetriesAFreshBattle) {
  WalkIntoFirstBattle();
  ASSERT_FALSE(HasFatalFailure());
  // Taken before the fight, so the differences below count this battle's saves and no earlier
  // ones.
  const int savesBeforeBattle = saveCount;

  // With summoning, casting and advancing off, the hero is left to fall. The budget is 18,000
  // frames, five minutes at 60 a second, so an endless battle fails the next assertion instead of
  // hanging.
  PlayOut({.summon = false, .cast = false, .advance = false}, 60 * 60 * 5);
  ASSERT_EQ(Sim().Result(), BattleResult::Defeat);
  EXPECT_FALSE(Sim().Hero().IsAlive());

  ASSERT_TRUE(Shown("BattleHud/ResultPanel"));
  EXPECT_EQ(host->Text("BattleHud/ResultPanel/ResultTitle"), "Defeat");
  EXPECT_FALSE(Shown("BattleHud/ResultPanel/NextButton")) << "a lost stage offers no next one";
  EXPECT_TRUE(Shown("BattleHud/ResultPanel/RetryButton"));
  EXPECT_EQ(saveCount - savesBeforeBattle, 1);
  EXPECT_EQ(Played("jingle_defeat"), 1);
  EXPECT_EQ(Played("jingle_victory"), 0);
  host->Step(120);
  EXPECT_EQ(saveCount - savesBeforeBattle, 1) << "the end of a battle runs once";

  EXPECT_EQ(ProfileStore::Current().highestCleared, 0);
  // Current is the copy in memory; reading the file as well shows that the save really reached the
  // disk.
  const auto saved = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->highestCleared, 0);
  EXPECT_EQ(saved->gold, ProfileStore::Current().gold);

  Tap("BattleHud/ResultPanel/RetryButton");
  ExpectScreen("Battle");
  ASSERT_NE(Battle(), nullptr);
  // The new battle may have run a few frames by now, so the clock is only held below 1, not to
  // exactly 0.
  EXPECT_LT(Sim().Elapsed(), 1);
  EXPECT_TRUE(Sim().Hero().IsAlive());
  EXPECT_EQ(Sim().Result(), BattleResult::InProgress);
  EXPECT_EQ(Battle()->Stage()->number, 1);
  EXPECT_FALSE(Shown("BattleHud/ResultPanel"));
}

// Escape, the pause button and the background each stop the battle's
// clock; it runs on only once the menu is closed, and leaving from the
// menu does not leave the game frozen.
class PauseFlowTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    // Returning from the base SetUp does not mean it succeeded, and the walk needs the host it
    // prepares.
    if (HasFatalFailure()) return;
    WalkIntoFirstBattle();
  }
  // Whether the battle's clock and the held-right hero moved over a while.
  bool BattleRuns() {
    // This probe is not passive: in a running battle it spends 31 frames and moves the hero. It
    // needs a living hero with room to move, or the clock would advance without him and the check
    // below would fail.
    const float elapsed = Sim().Elapsed();
    const float heroX = Sim().Hero().X;
    host->HoldKey(Key::D, true);
    host->Step(30);
    host->HoldKey(Key::D, false);
    // One more frame with the key up, so the release is taken in before the caller sends other
    // input.
    host->Step();
    const bool moved = Sim().Hero().X != heroX;
    EXPECT_EQ(Sim().Elapsed() > elapsed, moved) << "the clock and the hero go together";
    return Sim().Elapsed() > elapsed;
  }
  bool PauseMenuOpen() const {
    Engine::GameObject* go = host->Find("BattleHud/Popup/Window/Body/Pause_0");
    // A popup that exists but is hidden counts as closed, and so does one that was never built.
    return go && go->ActiveInHierarchy();
  }
};

TEST_F(PauseFlowTest, EscapePausesAndEscapeResumes) {
  ASSERT_TRUE(BattleRuns());
  host->TapKey(Key::Escape);
  EXPECT_EQ(Engine::Time::TimeScale(), 0);
  EXPECT_TRUE(PauseMenuOpen());
  EXPECT_FALSE(BattleRuns());
  // The probe above pressed a key and stepped 31 frames, so this shows that neither closes the
  // menu.
  EXPECT_TRUE(PauseMenuOpen());

  host->TapKey(Key::Escape);
  host->Step();
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_FALSE(PauseMenuOpen());
  EXPECT_TRUE(BattleRuns());
}

TEST_F(PauseFlowTest, ThePauseButtonPausesAndResumeRunsOn) {
  Tap("BattleHud/PauseButton");
  EXPECT_EQ(Engine::Time::TimeScale(), 0);
  ASSERT_TRUE(PauseMenuOpen());
  EXPECT_FALSE(BattleRuns());
  // Pause_0 is the entry that resumes, and also the one PauseMenuOpen looks for.
  Tap("BattleHud/Popup/Window/Body/Pause_0");
  host->Step();
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_FALSE(PauseMenuOpen());
  EXPECT_TRUE(BattleRuns());
}

TEST_F(PauseFlowTest, GoingToTheBackgroundPausesUntilTheMenuIsClosed) {
  host->SendApplicationPause(true);
  // Coming back to the front does not resume by itself; the scale stays 0 until the player closes
  // the menu.
  host->SendApplicationPause(false);
  EXPECT_EQ(Engine::Time::TimeScale(), 0);
  EXPECT_TRUE(PauseMenuOpen());
  EXPECT_FALSE(BattleRuns());
  host->TapKey(Key::Escape);
  host->Step();
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
}

TEST_F(PauseFlowTest, LeavingFromThePauseMenuRestoresTheClock) {
  host->TapKey(Key::Escape);
  ASSERT_EQ(Engine::Time::TimeScale(), 0);
  const int saves = saveCount;
  Tap("BattleHud/Popup/Window/Body/Pause_2");
  ExpectScreen("StageSelect");
  // The scale belongs to the engine's clock, not to the battle, so a 0 left behind would outlive
  // the screen change.
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_EQ(saveCount, saves) << "an abandoned battle pays and saves nothing";
  EXPECT_EQ(ProfileStore::Current().highestCleared, 0);
  // Menu time runs again: the next battle starts unpaused.
  Tap("StageSelect/Grid/Stage_1");
  ExpectScreen("Battle");
  EXPECT_TRUE(BattleRuns());
}

// The pause menu blocks the summon and spell buttons; the spell keys must
// not reach past it either, or a frozen field takes hits and mana is spent.
TEST_F(PauseFlowTest, SpellKeysCastNothingWhilePaused) {
  // Time to gather mana for the first staff's spell. Without it the keys would cast nothing
  // anyway, and the test would pass without proving that the pause blocks them.
  host->StepSeconds(20);
  ASSERT_GE(Sim().Mana(), static_cast<float>(Sim().ManaCost(*Battle()->Staffs()[0].spell)));
  host->TapKey(Key::Escape);
  ASSERT_EQ(Engine::Time::TimeScale(), 0);
  const float mana = Sim().Mana();
  // A second witness beside mana: a cast that cost nothing would still be heard.
  const int bolts = Played("soul_bolt");
  for (Key key : {Key::Alpha1, Key::Alpha2, Key::Alpha3}) host->TapKey(key);
  host->Step(3);
  EXPECT_EQ(Sim().Mana(), mana);
  EXPECT_EQ(Played("soul_bolt"), bolts);
  EXPECT_TRUE(PauseMenuOpen());
}

// The gem's delay counts battle time, so a long pause brings it no sooner;
// its advertisement and reward hold the battle still until they are closed.
TEST_F(PauseFlowTest, TheAdGemWaitsOutThePauseAndHoldsTheBattleWhileItsRewardIsUp) {
  host->StepSeconds(10);
  host->TapKey(Key::Escape);
  host->StepSeconds(30);
  EXPECT_FALSE(Shown("BattleHud/AdGem"));
  host->TapKey(Key::Escape);
  host->StepSeconds(5);
  // 45 seconds have been stepped, but only 10 + 5 = 15 of them were battle time.
  EXPECT_FALSE(Shown("BattleHud/AdGem"));
  ASSERT_TRUE(host->StepUntil([&] { return Shown("BattleHud/AdGem"); }, 60 * 10));
  host->StepSeconds(3);  // well inside the screen
  const int gems = ProfileStore::Current().gems;
  Tap("BattleHud/AdGem");
  EXPECT_EQ(Engine::Time::TimeScale(), 0);
  // The gems arrive while the scale is 0, so the advertisement must run on time that the pause
  // does not stop.
  host->StepSeconds(1.5f);
  EXPECT_EQ(ProfileStore::Current().gems, gems + 5);
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Engine::Time::TimeScale(), 0) << "the reward popup is up";
  EXPECT_FALSE(BattleRuns());
  Tap("BattleHud/Popup/Window/Body/Confirm");
  host->Step();
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_TRUE(BattleRuns());
  // Reads the file, because the gems must be kept even if this battle is never finished.
  const auto saved = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->gems, gems + 5);
}

TEST_F(PauseFlowTest, RetryFromThePauseMenuStartsUnpaused) {
  host->TapKey(Key::Escape);
  ASSERT_EQ(Engine::Time::TimeScale(), 0);
  Tap("BattleHud/Popup/Window/Body/Pause_1");
  ExpectScreen("Battle");
  // The screen was Battle before the tap too, so its name alone cannot show a restart; the clock
  // and the closed menu have to.
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_FALSE(PauseMenuOpen());
  EXPECT_TRUE(BattleRuns());
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad

namespace Velmora::Ossward::MainRoad {
namespace {

TEST_F(MainRoadTest, ADecidedBattleNoLongerPauses) {
  WalkIntoFirstBattle();
  ASSERT_FALSE(HasFatalFailure());
  PlayOut({.summon = false, .cast = false, .advance = false}, 60 * 60 * 5);
  ASSERT_EQ(Sim().Result(), Battle::BattleResult::Defeat);
  // Both ways into a pause are tried, the key and the background, since either could cover the
  // result panel or freeze its buttons.
  host->TapKey(Key::Escape);
  host->Step();
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_FALSE(Shown("BattleHud/Popup/Window/Body/Pause_0"));
  host->SendApplicationPause(true);
  host->SendApplicationPause(false);
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_FALSE(Shown("BattleHud/Popup/Window/Body/Pause_0"));
  EXPECT_TRUE(Shown("BattleHud/ResultPanel"));
  Tap("BattleHud/ResultPanel/StagesButton");
  ExpectScreen("StageSelect");
  // The one save is the defeat's own; leaving through the panel adds none.
  EXPECT_EQ(saveCount, 1);
}

TEST_F(MainRoadTest, TheDoublingAdvertisementClosedEarlyPaysNothing) {
  WinStageOne();
  ASSERT_FALSE(HasFatalFailure());
  const int gold = ProfileStore::Current().gold;
  Tap("BattleHud/ResultPanel/DoubleButton");
  // A few frames in, the advertisement is up but not finished, so Escape cuts it short.
  host->Step(5);
  host->TapKey(Key::Escape);
  // Long enough for a reward that was merely late to arrive and be caught.
  host->StepSeconds(2);
  EXPECT_EQ(ProfileStore::Current().gold, gold);
  // The win itself made this save, so a second one would mean that the doubling had been stored.
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_TRUE(Shown("BattleHud/ResultPanel"));
}

TEST_F(MainRoadTest, StageOneWonAgainPaysAsAReplay) {
  WinStageOne();
  ASSERT_FALSE(HasFatalFailure());
  // Copied, because this battle is gone once the stage is entered again.
  const auto first = Battle()->Rewards();
  ASSERT_TRUE(first.firstClear);
  EXPECT_FALSE(std::filesystem::exists(ProfileStore::BackupPath())) << "a first save has nothing to back up";
  EXPECT_FALSE(std::filesystem::exists(ProfileStore::TempPath()));
  // Kept to compare with the backup after the second save: by then the main file holds the replay
  // and the backup should hold this state.
  const Progress::PlayerProfile firstSaved = ProfileStore::Current();
  Tap("BattleHud/ResultPanel/StagesButton");
  ExpectScreen("StageSelect");
  Tap("StageSelect/Grid/Stage_1");
  ExpectScreen("Battle");
  // The replay's pay is measured from here, so gold from the first win does not count towards it.
  const Progress::PlayerProfile before = ProfileStore::Current();
  PlayOut({}, 60 * 60 * 4);
  ASSERT_EQ(Sim().Result(), Battle::BattleResult::Victory);
  const auto again = Battle()->Rewards();
  EXPECT_FALSE(again.firstClear);
  EXPECT_EQ(saveCount, 2);
  // Still 1: winning a cleared stage again does not move progress on.
  EXPECT_EQ(ProfileStore::Current().highestCleared, 1);
  EXPECT_EQ(ProfileStore::Current().gold, before.gold + again.gold);
  const auto saved = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, ProfileStore::Current());
  // The save before stays behind as the backup.
  const auto backup = ProfileStore::Read(ProfileStore::BackupPath());
  ASSERT_TRUE(backup.has_value());
  EXPECT_EQ(*backup, firstSaved);
  // A leftover temporary file would mean the new save was written but not moved into place.
  EXPECT_FALSE(std::filesystem::exists(ProfileStore::TempPath()));
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad

namespace Velmora::Ossward::MainRoad {
namespace {

// The real disk, but the profile cannot be written while `full`.
class FillingDisk final : public Engine::IFileSystem {
 public:
  bool full = false;
  bool Exists(const std::string& path) override { return real.Exists(path); }
  Engine::IoResult<std::string> ReadAllText(const std::string& path) override { return real.ReadAllText(path); }
  Engine::IoStatus WriteAllText(const std::string& path, std::string_view text, bool durable) override {
    // The refusal comes before the real disk is touched, so whatever the file held stays. It goes
    // by path, so other files can still be written while the profile cannot.
    if (full && path.find("profile") != std::string::npos) return Engine::IoStatus::Fail("no space left on the device");
    return real.WriteAllText(path, text, durable);
  }
  Engine::IoStatus Copy(const std::string& from, const std::string& to) override { return real.Copy(from, to); }
  Engine::IoStatus Delete(const std::string& path) override { return real.Delete(path); }
  Engine::IoStatus Move(const std::string& from, const std::string& to) override { return real.Move(from, to); }
  Engine::IoStatus Replace(const std::string& from, const std::string& to) override { return real.Replace(from, to); }
  Engine::IoStatus CreateDirectories(const std::string& path) override { return real.CreateDirectories(path); }
  Engine::IoStatus SyncDirectory(const std::string& path) override { return real.SyncDirectory(path); }

 private:
  // A reference to the engine's own file system, which this class borrows and does not own.
  Engine::IFileSystem& real = Engine::RealFileSystem();
};

class FullDiskTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    // Installed after the base SetUp, which therefore runs on the file system already in place.
    Engine::Files::SetFileSystem(&disk);
  }
  void TearDown() override {
    // Files holds only a pointer to the disk member, so it must be cleared before the fixture is
    // destroyed; doing it first also keeps the base TearDown off this disk.
    Engine::Files::SetFileSystem(nullptr);
    MainRoadTest::TearDown();
  }
  FillingDisk disk;
};

TEST_F(FullDiskTest, AWinWhoseSaveFailsStillShowsItsPanelAndTheNextSaveKeepsIt) {
  RaiseArmy(1);
  WalkIntoFirstBattle();
  ASSERT_FALSE(HasFatalFailure());
  // Filled only once the battle has begun, so the refused write is the one for the win.
  disk.full = true;
  PlayOut({}, 60 * 60 * 4);
  ASSERT_EQ(Sim().Result(), Battle::BattleResult::Victory);
  EXPECT_TRUE(Shown("BattleHud/ResultPanel"));
  // A failed save is not counted, which is why the retry below brings the count to 1 and not 2.
  EXPECT_EQ(saveCount, 0);
  EXPECT_GE(host->CountWarnings("no space left"), 1) << WarningsAndErrors();
  EXPECT_EQ(ProfileStore::Current().highestCleared, 1) << "the win is kept in memory";
  // No earlier save existed, so a failed first write leaves nothing to read.
  EXPECT_FALSE(ProfileStore::Read(ProfileStore::FilePath()).has_value());

  // Room again: the doubling's save writes the whole win.
  disk.full = false;
  Tap("BattleHud/ResultPanel/DoubleButton");
  // Lets the advertisement run to its end, since closing it early would pay nothing and so save
  // nothing.
  host->StepSeconds(2);
  EXPECT_EQ(saveCount, 1);
  const auto saved = ProfileStore::Read(ProfileStore::FilePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->highestCleared, 1);
  // Compares whole profiles, so the win and the doubled gold must both be in the file.
  EXPECT_EQ(*saved, ProfileStore::Current());
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
