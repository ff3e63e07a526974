/*
 * Runs the battle display without a window: a test sets plain data, boots a screen, steps frames,
 * then reads objects, texts and logged sounds back. HudTest::SetUp prepares the data, a test may
 * still change the stage, deck or art, and Boot builds the simulation and loads the screen.
 * HudScreen takes its inputs from the statics of HudScreenState, so those must be set before Boot.
 * Button presses travel the other way, from the display into StandInDriver, which logs them as
 * text and leaves the simulation alone.
 */
#pragma once
// A headless 1920 x 1080 host for the battle display: the game's string
// tables in English, the main font, an in-memory profile, a fake audio
// device, and a small screen ("HudTest") that builds the display and the
// battle menus against a real simulation held by a stand-in driver, and
// refreshes the display every frame as the battle driver does.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SimulationProbe.h"
#include "audio/GameAudio.h"
#include "audio/SoundCatalog.h"
#include "battle/BattleSimulation.h"
#include "battle_screen/BattleArt.h"
#include "battle_screen/BattleHud.h"
#include "battle_screen/BattleMenus.h"
#include "common/Random.h"
#include "data/ArtCatalog.h"
#include "data/ContentLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screens.h"
#include "engine/core/Time.h"
#include "engine/headless/FakeAudioDevice.h"
#include "engine/headless/TestHost.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFiles.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocaleSelectors.h"
#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::Battle::Testing {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Rect;
using Engine::Vector2;
using Probe = BattleSimulationProbe;

// Replays queued real draws; an empty queue answers 0.5. Integer draws are 0.
class ScriptedRandom final : public Random {
 public:
  // Draws of {0.2, 0.9} give 0.2, then 0.9, then 0.5 from there on.
  explicit ScriptedRandom(std::deque<float> draws) : Random(1), floats(std::move(draws)) {}
  int Next(int) override { return 0; }
  float NextFloat() override {
    if (floats.empty()) return 0.5f;
    const float v = floats.front();
    floats.pop_front();
    return v;
  }
  std::deque<float> floats;
};

// What the display sees of the battle driver, over a real simulation.
class StandInDriver final : public BattleDriver {
 public:
  // Null until HudTest::Boot fills it. HudScreen::Update dereferences it without a check, so it
  // must exist before the screen runs.
  std::unique_ptr<BattleSimulation> simulation;
  // Plain pointers: the units must live as long as the display uses them, which the fixture's own
  // members do.
  std::vector<const Data::UnitData*> deck;
  std::vector<Progress::EquippedStaff> staffs;
  const Data::ArtCatalog* art = nullptr;
  const Data::UnitData* selected = nullptr;
  Data::ProgressionConfig progression;
  // Makes ProgressionSettings answer null in place of the address of `progression`.
  bool progressionMissing = false;
  std::vector<std::string> calls;
  std::string retryScreen;  // loaded by Retry when set

  const BattleSimulation* Simulation() const override { return simulation.get(); }
  std::span<const Data::UnitData* const> Deck() const override { return deck; }
  std::span<const Progress::EquippedStaff> Staffs() const override { return staffs; }
  const Data::ArtCatalog* Art() const override { return art; }
  const Data::UnitData* SelectedUnit() const override { return selected; }
  const Data::ProgressionConfig* ProgressionSettings() const override {
    return progressionMissing ? nullptr : &progression;
  }
  // The argument is part of the entry, so a summon of the ghoul reads "Summon ghoul"; no soul is
  // spent and no unit appears.
  void Summon(const Data::UnitData& unit) override { calls.push_back("Summon " + unit.id); }
  void CastSpell(int index) override { calls.push_back("CastSpell " + std::to_string(index)); }
  void Rally() override { calls.push_back("Rally"); }
  void PlayCard(int index) override { calls.push_back("PlayCard " + std::to_string(index)); }
  void Retry() override {
    calls.push_back("Retry");
    if (!retryScreen.empty()) Engine::Screens::Load(retryScreen);
  }
  void PlayNextStage() override { calls.push_back("PlayNextStage"); }
  void OpenStageSelect() override { calls.push_back("OpenStageSelect"); }
  void OpenArmy() override { calls.push_back("OpenArmy"); }
};

// The registered factory adds HudScreen without arguments, so its inputs come through statics.
// With `refresh` false the per-frame update stops, and a test can call Refresh itself.
struct HudScreenState {
  static inline StandInDriver* driver = nullptr;
  static inline const Engine::FontAsset* font = nullptr;
  static inline bool refresh = true;
};

// Builds the display and the menus when it first runs, then refreshes the
// display once a frame.
class HudScreen : public Engine::Behaviour {
 public:
  BattleHud* hud = nullptr;
  BattleMenus* menus = nullptr;

 protected:
  void Start() override {
    // The display comes first because the menus are built with its builder and on its canvas.
    hud = BattleHud::Create(*HudScreenState::driver, HudScreenState::font);
    menus = BattleMenus::Create(*HudScreenState::driver, hud->Builder(), hud->Canvas());
  }
  void Update() override {
    if (hud && HudScreenState::refresh) hud->Refresh(*HudScreenState::driver->simulation);
  }
};

enum class Art { Full, None };

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace Settings = Engine::LocalizationSettings;
    Settings::Reset();
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    options.width = screenWidth;
    options.height = screenHeight;
    host = std::make_unique<Engine::TestHost>(options);
    // As the game starts it: its locale selectors and the Korean particles.
    Localization::StartLocalization(std::filesystem::path(OSSWARD_CONTENT_DIR) / "localization");
    // Comes after StartLocalization so that English holds whatever its selectors picked; the tests
    // compare English texts.
    Settings::SetSelectedLocale(Settings::GetLocale("en"));
    // Loaded while the content root is still the game's; UseArt, at the end of SetUp, moves the
    // root to the test data.
    font = Engine::FontAsset::Load("Main");
    Progress::ProfileStore::UseInMemory(Progress::PlayerProfile{});
    for (const char* id : {"ui_error", "mana_deny", "star", "level_up", "ad_gem", "ui_claim", "ui_tap", "ui_close"}) {
      // The catalog keeps raw pointers to the clips. Each clip sits behind a unique_ptr, so its
      // address holds when the vector grows.
      clips.push_back(std::make_unique<Engine::AudioClip>(id, "", 0.f));
      sounds.sounds.push_back({id, clips.back().get(), 1});
    }
    Audio::GameAudio::Instance()->SetCatalog(&sounds);
    Engine::Screens::Register("HudTest", [] { GameObject::Create("Screen")->AddComponent<HudScreen>(); });
    HudScreenState::driver = &driver;
    HudScreenState::font = font;
    HudScreenState::refresh = true;
    // Retry thus builds the same screen again; a test that wants just the log entry clears this.
    driver.retryScreen = "HudTest";

    ghoul.id = "ghoul";
    ghoul.soulCost = 30;
    ghoul.summonCooldown = 4;
    ghoul.hpLv1 = 100;
    ghoul.attackLv1 = 10;
    ghoul.attackInterval = 1;
    ghoul.moveSpeed = 40;
    // A copy, so it must follow the ghoul's fields. The banshee then costs 31 against the ghoul's
    // 30, which lets a soul count of exactly 30 tell them apart.
    banshee = ghoul;
    banshee.id = "banshee";
    banshee.soulCost = 31;
    bolt.id = "black_lightning";
    bolt.manaCost = 30;
    bolt.damage = 50;
    mend.id = "bone_mend";
    mend.kind = Data::SpellKind::Mend;
    mend.manaCost = 45;
    king.id = "blacksmith";
    king.hp = 5000;
    king.isBoss = true;
    stage.number = 1;
    // Tests start without art; one that needs it calls UseArt(Art::Full) before Boot.
    UseArt(Art::None);
  }

  void TearDown() override {
    // A test may leave the scale at 0, which must not carry over into the next one.
    Engine::Time::SetTimeScale(1);
    // The screen's objects go first, since they may still refer to the skin, art and profile
    // dropped below.
    host.reset();
    UI::UiSkin::Forget();
    BattleArt::Forget();
    Progress::ProfileStore::Unload();
    Engine::LocalizationSettings::Reset();
    // The static would otherwise keep pointing at a driver that dies with the fixture.
    HudScreenState::driver = nullptr;
  }

  // Full: the fixture's art for both the battle and the interface skin.
  void UseArt(Art art) {
    const std::filesystem::path root = art == Art::Full
                                           ? std::filesystem::path(OSSWARD_TEST_DATA_DIR) / "hud_art"
                                           : std::filesystem::path(OSSWARD_TEST_DATA_DIR) / "no_such_folder";
    Engine::Assets::SetContentRoot(root);
    // Sprites, skin and battle art found under the previous root are dropped, so that later
    // lookups go to the new one.
    Engine::SpriteFiles::ClearCache();
    UI::UiSkin::Forget();
    BattleArt::Forget();
    Data::RegisterContentTypes();
    driver.art = art == Art::Full ? Engine::Assets::Load<Data::ArtCatalog>("ArtCatalog") : nullptr;
  }

  // Builds the simulation for `stage` and boots the test screen.
  HudScreen& Boot(std::unique_ptr<Random> random = nullptr) {
    // Without a given source the seed is fixed at 7, so runs repeat. Stage and config are handed
    // over here, so changes to them belong before Boot.
    driver.simulation = random ? std::make_unique<BattleSimulation>(config, stage, std::move(random), HeroBonuses{})
                               : std::make_unique<BattleSimulation>(config, stage, 7, HeroBonuses{});
    host->Boot("HudTest");
    return *host->Require("Screen").GetComponent<HudScreen>();
  }
  // Looked up on each call instead of being kept, so it finds the current display even after Retry
  // has loaded the screen anew.
  BattleHud& Hud() { return *host->Require("Screen").GetComponent<HudScreen>()->hud; }
  BattleMenus& Menus() { return *host->Require("Screen").GetComponent<HudScreen>()->menus; }
  BattleSimulation& Sim() { return *driver.simulation; }

  int Plays(const std::string& id) const {
    int n = 0;
    for (const auto& s : device.Log()) n += s.clip == id ? 1 : 0;
    return n;
  }
  // In real seconds, to be compared with Engine::Time::RealtimeSinceStartup.
  std::vector<double> PlayTimes(const std::string& id) const {
    std::vector<double> times;
    for (const auto& s : device.Log())
      if (s.clip == id) times.push_back(s.realTime);
    return times;
  }

  GameObject& At(std::string_view path) const { return host->Require("BattleHud/" + std::string(path)); }
  // Uses Find, which may answer null, where At goes through Require and is meant for objects that
  // must be there.
  bool Has(std::string_view path) const { return host->Find("BattleHud/" + std::string(path)) != nullptr; }
  Rect CanvasRect(std::string_view path) const { return At(path).Rect()->CanvasRect(); }
  Image* ImageAt(std::string_view path) const { return At(path).GetComponent<Image>(); }
  std::string TextAt(std::string_view path) const { return host->Text("BattleHud/" + std::string(path)); }
  // Also false when a parent is hidden, so a child of a closed panel counts as inactive whatever
  // its own flag says.
  bool Active(std::string_view path) const { return At(path).ActiveInHierarchy(); }
  int SiblingIndex(std::string_view path) const { return At(path).GetTransform().SiblingIndex(); }
  // An Image without a sprite gives an empty string; the object itself must have an Image.
  std::string SpriteName(std::string_view path) const {
    const Engine::Sprite* s = ImageAt(path)->GetSprite();
    return s ? s->Name() : std::string();
  }

  int screenWidth = 1920, screenHeight = 1080;  // set before SetUp for other screens
  // Declared before the host, so it is destroyed after it.
  Engine::FakeAudioDevice device;
  std::unique_ptr<Engine::TestHost> host;
  const Engine::FontAsset* font = nullptr;
  std::vector<std::unique_ptr<Engine::AudioClip>> clips;
  Audio::SoundCatalog sounds;
  StandInDriver driver;
  Data::BattleConfig config;
  Data::StageData stage;
  Data::UnitData ghoul, banshee;
  Data::SpellData bolt, mend;
  Data::EnemyData king;
};

// Takes edges, not sizes: 440, 500, 608, 656 is a rect at (440, 608), 60 wide and 48 high.
inline void ExpectRect(const Rect& r, float x0, float x1, float y0, float y1, const std::string& what = {}) {
  EXPECT_FLOAT_EQ(r.x, x0) << what;
  EXPECT_FLOAT_EQ(r.x + r.width, x1) << what;
  EXPECT_FLOAT_EQ(r.y, y0) << what;
  EXPECT_FLOAT_EQ(r.y + r.height, y1) << what;
}

inline void ExpectColor(Color actual, Color expected, const std::string& what = {}) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

}  // namespace Velmora::Ossward::Battle::Testing
