#pragma once
// A headless 1920 x 1080 host with the game's string tables in English, the
// main font, an in-memory profile, a fake audio device and a chosen art
// fixture, plus a small test screen ("UiTest") that builds its canvas with
// the builder, carries an authored settings panel and gives the back key to
// the popups first, as the menu screens do.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/GameAudio.h"
#include "audio/SoundCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screens.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headless/FakeAudioDevice.h"
#include "engine/headless/TestHost.h"
#include "engine/localization/LocalizationSettings.h"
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
#include "ui/SettingsMenu.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI::Testing {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

enum class Art { Full, Partial, Empty, None };

inline std::filesystem::path ArtRoot(Art art) {
  const std::filesystem::path data = OSSWARD_TEST_DATA_DIR;
  switch (art) {
    case Art::Full: return data / "full";
    case Art::Partial: return data / "partial";
    case Art::Empty: return data / "empty";
    case Art::None: return data / "no_such_folder";
  }
  return {};
}

// The test screen's shared state: recipes are process-wide, so the screen
// reads what the running test put here.
struct TestScreenState {
  static inline const Engine::FontAsset* font = nullptr;
  static inline int backKeysUnhandled = 0;
};

// Builds the test screen when it first runs: a canvas, a skinned and an
// unskinned button, a button behind where popups open, and the settings
// panel with its open and close buttons.
class TestScreen : public Engine::Behaviour {
 public:
  UiBuilder* Ui() { return m_Ui.get(); }
  Engine::RectTransform* Canvas() const { return m_Canvas; }
  int behindClicks = 0;

 protected:
  void Start() override {
    m_Ui = std::make_unique<UiBuilder>(TestScreenState::font);
    m_Canvas = UiBuilder::CreateCanvas("Canvas", 0.5f);
    auto* backdrop = UiBuilder::Stretch(m_Canvas, "Background", {0, 0}, {1, 1}, 0);
    UiBuilder::AddImage(backdrop->Owner(), {0.08f, 0.07f, 0.12f, 1});
    m_Ui->Button(m_Canvas, "Skinned", UiBuilder::TopLeft, {60, -60}, {360, 110}, {0.45f, 0.78f, 0.30f, 1}, "UI",
                 "common.ok", 44);
    m_Ui->Button(m_Canvas, "SkinnedSmall", UiBuilder::TopLeft, {60, -200}, {260, 80}, {0.15f, 0.12f, 0.20f, 1}, "UI",
                 "quit.no", 32);
    m_Ui->Button(m_Canvas, "Primary", UiBuilder::TopLeft, {60, -320}, {360, 110}, {0.36f, 0.27f, 0.52f, 1}, "UI",
                 "quit.yes", 44);
    // Built by hand, so never skinned: the flat look beside the skinned ones.
    auto* plain = UiBuilder::Place(m_Canvas, "Plain", UiBuilder::TopLeft, {60, -460}, {360, 110});
    UiBuilder::AddImage(plain->Owner(), {0.36f, 0.27f, 0.52f, 1});
    plain->Owner().AddComponent<Engine::Button>()->SetTargetGraphic(plain->Owner().GetComponent<Engine::Image>());
    auto* plainLabel = m_Ui->LocalizedText(plain, "Label", "UI", "quit.title", 40, Engine::TextAlign::Center);
    UiBuilder::Stretch(plainLabel->Owner().Rect(), {0, 0}, {1, 1}, 10);
    auto* behind = m_Ui->Button(m_Canvas, "Behind", UiBuilder::BottomLeft, {40, 40}, {200, 100}, {0.8f, 0.5f, 0.2f, 1},
                                "UI", "common.ok", 40);
    behind->OnClick.Connect([this] { ++behindClicks; });

    auto* panel = UiBuilder::Place(m_Canvas, "SettingsPanel", UiBuilder::Center, {600, 0}, {500, 400});
    UiBuilder::AddImage(panel->Owner(), {0.13f, 0.11f, 0.18f, 1});
    auto* menu = Owner().AddComponent<SettingsMenu>([panel](SettingsMenu& m) { m.panel = &panel->Owner(); });
    auto* close = m_Ui->Button(panel, "CloseButton", UiBuilder::TopRight, {-20, -20}, {96, 96}, {0.8f, 0.25f, 0.25f, 1},
                               "UI", "common.ok", 30);
    close->OnClick.Connect([menu] { menu->Close(); });
    panel->Owner().SetActive(false);
    auto* open = m_Ui->Button(m_Canvas, "SettingsButton", UiBuilder::TopRight, {-60, -60}, {240, 100},
                              {0.25f, 0.19f, 0.36f, 1}, "UI", "settings.title", 36);
    open->OnClick.Connect([menu] { menu->Open(); });
  }
  void Update() override {
    if (Engine::Input::GetKeyDown(Engine::Key::Escape) && !Popup::CloseTop()) ++TestScreenState::backKeysUnhandled;
  }

 private:
  std::unique_ptr<UiBuilder> m_Ui;
  Engine::RectTransform* m_Canvas = nullptr;
};

inline void RegisterTestScreens() {
  Engine::Screens::Register("UiTest", [] { Engine::GameObject::Create("Screen")->AddComponent<TestScreen>(); });
  Engine::Screens::Register("UiTestElsewhere", [] { Engine::GameObject::Create("Elsewhere"); });
}

class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(Art art = Art::Full) : m_Art(art) {}

  void SetUp() override {
    namespace Settings = Engine::LocalizationSettings;
    Settings::Reset();
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    host = std::make_unique<Engine::TestHost>(options);
    // As the game starts it: its locale selectors and the Korean particles.
    Localization::StartLocalization(std::filesystem::path(OSSWARD_CONTENT_DIR) / "localization");
    Settings::SetSelectedLocale(Settings::GetLocale("en"));
    font = Engine::FontAsset::Load("Main");
    TestScreenState::font = font;
    TestScreenState::backKeysUnhandled = 0;
    Progress::ProfileStore::UseInMemory(Progress::PlayerProfile{});
    for (const char* id : {"ui_claim", "ui_close", "ui_tap"}) {
      clips.push_back(std::make_unique<Engine::AudioClip>(id, "", 0.f));
      sounds.sounds.push_back({id, clips.back().get(), 1});
    }
    Audio::GameAudio::Instance()->SetCatalog(&sounds);
    // Fonts, tables and sounds are in; from here on the art comes from the fixture.
    UseArt(m_Art);
    RegisterTestScreens();
    ui = std::make_unique<UiBuilder>(font);
  }

  void TearDown() override {
    Engine::Time::SetTimeScale(1);
    host.reset();
    UiSkin::Forget();
    Progress::ProfileStore::Unload();
    Engine::LocalizationSettings::Reset();
  }

  static void UseArt(Art art) {
    Engine::Assets::SetContentRoot(ArtRoot(art));
    Engine::SpriteFiles::ClearCache();
    UiSkin::Forget();
  }

  // A menu canvas of its own, for tests that need no screen.
  Engine::RectTransform* Canvas() {
    if (!m_Canvas) m_Canvas = UiBuilder::CreateCanvas("Canvas", 0.5f);
    return m_Canvas;
  }

  TestScreen& BootTestScreen() {
    host->Boot("UiTest");
    auto* screen = host->Require("Screen").GetComponent<TestScreen>();
    return *screen;
  }

  int Plays(const std::string& id) const {
    int n = 0;
    for (const auto& s : device.Log()) n += s.clip == id ? 1 : 0;
    return n;
  }

  static Rect CanvasRect(Engine::GameObject& go) { return go.Rect()->CanvasRect(); }
  Rect CanvasRect(std::string_view path) const { return host->Require(path).Rect()->CanvasRect(); }

  Engine::FakeAudioDevice device;
  std::unique_ptr<Engine::TestHost> host;
  const Engine::FontAsset* font = nullptr;
  std::unique_ptr<UiBuilder> ui;
  std::vector<std::unique_ptr<Engine::AudioClip>> clips;
  Audio::SoundCatalog sounds;

 private:
  Art m_Art;
  Engine::RectTransform* m_Canvas = nullptr;
};

inline void ExpectRect(const Rect& r, float x0, float x1, float y0, float y1, const std::string& what = {}) {
  EXPECT_FLOAT_EQ(r.x, x0) << what;
  EXPECT_FLOAT_EQ(r.x + r.width, x1) << what;
  EXPECT_FLOAT_EQ(r.y, y0) << what;
  EXPECT_FLOAT_EQ(r.y + r.height, y1) << what;
}

}  // namespace Velmora::Ossward::UI::Testing
