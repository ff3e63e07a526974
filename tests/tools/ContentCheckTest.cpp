#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ContentCheck.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Tools {
namespace {

namespace fs = std::filesystem;
namespace Json = Engine::Json;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += "  " + l + "\n";
  return all.empty() ? "  (no problems)\n" : all;
}

// A copy of the shipped content under the temp folder, for one case to break.
class ContentCopy {
 public:
  explicit ContentCopy(const std::string& name) : m_Root(fs::temp_directory_path() / ("ossward_check_" + name)) {
    fs::remove_all(m_Root);
    fs::copy(OSSWARD_CONTENT_DIR, m_Root, fs::copy_options::recursive);
  }
  ~ContentCopy() {
    std::error_code ec;
    fs::remove_all(m_Root, ec);
  }
  const fs::path& Root() const { return m_Root; }

 private:
  fs::path m_Root;
};

// The checker's findings come back as values; the asset database's copies
// of them on stderr would only bury the test output.
class QuietLog : public ::testing::Environment {
 public:
  void SetUp() override { Engine::Log::SetEchoToStderr(false); }
};
const auto* const s_QuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

TEST(ContentCheckTest, ShippedContentPasses) {
  const auto problems = CheckContent(OSSWARD_CONTENT_DIR);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Each case breaks a copy of the content in one way (a JSON patch, a deleted
// file or a file's text replaced) and names the lines the checker must print.
TEST(ContentCheckTest, EveryRuleFiresOnBrokenContent) {
  Json::Value cases;
  ASSERT_TRUE(Json::Parse(ReadFile(fs::path(OSSWARD_TEST_DATA_DIR) / "broken_cases.json"), cases));
  ASSERT_TRUE(cases.is_array());
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    const std::string name = c.at("name").get<std::string>();
    SCOPED_TRACE(name);
    ContentCopy copy(name);
    for (const auto& edit : c.at("edits")) {
      const fs::path file = copy.Root() / edit.at("file").get<std::string>();
      if (edit.contains("delete")) {
        ASSERT_TRUE(fs::remove(file)) << file;
        continue;
      }
      std::string text;
      if (edit.contains("text")) {
        text = edit.at("text").get<std::string>();
      } else {
        Json::Value doc;
        ASSERT_TRUE(Json::Parse(ReadFile(file), doc)) << file;
        try {
          doc = doc.patch(edit.at("patch"));
        } catch (const std::exception& e) {
          FAIL() << "the case's patch does not apply to " << file << ": " << e.what();
        }
        text = doc.dump(2);
      }
      std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    const auto problems = CheckContent(copy.Root());
    for (const auto& expected : c.at("expect")) {
      const std::string want = expected.get<std::string>();
      bool found = false;
      for (const auto& line : problems) found = found || line.find(want) != std::string::npos;
      EXPECT_TRUE(found) << "expected a line with: " << want << "\ngot:\n" << Joined(problems);
    }
  }
}

TEST(ContentCheckTest, MissingFolderIsReportedNotCrashed) {
  const fs::path root = fs::temp_directory_path() / "ossward_check_nothing_here";
  fs::remove_all(root);
  const auto problems = CheckContent(root);
  EXPECT_FALSE(problems.empty());
  bool namesBattleConfig = false;
  for (const auto& line : problems) namesBattleConfig = namesBattleConfig || line.find("BattleConfig.json") != std::string::npos;
  EXPECT_TRUE(namesBattleConfig) << Joined(problems);
}

}  // namespace
}  // namespace Velmora::Ossward::Tools
