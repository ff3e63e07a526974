// The one-time notice about the save folder, with the shipped string
// tables: a damaged save set aside by a save and named on the next screen,
// in both languages, and another game holding the folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screens.h"
#include "engine/headless/TestHost.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Text.h"
#include "localization/LocaleSelectors.h"
#include "progress/ProfileStore.h"
#include "screens/ProfileNotice.h"
#include "ui/Popup.h"

namespace Velmora::Ossward::UI {
namespace {

namespace fs = std::filesystem;
using Progress::ProfileStore;

// Gives each test its own temporary save folder, a host on the shipped content, and a screen that
// never asks for the notice itself. The tests call ProfileNotice::ShowPending by hand and so
// control the moment at which it may appear.
class ProfileNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ossward-notice-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards. It needs the writable buffer that data() gives.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_Folder = pattern;
    Engine::LocalizationSettings::Reset();
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    m_Host = std::make_unique<Engine::TestHost>(options);
    Localization::StartLocalization(fs::path(OSSWARD_CONTENT_DIR) / "localization");
    // The profile store and the notice are static and outlive a test, so their state is dropped
    // before the store is pointed at the new folder.
    ProfileStore::Unload();
    ProfileNotice::Forget();
    ProfileStore::SetFolderOverride(m_Folder.string());
    Engine::Screens::Register("NoticeTest", [] { Engine::GameObject::Create("Plain"); });
  }
  void TearDown() override {
    // The notice, the profile and the folder override are let go before the folder is deleted, so
    // the store no longer points there. The error_code overload keeps a failed removal from
    // throwing.
    ProfileNotice::Forget();
    ProfileStore::Unload();
    ProfileStore::SetFolderOverride({});
    m_Host.reset();
    std::error_code ec;
    fs::remove_all(m_Folder, ec);
  }
  void Put(const std::string& name, const std::string& bytes) const { std::ofstream(m_Folder / name) << bytes; }
  std::string TextOf(const std::string& path) const {
    return m_Host->Require(path).GetComponent<Engine::Text>()->GetText();
  }
  static std::string Body() { return std::string(ProfileNotice::CanvasName) + "/Popup/Window/Body/"; }

  fs::path m_Folder;
  std::unique_ptr<Engine::TestHost> m_Host;
};

TEST_F(ProfileNoticeTest, ADamagedSaveSetAsideIsNamedOnTheNextScreenInBothLanguages) {
  // Both languages are paired with and without a backup. Only the beginning of the message is
  // compared, so text after the first sentence is not pinned.
  struct Case {
    const char* locale;
    bool backup;
    const char* start;  // the message's first words
  } cases[] = {
      {"en", true, "Your save file could not be read, so the game went on from its backup."},
      {"en", false, "Your save file could not be read and there was no readable backup, so the game started afresh."},
      {"ko", true, "저장 파일을 읽을 수 없어 백업에서 이어서 시작했습니다."},
      {"ko", false, "저장 파일을 읽을 수 없고 읽을 수 있는 백업도 없어 처음부터 시작했습니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + (c.backup ? " from the backup" : " afresh"));
    // Each pass starts from an empty folder, or the backup and the kept file of the pass before
    // would still be there. The notice is not reset between passes, so a new damaged file must
    // bring a new notice after an earlier one was told.
    for (const auto& entry : fs::directory_iterator(m_Folder)) fs::remove(entry.path());
    ProfileStore::Unload();
    Engine::LocalizationSettings::SetSelectedLocale(Engine::LocalizationSettings::GetLocale(c.locale));
    // The JSON stops right after "gold":, so it cannot be parsed. The backup's 70 differs from the
    // 0 of a fresh profile and shows which one was played.
    Put("profile.json", "{\"version\":3,\"gold\":");
    if (c.backup) Put("profile.json.bak", "{\"version\":3,\"gold\":70}");
    m_Host->Boot("NoticeTest");
    EXPECT_EQ(ProfileStore::Current().gold, c.backup ? 70 : 0);
    EXPECT_EQ(ProfileNotice::ShowPending(), nullptr) << "nothing is set aside before a save";
    ASSERT_TRUE(ProfileStore::Save());
    EXPECT_EQ(ProfileNotice::ShowPending(), nullptr) << "it waits for the next screen";
    // Load requests the change and the later Step carries it out. Between the two, the old screen
    // is still up and the notice must hold back.
    Engine::Screens::Load("NoticeTest");
    EXPECT_EQ(ProfileNotice::ShowPending(), nullptr) << "it would go with the screen that is leaving";
    m_Host->Step();
    ASSERT_NE(ProfileNotice::ShowPending(), nullptr);
    m_Host->Step();
    // The damaged file is aside already, under the name the notice shows.
    const std::string kept = TextOf(Body() + "KeptFiles");
    // rfind with position 0 is a prefix test. What follows "unreadable-1-" is left open.
    EXPECT_EQ(kept.rfind("profile.json.unreadable-1-", 0), 0u) << kept;
    // The text shown is used directly as a file name, so it must be exactly one name. The file's
    // content must match the damaged bytes unchanged.
    std::ifstream in(m_Folder / kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"version\":3,\"gold\":");
    // Reads the file by its path, so this checks what was written and not the profile in memory.
    const auto saved = ProfileStore::Read((m_Folder / "profile.json").string());
    ASSERT_TRUE(saved) << "the save that set it aside wrote the profile played";
    EXPECT_EQ(saved->gold, c.backup ? 70 : 0);
    EXPECT_EQ(TextOf(Body() + "Message").rfind(c.start, 0), 0u) << TextOf(Body() + "Message");

    m_Host->Click(Body() + "Confirm");
    m_Host->Step();
    EXPECT_FALSE(Popup::AnyOpen());
    EXPECT_EQ(ProfileNotice::ShowPending(), nullptr) << "told once";
  }
}

TEST_F(ProfileNoticeTest, AGoodSaveBringsNoNotice) {
  Put("profile.json", "{\"version\":3,\"gold\":12}");
  m_Host->Boot("NoticeTest");
  EXPECT_EQ(ProfileStore::Current().gold, 12);
  // Follows the same path of load, save and screen change as the damaged case, so the valid file
  // is what makes the difference.
  ASSERT_TRUE(ProfileStore::Save());
  Engine::Screens::Load("NoticeTest");
  m_Host->Step();
  EXPECT_EQ(ProfileNotice::ShowPending(), nullptr);
  EXPECT_EQ(m_Host->Find(ProfileNotice::CanvasName), nullptr);
}

TEST_F(ProfileNoticeTest, AnotherGameOnTheFolderIsToldOnce) {
  Engine::LocalizationSettings::SetSelectedLocale(Engine::LocalizationSettings::GetLocale("en"));
  // Declared in the test's scope, so the folder stays held until the test ends. It is taken before
  // the profile is first read.
  Engine::Files::FolderLock other;
  std::string error;
  ASSERT_EQ(other.Take(m_Folder.string(), error), Engine::Files::FolderLock::State::Held) << error;
  m_Host->Boot("NoticeTest");
  (void)ProfileStore::Current();
  ASSERT_NE(ProfileNotice::ShowPending(), nullptr) << "said on the screen that is up";
  m_Host->Step();
  EXPECT_EQ(TextOf(Body() + "Message").rfind("Another window of the game is already playing from this save folder.", 0),
            0u)
      << TextOf(Body() + "Message");
  // Nothing was set aside here, so the line with file names is left out altogether.
  EXPECT_EQ(m_Host->Find(Body() + "KeptFiles"), nullptr);
  EXPECT_EQ(ProfileNotice::ShowPending(), nullptr);
}

}  // namespace
}  // namespace Velmora::Ossward::UI
