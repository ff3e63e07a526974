// Battles back to back through the real screens, the way a patient player
// goes: stage select, the battle, its result, then the next stage after a
// win or the same again after a loss, and every tenth battle back to stage
// select by the result panel and a visit to a menu screen. After the first
// ten battles the heap in use and the objects alive must stay flat.
//
// The ordinary run plays 20 battles; OSSWARD_LONGPLAY_BATTLES sets the count
// (200 for the full run). Each battle's figures are printed as it ends.

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <unistd.h>

#include "MainRoadSupport.h"
#include "MonkeySupport.h"
#include "engine/text/TextLayout.h"

#if defined(__SANITIZE_ADDRESS__)
#define OSSWARD_LONGPLAY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSSWARD_LONGPLAY_SANITIZED 1
#endif
#endif
#ifdef OSSWARD_LONGPLAY_SANITIZED
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Velmora::Ossward::MainRoad {
namespace {

// Bytes the program holds from the allocator now.
std::size_t HeapInUse() {
#ifdef OSSWARD_LONGPLAY_SANITIZED
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

class LongPlayTest : public MainRoadTest {
 protected:
  struct Sample {
    int battle;
    std::size_t heap, resident, objects, behaviours;
  };
  Sample Measure(int battle) const {
    return {battle, HeapInUse(), ResidentBytes(), Engine::World::Get().ObjectCount(),
            Engine::World::Get().BehaviourCount()};
  }

  // From stage select into stage n by its tile, paging the map to its region.
  void StartFromStageSelect(int n) {
    const std::string tile = "StageSelect/Grid/Stage_" + std::to_string(n);
    for (int turn = 0; turn < 2 * UI::StageSelectScreen::Regions && !Shown(tile); ++turn) {
      const bool ahead = StageSelection::Region() < (n - 1) / UI::StageSelectScreen::StagesPerRegion + 1;
      Tap(ahead ? "StageSelect/NextRegion" : "StageSelect/PreviousRegion");
      host->Step();
    }
    Tap(tile);
    ExpectScreen("Battle");
  }

  // A menu screen by its tab, a look around, and back.
  void VisitMenu(int visit) {
    static const char* const tabs[] = {"Army", "Revenant", "Shop"};
    Tap(std::string("StageSelect/MenuFrame/TabBar/Tab_") + tabs[visit % 3]);
    host->Step(30);
    ASSERT_NE(host->CurrentScreen(), "StageSelect");
    host->TapKey(Key::Escape);
    ExpectScreen("StageSelect");
  }
};

TEST_F(LongPlayTest, BattlesBackToBackStayFlatInMemoryAndObjects) {
  const int battles = static_cast<int>(EnvNumber("OSSWARD_LONGPLAY_BATTLES").value_or(20));
  ASSERT_GE(battles, 11) << "the figures settle over the first ten battles";
  RaiseArmy(8);
  host->Boot("Title");
  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");

  std::vector<Sample> atEnd;                  // each battle's result panel
  std::map<std::string, std::size_t> atMenu;  // stage select's objects by what it shows
  std::map<int, std::size_t> atStart;         // a battle's first frame, by stage
  std::vector<std::string> menuFaults;
  std::string warnings;
  int wins = 0, stage = 1;
  StartFromStageSelect(stage);
  ASSERT_FALSE(HasFatalFailure());
  for (int battle = 1; battle <= battles; ++battle) {
    ASSERT_EQ(host->CurrentScreen(), "Battle") << "battle " << battle;
    ASSERT_EQ(Battle()->Stage()->number, stage) << "battle " << battle;
    {
      // A stage begun again begins with as many objects as the first time.
      const std::size_t objects = Engine::World::Get().ObjectCount();
      const auto [at, first] = atStart.try_emplace(stage, objects);
      if (!first && at->second != objects)
        menuFaults.push_back("battle " + std::to_string(battle) + " began with " + std::to_string(objects) +
                             " objects, " + std::to_string(at->second) + " the first time on its stage");
    }
    PlayOut({}, 60 * 60 * 6);
    const auto result = Sim().Result();
    if (result == Battle::BattleResult::InProgress) {
      // Too long: the player gives up by the pause menu, which counts as a loss.
      host->TapKey(Key::Escape);
      Tap("BattleHud/Popup/Window/Body/Pause_1");
      ExpectScreen("Battle");
    }
    ASSERT_FALSE(HasFatalFailure());
    const bool won = result == Battle::BattleResult::Victory;
    wins += won ? 1 : 0;
    if (result != Battle::BattleResult::InProgress) host->Step(120);  // the chimes and the banner
    // The host's log and the fake device's list of sounds grow with play;
    // they belong to the test, not the game, so they are read and emptied.
    warnings += WarningsAndErrors();
    host->ClearLog();
    device.ClearLog();
    device.ForgetFinished();
    // The text layout cache is bounded and fills with every new number shown;
    // emptied, the heap shows what the game itself keeps.
    const std::size_t layouts = Engine::Fonts::Layouter() ? Engine::Fonts::Layouter()->CacheSize() : 0;
    if (Engine::Fonts::Layouter()) Engine::Fonts::Layouter()->ClearCache();
    atEnd.push_back(Measure(battle));
    const Sample& s = atEnd.back();
    std::error_code ec;
    const auto profileBytes = std::filesystem::file_size(ProfileStore::FilePath(), ec);
    std::printf(
        "battle %3d stage %3d %-4s heap %8zu resident %9zu objects %4zu behaviours %4zu layouts %4zu profile %6ju\n",
        battle, stage, won ? "won" : "lost", s.heap, s.resident, s.objects, s.behaviours, layouts,
        static_cast<std::uintmax_t>(ec ? 0 : profileBytes));
    if (won) ++stage;
    if (battle == battles) break;
    if (result == Battle::BattleResult::InProgress) continue;  // already retried
    if (battle % 10 == 0) {
      Tap("BattleHud/ResultPanel/StagesButton");
      ExpectScreen("StageSelect");
      ASSERT_FALSE(HasFatalFailure());
      const std::size_t objects = Engine::World::Get().ObjectCount();
      std::printf("stage select after battle %d: objects %zu heap %zu\n", battle, objects, HeapInUse());
      const auto [at, first] = atMenu.try_emplace(StageSelectShape(ProfileStore::Current()), objects);
      if (!first && at->second != objects)
        menuFaults.push_back("after battle " + std::to_string(battle) + ": " + std::to_string(objects) +
                             " objects on stage select, " + std::to_string(at->second) + " before");
      VisitMenu(battle / 10);
      ASSERT_FALSE(HasFatalFailure());
      StartFromStageSelect(stage);
    } else {
      Tap(won ? "BattleHud/ResultPanel/NextButton" : "BattleHud/ResultPanel/RetryButton");
      ExpectScreen("Battle");
    }
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_EQ(Joined(menuFaults), "");
  EXPECT_EQ(warnings + WarningsAndErrors(), "");
  EXPECT_GT(wins, 0) << "the scripted player should win some";

  // Flat after the first ten.
  const Sample& settled = atEnd[9];
  std::size_t mostHeap = 0, mostResident = 0;
  for (std::size_t i = 10; i < atEnd.size(); ++i) {
    mostHeap = std::max(mostHeap, atEnd[i].heap);
    mostResident = std::max(mostResident, atEnd[i].resident);
  }
  std::printf("after battle 10: heap %zu resident %zu; largest after it: heap %zu resident %zu (%d battles, %d won)\n",
              settled.heap, settled.resident, mostHeap, mostResident, battles, wins);
  // The profile grows with every battle (a few bytes of stars and drops) and
  // a new stage's content loads once, so the heap may rise by a little:
  // over 200 battles it rose by about 100 KB; in the full run a leak of 5 KB a
  // battle fails.
  EXPECT_LT(mostHeap, settled.heap + 1024 * 1024) << "the heap grows battle after battle";
#ifndef OSSWARD_LONGPLAY_SANITIZED
  // The sanitizer's quarantine keeps freed memory resident on purpose.
  EXPECT_LT(mostResident, settled.resident + 8 * 1024 * 1024) << "resident memory grows battle after battle";
#endif
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
