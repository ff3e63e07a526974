// Every screen, window and panel of the game drawn with the real fonts and
// art, in Korean and in English, on the shapes phones, tablets and the
// desktop window come in: no two texts run into each other, no text lies on
// a button it is not part of, and nothing reaches outside the screen.
//
// With OSSWARD_LAYOUT_SHOTS set to a folder, every state checked is also
// saved there as a picture, for a look by eye.

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "LayoutCheck.h"
#include "MainRoadSupport.h"
#include "battle_screen/BattleHud.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/WindowShape.h"
#include "screens/MenuFrame.h"

namespace Velmora::Ossward::MainRoad {
namespace {

struct Shape {
  const char* name;
  int width, height;
};
// The reference, 20:9 and 19.5:9 phones, 4:3 tablets (small and large), and
// the smallest desktop window at its widest and at its squarest.
constexpr Shape Shapes[] = {
    {"1920x1080", 1920, 1080},
    {"2400x1080", 2400, 1080},
    {"2340x1080", 2340, 1080},
    {"1440x1080", 1440, 1080},
    {"2732x2048", 2732, 2048},
    {"960x540", Engine::WindowShape::MinimumSize.x, Engine::WindowShape::MinimumSize.y},
    {"960x720", Engine::WindowShape::MinimumSize.x,
     Engine::WindowShape::MinimumSize.x* Engine::WindowShape::NarrowestHeight / Engine::WindowShape::NarrowestWidth},
};

class LayoutOverlapTest : public MainRoadTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ResetProcessState();
    // Real fonts measure the texts as the player's screen does; the art is decoded as in the game.
    m_Services = std::make_unique<Engine::SdlBackend::Services>(std::filesystem::path(OSSWARD_CONTENT_DIR) / "fonts");
    host = std::make_unique<Engine::TestHost>(
        Engine::TestHost::Options{.content = OSSWARD_CONTENT_DIR, .data = {}, .realFonts = true});
    Localization::LanguagePreference::Save(GetParam());
    std::vector<std::string> problems;
    ASSERT_TRUE(UI::StartGame(problems)) << Joined(problems);
    Audio::GameAudio::Instance()->SetCatalog(&sounds.catalog);
    if (const char* folder = std::getenv("OSSWARD_LAYOUT_SHOTS")) m_Shots = folder;
  }
  void TearDown() override {
    MainRoadTest::TearDown();
    m_Services.reset();
  }

  // Checks what is drawn now at every shape, and goes back to the reference.
  void CheckEveryShape(const std::string& state, const std::function<void(const Shape&)>& also = {}) {
    for (const Shape& shape : Shapes) {
      host->Platform().SetScreenSize({shape.width, shape.height});
      host->Step(2);
      const auto problems = LayoutCheck::Problems({static_cast<float>(shape.width), static_cast<float>(shape.height)});
      EXPECT_TRUE(problems.empty()) << state << " at " << shape.name << " in " << GetParam() << ":\n"
                                    << Joined(problems);
      if (also) also(shape);
      if (!m_Shots.empty()) {
        std::filesystem::create_directories(m_Shots);
        host->SavePng(m_Shots / (state + "-" + GetParam() + "-" + shape.name + ".png"));
      }
    }
    host->Platform().SetScreenSize({1920, 1080});
    host->Step();
  }

  void ToStageSelect() {
    host->Boot("Title");
    Tap("Canvas/StartButton");
    ExpectScreen("StageSelect");
  }
  void OpenTab(const std::string& from, const std::string& tab, const std::string& screen) {
    Tap(from + "/MenuFrame/TabBar/Tab_" + tab);
    ExpectScreen(screen);
  }
  void Veteran() {
    MakeVeteran(ProfileStore::Current());
    // The longest spell names, enhanced as far as the shop goes.
    auto& p = ProfileStore::Current();
    p.equippedStaffs.clear();
    for (auto& item : p.items)
      if (item.kind == Data::ItemKind::Staff &&
          (item.id == "grave_grip" || item.id == "black_lightning" || item.id == "final_judgment")) {
        item.enhancement = 10;
        p.equippedStaffs.push_back(item.uid);
      }
  }
  Battle::BattleHud& Hud() const {
    auto* hud = Engine::World::Get().FindAnyOfType<Battle::BattleHud>();
    if (!hud) throw std::runtime_error("no battle display");
    return *hud;
  }

  std::unique_ptr<Engine::SdlBackend::Services> m_Services;
  std::filesystem::path m_Shots;
};

TEST_P(LayoutOverlapTest, TitleAndItsSettings) {
  host->Boot("Title");
  CheckEveryShape("Title");
  Tap("Canvas/SettingsButton");
  host->Step();
  CheckEveryShape("TitleSettings");
}

TEST_P(LayoutOverlapTest, StageSelectForANewPlayerAndAVeteran) {
  ToStageSelect();
  CheckEveryShape("StageSelect");
  Veteran();
  ASSERT_FALSE(HasFatalFailure());
  OpenTab("StageSelect", "Army", "Army");
  OpenTab("Army", "Battle", "StageSelect");
  CheckEveryShape("StageSelectVeteran");
  Tap("StageSelect/NextRegion");
  host->Step();
  CheckEveryShape("StageSelectRegion");
}

TEST_P(LayoutOverlapTest, MenuWindows) {
  Veteran();
  ASSERT_FALSE(HasFatalFailure());
  ToStageSelect();
  for (const auto& icon : UI::MenuFrame::MenuIcons) {
    const std::string name(icon.name);
    Tap("StageSelect/MenuFrame/" + name);
    host->Step();
    CheckEveryShape(name);
    // Every page of the windows that have pages.
    std::vector<std::string> pages;
    if (name == "Menu_Missions") pages = {"AchievementsTab"};
    if (name == "Menu_Codex") pages = {"CodexTab_1", "CodexTab_2", "CodexTab_3"};
    for (const std::string& page : pages) {
      Tap("StageSelect/Popup/Window/Body/" + page);
      host->Step();
      CheckEveryShape(name + "_" + page);
    }
    host->TapKey(Key::Escape);
    host->Step();
  }
}

TEST_P(LayoutOverlapTest, ArmyHeroAndEquipment) {
  ToStageSelect();
  OpenTab("StageSelect", "Army", "Army");
  CheckEveryShape("ArmyNew");
  Veteran();
  ASSERT_FALSE(HasFatalFailure());
  OpenTab("Army", "Army", "Army");
  CheckEveryShape("Army");
  OpenTab("Army", "Revenant", "Hero");
  CheckEveryShape("Hero");
  Tap("Hero/GearPage");
  ExpectScreen("Equipment");
  CheckEveryShape("Equipment");
  // The detail of a staff and of a piece of armour, with their figures and actions.
  for (const char* item : {"grave_grip", "robbers_gloves"}) {
    if (!host->Find(std::string("Equipment/List/Content/Item_") + item)) continue;
    Tap(std::string("Equipment/List/Content/Item_") + item);
    host->Step();
    CheckEveryShape(std::string("EquipmentDetail_") + item);
  }
}

TEST_P(LayoutOverlapTest, ShopPagesTheLotteryAndTheItemsShop) {
  Veteran();
  ASSERT_FALSE(HasFatalFailure());
  ToStageSelect();
  OpenTab("StageSelect", "Shop", "Shop");
  for (const char* page : {"Gold", "Gems", "Gacha"}) {
    Tap(std::string("Shop/Page_") + page);
    host->Step();
    CheckEveryShape(std::string("Shop") + page);
  }
  Tap("Shop/Page_Items");
  ExpectScreen("Equipment");
  CheckEveryShape("ShopItems");
}

TEST_P(LayoutOverlapTest, AFirstBattle) {
  ToStageSelect();
  Tap("StageSelect/Grid/Stage_1");
  ExpectScreen("Battle");
  host->Step(30);
  CheckEveryShape("BattleFirst");
}

TEST_P(LayoutOverlapTest, AVeteransBattleItsPauseMenuAndItsResult) {
  Veteran();
  ASSERT_FALSE(HasFatalFailure());
  ToStageSelect();
  // The next stage of the road, past a boss, with the whole army in the deck.
  Tap("StageSelect/Grid/Stage_41");
  ExpectScreen("Battle");
  host->Step(30);
  CheckEveryShape("Battle");
  Tap("BattleHud/PauseButton");
  host->Step();
  CheckEveryShape("BattlePause");
  host->TapKey(Key::Escape);
  host->Step();
  Hud().ShowResult(Battle::BattleResult::Victory, true,
                   Progress::BattleRewards{.gold = 123456,
                                           .exp = 98765,
                                           .gems = 250,
                                           .levelsGained = 2,
                                           .firstClear = true,
                                           .items = 3,
                                           .stars = 7,
                                           .starGems = 50},
                   31);
  host->Step(120);
  CheckEveryShape("BattleVictory");
}

TEST_P(LayoutOverlapTest, EveryKindOfStage) {
  Veteran();
  ASSERT_FALSE(HasFatalFailure());
  // Destiny, escort, graveyard and a boss, all in the first region.
  for (const char* stage : {"4", "7", "10", "12"}) {
    StageSelection::SetRegion(1);
    ToStageSelect();
    Tap(std::string("StageSelect/Grid/Stage_") + stage);
    ExpectScreen("Battle");
    host->Step(30);
    // The field lies under the display: on no shape may the soul bar hide
    // more of the nearest lane (in world units) than on the reference.
    float hiddenOnReference = 0;
    CheckEveryShape(std::string("Battle_") + stage, [&](const Shape& shape) {
      if (Sim().Mode() != Data::StageMode::Graveyard) return;
      const Engine::Camera* camera = Engine::Camera::Main();
      ASSERT_NE(camera, nullptr);
      const Engine::Vector2 screen{static_cast<float>(shape.width), static_cast<float>(shape.height)};
      const Engine::Vector2 feet = camera->WorldToScreenPoint({0, Battle::BattleController::LaneBottomY, 0}, screen);
      const Engine::Rect soul = host->ScreenRect("BattleHud/Soul");
      const float hidden = (soul.y + soul.height - feet.y) / camera->PixelsPerUnit(screen);
      if (&shape == &Shapes[0]) hiddenOnReference = hidden;
      EXPECT_LE(hidden, hiddenOnReference + 0.02f) << "lane 0 under the soul bar at " << shape.name;
    });
  }
}

INSTANTIATE_TEST_SUITE_P(MainRoad, LayoutOverlapTest, ::testing::Values("en", "ko"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "en" ? "English" : "Korean";
                         });

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
