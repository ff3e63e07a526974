#include "MainRoadSupport.h"
#include "engine/core/Preferences.h"

namespace Velmora::Ossward::MainRoad {
namespace {

namespace L10n = Engine::LocalizationSettings;

std::string Entry(const char* table, const char* key) {
  const std::string* text = L10n::FindEntry(table, key);
  return text ? *text : std::string("<no ") + key + ">";
}

// The language chosen on the title carries through the menus and the
// battle, and is the one the next start of the game picks.
TEST_F(MainRoadTest, KoreanChosenOnTheTitleReachesTheMenusTheBattleAndTheNextStart) {
  host->Boot("Title");
  ASSERT_EQ(L10n::SelectedLocale()->code, "en");
  const std::string englishTab = Entry("UI", "tab.battle");
  Tap("Canvas/SettingsButton");
  Tap("Canvas/SettingsPanel/Box/Language_ko");
  Tap("Canvas/SettingsPanel/Box/CloseButton");
  ASSERT_NE(L10n::SelectedLocale(), nullptr);
  EXPECT_EQ(L10n::SelectedLocale()->code, "ko");
  EXPECT_EQ(host->Text("Canvas/StartButton/Label"), Entry("UI", "title.start"));

  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");
  const std::string tab = host->Text("StageSelect/MenuFrame/TabBar/Tab_Battle/Label");
  EXPECT_EQ(tab, Entry("UI", "tab.battle"));
  EXPECT_NE(tab, englishTab);

  Tap("StageSelect/Grid/Stage_1");
  ExpectScreen("Battle");
  host->Step(30);
  EXPECT_EQ(WarningsAndErrors(), "") << "every text of the way has its Korean entry";

  // The next run reads the choice back from what the first left in its
  // data folder (copied, as the host removes its own).
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ossward_main_road_language";
  std::filesystem::remove_all(folder);
  std::filesystem::copy(host->DataPath(), folder, std::filesystem::copy_options::recursive);
  host.reset();
  Engine::TestHost::Options again{.content = OSSWARD_CONTENT_DIR, .data = folder};
  L10n::Reset();
  host = std::make_unique<Engine::TestHost>(again);
  std::vector<std::string> problems;
  ASSERT_TRUE(UI::StartGame(problems)) << Joined(problems);
  ASSERT_NE(L10n::SelectedLocale(), nullptr);
  EXPECT_EQ(L10n::SelectedLocale()->code, "ko");
  host.reset();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
