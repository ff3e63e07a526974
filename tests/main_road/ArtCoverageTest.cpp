#include "MainRoadSupport.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "data/ArtCatalog.h"
#include "screens/MenuFrame.h"

namespace Velmora::Ossward::MainRoad {
namespace {

using Data::ArtCatalog;

// Every screen, every menu window and a battle of each mode, played with the
// build's art and a catalogue that notes each name asked of it. A name asked
// for and never found is art the player meets as a placeholder (set
// OSSWARD_ART_NAMES to a file to have every name asked for written there).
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
  // Outlive the views the battle builds for them.
  std::deque<Battle::Combatant> bodies;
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
  EXPECT_EQ(Listing(true), "") << "asked for and not in the catalogue";
}

std::size_t JsonFilesIn(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.path().extension() == ".json";
  return count;
}

// Every unit of the content summoned and every enemy met on a battlefield:
// the battle screen builds its view through the same handler as in play, and
// a body without a rig would walk on as a placeholder box.
TEST_F(ArtCoverageTest, EveryUnitAndEnemyOfTheContentTakesTheFieldWithItsRig) {
  const Data::MenuCatalog* menu = Data::MenuCatalog::Current();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->units.size(), JsonFilesIn(std::filesystem::path(OSSWARD_CONTENT_DIR) / "units"));
  ASSERT_EQ(menu->enemies.size(), JsonFilesIn(std::filesystem::path(OSSWARD_CONTENT_DIR) / "enemies"));
  RaiseArmy(1);
  WalkIntoFirstBattle();
  if (HasFatalFailure()) return;
  Battle::BattleSimulation& sim = *Battle()->MutableSimulation();
  // Ids far above the battle's own, so no view of the battle is replaced.
  int id = 100000;
  auto meet = [&](Battle::Team team, Battle::CombatantKind kind, const std::string& definition) -> Battle::Combatant& {
    auto& body = bodies.emplace_back(id++, team, kind, definition, 600, 100, 0, 1, 0, 0, 0, 0, 0);
    sim.Spawned.Raise(body);
    return body;
  };
  for (const Data::UnitData* unit : menu->units) {
    ASSERT_NE(unit, nullptr);
    meet(Battle::Team::Undead, Battle::CombatantKind::Unit, unit->id).Unit = unit;
    EXPECT_TRUE(rigs["unit_" + unit->id]) << "unit " << unit->id << " has no rig";
  }
  for (const Data::EnemyData* enemy : menu->enemies) {
    ASSERT_NE(enemy, nullptr);
    meet(Battle::Team::Kingdom, Battle::CombatantKind::Enemy, enemy->id).Enemy = enemy;
    EXPECT_TRUE(rigs["enemy_" + enemy->id]) << "enemy " << enemy->id << " has no rig";
  }
  host->Step(2);
  for (const auto& body : bodies) {
    const auto* view = Battle()->ViewOf(body.Id);
    ASSERT_NE(view, nullptr) << body.DefinitionId;
    EXPECT_TRUE(view->HasArt()) << body.DefinitionId << " is drawn as a placeholder";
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
