// A real process saving in a loop is killed at random moments; every time,
// the folder it leaves must load one of its latest saves.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "ProfileTestSupport.h"

namespace Velmora::Ossward::Progress::Testing {
namespace {

using CrashTest = ProfileFolder;

// Runs in the child: saves forever, telling the parent each gold value that
// a finished save wrote.
[[noreturn]] void SaveUntilKilled(int reportFd) {
  ProfileStore::Unload();
  PlayerProfile& profile = ProfileStore::Current();
  for (int i = 0; i < 1000000; ++i) {
    ++profile.gold;
    if (!ProfileStore::Save()) ::_exit(3);
    if (::write(reportFd, &profile.gold, sizeof profile.gold) != static_cast<ssize_t>(sizeof profile.gold)) ::_exit(4);
  }
  ::_exit(0);
}

TEST_F(CrashTest, KilledAtAnyMomentTheFolderLoadsARecentSave) {
  // A bag large enough that a kill often lands inside a write.
  PlayerProfile start = ProfileWithGold(0);
  for (int i = 0; i < 300; ++i) start.items.push_back({i + 2, Staff, "soul_bolt", i % 5});
  start.nextItemUid = 302;
  Put("profile.json", start.ToJson());

  std::mt19937 rng(20261227);
  std::uniform_int_distribution<int> delayMicros(0, 8000);
  int expectedAtLeast = 0;
  for (int round = 0; round < 40; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveUntilKilled(fds[1]);
    }
    ::close(fds[1]);
    // Wait for the first finished save so the kill lands inside the loop,
    // however slow the start of the child is under a sanitizer.
    int confirmed = expectedAtLeast, value = 0;
    if (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) confirmed = value;
    ::usleep(static_cast<useconds_t>(delayMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped on its own with " << status;

    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) confirmed = value;
    ::close(fds[0]);

    // Replacing in one rename means there is never a moment without it.
    EXPECT_TRUE(fs::is_regular_file(MainPath())) << "round " << round;
    m_Warnings.clear();
    const PlayerProfile loaded = LoadAsNewProcess();
    ProfileStore::Unload();  // as that process ends: the next child holds the folder
    EXPECT_TRUE(m_Warnings.empty()) << "round " << round << ": " << m_Warnings.front();
    // The last confirmed save, or the one in flight when the kill came.
    EXPECT_GE(loaded.gold, confirmed) << "round " << round;
    EXPECT_LE(loaded.gold, confirmed + 1) << "round " << round;
    EXPECT_EQ(loaded.items.size(), start.items.size()) << "round " << round;
    expectedAtLeast = loaded.gold;
  }
  // Every round waits for one finished save, so anything less means the
  // kills tested nothing.
  EXPECT_GE(expectedAtLeast, 40) << "the child hardly ever saved";
}

}  // namespace
}  // namespace Velmora::Ossward::Progress::Testing
