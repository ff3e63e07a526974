// Memory running out while a screen is built: the game ends at once in one
// line with exit code 1, and the profile on disk is left as it was, where it
// used to log the failure, play the half-built screen on and save it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screens.h"
#include "engine/headless/TestHost.h"
#include "progress/ProfileStore.h"
#include "screens/GameStartup.h"

namespace Velmora::Ossward::UI::Testing {
void FailAllocationsFrom(std::size_t bytes);  // AllocationFault.cpp
}

namespace Velmora::Ossward::UI::Testing {
namespace {

namespace fs = std::filesystem;
using Progress::ProfileStore;

constexpr std::size_t Large = std::size_t{64} << 20;

// Builds a large table at Start, as a battle builds its field.
class HungryField : public Engine::Behaviour {
 protected:
  void Start() override { m_Table.resize(Large); }

 private:
  std::vector<char> m_Table;
};

// The rest of the screen, which saves a victory in its first Update.
class Referee : public Engine::Behaviour {
 protected:
  void Update() override {
    if (m_Saved) return;
    m_Saved = true;
    ProfileStore::Current().gold += 500;
    (void)ProfileStore::Save();
  }

 private:
  bool m_Saved = false;
};

// Runs in the death test's child: the game's start, the screen, a few frames.
[[noreturn]] void PlayTheHungryScreen(const fs::path& folder, bool stopOnOutOfMemory) {
  Engine::Log::SetEchoToStderr(false);
  if (stopOnOutOfMemory) StopOnOutOfMemory();
  ProfileStore::SetFolderOverride(folder.string());
  Engine::TestHost host;
  Engine::Screens::Register("Hungry", [] {
    Engine::GameObject::Create("Field")->AddComponent<HungryField>();
    Engine::GameObject::Create("Referee")->AddComponent<Referee>();
  });
  FailAllocationsFrom(Large);
  host.Boot("Hungry");
  host.Step(5);
  FailAllocationsFrom(0);
  std::exit(0);
}

class OutOfMemoryDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The child forks from here, so it plays in this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    std::string pattern = (fs::temp_directory_path() / "ossward-oom-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_Folder = pattern;
    std::ofstream(m_Folder / "profile.json") << m_Profile;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_Folder, ec);
  }
  std::string OnDisk() const {
    std::ifstream in(m_Folder / "profile.json");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path m_Folder;
  const std::string m_Profile = Progress::PlayerProfile{}.ToJson();
};

TEST_F(OutOfMemoryDeathTest, AScreenThatCannotBeBuiltEndsTheGameInOneLineAndTouchesNoSave) {
  EXPECT_EXIT(PlayTheHungryScreen(m_Folder, true), ::testing::ExitedWithCode(1),
              "^ossward: out of memory; the game stops here and the saved profile is left as it was\n$");
  EXPECT_EQ(OnDisk(), m_Profile);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(m_Folder)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"profile.json"});
}

// What the game did before: the failure was logged and the screen played on.
TEST_F(OutOfMemoryDeathTest, WithoutTheStopAHalfBuiltScreenPlaysOnAndSaves) {
  EXPECT_EXIT(PlayTheHungryScreen(m_Folder, false), ::testing::ExitedWithCode(0), "");
  EXPECT_NE(OnDisk(), m_Profile);
}

TEST(AddressSpace, ALimitBelowWhatTheGameNeedsIsSaidInOneLine) {
  constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
  EXPECT_EQ(AddressSpaceProblem(std::numeric_limits<std::uint64_t>::max(), WindowAddressSpaceBytes), "");
  EXPECT_EQ(AddressSpaceProblem(WindowAddressSpaceBytes, WindowAddressSpaceBytes), "");
  EXPECT_EQ(AddressSpaceProblem(100 * MiB, ScreenshotAddressSpaceBytes(1920, 1080)),
            "the memory limit of 100 MB (ulimit -v) is below the 223 MB the game needs to start; raise it and start "
            "again");
  EXPECT_GT(ScreenshotAddressSpaceBytes(7680, 4320), ScreenshotAddressSpaceBytes(1920, 1080) + 400 * MiB)
      << "a larger picture needs more";
  EXPECT_GE(WindowAddressSpaceBytes, 2048 * MiB) << "the accelerated window failed below 2.6 GB on llvmpipe";
}

}  // namespace
}  // namespace Velmora::Ossward::UI::Testing
