// Replays the saved-file corpus (also the fuzzer's seeds) through the
// store's reader: files named good-* must load and survive a write and a
// read unchanged; files named bad-* must be refused with one warning.

#include <algorithm>

#include "ProfileTestSupport.h"

namespace Velmora::Ossward::Progress::Testing {
namespace {

using CorpusTest = ProfileFolder;

std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(OSSWARD_TEST_DATA_DIR) / "profile" / "corpus"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // A directory is listed in no fixed order; sorting makes every run go through the files alike.
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(CorpusTest, EveryFileReadsAsItsNameSays) {
  const auto files = CorpusFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    // Anything without this prefix is expected to be refused, so a misnamed file fails here
    // instead of being skipped.
    const bool good = file.filename().string().rfind("good-", 0) == 0;
    m_Warnings.clear();
    const std::string before = ReadBytes(file);
    auto read = ProfileStore::Read(file.string());
    // Reading must leave the file on disk as it was, whether it is accepted or refused.
    EXPECT_EQ(ReadBytes(file), before);
    if (!good) {
      EXPECT_FALSE(read.has_value());
      ASSERT_EQ(m_Warnings.size(), 1u);
      EXPECT_EQ(m_Warnings[0].rfind(ReadWarning(file.string()), 0), 0u) << m_Warnings[0];
      continue;
    }
    ASSERT_TRUE(read.has_value()) << (m_Warnings.empty() ? "" : m_Warnings[0]);
    EXPECT_TRUE(m_Warnings.empty());
    // Reading alone does not promise the current version or usable item numbers, so the checks
    // below come after the migration.
    ProfileStore::Migrate(*read);
    EXPECT_EQ(read->version, PlayerProfile::CurrentVersion);
    EXPECT_GE(read->nextItemUid, 1);
    std::vector<int> uids;
    for (const auto& item : read->items) {
      // Every uid stays below the next one to be given out; otherwise a new item could receive a
      // number already in use.
      EXPECT_LT(item.uid, read->nextItemUid) << item.id;
      EXPECT_EQ(std::count(uids.begin(), uids.end(), item.uid), 0) << "uid " << item.uid << " repeats";
      uids.push_back(item.uid);
    }

    const std::string written = read->ToJson();
    PlayerProfile back;
    std::string error;
    ASSERT_TRUE(PlayerProfile::FromJson(written, back, error)) << error;
    EXPECT_EQ(back, *read);
    // Comparing the text as well as the profile shows that writing is stable: a second write gives
    // the same bytes.
    EXPECT_EQ(back.ToJson(), written);
  }
}

}  // namespace
}  // namespace Velmora::Ossward::Progress::Testing
