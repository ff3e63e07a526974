// A real process saving the profile and the preferences in turn is killed
// with SIGKILL, half the time after a random wait and half the time at a
// chosen file operation of a save: in the middle of writing the temporary
// file or the backup copy (a prefix of the bytes has landed), or just before
// or just after the flush of the folder or the rename. After every kill the
// folder must load, with no warning, the last save that finished or the one
// that was under way, for the profile and for the preferences alike.
//
// OSSWARD_KILLS sets the number of kills (200 by default, which keeps the
// ordinary run short); OSSWARD_KILL_SEED replays one sequence.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "ProfileTestSupport.h"

namespace Velmora::Ossward::Progress::Testing {
namespace {

constexpr const char* PrefsKey = "kill.count";

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return *end == '\0' && n > 0 && n < 10000000 ? static_cast<int>(n) : fallback;
}

// Forwards to the real file system and kills its own process at the n-th
// operation that changes the disk: a write or a copy lands `bytes` bytes
// (as far as they go) and then dies; any other operation dies before it
// runs, or just after when `after` is set.
class DyingFileSystem final : public Engine::IFileSystem {
 public:
  DyingFileSystem(int dieAt, std::size_t bytes, bool after) : m_DieAt(dieAt), m_Bytes(bytes), m_After(after) {}

  bool Exists(const std::string& path) override { return Real().Exists(path); }
  IoResult<std::string> ReadAllText(const std::string& path) override { return Real().ReadAllText(path); }
  IoStatus WriteAllText(const std::string& path, std::string_view text, bool durable) override {
    if (Due()) {
      (void)Real().WriteAllText(path, text.substr(0, std::min(m_Bytes, text.size())), false);
      Die();
    }
    return Real().WriteAllText(path, text, durable);
  }
  IoStatus Copy(const std::string& from, const std::string& to) override {
    if (Due()) {
      auto source = Real().ReadAllText(from);
      const std::string bytes = source ? *source.value : std::string();
      (void)Real().WriteAllText(to, bytes.substr(0, std::min(m_Bytes, bytes.size())), false);
      Die();
    }
    return Real().Copy(from, to);
  }
  IoStatus Delete(const std::string& path) override {
    return Around([&] { return Real().Delete(path); });
  }
  IoStatus Move(const std::string& from, const std::string& to) override {
    return Around([&] { return Real().Move(from, to); });
  }
  IoStatus Replace(const std::string& from, const std::string& to) override {
    return Around([&] { return Real().Replace(from, to); });
  }
  IoStatus CreateDirectories(const std::string& path) override {
    return Around([&] { return Real().CreateDirectories(path); });
  }
  IoStatus SyncDirectory(const std::string& path) override {
    return Around([&] { return Real().SyncDirectory(path); });
  }

 private:
  static IFileSystem& Real() { return Engine::RealFileSystem(); }
  [[noreturn]] static void Die() {
    ::raise(SIGKILL);
    ::_exit(9);  // not reached
  }
  bool Due() { return m_Step++ == m_DieAt; }
  template <class Do>
  IoStatus Around(Do&& doIt) {
    if (!Due()) return doIt();
    if (!m_After) Die();
    (void)doIt();
    Die();
  }

  int m_DieAt;
  std::size_t m_Bytes;
  bool m_After;
  int m_Step = 0;
};

// What the child reports after each finished save: which file and the value it holds.
struct Report {
  int profileGold = 0;
  int prefsCount = 0;
};

// Runs in the child: saves the profile and the preferences in turn until
// killed, telling the parent after every finished save.
[[noreturn]] void SaveUntilKilled(int reportFd, const fs::path& folder, int startGold, int startPrefs,
                                  DyingFileSystem* dying) {
  Engine::Preferences::Load(folder);
  ProfileStore::Unload();
  PlayerProfile& profile = ProfileStore::Current();
  profile.gold = startGold;
  int prefs = startPrefs;
  if (dying) Engine::Files::SetFileSystem(dying);
  for (int i = 0; i < 1000000; ++i) {
    Report r{profile.gold, prefs};
    if (i % 2 == 0) {
      ++profile.gold;
      if (!ProfileStore::Save()) ::_exit(3);
      r.profileGold = profile.gold;
    } else {
      Engine::Preferences::SetInt(PrefsKey, ++prefs);
      if (!Engine::Preferences::Save()) ::_exit(3);
      r.prefsCount = prefs;
    }
    if (::write(reportFd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(4);
  }
  ::_exit(0);
}

using SaveKillTest = ProfileFolder;

TEST_F(SaveKillTest, KilledAnywhereInAProfileOrPreferencesSaveTheFolderLoadsALatestSave) {
  const int kills = EnvInt("OSSWARD_KILLS", 200);
  const unsigned seed = static_cast<unsigned>(EnvInt("OSSWARD_KILL_SEED", 20261228));
  // A bag large enough that a random kill often lands inside a write.
  PlayerProfile start = ProfileWithGold(0);
  for (int i = 0; i < 300; ++i) start.items.push_back({i + 2, Staff, "soul_bolt", i % 5});
  start.nextItemUid = 302;
  Put("profile.json", start.ToJson());
  // The preferences live in the same folder, as a player's do.
  Put("prefs.json", std::string("{\"") + PrefsKey + "\":0,\"settings.language\":\"en\"}");

  std::mt19937 rng(seed);
  int gold = 0, prefs = 0, injected = 0, timed = 0;
  for (int round = 0; round < kills; ++round) {
    const bool inject = round % 2 == 1;
    // A profile save has about five steps and a preferences save three; the
    // range covers every step of both kinds of save more than once.
    const int dieAt = std::uniform_int_distribution<int>(0, 15)(rng);
    const std::size_t bytes = std::uniform_int_distribution<std::size_t>(0, 20000)(rng);
    const bool after = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    const int delay = std::uniform_int_distribution<int>(0, 6000)(rng);
    SCOPED_TRACE(
        "seed " + std::to_string(seed) + ", round " + std::to_string(round) +
        (inject ? ", dying at step " + std::to_string(dieAt) : ", killed after " + std::to_string(delay) + " us"));

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      DyingFileSystem dying(dieAt, bytes, after);
      SaveUntilKilled(fds[1], m_Folder, gold, prefs, inject ? &dying : nullptr);
    }
    ::close(fds[1]);
    Report confirmed{gold, prefs}, r;
    if (!inject) {
      // Wait for a finished save so the kill lands inside the loop, however
      // slow the child's start is under a sanitizer.
      if (::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) confirmed = r;
      ::usleep(static_cast<useconds_t>(delay));
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped on its own: " << status;
    while (::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) confirmed = r;
    ::close(fds[0]);
    (inject ? injected : timed) += 1;

    m_Warnings.clear();
    const PlayerProfile loaded = LoadAsNewProcess();
    ProfileStore::Unload();  // as that process ends: the next child holds the folder
    Engine::Preferences::Load(m_Folder);
    const int loadedPrefs = Engine::Preferences::GetInt(PrefsKey, -1);
    ASSERT_TRUE(m_Warnings.empty()) << m_Warnings.front();
    // The last finished save, or the one under way when the kill came.
    ASSERT_GE(loaded.gold, confirmed.profileGold);
    ASSERT_LE(loaded.gold, confirmed.profileGold + 1);
    ASSERT_EQ(loaded.items.size(), start.items.size());
    ASSERT_GE(loadedPrefs, confirmed.prefsCount);
    ASSERT_LE(loadedPrefs, confirmed.prefsCount + 1);
    ASSERT_EQ(Engine::Preferences::GetString("settings.language"), "en");
    Engine::Preferences::Reset();
    gold = loaded.gold;
    prefs = loadedPrefs;
  }
  // Most rounds finish a save or two before they die, so anything far less
  // means the kills tested nothing.
  EXPECT_GE(gold + prefs, kills / 2) << "the child hardly ever saved";
}

}  // namespace
}  // namespace Velmora::Ossward::Progress::Testing
