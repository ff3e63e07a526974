/*
 * Checks the file helpers against the real file system: whole-file reads and writes, copies,
 * moves, replacement, deletion, links and named pipes. The fixture gives each of its tests a
 * folder of its own under the system's temporary directory, and its short helpers turn a name into
 * a path there. Success is judged by what is on disk afterwards as well as by the returned status.
 * Failed calls must also explain themselves, so their messages are searched for the path
 * concerned.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "NamedPipes.h"
#include "engine/core/Files.h"

namespace {
using namespace Velmora::Ossward::Engine;
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the folder, so the fixture's tests don't meet each
    // other's files.
    dir = fs::temp_directory_path() /
          ("ossward_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An earlier run that was cut short may have left its folder behind; old files would upset
    // tests that expect a free name.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const char* name) const { return (dir / name).string(); }
  // ASSERT_TRUE needs a function returning void and leaves only this helper: after a failed write
  // the test is marked as failed but runs on.
  void Write(const char* name, std::string_view text) { ASSERT_TRUE(Files::WriteAllText(P(name), text)); }
  // A failed read becomes a visible marker, so it can't be mistaken for an empty file.
  std::string Read(const char* name) const { return Files::ReadAllText(P(name)).value.value_or("<missing>"); }
  fs::path dir;
};

TEST_F(FilesTest, WriteCreatesOrReplacesAndReadStripsTheByteOrderMark) {
  Write("a.json", "first");
  Write("a.json", "second");
  EXPECT_EQ(Read("a.json"), "second");
  // A hex escape takes in as many hex digits as follow it. The brace ends the last one here; a
  // letter from a to f in its place would become part of it.
  Write("bom.json", "\xEF\xBB\xBF{}");
  EXPECT_EQ(Read("bom.json"), "{}");
  ASSERT_TRUE(Files::WriteAllText(P("durable.json"), "x", true));
  EXPECT_EQ(Read("durable.json"), "x");
}

TEST_F(FilesTest, CopyReplacesAnExistingTarget) {
  Write("from", "new");
  Write("to", "old");
  ASSERT_TRUE(Files::Copy(P("from"), P("to")));
  EXPECT_EQ(Read("to"), "new");
  EXPECT_EQ(Read("from"), "new");
}

TEST_F(FilesTest, DeleteOfAMissingFileSucceeds) {
  // The file is absent afterwards either way, so a missing one counts as success.
  EXPECT_TRUE(Files::Delete(P("never")));
  Write("gone", "x");
  EXPECT_TRUE(Files::Delete(P("gone")));
  EXPECT_FALSE(Files::Exists(P("gone")));
}

TEST_F(FilesTest, MoveOntoAnExistingFileFailsAndTouchesNeither) {
  Write("from", "a");
  Write("to", "b");
  // Unlike Replace, Move refuses a target that exists. The message must name that target, and the
  // contents of both files are read back to show that nothing was touched.
  const auto st = Files::Move(P("from"), P("to"));
  EXPECT_FALSE(st);
  EXPECT_NE(st.message.find(P("to")), std::string::npos) << st.message;
  EXPECT_EQ(Read("from"), "a");
  EXPECT_EQ(Read("to"), "b");
  ASSERT_TRUE(Files::Move(P("from"), P("free")));
  EXPECT_EQ(Read("free"), "a");
  EXPECT_FALSE(Files::Exists(P("from")));
}

TEST_F(FilesTest, ReplaceRenamesOverAnExistingFile) {
  Write("tmp", "new");
  Write("target", "old");
  ASSERT_TRUE(Files::Replace(P("tmp"), P("target")));
  EXPECT_EQ(Read("target"), "new");
  EXPECT_FALSE(Files::Exists(P("tmp")));
}

TEST_F(FilesTest, EveryFailureCarriesAMessageNamingThePath) {
  fs::create_directories(dir / "folder");
  fs::create_directories(dir / "full" / "child");
  Write("plain", "x");
  struct Failure {
    const char* what;
    IoStatus status;
    std::string path;
  };
  const std::string missing = P("missing");
  // The calls run here, in order, while the array is being filled; the loop below only looks at
  // the stored results. Later rows therefore see what earlier ones did, and "plain" must still be
  // a file when the last row tries to make a folder of that name.
  const Failure failures[] = {
      {"copy from a missing file", Files::Copy(missing, P("x")), missing},
      {"move a missing file", Files::Move(missing, P("y")), missing},
      {"write into a missing folder", Files::WriteAllText(P("no/such/file"), "x"), P("no/such/file")},
      {"write over a folder", Files::WriteAllText(P("folder"), "x"), P("folder")},
      {"replace from a missing file", Files::Replace(missing, P("plain")), P("plain")},
      {"delete a non-empty folder", Files::Delete(P("full")), P("full")},
      {"create a folder where a file is", Files::CreateDirectories(P("plain")), P("plain")},
  };
  for (const auto& f : failures) {
    EXPECT_FALSE(f.status) << f.what;
    EXPECT_NE(f.status.message.find(f.path), std::string::npos) << f.what << ": " << f.status.message;
  }
  for (const std::string& path : {missing, P("folder")}) {
    const auto r = Files::ReadAllText(path);
    EXPECT_FALSE(r.value.has_value()) << path;
    EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
  }
}

TEST_F(FilesTest, ABoundedReadRefusesALargerFileAndTellsAMissingOneApart) {
  Write("ten", "0123456789");
  // The limit is inclusive: ten bytes pass a limit of 10 and are refused at 9.
  EXPECT_EQ(Files::ReadAllTextUpTo(P("ten"), 10).value.value_or("<refused>"), "0123456789");
  const auto refused = Files::ReadAllTextUpTo(P("ten"), 9);
  EXPECT_FALSE(refused);
  // A refused file exists, so it must not be reported as missing; a caller that creates defaults
  // for missing files needs that difference. The folder below follows the same rule.
  EXPECT_FALSE(refused.missing);
  EXPECT_NE(refused.message.find("larger than the limit of 9 bytes"), std::string::npos) << refused.message;

  EXPECT_TRUE(Files::ReadAllTextUpTo(P("never"), 9).missing);
  fs::create_directories(dir / "folder");
  const auto folder = Files::ReadAllTextUpTo(P("folder"), 9);
  EXPECT_FALSE(folder);
  EXPECT_FALSE(folder.missing);
}

TEST_F(FilesTest, WriteAndCopyReplaceALinkInsteadOfWritingThroughIt) {
  Write("target", "keep me");
  Write("source", "copied");
  for (const char* link : {"written", "copied-to"}) fs::create_symlink(dir / "target", dir / link);
  // This link points to a name that doesn't exist, so writing through it would create "nowhere".
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  ASSERT_TRUE(Files::WriteAllText(P("written"), "new"));
  ASSERT_TRUE(Files::Copy(P("source"), P("copied-to")));
  ASSERT_TRUE(Files::WriteAllText(P("dangling"), "fresh"));
  EXPECT_EQ(Read("target"), "keep me");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  // is_symlink looks at the entry itself, where exists would follow the link, so this proves that
  // the links gave way to regular files.
  for (const char* name : {"written", "copied-to", "dangling"}) EXPECT_FALSE(fs::is_symlink(dir / name)) << name;
  EXPECT_EQ(Read("written"), "new");
  EXPECT_EQ(Read("copied-to"), "copied");
  EXPECT_EQ(Read("dangling"), "fresh");
}

TEST(Files, CombineJoinsWithOneSeparator) {
  EXPECT_EQ(Files::Combine("/data", "profile.json"), "/data/profile.json");
  EXPECT_EQ(Files::Combine("/data/", "profile.json"), "/data/profile.json");
  // An empty folder adds no separator; otherwise a relative name would turn into a path at the
  // root.
  EXPECT_EQ(Files::Combine("", "profile.json"), "profile.json");
}

}  // namespace

// A named pipe (or a device) where a file should be would keep a plain open
// waiting for a writer; it is refused at once, as a damaged file is.
TEST_F(FilesTest, ANamedPipeIsRefusedAtOnceByEveryRead) {
  const fs::path pipe = dir / "prefs.json";
  ASSERT_TRUE(Velmora::Ossward::Testing::MakeNamedPipe(pipe));
  struct Case {
    const char* what;
    // Stored as a function and not as a result, because each call has to run inside the guard in
    // the loop below, which reports whether it ended without a writer.
    std::function<std::string()> call;  // the failure's message, or "<read>"
  };
  const std::string path = pipe.string();
  const Case cases[] = {
      {"read", [&] { return Files::ReadAllText(path) ? std::string("<read>") : Files::ReadAllText(path).message; }},
      {"bounded read",
       [&] {
         auto r = Files::ReadAllTextUpTo(path, 100);
         // The marker lacks the text searched for below, so a pipe reported as a missing file
         // fails the test.
         return r ? std::string("<read>") : (r.missing ? "<missing>" : r.message);
       }},
      {"copy",
       [&] {
         auto s = Files::Copy(path, P("copied"));
         return s ? std::string("<read>") : s.message;
       }},
      {"open",
       [&] {
         std::string error;
         std::FILE* f = Files::OpenRegularFile(path, error);
         // The caller owns an opened file and has to close it, even in the case that this test
         // expects not to happen.
         if (f) std::fclose(f);
         return f ? std::string("<read>") : error;
       }},
  };
  for (const Case& c : cases) {
    // Declared anew for each case, so one case's message can't satisfy the next.
    std::string message;
    EXPECT_TRUE(Velmora::Ossward::Testing::EndsWithoutAWriter({pipe}, [&] { message = c.call(); })) << c.what;
    EXPECT_NE(message.find(path + ": it is not a regular file"), std::string::npos) << c.what << ": " << message;
  }
  // The copy must refuse its source before it leaves anything at the target.
  EXPECT_FALSE(fs::exists(dir / "copied"));
  // A regular file still opens for the same reader.
  Write("plain", "x");
  std::string error;
  std::FILE* f = Files::OpenRegularFile(P("plain"), error);
  ASSERT_NE(f, nullptr) << error;
  std::fclose(f);
}
