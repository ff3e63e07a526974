#include <fstream>

#include "MainRoadSupport.h"
#include "engine/core/Screens.h"

namespace Velmora::Ossward::MainRoad {
namespace {

namespace fs = std::filesystem;

struct Breakage {
  const char* name;
  const char* file;                // under the content root
  const char* text;                // what the file becomes; null: removed
  std::vector<std::string> named;  // each must appear on one line of the problems
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const Breakage& c, std::ostream* os) { *os << c.name; }

// The shipped content copied to a folder of the test's own, where one file
// is broken before the game starts from it.
class BrokenContentTest : public MainRoadTest, public ::testing::WithParamInterface<Breakage> {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    if (HasFatalFailure()) return;
    copy = fs::temp_directory_path() / ("ossward_main_road_content_" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(OSSWARD_CONTENT_DIR, copy, fs::copy_options::recursive);
  }
  void TearDown() override {
    Engine::Assets::SetContentRoot(OSSWARD_CONTENT_DIR);
    std::error_code ec;
    fs::remove_all(copy, ec);
    MainRoadTest::TearDown();
  }
  fs::path copy;
};

TEST_P(BrokenContentTest, RefusesToStartNamingTheFile) {
  const Breakage& b = GetParam();
  const fs::path target = copy / b.file;
  ASSERT_TRUE(fs::exists(target)) << target;
  if (b.text) {
    std::ofstream(target, std::ios::trunc) << b.text;
  } else {
    fs::remove(target);
  }

  Engine::Assets::SetContentRoot(copy);
  std::vector<std::string> problems;
  EXPECT_FALSE(UI::StartGame(problems));
  ASSERT_FALSE(problems.empty());
  for (const auto& word : b.named) {
    const bool found = std::any_of(problems.begin(), problems.end(),
                                   [&](const std::string& l) { return l.find(word) != std::string::npos; });
    EXPECT_TRUE(found) << "no line names \"" << word << "\" in:\n" << Joined(problems);
  }

  // Mended, the same start goes through: a failure is not remembered.
  fs::copy_file(fs::path(OSSWARD_CONTENT_DIR) / b.file, target, fs::copy_options::overwrite_existing);
  Engine::Assets::SetContentRoot(copy);
  problems.clear();
  EXPECT_TRUE(UI::StartGame(problems)) << Joined(problems);
}

INSTANTIATE_TEST_SUITE_P(
    MainRoad, BrokenContentTest,
    ::testing::Values(
        Breakage{"CutShortItems", "config/Items.json", "{\"staffs\": [", {"Items.json"}},
        Breakage{"MissingShop", "config/Shop.json", nullptr, {"Shop"}},
        Breakage{"WrongTypeInProgression",
                 "config/ProgressionConfig.json",
                 "{\"killGoldPerHp\": 0.01, \"clearGoldPerStage\": \"lots\"}",
                 {"ProgressionConfig.json", "clearGoldPerStage"}},
        Breakage{"EmptyBattleConfig", "config/BattleConfig.json", "", {"BattleConfig.json"}},
        Breakage{"BrokenFirstStage", "stages/stage_001.json", "{\"number\": 1, \"spawns\": 7}", {"stage_001"}}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

// The executable runs from "Title" and loads the others by name: the game's
// start registers every one of them, with nothing left for it to stand in for.
TEST_F(MainRoadTest, StartingTheGameRegistersEveryScreen) {
  Engine::Screens::Detail::ClearRegistry();
  std::vector<std::string> problems;
  ASSERT_TRUE(UI::StartGame(problems)) << Joined(problems);
  for (const char* name : {"Title", "StageSelect", "Battle", "Army", "Hero", "Equipment", "Shop"})
    EXPECT_TRUE(Engine::Screens::IsRegistered(name)) << name;
}

// What the game can do without is only warned about.
TEST_F(MainRoadTest, MissingStringTablesStartWithAWarning) {
  const fs::path copy = fs::temp_directory_path() / ("ossward_main_road_tables_" + std::to_string(::getpid()));
  fs::remove_all(copy);
  fs::copy(OSSWARD_CONTENT_DIR, copy, fs::copy_options::recursive);
  fs::remove_all(copy / "localization");
  Engine::Assets::SetContentRoot(copy);
  host->ClearLog();
  std::vector<std::string> problems;
  EXPECT_TRUE(UI::StartGame(problems));
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  EXPECT_GE(host->CountWarnings("string tables"), 1) << WarningsAndErrors();
  Engine::Assets::SetContentRoot(OSSWARD_CONTENT_DIR);
  fs::remove_all(copy);
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
