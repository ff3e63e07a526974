// What is on disk, what loads and what is reported when a save fails, is
// torn or is cut short at each of its steps, and when the files it finds are
// damaged.

#include <functional>

#include "ProfileTestSupport.h"

namespace Velmora::Ossward::Progress::Testing {
// The next allocation of at least this many bytes fails (see
// ProfileAllocationFault.cpp).
void FailNextLargeAllocation(std::size_t bytes);
}  // namespace Velmora::Ossward::Progress::Testing

namespace Velmora::Ossward::Progress::Testing {
namespace {

using Step = FaultyFileSystem::Step;
using Mode = FaultyFileSystem::Mode;

// The three profiles of every case: A in the main file, B in the backup,
// C in memory being saved.
struct Versions {
  // Kept as JSON text, so that the files can be compared byte for byte. RecoveryDeath fills a with
  // damaged bytes instead of a profile.
  std::string a, b, c;
};

// Shared steps of the save tests: Prepare sets the folder and the profile to save,
// ExpectFailedSave checks the failure, and ExpectRetryWrites shows that nothing was lost by it.
class SaveFaults : public ProfileFolder {
 protected:
  // Gold tells the versions apart: 1 in A, 2 in B, 3 in C. The files are put down before Current()
  // is asked for, so a store not yet loaded starts from A, and C is A with its gold changed.
  Versions Prepare() {
    Versions v{ProfileWithGold(1).ToJson(), ProfileWithGold(2).ToJson(), {}};
    Put("profile.json", v.a);
    Put("profile.json.bak", v.b);
    ProfileStore::Current().gold = 3;
    m_Wanted = ProfileStore::Current();
    v.c = m_Wanted.ToJson();
    return v;
  }

  // A failed save: nothing raised, one warning that names the file and the
  // reason, and the profile in memory untouched.
  void ExpectFailedSave(const IoStatus& status, const std::string& reasonPart) {
    EXPECT_FALSE(status);
    // No one may be told of a save that did not happen.
    EXPECT_EQ(m_SavedCount, 0);
    ASSERT_EQ(m_Warnings.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // warning begins with the expected text.
    EXPECT_EQ(m_Warnings[0].rfind(WriteWarning(), 0), 0u) << m_Warnings[0];
    EXPECT_NE(m_Warnings[0].find(reasonPart), std::string::npos) << m_Warnings[0];
    EXPECT_EQ(ProfileStore::Current(), m_Wanted);
  }

  // The next good save writes what the failed one could not.
  void ExpectRetryWrites(const std::string& wanted) {
    // Takes the test's file system out again, so this save runs without the injected fault.
    Engine::Files::SetFileSystem(nullptr);
    m_Warnings.clear();
    ASSERT_TRUE(ProfileStore::Save());
    // The failed save left the count at 0, so 1 is this save alone.
    EXPECT_EQ(m_SavedCount, 1);
    EXPECT_EQ(ReadBytes(MainPath()), wanted);
    EXPECT_EQ(Files().count("profile.json.tmp"), 0u) << "the failed save's temporary file is cleared";
    EXPECT_TRUE(m_Warnings.empty());
  }

  // A copy of the profile as it was when the save was asked for. It must be set before
  // ExpectFailedSave, which compares memory with it; tests that do not save what Prepare made set
  // it again.
  PlayerProfile m_Wanted;
};

struct SaveFault {
  const char* name;
  Step step;
  // Refuse fails the step with nothing done, Torn lets the first bytes land and then fails, and
  // Lying does the whole step but still reports a failure.
  Mode mode;
  // Bytes that land for a torn step: the value, or from the end when negative.
  long bytes;
  // Gives the whole folder expected after the failure. The second argument is the number of bytes
  // that landed, already worked out from the field above.
  std::function<FolderBytes(const Versions&, std::size_t)> after;
  // Every row of this table expects 'A': the new profile only becomes the main file with the
  // rename, and no row gets past that.
  char loads;  // 'A' or 'C'
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const SaveFault& c, std::ostream* os) { *os << c.name; }

class SaveFaultTable : public SaveFaults, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaultTable, StopsAtTheStepAndLosesNothing) {
  const SaveFault& fault = GetParam();
  const Versions v = Prepare();
  // The copy step reads the main file, so A is what gets torn there; the write step puts down C.
  const std::string& torn = fault.step == Step::Copy ? v.a : v.c;
  // A value of -1 counts from the end: if C were 200 bytes long, k would be 200 - 1 = 199, all but
  // the last byte. A value of 10 is used as it stands.
  const std::size_t k =
      fault.bytes >= 0 ? static_cast<std::size_t>(fault.bytes) : torn.size() - static_cast<std::size_t>(-fault.bytes);

  FaultyFileSystem faulty;
  faulty.fault = fault.mode;
  faulty.faultStep = fault.step;
  faulty.bytes = k;
  Engine::Files::SetFileSystem(&faulty);
  const IoStatus status = ProfileStore::Save();
  // Passing the status's own message checks that the warning gives the same reason as the returned
  // status.
  ExpectFailedSave(status, status.message);
  EXPECT_EQ(Files(), fault.after(v, k)) << Describe(Files());

  // The load below replaces the profile in memory with the one on disk, so the unsaved one is set
  // aside here and put back before the retry.
  const PlayerProfile kept = ProfileStore::Current();
  const PlayerProfile loaded = LoadAsNewProcess();
  EXPECT_EQ(loaded, fault.loads == 'A' ? ProfileWithGold(1) : m_Wanted);
  // The one warning is still that of the failed save, as the list was not cleared in between.
  EXPECT_EQ(m_Warnings.size(), 1u) << "loading must not warn";

  ProfileStore::Current() = kept;
  ExpectRetryWrites(v.c);
}

// Fits every failure that comes before the temporary file is created. The byte count is there only
// to match the signature that the table needs.
FolderBytes Untouched(const Versions& v, std::size_t) { return {{"profile.json", v.a}, {"profile.json.bak", v.b}}; }

// The rows follow the order of a save: make the folder, write the temporary file, copy the main
// file over the backup, rename the temporary file to the main one. Whatever fails, the main file
// still holds A.
INSTANTIATE_TEST_SUITE_P(
    , SaveFaultTable,
    ::testing::Values(
        SaveFault{"FolderRefused", Step::CreateDirectories, Mode::Refuse, 0, Untouched, 'A'},
        SaveFault{"WriteRefused", Step::Write, Mode::Refuse, 0, Untouched, 'A'},
        SaveFault{"WriteTornAtOnce", Step::Write, Mode::Torn, 0,
                  [](const Versions& v, std::size_t) {
                    // The file was created but got no bytes, so an empty temporary file stays
                    // behind.
                    return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", v.b}, {"profile.json.tmp", ""}};
                  },
                  'A'},
        SaveFault{"WriteTornEarly", Step::Write, Mode::Torn, 10,
                  [](const Versions& v, std::size_t k) {
                    // With k = 10 the temporary file holds the first 10 bytes of C.
                    return FolderBytes{
                        {"profile.json", v.a}, {"profile.json.bak", v.b}, {"profile.json.tmp", v.c.substr(0, k)}};
                  },
                  'A'},
        SaveFault{"WriteTornOneByteShort", Step::Write, Mode::Torn, -1,
                  [](const Versions& v, std::size_t k) {
                    // Only the last byte is missing, the cut that is hardest to notice; the save
                    // must still stop before the backup is touched.
                    return FolderBytes{
                        {"profile.json", v.a}, {"profile.json.bak", v.b}, {"profile.json.tmp", v.c.substr(0, k)}};
                  },
                  'A'},
        SaveFault{"CloseOrFlushFails", Step::Write, Mode::Lying, 0,
                  [](const Versions& v, std::size_t) {
                    // All of C is there, but the write was reported as failed, so the save must
                    // not go on: the backup is still B.
                    return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", v.b}, {"profile.json.tmp", v.c}};
                  },
                  'A'},
        SaveFault{"CopyRefused", Step::Copy, Mode::Refuse, 0,
                  [](const Versions& v, std::size_t) {
                    return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", v.b}, {"profile.json.tmp", v.c}};
                  },
                  'A'},
        SaveFault{"CopyTornAtOnce", Step::Copy, Mode::Torn, 0,
                  [](const Versions& v, std::size_t) {
                    // The copy has already emptied the backup, so B is gone. That is bearable only
                    // because the main file is still whole at this point.
                    return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", ""}, {"profile.json.tmp", v.c}};
                  },
                  'A'},
        SaveFault{"CopyTornHalfway", Step::Copy, Mode::Torn, 40,
                  [](const Versions& v, std::size_t k) {
                    // The backup holds the first 40 bytes of A, and the main file has them all.
                    return FolderBytes{
                        {"profile.json", v.a}, {"profile.json.bak", v.a.substr(0, k)}, {"profile.json.tmp", v.c}};
                  },
                  'A'},
        SaveFault{"CopyDoneThenFails", Step::Copy, Mode::Lying, 0,
                  [](const Versions& v, std::size_t) {
                    // The copy is complete, yet its reported failure stops the save before the
                    // rename, so C stays in the temporary file.
                    return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", v.a}, {"profile.json.tmp", v.c}};
                  },
                  'A'},
        SaveFault{"RenameRefused", Step::Replace, Mode::Refuse, 0,
                  [](const Versions& v, std::size_t) {
                    // The same bytes as in the row before, reached one step later: the backup was
                    // made and only the rename is missing.
                    return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", v.a}, {"profile.json.tmp", v.c}};
                  },
                  'A'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFaults, AFolderFlushFailingAfterTheRenameIsASaveWithAWarning) {
  const Versions v = Prepare();
  FaultyFileSystem faulty;
  faulty.fault = Mode::Refuse;
  faulty.faultStep = Step::SyncDirectory;
  Engine::Files::SetFileSystem(&faulty);
  const IoStatus status = ProfileStore::Save();
  // The new file is in place; only its survival of a power cut is unsure,
  // so the screens must hear of the save.
  EXPECT_TRUE(status) << status.message;
  EXPECT_EQ(m_SavedCount, 1);
  ASSERT_EQ(m_Warnings.size(), 1u);
  // The warning opens differently from that of a failed save, so a reader of the log can tell the
  // two apart.
  EXPECT_EQ(m_Warnings[0].rfind("Save file " + MainPath() + " was saved", 0), 0u) << m_Warnings[0];
  EXPECT_NE(m_Warnings[0].find("injected failure of sync"), std::string::npos) << m_Warnings[0];
  // The rename used up the temporary file, and the backup is the A that was the main file until
  // then.
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", v.c}, {"profile.json.bak", v.a}}));
  EXPECT_EQ(LoadAsNewProcess(), m_Wanted);
}

TEST_F(SaveFaults, EncodingFailureStopsBeforeAnyFileIsTouched) {
  ProfileStore::Current();  // loaded before memory runs short
  const Versions v = Prepare();
  ProfileStore::Unload();
  // Unload dropped the change made by Prepare, so the profile is loaded afresh from A and changed
  // again.
  ProfileStore::Current().gold = 3;
  auto& items = ProfileStore::Current().items;
  // The text of 500 items is well over the 4096 bytes armed below: the nine letters of the id
  // alone make 4500. Encoding it therefore has to ask for a block large enough to fail.
  for (int i = 0; i < 500; ++i) items.push_back({i + 10, Staff, "soul_bolt", i % 7});
  // Copied before the failure is armed, because copying 500 items is a large allocation itself and
  // would use the failure up.
  m_Wanted = ProfileStore::Current();

  FailNextLargeAllocation(4096);
  IoStatus status;
  // The exception of the failed allocation has to come back as a failed status, not leave Save.
  EXPECT_NO_THROW(status = ProfileStore::Save());
  // Disarms the failure in case the save never met it, so that it cannot strike an allocation of
  // the checks below.
  FailNextLargeAllocation(0);

  ExpectFailedSave(status, "alloc");
  // Not even a temporary file may exist, since the text is made before the first step on disk.
  EXPECT_EQ(Files(), Untouched(v, 0));
  ExpectRetryWrites(m_Wanted.ToJson());
}

// The process stops for good after `steps` steps of a save.
struct Death {
  // How many steps finish before the stop, in the order folder, temporary file, backup, rename,
  // folder flush. With 3, the backup is made but the rename never happens.
  int steps;
  std::function<FolderBytes(const Versions&)> after;
  // Which version a new process must load: 'A' or 'C' after a plain save, 'B' or 'C' after a
  // recovery.
  char loads;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const Death& c, std::ostream* os) { *os << "killed after " << c.steps << " steps"; }

class SaveDeath : public SaveFaults, public ::testing::WithParamInterface<Death> {};

TEST_P(SaveDeath, AnyMomentLeavesTheOldOrTheNewProfile) {
  const Versions v = Prepare();
  FaultyFileSystem dying;
  dying.dieAfter = GetParam().steps;
  Engine::Files::SetFileSystem(&dying);
  const bool finished = static_cast<bool>(ProfileStore::Save());
  // The fifth step only flushes the folder: after the rename, it is saved.
  EXPECT_EQ(finished, GetParam().steps >= 4);
  // Listeners hear of the save exactly when it counts as finished, that is from the rename on.
  EXPECT_EQ(m_SavedCount, finished ? 1 : 0);
  EXPECT_EQ(Files(), GetParam().after(v)) << Describe(Files());

  // A save cut short may have warned by itself; only the warnings of the load count from here.
  m_Warnings.clear();
  EXPECT_EQ(LoadAsNewProcess(), GetParam().loads == 'A' ? ProfileWithGold(1) : m_Wanted);
  EXPECT_TRUE(m_Warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    , SaveDeath,
    ::testing::Values(
        Death{0,
              [](const Versions& v) {
                return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", v.b}};
              },
              'A'},
        Death{1,
              [](const Versions& v) {
                // The same files as after 0 steps, because the folder was already there.
                return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", v.b}};
              },
              'A'},
        Death{2,
              [](const Versions& v) {
                // The temporary file is complete, but a load does not take it: only the rename
                // makes C count.
                return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", v.b}, {"profile.json.tmp", v.c}};
              },
              'A'},
        Death{3,
              [](const Versions& v) {
                // Both files hold A now, so B is gone while C still waits in the temporary file.
                return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", v.a}, {"profile.json.tmp", v.c}};
              },
              'A'},
        Death{4,
              [](const Versions& v) {
                // The rename moved the temporary file to the main name, so C loads and A is the
                // backup.
                return FolderBytes{{"profile.json", v.c}, {"profile.json.bak", v.a}};
              },
              'C'},
        Death{5,
              [](const Versions& v) {
                return FolderBytes{{"profile.json", v.c}, {"profile.json.bak", v.a}};
              },
              'C'}),
    [](const auto& info) { return "After" + std::to_string(info.param.steps) + "Steps"; });

// The main file is damaged and the backup is the only readable copy: the
// save that follows must never put the damaged file over it, nor lose the
// damaged bytes (they are kept aside).
class RecoveryDeath : public SaveFaults, public ::testing::WithParamInterface<Death> {};

TEST_P(RecoveryDeath, TheGoodBackupSurvivesEveryMomentOfTheNextSave) {
  const std::string damaged = "{\"gold\":1,\"ite";
  const std::string backup = ProfileWithGold(2).ToJson();
  Put("profile.json", damaged);
  Put("profile.json.bak", backup);
  // The first use of the store reads the damaged main file, warns and falls back to the backup,
  // which is why the gold is 2.
  EXPECT_EQ(ProfileStore::Current().gold, 2);
  ASSERT_EQ(m_Warnings.size(), 1u);
  EXPECT_EQ(m_Warnings[0].rfind(ReadWarning(MainPath()), 0), 0u) << m_Warnings[0];
  EXPECT_NE(m_Warnings[0].find("keeps it aside as profile.json.unreadable-"), std::string::npos) << m_Warnings[0];
  m_Warnings.clear();
  ProfileStore::Current().gold = 3;
  m_Wanted = ProfileStore::Current();
  // Here A is the damaged text, B the only readable copy and C the profile about to be saved.
  const Versions v{damaged, backup, m_Wanted.ToJson()};

  FaultyFileSystem dying;
  dying.dieAfter = GetParam().steps;
  Engine::Files::SetFileSystem(&dying);
  const bool finished = static_cast<bool>(ProfileStore::Save());
  // The limit is the same as for a plain save: moving the damaged file aside takes the place of
  // the backup copy as the third step.
  EXPECT_EQ(finished, GetParam().steps >= 4);
  const FolderBytes after = GetParam().after(v);
  EXPECT_EQ(Files(), after) << Describe(Files());

  m_Warnings.clear();
  const PlayerProfile loaded = LoadAsNewProcess();
  EXPECT_EQ(loaded, GetParam().loads == 'B' ? ProfileWithGold(2) : m_Wanted);
  // After 1 or 2 steps the damaged file still has the main name, so the load warns about it once
  // more. From 3 steps on it has been moved aside, and a missing main file gives no warning.
  const bool damagedStillMain = after.count("profile.json") && after.at("profile.json") == damaged;
  EXPECT_EQ(m_Warnings.size(), damagedStillMain ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    , RecoveryDeath,
    ::testing::Values(
        Death{1,
              [](const Versions& v) {
                return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", v.b}};
              },
              'B'},
        Death{2,
              [](const Versions& v) {
                // The new profile is written out first; until that is done, the damaged file and
                // the backup both stay where they are.
                return FolderBytes{{"profile.json", v.a}, {"profile.json.bak", v.b}, {"profile.json.tmp", v.c}};
              },
              'B'},
        Death{3,
              [](const Versions& v) {
                // There is no main file at this moment. The damaged one has its new name and the
                // rename has not come yet, so the load takes B.
                return FolderBytes{
                    {"profile.json.unreadable-1", v.a}, {"profile.json.bak", v.b}, {"profile.json.tmp", v.c}};
              },
              'B'},
        Death{
            4,
            [](const Versions& v) {
              // The backup is still B and not the damaged text, which a plain save would have
              // copied over it.
              return FolderBytes{{"profile.json", v.c}, {"profile.json.bak", v.b}, {"profile.json.unreadable-1", v.a}};
            },
            'C'},
        Death{
            5,
            [](const Versions& v) {
              return FolderBytes{{"profile.json", v.c}, {"profile.json.bak", v.b}, {"profile.json.unreadable-1", v.a}};
            },
            'C'}),
    [](const auto& info) { return "After" + std::to_string(info.param.steps) + "Steps"; });

TEST_F(SaveFaults, AfterRecoveryTheNextSavesKeepBackupsAsUsual) {
  const std::string backup = ProfileWithGold(2).ToJson();
  Put("profile.json", "garbage");
  Put("profile.json.bak", backup);
  // Reading the store here loads the backup, so the save below starts as a recovery.
  ProfileStore::Current().gold = 3;
  ASSERT_TRUE(ProfileStore::Save());
  const std::string third = ProfileStore::Current().ToJson();
  EXPECT_EQ(
      Files(),
      (FolderBytes{{"profile.json", third}, {"profile.json.bak", backup}, {"profile.json.unreadable-1", "garbage"}}));

  // The main file is good again, so this save copies it over the backup as usual: the profile with
  // gold 3 replaces the one with gold 2, and the file kept aside stays.
  ProfileStore::Current().gold = 4;
  ASSERT_TRUE(ProfileStore::Save());
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", ProfileStore::Current().ToJson()},
                                  {"profile.json.bak", third},
                                  {"profile.json.unreadable-1", "garbage"}}));
}

TEST_F(SaveFaults, AFailedRecoverySaveStillSparesTheBackupOnTheRetry) {
  const std::string backup = ProfileWithGold(2).ToJson();
  Put("profile.json", "garbage");
  Put("profile.json.bak", backup);
  ProfileStore::Current().gold = 3;
  FaultyFileSystem faulty;
  faulty.fault = Mode::Refuse;
  // The failure comes late, when the new profile is already in the temporary file.
  faulty.faultStep = Step::Replace;
  Engine::Files::SetFileSystem(&faulty);
  EXPECT_FALSE(ProfileStore::Save());
  Engine::Files::SetFileSystem(nullptr);
  ASSERT_TRUE(ProfileStore::Save());
  // The backup is still the profile with gold 2, although two saves were tried, and the garbage is
  // kept aside once, under number 1.
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", ProfileStore::Current().ToJson()},
                                  {"profile.json.bak", backup},
                                  {"profile.json.unreadable-1", "garbage"}}));
}

TEST_F(SaveFaults, AFolderInPlaceOfTheFileIsKeptAsideAndTheSaveGoesThrough) {
  fs::create_directory(m_Folder / "profile.json");
  // A file inside makes the folder non-empty, so it can neither be replaced by a plain rename nor
  // removed as an empty one.
  WriteBytes(m_Folder / "profile.json" / "inside", "x");
  const std::string backup = ProfileWithGold(2).ToJson();
  Put("profile.json.bak", backup);
  EXPECT_EQ(ProfileStore::Current().gold, 2);
  m_Warnings.clear();
  ProfileStore::Current().gold = 3;
  ASSERT_TRUE(ProfileStore::Save());
  // Files() lists a folder as "<dir>", so the whole folder has moved to the name kept aside.
  EXPECT_EQ(Files(), (FolderBytes{{"profile.json", ProfileStore::Current().ToJson()},
                                  {"profile.json.bak", backup},
                                  {"profile.json.unreadable-1", "<dir>"}}));
  // The main name is a plain file now, so nothing can be read below it.
  EXPECT_EQ(ReadBytes(fs::path(m_Folder) / "profile.json" / "inside"), "");
  EXPECT_TRUE(m_Warnings.empty()) << m_Warnings[0];
}

// Damaged or odd main files, each with a good backup behind it.
struct LoadInput {
  const char* name;
  // Puts the main file in the state to be tested, given its path; the row for a missing file does
  // nothing.
  std::function<void(const fs::path& main)> make;
  bool fromBackup;
  // Rows that read the main file pass an empty text here, which is not looked at.
  const char* messagePart;  // in the warning when the backup is used; null: no warning
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const LoadInput& c, std::ostream* os) { *os << c.name; }

class LoadInputs : public ProfileFolder, public ::testing::WithParamInterface<LoadInput> {};

TEST_P(LoadInputs, ReadTheMainFileOrFallBackToTheBackup) {
  // The backup has gold 77 and the readable main files have 5, so the gold alone shows which one
  // was loaded.
  PlayerProfile backup = ProfileWithGold(77);
  Put("profile.json.bak", backup.ToJson());
  GetParam().make(m_Folder / "profile.json");

  const PlayerProfile p = LoadAsNewProcess();
  if (GetParam().fromBackup) {
    EXPECT_EQ(p, backup);
    if (!GetParam().messagePart) {
      EXPECT_TRUE(m_Warnings.empty()) << "a missing file is not an error";
      // Leaves before the checks below, which need a warning to look at.
      return;
    }
    ASSERT_EQ(m_Warnings.size(), 1u);
    EXPECT_EQ(m_Warnings[0].rfind(ReadWarning(MainPath()), 0), 0u) << m_Warnings[0];
    EXPECT_NE(m_Warnings[0].find(GetParam().messagePart), std::string::npos) << m_Warnings[0];
  } else {
    EXPECT_EQ(p.gold, 5);
    // Holds for the row that starts from version 1 too, so loading must bring an old profile up to
    // version 3.
    EXPECT_EQ(p.version, 3);
    // The text after << is only evaluated when the check fails, so the first warning is not
    // touched while the list is empty.
    EXPECT_TRUE(m_Warnings.empty()) << m_Warnings[0];
  }
}

std::function<void(const fs::path&)> Bytes(std::string bytes) {
  // Captures the bytes by value, because the function is kept in the table and runs long after the
  // argument is gone.
  return [bytes](const fs::path& main) { WriteBytes(main, bytes); };
}

// A good profile from which the cut, doubled and trailed rows are made.
const std::string GoodFive = ProfileWithGold(5).ToJson();

// A few rows need care. The 64 NUL bytes are built by count, as a plain literal would end at the
// first one. The nested row closes all of its 5000 brackets, so it is refused for its depth alone.
// 99999999999 is beyond the largest 32-bit number, 2147483647. With a repeated key the last one
// wins, so gold 1 followed by gold 5 loads as 5. Members that are not known are passed over
// without a warning.
INSTANTIATE_TEST_SUITE_P(
    , LoadInputs,
    ::testing::Values(
        LoadInput{"Missing", [](const fs::path&) {}, true, nullptr}, LoadInput{"Empty", Bytes(""), true, "parse"},
        LoadInput{"Truncated", Bytes(GoodFive.substr(0, GoodFive.size() / 2)), true, "parse"},
        LoadInput{"AllNulBytes", Bytes(std::string(64, '\0')), true, "parse"},
        LoadInput{"TopLevelNull", Bytes("null"), true, "not an object"},
        LoadInput{"TopLevelArray", Bytes("[]"), true, "not an object"},
        LoadInput{"GarbageAfterTheObject", Bytes(GoodFive + "x"), true, "parse"},
        LoadInput{"TwoObjects", Bytes(GoodFive + GoodFive), true, "parse"},
        LoadInput{"FolderNamedLikeTheFile", [](const fs::path& main) { fs::create_directory(main); }, true,
                  "directory"},
        LoadInput{"DeepNesting", Bytes("{\"x\":" + std::string(5000, '[') + std::string(5000, ']') + "}"), true,
                  "nests"},
        LoadInput{"IllFormedUtf8", Bytes("{\"gold\":5,\"dailyDate\":\"\xFF\xFE\"}"), true, "UTF-8"},
        LoadInput{"OutOfRange", Bytes(R"({"version":3,"gold":99999999999})"), true, "gold"},
        LoadInput{"WrongType", Bytes(R"({"version":3,"gold":5,"items":"none"})"), true, "items"},
        LoadInput{"WrongItemKind", Bytes(R"({"version":3,"items":[{"uid":1,"kind":3,"id":"x","enhancement":0}]})"),
                  true, "kind"},
        LoadInput{"UnknownMembers", Bytes(R"({"version":3,"gold":5,"guild":{"name":"x"}})"), false, ""},
        LoadInput{"DuplicateKeys", Bytes(R"({"version":3,"gold":1,"gold":5})"), false, ""},
        LoadInput{"HandEditedWithWhitespace", Bytes("{\n  \"version\": 3,\n  \"gold\": 5\n}\n"), false, ""},
        LoadInput{"OldVersion", Bytes(R"({"version":1,"gold":5,"heroLevel":4})"), false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Velmora::Ossward::Progress::Testing
