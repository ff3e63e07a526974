/*
 * Sets up process-wide state before each test and undoes it afterwards, so that tests do not see
 * each other's profile, goals, locale or sprites. A test changes the profile or goals, then calls
 * Boot, which stores the tab and page choice in MenuScreenState and boots the screen whose Start
 * reads them back. The lookup helpers then find objects by path in the running host. FailingSaves
 * can be added inside a test to make saving fail for a while.
 */
#pragma once
// A headless 1920 x 1080 host with the real content, the English string
// tables, an in-memory profile, a fake audio device, a fixed wall clock and
// a small menu test screen that builds a content block and then the menu
// frame on its canvas, as every menu screen does. Optionally the art comes
// from a small fixture (loaded after the content, so the catalogues stay
// the real ones).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/GameAudio.h"
#include "audio/SoundCatalog.h"
#include "data/ContentLoader.h"
#include "data/MenuCatalog.h"
#include "data/ProgressionConfig.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screens.h"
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
#include "screens/MenuFrame.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"
#include "ui/UiTestSupport.h"

namespace Velmora::Ossward::UI::MenuTesting {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

// Recipes are process-wide, so the test screen reads what the running test put here.
struct MenuScreenState {
  static inline const Engine::FontAsset* font = nullptr;
  // May be null, which a test uses to see the frame without experience requirements. SetUp sets it
  // again, so such a change does not reach the next test.
  static inline const Data::ProgressionConfig* config = nullptr;
  static inline MenuFrame::Tab tab = MenuFrame::Tab::Army;
  enum class Pages { None, Skills, Gear };
  static inline Pages pages = Pages::None;
};

// Its pointers are null until Start has run, so the accessors are for use after Boot. Tests open
// their own popups through Ui() and Canvas().
class MenuTestScreen : public Engine::Behaviour {
 public:
  MenuFrame* Frame() const { return m_Frame; }
  const UiBuilder& Ui() const { return *m_Ui; }
  Engine::RectTransform* Canvas() const { return m_Canvas; }

 protected:
  void Start() override {
    m_Ui = std::make_unique<UiBuilder>(MenuScreenState::font);
    m_Canvas = UiBuilder::CreateCanvas("Canvas", 0.5f);
    // Made before the frame, because sibling order decides what is drawn on top; swapped, the
    // content would cover the frame.
    auto* content = UiBuilder::Stretch(m_Canvas, "Content", {0, 0}, {1, 1}, 0);
    UiBuilder::AddImage(content->Owner(), {0.08f, 0.07f, 0.12f, 1});
    m_Frame = MenuFrame::Create(*m_Ui, m_Canvas, MenuScreenState::config, MenuScreenState::tab);
    // The flag is true for Skills and false for Gear; with None neither page button is made.
    if (MenuScreenState::pages != MenuScreenState::Pages::None)
      m_Frame->RevenantPages(MenuScreenState::pages == MenuScreenState::Pages::Skills);
  }

 private:
  std::unique_ptr<UiBuilder> m_Ui;
  Engine::RectTransform* m_Canvas = nullptr;
  MenuFrame* m_Frame = nullptr;
};

inline void RegisterMenuTestScreens() {
  // Boot and Screen() find the component through the object name "Screen", so the two must stay
  // the same.
  Engine::Screens::Register("MenuTest", [] { Engine::GameObject::Create("Screen")->AddComponent<MenuTestScreen>(); });
  // The frame's targets; the real screens are used when they are registered.
  for (const char* name : {"StageSelect", "Army", "Hero", "Shop", "Equipment"})
    if (!Engine::Screens::IsRegistered(name))
      Engine::Screens::Register(name, [] { Engine::GameObject::Create("StandIn"); });
}

class MenuTest : public ::testing::Test {
 protected:
  explicit MenuTest(bool fixtureArt = false) : m_FixtureArt(fixtureArt) {}

  // The order counts: the host comes first, the catalogues are loaded before the art root moves,
  // and the save counter is connected after the profile is in place. A failed assertion leaves the
  // rest undone, but GoogleTest still calls TearDown.
  void SetUp() override {
    namespace Settings = Engine::LocalizationSettings;
    Settings::Reset();
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    host = std::make_unique<Engine::TestHost>(options);
    // Tests that mark something as done today write this same day into the profile, so a change
    // here has to be made there too.
    host->SetClock({2026, 3, 10, 12, 0, 0, 0});
    // As the game starts it: its locale selectors and the Korean particles.
    Localization::StartLocalization(std::filesystem::path(OSSWARD_CONTENT_DIR) / "localization");
    Settings::SetSelectedLocale(Settings::GetLocale("en"));
    MenuScreenState::font = Engine::FontAsset::Load("Main");
    Data::RegisterContentTypes();
    // Drops a catalogue kept from an earlier test, so that Current loads it from this host's
    // content.
    Data::MenuCatalog::ForgetCurrent();
    catalog = Data::MenuCatalog::Current();
    ASSERT_NE(catalog, nullptr);
    realGoals = catalog->goals;
    progression = Engine::Assets::Load<Data::ProgressionConfig>(Data::ContentNames::ProgressionConfig);
    ASSERT_NE(progression, nullptr);
    MenuScreenState::config = progression;
    MenuScreenState::tab = MenuFrame::Tab::Army;
    MenuScreenState::pages = MenuScreenState::Pages::None;
    Progress::ProfileStore::UseInMemory(Progress::PlayerProfile{});
    saves = Progress::ProfileStore::Saved.Connect([this] { ++saveCount; });

    for (const char* id : {"ui_claim", "ui_close", "ui_tap", "ui_tab", "stamp", "bgm_home"}) {
      // Each clip is allocated on its own because sounds keeps raw pointers to them: the vector
      // may move its elements as it grows, but the clips stay where they are.
      clips.push_back(std::make_unique<Engine::AudioClip>(id, "", 0.f));
      sounds.sounds.push_back({id, clips.back().get(), 1});
    }
    Audio::GameAudio::Instance()->SetCatalog(&sounds);
    UiSkin::Forget();
    if (m_FixtureArt) {
      Engine::Assets::SetContentRoot(OSSWARD_TEST_DATA_DIR);
      // Sprites cached under the previous content root must not be served for the fixture's.
      Engine::SpriteFiles::ClearCache();
    }
    RegisterMenuTestScreens();
  }

  void TearDown() override {
    // Goes first, because the goals may be a local of the test body, which is gone by now, and
    // nothing torn down below should meet that pointer. The catalogue is null if SetUp stopped
    // early.
    if (catalog) MutableCatalog().goals = realGoals;
    saves.Disconnect();
    // The screen's objects go while the profile store and localization they use are still in
    // place; those are dropped afterwards.
    host.reset();
    UiSkin::Forget();
    Engine::SpriteFiles::ClearCache();
    Data::MenuCatalog::ForgetCurrent();
    Progress::ProfileStore::Unload();
    Engine::LocalizationSettings::Reset();
  }

  // Tests that need goals of their own put them in the loaded catalogue for
  // the test's length (TearDown puts the authored ones back).
  Data::MenuCatalog& MutableCatalog() { return const_cast<Data::MenuCatalog&>(*catalog); }
  // Stores the pointer without taking ownership, so the goals must outlive their use by the booted
  // screen. Null stands for missing goals.
  void UseGoals(const Data::GoalsConfig* goals) { MutableCatalog().goals = goals; }

  // The live profile, not a copy. The frame shows an edit once ProfileStore::Save has been called.
  static Progress::PlayerProfile& Profile() { return Progress::ProfileStore::Current(); }
  static void SetProfile(Progress::PlayerProfile profile) { Progress::ProfileStore::UseInMemory(std::move(profile)); }

  // Both choices are stored before the host boots, since Start reads them during the boot. The
  // reference belongs to this boot's screen; after another Boot, use the newly returned one.
  MenuTestScreen& Boot(MenuFrame::Tab tab = MenuFrame::Tab::Army,
                       MenuScreenState::Pages pages = MenuScreenState::Pages::None) {
    MenuScreenState::tab = tab;
    MenuScreenState::pages = pages;
    host->Boot("MenuTest");
    return *host->Require("Screen").GetComponent<MenuTestScreen>();
  }

  MenuTestScreen& Screen() const { return *host->Require("Screen").GetComponent<MenuTestScreen>(); }

  // Nothing here clears the log, so the count runs over the whole test. Tests that boot or click
  // repeatedly therefore compare with "at least".
  int Plays(const std::string& id) const {
    int n = 0;
    for (const auto& s : device.Log()) n += s.clip == id ? 1 : 0;
    return n;
  }

  // For objects that must exist. To check that one is absent, use host->Find, which gives null.
  template <class T>
  T* Get(std::string_view path) const {
    return host->Require(path).GetComponent<T>();
  }
  Engine::Image* ImageAt(std::string_view path) const { return Get<Engine::Image>(path); }
  Engine::Button* ButtonAt(std::string_view path) const { return Get<Engine::Button>(path); }
  Rect CanvasRect(std::string_view path) const { return host->Require(path).Rect()->CanvasRect(); }
  bool Active(std::string_view path) const { return host->Require(path).ActiveSelf(); }

  // Declared ahead of the host, so it exists before SetUp makes the host and is destroyed after
  // it.
  Engine::FakeAudioDevice device;
  std::unique_ptr<Engine::TestHost> host;
  const Data::MenuCatalog* catalog = nullptr;
  const Data::GoalsConfig* realGoals = nullptr;
  const Data::ProgressionConfig* progression = nullptr;
  std::vector<std::unique_ptr<Engine::AudioClip>> clips;
  Audio::SoundCatalog sounds;
  int saveCount = 0;
  // The handler captures this and writes saveCount, so the connection has to end before the
  // fixture does; TearDown cuts it.
  ScopedConnection saves;

 private:
  bool m_FixtureArt;
};

// The real disk, except that no file can be written.
class UnwritableDisk final : public Engine::IFileSystem {
 public:
  bool Exists(const std::string& p) override { return Real().Exists(p); }
  Engine::IoResult<std::string> ReadAllText(const std::string& p) override { return Real().ReadAllText(p); }
  // Reports the failure without touching the disk. Copy, Delete, Move and Replace still act on
  // real files, so tests should give FailingSaves a folder they may change.
  Engine::IoStatus WriteAllText(const std::string&, std::string_view, bool) override {
    return Engine::IoStatus::Fail("disk full");
  }
  Engine::IoStatus Copy(const std::string& a, const std::string& b) override { return Real().Copy(a, b); }
  Engine::IoStatus Delete(const std::string& p) override { return Real().Delete(p); }
  Engine::IoStatus Move(const std::string& a, const std::string& b) override { return Real().Move(a, b); }
  Engine::IoStatus Replace(const std::string& a, const std::string& b) override { return Real().Replace(a, b); }
  Engine::IoStatus CreateDirectories(const std::string& p) override { return Real().CreateDirectories(p); }
  Engine::IoStatus SyncDirectory(const std::string& p) override { return Real().SyncDirectory(p); }

 private:
  // Goes straight to the real file system: while this disk is installed in Engine::Files, going
  // through there would lead back here.
  static Engine::IFileSystem& Real() { return Engine::RealFileSystem(); }
};

// For its lifetime every save fails on the disk, as with a full or read-only
// data folder; the profile in memory stays the one the test set.
class FailingSaves {
 public:
  // The profile is copied before Unload lets go of it. The folder and the disk are in place before
  // Current is called again, and the copy then overwrites whatever that call yields.
  explicit FailingSaves(const std::filesystem::path& folder) {
    Progress::PlayerProfile kept = Progress::ProfileStore::Current();
    Progress::ProfileStore::Unload();
    Progress::ProfileStore::SetFolderOverride(folder.string());
    Engine::Files::SetFileSystem(&m_Disk);
    Progress::ProfileStore::Current() = std::move(kept);
  }
  // m_Disk is destroyed after this body, so Engine::Files has to let go of its address here.
  ~FailingSaves() {
    Engine::Files::SetFileSystem(nullptr);
    Progress::ProfileStore::SetFolderOverride({});
  }
  // Engine::Files holds the address of this object's disk, and a copy's destructor would end the
  // failure early for the original.
  FailingSaves(const FailingSaves&) = delete;
  FailingSaves& operator=(const FailingSaves&) = delete;

 private:
  UnwritableDisk m_Disk;
};

class MenuArtTest : public MenuTest {
 protected:
  MenuArtTest() : MenuTest(true) {}
};

using Testing::ExpectRect;

}  // namespace Velmora::Ossward::UI::MenuTesting
