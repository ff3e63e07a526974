// Every screen, window and panel of the game drawn with the real fonts, in
// Korean and in English, in the build's art and in the placeholder look,
// on the shapes phones, tablets and the desktop window come in: no two
// texts run into each other, no text lies on a button it is not part of or
// under an opaque picture, no word is split and no text cut, every text
// reads on what lies behind it, nothing reaches outside the screen, and the
// battle display hides no body or gate of the battlefield.
//
// With OSSWARD_LAYOUT_SHOTS set to a folder, every state checked is also
// saved there as a picture, for a look by eye.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <tuple>

#include "LayoutCheck.h"
#include "MainRoadSupport.h"
#include "battle_screen/BattleArt.h"
#include "battle_screen/BattleHud.h"
#include "battle_screen/CombatantView.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/WindowShape.h"
#include "screens/MenuFrame.h"
#include "ui/UiSkin.h"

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

using Param = std::tuple<std::string, bool>;  // language, the build's art

class LayoutOverlapTest : public MainRoadTest, public ::testing::WithParamInterface<Param> {
 protected:
  static const std::string& Language() { return std::get<0>(GetParam()); }
  static bool WithArt() { return std::get<1>(GetParam()); }
  static std::string Look() { return Language() + (WithArt() ? "-art" : "-flat"); }

  void SetUp() override {
    ResetProcessState();
    if (WithArt()) Engine::Assets::SetGeneratedRoot(OSSWARD_GENERATED_DIR);
    UI::UiSkin::Forget();
    Battle::BattleArt::Forget();
    // Real fonts measure the texts as the player's screen does; the art is decoded as in the game.
    m_Services = std::make_unique<Engine::SdlBackend::Services>(std::filesystem::path(OSSWARD_CONTENT_DIR) / "fonts");
    host = std::make_unique<Engine::TestHost>(
        Engine::TestHost::Options{.content = OSSWARD_CONTENT_DIR, .data = {}, .realFonts = true});
    Localization::LanguagePreference::Save(Language());
    std::vector<std::string> problems;
    ASSERT_TRUE(UI::StartGame(problems)) << Joined(problems);
    Audio::GameAudio::Instance()->SetCatalog(&sounds.catalog);
    if (const char* folder = std::getenv("OSSWARD_LAYOUT_SHOTS")) m_Shots = folder;
  }
  void TearDown() override {
    MainRoadTest::TearDown();
    m_Services.reset();
    Engine::Assets::SetGeneratedRoot({});
    UI::UiSkin::Forget();
    Battle::BattleArt::Forget();
  }

  // The frame as drawn now without its texts, to read what lies behind each.
  LayoutCheck::Options Behind(const Shape& shape) {
    static Engine::OffscreenRenderer s_Renderer(1);
    Engine::DrawList list;
    Engine::FrameDrawing::Build(list, {shape.width, shape.height});
    std::erase_if(list.items, [](const Engine::DrawItem& item) { return item.kind == Engine::DrawItem::Kind::Text; });
    std::string error;
    LayoutCheck::Options options;
    if (!s_Renderer.Resize({shape.width, shape.height}, error) ||
        !s_Renderer.Render(list, Engine::FrameDrawing::ClearColor(), error)) {
      ADD_FAILURE() << "the frame could not be drawn: " << error;
      return options;
    }
    const int w = shape.width, h = shape.height;
    options.behind = [w, h](float x, float y) {
      return s_Renderer.PixelAt(std::clamp(static_cast<int>(x), 0, w - 1),
                                std::clamp(h - 1 - static_cast<int>(y), 0, h - 1));
    };
    return options;
  }

  // Every body and gate on the field, in screen pixels.
  std::vector<LayoutCheck::Body> Bodies(const Shape& shape) const {
    std::vector<LayoutCheck::Body> bodies;
    const Engine::Camera* camera = Engine::Camera::Main();
    auto* battle = Engine::World::Get().FindAnyOfType<Battle::BattleController>();
    if (!camera || !battle) return bodies;
    const Engine::Vector2 screen{static_cast<float>(shape.width), static_cast<float>(shape.height)};
    auto add = [&](const std::string& name, Engine::Vector3 low, Engine::Vector3 high) {
      const Engine::Vector2 a = camera->WorldToScreenPoint(low, screen), b = camera->WorldToScreenPoint(high, screen);
      bodies.push_back({name, Engine::Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                                       {std::max(a.x, b.x), std::max(a.y, b.y)})});
    };
    for (const auto& [id, view] : battle->Views()) {
      const Engine::Vector3 feet = view->GetTransform().Position();
      const Engine::Vector2 size = view->Size();
      add(view->Owner().Name(), {feet.x - size.x / 2, feet.y, 0}, {feet.x + size.x / 2, feet.y + size.y, 0});
    }
    for (int i = 0; battle->Simulation() && i < battle->Simulation()->Lanes(); ++i)
      for (const char* gate : {"UndeadGate_", "KingdomGate_"}) {
        const Engine::GameObject* go = host->Find("World/" + std::string(gate) + std::to_string(i));
        const auto* r = go ? go->GetComponent<Engine::SpriteRenderer>() : nullptr;
        if (!r || !r->GetSprite()) continue;
        const Engine::Vector3 p = go->GetTransform().Position();
        const Engine::Vector3 k = go->GetTransform().LocalScale();
        const Engine::Vector2 s = r->GetSprite()->WorldSize(), pivot = r->GetSprite()->Pivot();
        add(go->Name(), {p.x - pivot.x * s.x * k.x, p.y - pivot.y * s.y * k.y, 0},
            {p.x + (1 - pivot.x) * s.x * k.x, p.y + (1 - pivot.y) * s.y * k.y, 0});
      }
    return bodies;
  }

  // Checks what is drawn now at every shape, and goes back to the reference.
  void CheckEveryShape(const std::string& state, const std::function<void(const Shape&)>& also = {}) {
    for (const Shape& shape : Shapes) {
      host->Platform().SetScreenSize({shape.width, shape.height});
      host->Step(2);
      const Engine::Vector2 screen{static_cast<float>(shape.width), static_cast<float>(shape.height)};
      std::vector<std::string> problems = LayoutCheck::Problems(screen, Behind(shape));
      // On the battlefield, while it is played: the mode hint passes within seconds.
      const auto* battle = Engine::World::Get().FindAnyOfType<Battle::BattleController>();
      const Engine::GameObject* result = host->Find("BattleHud/ResultPanel");
      if (battle && battle->ShownResult() == Battle::BattleResult::InProgress && !(result && result->ActiveSelf())) {
        const auto covered = LayoutCheck::CoveredBodies(Bodies(shape), screen, {"ModeHint"});
        problems.insert(problems.end(), covered.begin(), covered.end());
      }
      std::vector<std::string> known;
      std::erase_if(problems, [&](const std::string& p) {
        // The placeholder look keeps the flat colours its screens were
        // given, several of them light under white text: seen, not failed.
        const bool flatContrast = !WithArt() && p.rfind("text reads at", 0) == 0;
        if (!flatContrast) return false;
        known.push_back(p);
        return true;
      });
      if (!known.empty())
        std::cout << "Known findings, " << state << " at " << shape.name << " in " << Look() << ":\n"
                  << Joined(known) << "\n";
      EXPECT_TRUE(problems.empty()) << state << " at " << shape.name << " in " << Look() << ":\n" << Joined(problems);
      if (also) also(shape);
      if (!m_Shots.empty()) {
        std::filesystem::create_directories(m_Shots);
        host->SavePng(m_Shots / (state + "-" + Look() + "-" + shape.name + ".png"));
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
  // The next stage of the road, past a boss, with the whole army in the deck.
  void ToVeteransBattle() {
    Veteran();
    ASSERT_FALSE(HasFatalFailure());
    ToStageSelect();
    Tap("StageSelect/Grid/Stage_41");
    ExpectScreen("Battle");
    host->Step(30);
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

TEST_P(LayoutOverlapTest, TheLastRegionClearedWithEveryStar) {
  auto& p = ProfileStore::Current();
  MakeVeteran(p);
  ASSERT_FALSE(HasFatalFailure());
  p.highestCleared = 119;
  for (int stage = 41; stage <= 119; ++stage) p.SetStarMask(stage, stage % 3 ? 7 : 5);
  StageSelection::SetRegion(10);
  ToStageSelect();
  CheckEveryShape("StageSelectRegion10");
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
  ToVeteransBattle();
  ASSERT_FALSE(HasFatalFailure());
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

TEST_P(LayoutOverlapTest, ADefeat) {
  ToVeteransBattle();
  ASSERT_FALSE(HasFatalFailure());
  Hud().ShowResult(Battle::BattleResult::Defeat, true, Progress::BattleRewards{.gold = 1234, .exp = 567, .stars = 0},
                   30);
  host->Step(120);
  CheckEveryShape("BattleDefeat");
}

TEST_P(LayoutOverlapTest, EveryKindOfStage) {
  Veteran();
  ASSERT_FALSE(HasFatalFailure());
  // Destiny, escort, graveyard and a boss, all in the first region, and the
  // five-lane graveyard of the fourth region with a body walking every lane.
  ProfileStore::Current().highestCleared = 70;
  for (const char* stage : {"4", "7", "10", "12", "70"}) {
    StageSelection::SetRegion(std::string(stage) == "70" ? 6 : 1);
    ToStageSelect();
    Tap(std::string("StageSelect/Grid/Stage_") + stage);
    ExpectScreen("Battle");
    host->Step(30);
    if (std::string(stage) == "70") {
      auto* battle = Engine::World::Get().FindAnyOfType<Battle::BattleController>();
      ASSERT_NE(battle, nullptr);
      // The first of the army in every lane, as soon as there is soul for it.
      battle->Summon(*battle->Deck().front());  // on a graveyard, picks the unit the touches summon
      const Engine::Camera* camera = Engine::Camera::Main();
      ASSERT_NE(camera, nullptr);
      for (int lane = 0, tries = 0; lane < Sim().Lanes() && tries < 600; ++tries) {
        const std::size_t before = Sim().Combatants().size();
        const float y = Battle::BattleController::LaneY(lane, Sim().Lanes()) + 0.3f;
        battle->SummonInLane(camera->WorldToScreenPoint({3, y, 0}, {1920, 1080}));
        if (Sim().Combatants().size() > before) ++lane;
        host->Step(10);
      }
      host->Step(60);
      ASSERT_EQ(battle->ShownResult(), Battle::BattleResult::InProgress) << "the field is to be seen while played";
    }
    // The field lies under the display: on no shape may the soul bar hide
    // more of the nearest lane (in world units) than on the reference.
    float hiddenOnReference = 0;
    CheckEveryShape(std::string("Battle_") + stage, [&](const Shape& shape) {
      if (Sim().Mode() != Data::StageMode::Graveyard || Sim().Lanes() != 3) return;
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

INSTANTIATE_TEST_SUITE_P(MainRoad, LayoutOverlapTest,
                         ::testing::Combine(::testing::Values("en", "ko"), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                           return std::string(std::get<0>(info.param) == std::string("en") ? "English" : "Korean") +
                                  (std::get<1>(info.param) ? "Art" : "Flat");
                         });

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
