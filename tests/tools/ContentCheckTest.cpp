/*
 * Runs the content checker against the shipped content folder and against damaged copies of it,
 * then looks for expected text in the problem lines it returns. A damaged copy lives in its own
 * temp folder for the length of one test or case: the test edits files there, calls CheckContent
 * on the folder, and the folder is deleted when the copy goes out of scope. Expected texts are
 * matched as substrings, in any order, and a failed match prints the full list of problems.
 */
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

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error, so callers assert on the parse that follows.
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
  // The name becomes part of the folder's name, so it must be usable in a path, and two copies
  // alive at once need different names.
  explicit ContentCopy(const std::string& name) : m_Root(fs::temp_directory_path() / ("ossward_check_" + name)) {
    // Clears what an interrupted run may have left: the copy below has no overwrite option and
    // would throw on a file that already exists.
    fs::remove_all(m_Root);
    fs::copy(OSSWARD_CONTENT_DIR, m_Root, fs::copy_options::recursive);
  }
  ~ContentCopy() {
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the whole test run.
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
// The variable exists so that the registration runs during static initialization, before the tests
// start. GoogleTest takes ownership of the environment and deletes it.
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
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    const std::string name = c.at("name").get<std::string>();
    SCOPED_TRACE(name);
    // A fresh copy for each case keeps one case's damage out of the next.
    ContentCopy copy(name);
    // Edits apply in order, so a later edit to the same file sees the result of an earlier one.
    for (const auto& edit : c.at("edits")) {
      const fs::path file = copy.Root() / edit.at("file").get<std::string>();
      // The presence of the key decides; its value is not read.
      if (edit.contains("delete")) {
        // fs::remove returns false when there was no such file, so a case whose path has gone
        // stale fails here.
        ASSERT_TRUE(fs::remove(file)) << file;
        continue;
      }
      std::string text;
      if (edit.contains("text")) {
        text = edit.at("text").get<std::string>();
      } else {
        Json::Value doc;
        ASSERT_TRUE(Json::Parse(ReadFile(file), doc)) << file;
        // A patch that does not fit throws. Catching it names the file in the failure, and FAIL
        // then leaves the test, so later cases do not run.
        try {
          doc = doc.patch(edit.at("patch"));
        } catch (const std::exception& e) {
          FAIL() << "the case's patch does not apply to " << file << ": " << e.what();
        }
        text = doc.dump(2);
      }
      // The temporary stream is flushed and closed at the end of this statement, before the
      // checker reads the file.
      std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    const auto problems = CheckContent(copy.Root());
    // Further problem lines are allowed here, since one break may trip several rules.
    for (const auto& expected : c.at("expect")) {
      const std::string want = expected.get<std::string>();
      bool found = false;
      for (const auto& line : problems) found = found || line.find(want) != std::string::npos;
      EXPECT_TRUE(found) << "expected a line with: " << want << "\ngot:\n" << Joined(problems);
    }
  }
}

// A PNG's header is all the checker reads of it: the signature and IHDR.
void WritePngHeader(const fs::path& file, int w, int h) {
  // 33 bytes are the 8-byte signature plus the IHDR chunk: 4 for the length (13), 4 for the type,
  // 13 of data and 4 for the checksum, which stays zero.
  unsigned char head[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG stores numbers with the highest byte first: a width of 32 becomes 0, 0, 0, 32 in bytes 16
  // to 19, and the height follows in 20 to 23.
  for (int k = 0; k < 4; ++k) {
    head[16 + k] = static_cast<unsigned char>(w >> (24 - 8 * k));
    head[20 + k] = static_cast<unsigned char>(h >> (24 - 8 * k));
  }
  // Bit depth 8, then colour type 6, which is RGB with alpha.
  head[24] = 8;
  head[25] = 6;
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(head), sizeof head);
}

std::string Svg(const std::string& size, const std::string& box) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + " viewBox=\"" + box +
         "\"><rect width=\"8\" height=\"8\"/></svg>";
}

// Art files: the SVG sources must say their size, and a catalogue entry must
// cut a rectangle that is inside its image and as large as its source.
TEST(ContentCheckTest, ArtOfTheWrongSizeOrMissingIsRejected) {
  ContentCopy copy("art_sizes");
  const fs::path art = copy.Root() / "art";
  fs::create_directories(art / "icons");
  fs::create_directories(art / "rigs" / "hero" / "extra");
  std::ofstream(art / "icons" / "icon_small.svg") << Svg("width=\"8\" height=\"8\"", "0 0 8 8");
  std::ofstream(art / "icons" / "icon_box.svg") << Svg("width=\"8\" height=\"8\"", "0 0 16 16");
  std::ofstream(art / "icons" / "icon_half.svg") << Svg("width=\"8.5\" height=\"8\"", "0 0 8.5 8");
  std::ofstream(art / "icons" / "icon_nosize.svg") << Svg("", "0 0 8 8");
  std::ofstream(art / "rigs" / "hero" / "extra" / "deep.svg") << Svg("width=\"8\" height=\"8\"", "0 0 8 8");
  WritePngHeader(art / "sheet.png", 32, 32);
  // Replaces the copied catalogue. icon_small cuts 16x16 from an 8x8 source, icon_wide ends at 20
  // + 16 = 36 in a 32 wide sheet, icon_fine ends exactly on the edge at 16 + 16 = 32, and
  // icon_gone names an image that was never written.
  std::ofstream(art / "ArtCatalog.json") << R"({"rigs": [], "sprites": [
    {"name": "icon_small", "image": "sheet.png", "rect": {"x": 0, "y": 0, "width": 16, "height": 16}},
    {"name": "icon_wide", "image": "sheet.png", "rect": {"x": 20, "y": 0, "width": 16, "height": 16}},
    {"name": "icon_fine", "image": "sheet.png", "rect": {"x": 16, "y": 16, "width": 16, "height": 16}},
    {"name": "icon_gone", "image": "gone.png"}]})";

  const auto problems = CheckContent(copy.Root());
  const std::vector<std::string> expected = {
      "art/icons/icon_box.svg: svg: has viewBox \"0 0 16 16\"; it must be \"0 0 8 8\"",
      "art/icons/icon_half.svg: svg: has size \"8.5\" x \"8\"",
      "art/icons/icon_nosize.svg: svg: has no width and height",
      "art/rigs/hero/extra/deep.svg: path: a rig part must sit directly in rigs/<rig id>/",
      "art/ArtCatalog.json: sprites[0].rect: is 16x16 but its source art/icons/icon_small.svg is 8x8",
      "art/ArtCatalog.json: sprites[1].rect: 16x16 at 20,0 does not lie inside the 32x32 image \"sheet.png\"",
      "art/ArtCatalog.json: sprites[3].image: \"gone.png\" is no file under art/"};
  for (const auto& want : expected) {
    bool found = false;
    for (const auto& line : problems) found = found || line.find(want) != std::string::npos;
    EXPECT_TRUE(found) << "expected a line with: " << want << "\ngot:\n" << Joined(problems);
  }
  // icon_fine is the control: a rectangle that touches the image's edge must not be reported.
  for (const auto& line : problems) EXPECT_EQ(line.find("sprites[2]"), std::string::npos) << line;
  // The count is exact, so the rest of the copied content has to pass without a problem of its
  // own.
  EXPECT_EQ(problems.size(), expected.size()) << Joined(problems);
}

TEST(ContentCheckTest, MissingFolderIsReportedNotCrashed) {
  const fs::path root = fs::temp_directory_path() / "ossward_check_nothing_here";
  // Makes sure the folder is absent even if something created it earlier; remove_all accepts a
  // path that does not exist.
  fs::remove_all(root);
  const auto problems = CheckContent(root);
  EXPECT_FALSE(problems.empty());
  bool namesBattleConfig = false;
  for (const auto& line : problems)
    namesBattleConfig = namesBattleConfig || line.find("BattleConfig.json") != std::string::npos;
  EXPECT_TRUE(namesBattleConfig) << Joined(problems);
}

}  // namespace
}  // namespace Velmora::Ossward::Tools
