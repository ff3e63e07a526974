#include "MainRoadSupport.h"

#include <cstdlib>
#include <map>
#include <set>

#include "data/ArtCatalog.h"
#include "screens/MenuFrame.h"

namespace Velmora::Ossward::MainRoad {
namespace {

using Data::ArtCatalog;

// Every screen, every menu window and a battle of each mode, played with the
// build's art and a catalogue that notes each name asked of it. A name asked
// for and never found is art the player meets as a placeholder.
//
// While the art is still to come the catalogue is empty: the tour then only
// lists what it would need (set OSSWARD_ART_NAMES to a file to have the
// list written), and becomes strict as soon as the catalogue holds anything.
class ArtCoverageTest : public MainRoadTest {
 protected:
  void SetUp() override {
    Engine::Assets::SetGeneratedRoot(OSSWARD_GENERATED_DIR);
    MainRoadTest::SetUp();
    if (HasFatalFailure()) return;
    art = UI::UiSkin::Art();
    ASSERT_NE(art, nullptr) << "the build writes a catalogue to " << OSSWARD_GENERATED_DIR << "/art";
    art->SetLookupObserver([this](ArtCatalog::LookupKind kind, std::string_view name, bool found) {
      bool& seen = (kind == ArtCatalog::LookupKind::Rig ? rigs : sprites)[std::string(name)];
      seen = seen || found;
    });
  }
  void TearDown() override {
    if (art) art->SetLookupObserver(nullptr);
    MainRoadTest::TearDown();
    Engine::Assets::SetGeneratedRoot({});
  }

  void TapIfShown(const std::string& path) {
    if (Shown(path)) host->Click(path);
    host->Step(2);
  }
  void Visit(const std::string& tab, const std::string& screen) {
    Tap("StageSelect/MenuFrame/TabBar/Tab_" + tab);
    ExpectScreen(screen);
    host->Step(5);
  }
  void OpenEveryWindow(const std::string& screen) {
    for (const auto& icon : UI::MenuFrame::MenuIcons) {
      Tap(screen + "/MenuFrame/" + std::string(icon.name));
      host->Step(5);
      host->TapKey(Key::Escape);
      host->Step(2);
    }
  }
  void PlayStage(int stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    StageSelection::SetNumber(stage);
    host->Boot("Battle");
    ASSERT_EQ(host->CurrentScreen(), "Battle");
    ASSERT_NE(Battle(), nullptr);
    const int frames = PlayOut({}, 60 * 150);
    std::cout << "stage " << stage << ": " << frames << " frames, result " << static_cast<int>(Sim().Result()) << "\n";
    // The pause menu, over the field and its end panel.
    host->TapKey(Key::Escape);
    host->Step(5);
  }

  // "kind name" lines, missing ones marked.
  std::string Listing(bool missingOnly) const {
    std::string out;
    for (const auto* table : {&sprites, &rigs})
      for (const auto& [name, found] : *table)
        if (!missingOnly || !found)
          out += std::string(table == &rigs ? "rig " : "sprite ") + name + (found ? "" : "  (missing)") + "\n";
    return out;
  }

  const ArtCatalog* art = nullptr;
  std::map<std::string, bool> sprites, rigs;  // name -> found at least once
};

TEST_F(ArtCoverageTest, EveryNameAScreenOrABattleAsksForHasArt) {
  MakeVeteran(ProfileStore::Current());
  if (HasFatalFailure()) return;
  host->Boot("Title");
  host->Step(10);
  Tap("Canvas/StartButton");
  ExpectScreen("StageSelect");
  OpenEveryWindow("StageSelect");

  Visit("Army", "Army");
  OpenEveryWindow("Army");
  host->TapKey(Key::Escape);
  ExpectScreen("StageSelect");
  Visit("Revenant", "Hero");
  Tap("Hero/GearPage");
  ExpectScreen("Equipment");
  host->Step(5);
  host->TapKey(Key::Escape);
  ExpectScreen("StageSelect");
  Visit("Shop", "Shop");
  for (const char* page : {"Gold", "Gems", "Gacha"}) {
    Tap(std::string("Shop/Page_") + page);
    host->Step(5);
  }
  TapIfShown("Shop/Page/DrawOne");
  host->Step(120);
  TapIfShown("Shop/Page/DrawTen");
  host->Step(240);
  host->TapKey(Key::Escape);
  host->Step(2);

  // Normal, Destiny, Escort, Graveyard and the first boss.
  for (int stage : {1, 4, 7, 10, 12}) {
    PlayStage(stage);
    if (HasFatalFailure()) return;
  }

  ASSERT_FALSE(sprites.empty()) << "no screen asked for any art: the observer is not on the game's catalogue";
  if (const char* out = std::getenv("OSSWARD_ART_NAMES")) {
    std::ofstream file(out);
    file << Listing(false);
  }
  if (art->sprites.empty() && art->rigs.empty()) {
    std::cout << "The art catalogue is empty; these names would be asked for:\n" << Listing(false);
    GTEST_SKIP() << "no art built yet; strict once the catalogue holds any art";
  }
  EXPECT_EQ(Listing(true), "") << "asked for and not in the catalogue";
}

// The art is optional: with content/art gone and nothing built, the game
// starts, plays and ends a battle in its placeholder look, and says nothing
// about art it never had.
TEST_F(MainRoadTest, TheGameStartsAndPlaysWithTheArtFolderRemoved) {
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("ossward_no_art_" + std::to_string(::getpid()));
  std::filesystem::remove_all(copy);
  std::filesystem::copy(OSSWARD_CONTENT_DIR, copy, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(copy / "art");
  Engine::Assets::SetGeneratedRoot({});
  Engine::Assets::SetContentRoot(copy);
  ResetProcessState();
  host->ClearLog();
  std::vector<std::string> problems;
  EXPECT_TRUE(UI::StartGame(problems)) << Joined(problems);
  EXPECT_EQ(UI::UiSkin::Art(), nullptr);
  RaiseArmy(3);
  WalkIntoFirstBattle();
  if (!HasFatalFailure()) {
    PlayOut({}, 60 * 60 * 3);
    EXPECT_NE(Sim().Result(), Battle::BattleResult::InProgress);
    EXPECT_NE(host->Find("Battle"), nullptr);
  }
  EXPECT_EQ(WarningsAndErrors(), "");
  Engine::Assets::SetContentRoot(OSSWARD_CONTENT_DIR);
  std::error_code ec;
  std::filesystem::remove_all(copy, ec);
}

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
