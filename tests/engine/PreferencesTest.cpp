/*
 * Tests the preference store against real files in a test host's data folder: values are set in
 * memory, saved, loaded again and compared, or raw text is put on disk first. Where the steps of a
 * save matter, Files::SetFileSystem swaps in a JournalingFileSystem, which forwards to the real
 * one, notes the calls and can fail a chosen step. That swap is global, so the fixture undoes it
 * when a test ends. Further tests cover a data folder that is missing or cannot be made, and a
 * named pipe in the file's place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NamedPipes.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Preferences.h"
#include "engine/headless/TestHost.h"

namespace {
using namespace Velmora::Ossward::Engine;
namespace fs = std::filesystem;

// A temporary file's name with this game's own part left out.
std::string Shown(const std::string& path) {
  // The varying part of a temporary name is folded into one fixed text, so a journal can be
  // compared with literal strings.
  const std::string name = fs::path(path).filename().string();
  return Files::IsTempNameOf(name, "prefs.json") ? "prefs.json.tmp*" : name;
}

// The real file system, with a journal of every write-side call and an
// optional step that fails.
class JournalingFileSystem : public IFileSystem {
 public:
  // Calls are noted before the failure check, so a step that fails is in the journal too.
  std::vector<std::string> calls;
  // One entry for each WriteAllText, a test's own set-up writes included.
  std::vector<std::string> written;  // full paths
  std::string failOn;                // "write" or "replace"

  std::string deniedRead;  // reads of this path fail and it seems not to exist

  // Saying "not there" while the read reports an error imitates a file behind denied permissions;
  // a loader that trusted Exists alone would take it for a first start.
  bool Exists(const std::string& p) override { return p != deniedRead && RealFileSystem().Exists(p); }
  IoResult<std::string> ReadAllText(const std::string& p) override {
    if (p == deniedRead) return {std::nullopt, "cannot open " + p + ": Permission denied"};
    return RealFileSystem().ReadAllText(p);
  }
  IoStatus WriteAllText(const std::string& p, std::string_view t, bool durable) override {
    calls.push_back("write " + Shown(p));
    written.push_back(p);
    // Fails before anything reaches the disk, so no temporary file exists after this step.
    if (failOn == "write") return IoStatus::Fail("disk full writing " + p);
    return RealFileSystem().WriteAllText(p, t, durable);
  }
  IoStatus Copy(const std::string& a, const std::string& b) override { return RealFileSystem().Copy(a, b); }
  IoStatus Delete(const std::string& p) override {
    calls.push_back("delete " + Shown(p));
    return RealFileSystem().Delete(p);
  }
  IoStatus Move(const std::string& a, const std::string& b) override { return RealFileSystem().Move(a, b); }
  IoStatus Replace(const std::string& a, const std::string& b) override {
    calls.push_back("replace " + Shown(a) + " -> " + Shown(b));
    // By now the temporary file has been written, so the save has to remove it itself.
    if (failOn == "replace") return IoStatus::Fail("cannot rename onto " + b);
    return RealFileSystem().Replace(a, b);
  }
  IoStatus CreateDirectories(const std::string& p) override { return RealFileSystem().CreateDirectories(p); }
  IoStatus SyncDirectory(const std::string& p) override { return RealFileSystem().SyncDirectory(p); }
};

class PreferencesTest : public ::testing::Test {
 protected:
  // The journals are locals of the test bodies, so the pointer to one must be dropped before Files
  // is used again. This body runs before host is destroyed.
  ~PreferencesTest() override { Files::SetFileSystem(nullptr); }
  std::string PrefsFile() const { return (host.DataPath() / "prefs.json").string(); }
  std::string OnDisk() const { return Files::ReadAllText(PrefsFile()).value.value_or("<none>"); }
  void WriteRaw(std::string_view text) { ASSERT_TRUE(Files::WriteAllText(PrefsFile(), text)); }
  TestHost host;
};

TEST_F(PreferencesTest, ValuesRoundTripThroughTheFile) {
  Preferences::SetInt("settings.music", 0);
  Preferences::SetString("settings.language", "ko");
  ASSERT_TRUE(Preferences::Save());
  Preferences::Load(host.DataPath());
  // The fallback is 1, so a result of 0 can only be the stored value.
  EXPECT_EQ(Preferences::GetInt("settings.music", 1), 0);
  EXPECT_EQ(Preferences::GetString("settings.language"), "ko");
  EXPECT_FALSE(Preferences::HasKey("campaign.cleared"));
  EXPECT_EQ(Preferences::GetInt("campaign.cleared"), 0);
  Preferences::DeleteKey("settings.music");
  EXPECT_FALSE(Preferences::HasKey("settings.music"));
}

TEST_F(PreferencesTest, AValueOfTheOtherTypeReadsAsTheFallback) {
  // Near misses for an int: 3.5 is not whole, 99999999999 is above 2147483647, and true does not
  // count as 1.
  WriteRaw(R"({"a":"text","b":7,"c":3.5,"d":99999999999,"e":true})");
  Preferences::Load(host.DataPath());
  EXPECT_EQ(Preferences::GetInt("a", -1), -1);
  EXPECT_EQ(Preferences::GetString("b", "fallback"), "fallback");
  EXPECT_EQ(Preferences::GetInt("b", -1), 7);
  EXPECT_EQ(Preferences::GetInt("c", -1), -1);
  EXPECT_EQ(Preferences::GetInt("d", -1), -1);
  EXPECT_EQ(Preferences::GetInt("e", -1), -1);
}

TEST_F(PreferencesTest, CorruptFileStartsEmptyWarnsAndStaysOnDiskUntilTheNextSave) {
  // The first text is cut off; the second is valid JSON, but its root is an array instead of an
  // object.
  for (const std::string& corrupt : {std::string("{\"settings.music\":"), std::string("[1,2,3]")}) {
    WriteRaw(corrupt);
    host.ClearLog();
    Preferences::Load(host.DataPath());
    EXPECT_FALSE(Preferences::HasKey("settings.music"));
    EXPECT_EQ(host.CountWarnings("prefs.json"), 1) << corrupt;
    // Reading and quitting with nothing changed leave the broken file alone.
    EXPECT_EQ(Preferences::GetInt("settings.music", 1), 1);
    // Stands for quitting: a store that saved here without a change would replace the broken text
    // with an empty object.
    host.Loop().Shutdown();
    EXPECT_EQ(OnDisk(), corrupt);
    Preferences::SetInt("settings.sound", 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(OnDisk(), R"({"settings.sound":1})");
  }
}

TEST_F(PreferencesTest, AFileAboveTheSizeCapIsRefusedUnreadAndAnUnreadableOneWarns) {
  // Valid settings padded past the cap: refused whole, not half-trusted.
  std::string huge = R"({"settings.language":"en","pad":")";
  // The padding alone is as long as the cap, so the text around it puts the file over.
  huge.append(Preferences::MaxFileBytes, 'x');
  huge += "\"}";
  WriteRaw(huge);
  host.ClearLog();
  Preferences::Load(host.DataPath());
  EXPECT_EQ(Preferences::GetString("settings.language", "none"), "none");
  EXPECT_EQ(host.CountWarnings("larger than the limit of 16777216 bytes"), 1);

  // A file that is there but cannot be read is not a first start.
  fs::remove(PrefsFile());
  JournalingFileSystem denied;
  denied.deniedRead = PrefsFile();
  Files::SetFileSystem(&denied);
  host.ClearLog();
  Preferences::Load(host.DataPath());
  EXPECT_EQ(host.CountWarnings("Permission denied"), 1);
  Files::SetFileSystem(nullptr);
  host.ClearLog();
  Preferences::Load(host.DataPath());
  EXPECT_EQ(host.CountWarnings("prefs.json"), 0) << "a missing file is a first start";
}

TEST_F(PreferencesTest, SaveWritesATemporaryFileThenRenamesIt) {
  JournalingFileSystem journal;
  Files::SetFileSystem(&journal);
  Preferences::SetInt("settings.music", 1);
  ASSERT_TRUE(Preferences::Save());
  // Comparing the whole journal also shows that a good save makes one write and deletes nothing.
  EXPECT_EQ(journal.calls,
            (std::vector<std::string>{"write prefs.json.tmp*", "replace prefs.json.tmp* -> prefs.json"}));
  EXPECT_EQ(OnDisk(), R"({"settings.music":1})");
}

// Two games saving into one folder at the same moment each rename their own
// temporary file; neither finds the other's gone from under it.
TEST_F(PreferencesTest, EverySaveWritesATemporaryFileOfItsOwn) {
  JournalingFileSystem journal;
  Files::SetFileSystem(&journal);
  const std::string others = PrefsFile() + ".tmp";
  ASSERT_TRUE(Files::WriteAllText(others, "another game's save in progress"));
  for (int music = 0; music < 2; ++music) {
    Preferences::SetInt("settings.music", music);
    ASSERT_TRUE(Preferences::Save());
  }
  // The journal was in place before the set-up write, so entry 0 is the other game's file and
  // entries 1 and 2 are the two saves.
  ASSERT_EQ(journal.written.size(), 3u);
  EXPECT_NE(journal.written[1], journal.written[2]);
  for (std::size_t i = 1; i < journal.written.size(); ++i) {
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(journal.written[i].rfind(PrefsFile() + ".tmp-", 0), 0u) << journal.written[i];
    EXPECT_FALSE(Files::Exists(journal.written[i]));
  }
  EXPECT_EQ(Files::ReadAllText(others).value.value_or("<gone>"), "another game's save in progress");
  EXPECT_EQ(OnDisk(), R"({"settings.music":1})");
}

TEST_F(PreferencesTest, AFailedSaveReportsAndKeepsTheOldFile) {
  Preferences::SetInt("settings.music", 1);
  // Saved before the journal goes in, so the disk holds 1 while the failing saves below try to
  // write 0.
  ASSERT_TRUE(Preferences::Save());
  JournalingFileSystem journal;
  Files::SetFileSystem(&journal);
  for (const char* step : {"write", "replace"}) {
    journal.failOn = step;
    Preferences::SetInt("settings.music", 0);
    const IoStatus st = Preferences::Save();
    EXPECT_FALSE(st) << step;
    EXPECT_FALSE(st.message.empty());
    EXPECT_EQ(OnDisk(), R"({"settings.music":1})") << step;
    // Matters most for "replace", where a temporary file was written before the step failed.
    for (const auto& entry : fs::directory_iterator(host.DataPath()))
      EXPECT_FALSE(Files::IsTempNameOf(entry.path().filename().string(), "prefs.json")) << step;
    EXPECT_EQ(Preferences::GetInt("settings.music", -1), 0);  // still in memory
  }
}

TEST(PersistentData, AMissingFolderIsCreated) {
  const fs::path dir = fs::temp_directory_path() / "ossward_data_created" / "nested";
  fs::remove_all(dir.parent_path());
  {
    // The inner block ends the host before its folder is removed.
    TestHost::Options options;
    options.data = dir;
    TestHost host(options);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(Application::PersistentDataWritable());
    EXPECT_EQ(Application::PersistentDataPath(), dir);
  }
  fs::remove_all(dir.parent_path());
}

TEST(PersistentData, AnUnwritableFolderIsReportedOnceAndTheGameRunsInMemory) {
  const fs::path blocker = fs::temp_directory_path() / "ossward_data_blocker";
  fs::remove_all(blocker);
  // A folder cannot be made beneath a regular file, whatever rights the test runs with, so this
  // works where permission bits might be ignored.
  ASSERT_TRUE(Files::WriteAllText(blocker.string(), "a file where the folder should be"));
  {
    TestHost::Options options;
    options.data = blocker / "data";
    TestHost host(options);
    EXPECT_FALSE(Application::PersistentDataWritable());
    EXPECT_EQ(host.CountWarnings("cannot be written"), 1);
    for (int i = 0; i < 3; ++i) {
      Preferences::SetInt("settings.music", i);
      EXPECT_FALSE(Preferences::Save());
    }
    // Each Set took effect although each Save failed: the loop's last value is 2.
    EXPECT_EQ(Preferences::GetInt("settings.music", -1), 2);
    host.Step(3);
    EXPECT_EQ(host.CountWarnings(""), 1);  // the one report, not one per Save
  }
  EXPECT_EQ(Files::ReadAllText(blocker.string()).value.value_or(""), "a file where the folder should be");
  fs::remove_all(blocker);
}

}  // namespace

TEST_F(PreferencesTest, ANamedPipeInPlaceOfTheFileStartsWithDefaultsAtOnce) {
  ASSERT_TRUE(Velmora::Ossward::Testing::MakeNamedPipe(PrefsFile()));
  host.ClearLog();
  // Load runs on a second thread. The helper waits for it to end even when it returns false, so
  // the captured host stays valid and the log is read only afterwards.
  EXPECT_TRUE(
      Velmora::Ossward::Testing::EndsWithoutAWriter({PrefsFile()}, [&] { Preferences::Load(host.DataPath()); }));
  EXPECT_EQ(host.CountWarnings("it is not a regular file"), 1);
  EXPECT_EQ(Preferences::GetString("settings.language", "none"), "none");
}
