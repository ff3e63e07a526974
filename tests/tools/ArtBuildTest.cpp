/*
 * Runs the art build program as a separate process on a throwaway copy of the fixture art, then
 * reads back the catalogue, the atlas pages and the program's messages. Further tests call the
 * header reader and the sprite naming directly, without files. In the process tests, Run comes
 * first: it fills the output folder that Catalogue and Sprites read, and replaces the kept stdout
 * and stderr with those of the latest run.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "ArtSource.h"
#include "ContentCheck.h"

namespace Velmora::Ossward::Tools {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that is missing or cannot be opened reads as an empty string, not as an error. Binary
// mode keeps the bytes of a PNG as they are.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The art build run on a copy of the fixture art, into a fresh output folder.
class ArtBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder, and the
    // removal clears what an earlier process with the same id may have left. The art is copied
    // because tests edit, add and delete sources.
    root = fs::temp_directory_path() / ("ossward_art_build_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(OSSWARD_TEST_DATA_DIR) / "art", root / "art", fs::copy_options::recursive);
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code the removal does not throw, so a failed clean-up cannot fail a test.
    fs::remove_all(root, ec);
  }
  // Exit status; stdout and stderr kept in `out` and `err`.
  int Run(const fs::path& art) {
    // The paths are quoted for the shell, so a temporary folder with spaces in its name still
    // works.
    const std::string cmd = std::string("\"") + OSSWARD_ART_BUILD + "\" \"" + art.string() + "\" \"" +
                            (root / "out").string() + "\" --jobs 4 > \"" + (root / "stdout").string() + "\" 2> \"" +
                            (root / "stderr").string() + "\"";
    const int status = std::system(cmd.c_str());
    out = Read(root / "stdout");
    err = Read(root / "stderr");
    return status;
  }
  // Parsed afresh on each call, so it shows the latest run. A missing or malformed catalogue
  // throws and fails the test.
  json Catalogue() const { return json::parse(Read(root / "out" / "ArtCatalog.json")); }
  std::map<std::string, json> Sprites() const {
    std::map<std::string, json> by;
    // Held in a variable because the loop refers into it; looping over Catalogue()["sprites"]
    // directly would leave the reference pointing into a destroyed temporary.
    const json catalogue = Catalogue();
    // Two sprites with one name would collapse into a single entry, so the size of the map counts
    // distinct names.
    for (const auto& s : catalogue["sprites"]) by[s["name"]] = s;
    return by;
  }

  fs::path root;
  std::string out, err;
};

TEST_F(ArtBuildTest, UsableFilesArePackedAndEachBadOneIsNamedOnce) {
  // Sources that cannot be used do not fail the build: it still ends with 0 and packs the three
  // good pictures.
  ASSERT_EQ(Run(root / "art"), 0) << err;
  const auto sprites = Sprites();
  ASSERT_EQ(sprites.size(), 3u) << Catalogue().dump(1);
  const json& disc = sprites.at("icon_test_disc");
  EXPECT_EQ(disc["rect"]["width"], 64);
  EXPECT_EQ(disc["rect"]["height"], 48);
  EXPECT_EQ(disc["pivot"]["y"], 0.0);
  EXPECT_EQ(sprites.at("ui_test_panel")["border"]["left"], 24.0);
  EXPECT_EQ(sprites.at("rig_unit_test_dummy_body")["pivot"]["y"], 0.1);
  // Rectangles lie inside their page, padding included; a page is no wider
  // or taller than its pictures need; the battle's bodies do not share a page with the
  // interface.
  auto pageSize = [&](const std::string& image) {
    const std::string png = Read(root / "out" / image);
    // Reads a big-endian 32-bit number, with 0 for a file too short to hold it. The bytes 0, 0, 0,
    // 44 give 44. The casts matter, since a plain char of 128 or more could be negative and would
    // spoil the upper bits.
    auto be32 = [&](std::size_t at) {
      return png.size() < at + 4
                 ? 0
                 : (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
                       (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    // In a PNG the width starts at byte 16 and the height at byte 20, after the 8-byte signature
    // and the length and type of the first chunk.
    return std::pair<int, int>{be32(16), be32(20)};
  };
  EXPECT_EQ(sprites.at("rig_unit_test_dummy_body")["image"], "atlas_0.png");
  EXPECT_EQ(sprites.at("ui_test_panel")["image"], "atlas_1.png");
  EXPECT_EQ(sprites.at("icon_test_disc")["image"], "atlas_1.png");
  // 40 + 2 + 2 = 44 and 80 + 2 + 2 = 84, and both are already multiples of 4.
  EXPECT_EQ(pageSize("atlas_0.png"), (std::pair<int, int>{44, 84}))
      << "no larger than its one picture: 40 x 80, the padding, multiples of 4";
  for (const auto& [name, s] : sprites) {
    const auto [w, h] = pageSize(s["image"]);
    // Two pixels stay free on each side. On the 44-wide page, the 40-wide body can therefore start
    // only at x 2 and end at 42.
    EXPECT_GE(s["rect"]["x"].get<int>(), 2) << name;
    EXPECT_GE(s["rect"]["y"].get<int>(), 2) << name;
    EXPECT_LE(s["rect"]["x"].get<int>() + s["rect"]["width"].get<int>(), w - 2) << name;
    EXPECT_LE(s["rect"]["y"].get<int>() + s["rect"]["height"].get<int>(), h - 2) << name;
  }
  const json rigs = Catalogue()["rigs"];
  ASSERT_EQ(rigs.size(), 1u);
  EXPECT_EQ(rigs[0]["id"], "unit_test_dummy");
  // The catalogue keeps the part although no such sprite was packed. The build mentions the name
  // on stderr, and the content check below reports it again.
  EXPECT_EQ(rigs[0]["parts"][1]["sprite"], "rig_unit_test_dummy_head") << "a part's sprite defaults to its file";

  for (const char* file : {"ui_test_wrong_size.svg", "ui_test_broken.svg"}) {
    const auto first = err.find(file);
    EXPECT_NE(first, std::string::npos) << file << " not named in:\n" << err;
    // Searches on from just after the first hit. If there was none, npos + 1 wraps to 0 and the
    // search repeats from the start, so a missing name fails just the expectation above.
    EXPECT_EQ(err.find(file, first + 1), std::string::npos) << file << " named twice:\n" << err;
  }
  EXPECT_NE(err.find("rig_unit_test_dummy_head"), std::string::npos) << err;

  // The checker takes what the build wrote, and finds the same missing part.
  const auto problems = CheckContent(OSSWARD_CONTENT_DIR, root / "out");
  // An assertion, because the next check reads the first entry.
  ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
  EXPECT_NE(problems[0].find("rigs[0].parts[1].sprite: names sprite \"rig_unit_test_dummy_head\""), std::string::npos)
      << problems[0];
}

TEST_F(ArtBuildTest, OnlyChangedFilesAreRenderedAgain) {
  ASSERT_EQ(Run(root / "art"), 0) << err;
  EXPECT_NE(out.find("(3 rendered, 0 from cache)"), std::string::npos) << out;
  // The write time is kept to show that the second run leaves the page untouched, and not merely
  // that it says so.
  const auto firstAtlas = fs::last_write_time(root / "out" / "atlas_1.png");
  ASSERT_EQ(Run(root / "art"), 0) << err;
  EXPECT_NE(out.find("(0 rendered, 3 from cache)"), std::string::npos) << out;
  EXPECT_NE(out.find("(0 written)"), std::string::npos) << "an unchanged page is not written again: " << out;
  EXPECT_EQ(fs::last_write_time(root / "out" / "atlas_1.png"), firstAtlas);

  std::string disc = Read(root / "art" / "icons" / "icon_test_disc.svg");
  // The new colour is as long as the old one, so the file keeps its size and a cache that compared
  // sizes alone would miss the change.
  disc.replace(disc.find("#3fe0c5"), 7, "#8a5cf0");
  // The unnamed stream is closed at the end of the statement, so the text is on disk before the
  // build runs.
  std::ofstream(root / "art" / "icons" / "icon_test_disc.svg", std::ios::trunc) << disc;
  ASSERT_EQ(Run(root / "art"), 0) << err;
  EXPECT_NE(out.find("(1 rendered, 2 from cache)"), std::string::npos) << out;

  // A source removed leaves the catalogue and the cache.
  fs::remove(root / "art" / "interface" / "ui_test_panel.svg");
  ASSERT_EQ(Run(root / "art"), 0) << err;
  EXPECT_EQ(Sprites().count("ui_test_panel"), 0u);
  EXPECT_FALSE(fs::exists(root / "out" / "cache" / "ui_test_panel.png"));
}

// A picture wider than a page gets a page of its own, even as the first of a
// group that starts a fresh page (a chapter map after the icons).
TEST_F(ArtBuildTest, APictureWiderThanAPageOpeningAGroupGetsItsOwnPage) {
  fs::create_directories(root / "art" / "backdrops");
  std::ofstream(root / "art" / "backdrops" / "bg_test_wide.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="2400" height="40" viewBox="0 0 2400 40">)"
      << R"(<rect width="2400" height="40" fill="#3fe0c5"/></svg>)";
  ASSERT_EQ(Run(root / "art"), 0) << err;
  const auto sprites = Sprites();
  // Asserted because at() below would throw for a missing name.
  ASSERT_EQ(sprites.count("bg_test_wide"), 1u) << err;
  const json& wide = sprites.at("bg_test_wide");
  EXPECT_EQ(wide["rect"]["width"], 2400);
  for (const auto& [name, sprite] : sprites)
    if (name != "bg_test_wide") EXPECT_NE(sprite["image"], wide["image"]) << name;
}

// A missing folder counts as having no art: the run succeeds, says nothing on stderr and still
// writes a catalogue with both lists in place.
TEST_F(ArtBuildTest, NoArtFolderGivesAnEmptyCatalogue) {
  ASSERT_EQ(Run(root / "no_such_folder"), 0) << err;
  EXPECT_EQ(Catalogue(), json::parse(R"({"rigs": [], "sprites": []})"));
  EXPECT_EQ(err, "");
}

TEST(ArtSourceTest, RootTagsAreReadOrRefusedWithAReason) {
  struct Case {
    const char* document;
    const char* error;  // empty: accepted
    int width, height;
  };
  // The accepted rows cover a tag inside a comment that must be skipped, single quotes, commas and
  // a changed attribute order. The refused ones cover a unit after the number, a zero or too large
  // size, a view box that is absent or does not start at 0, an svg that is not the root, and a tag
  // that never closes. A width of 5000 is refused here while 2400 passes in the page test.
  const Case cases[] = {
      {R"(<svg width="10" height="20" viewBox="0 0 10 20"/>)", "", 10, 20},
      {R"(<?xml version="1.0"?><!-- <svg width="1"> --><svg viewBox='0,0,3,4' height='4' width='3'>)", "", 3, 4},
      {R"(<svg width="10px" height="20" viewBox="0 0 10 20">)", "has size", 0, 0},
      {R"(<svg width="0" height="20" viewBox="0 0 0 20">)", "has size", 0, 0},
      {R"(<svg width="5000" height="20" viewBox="0 0 5000 20">)", "has size", 0, 0},
      {R"(<svg width="10" height="20">)", "has viewBox", 0, 0},
      {R"(<svg width="10" height="20" viewBox="1 0 10 20">)", "has viewBox", 0, 0},
      {R"(<svg height="20" viewBox="0 0 10 20">)", "has no width and height", 0, 0},
      {R"(<html><svg width="10" height="20" viewBox="0 0 10 20"></html>)", "is not an SVG document", 0, 0},
      {"", "is not an SVG document", 0, 0},
      {R"(<svg width="10" height="20" viewBox="0 0 10 20)", "is not an SVG document", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    ArtBuild::SvgHeader h;
    std::string error, notes;
    const bool ok = ArtBuild::ReadSvgHeader(c.document, h, error, notes);
    EXPECT_EQ(ok, *c.error == 0) << error;
    if (ok) {
      EXPECT_EQ(h.width, c.width);
      EXPECT_EQ(h.height, c.height);
    } else {
      // rfind from position 0 matches just at the start, so the message must begin with the
      // expected words.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
  }
}

TEST(ArtSourceTest, OptionalAttributesFallBackToTheirDefaultsWithANote) {
  // One header serves both calls. The second must therefore replace the first one's 0.25, 8 and 50
  // with the defaults 0.5, 0 and 100; values left over would fail.
  ArtBuild::SvgHeader h;
  std::string error, notes;
  ASSERT_TRUE(ArtBuild::ReadSvgHeader(
      R"(<svg width="40" height="40" viewBox="0 0 40 40" data-pivot="0.25 0" data-border="8 8 8 8" data-ppu="50">)", h,
      error, notes));
  EXPECT_EQ(notes, "");
  EXPECT_EQ(h.pivotX, 0.25);
  EXPECT_EQ(h.border[3], 8);
  EXPECT_EQ(h.ppu, 50);
  ASSERT_TRUE(ArtBuild::ReadSvgHeader(
      R"(<svg width="40" height="40" viewBox="0 0 40 40" data-pivot="middle" data-border="30 0 30 0" data-ppu="-1">)",
      h, error, notes));
  EXPECT_EQ(h.pivotX, 0.5);
  EXPECT_EQ(h.border[0], 0);
  EXPECT_EQ(h.ppu, 100);
  // Each refused attribute has to be named in the notes, though the document as a whole is
  // accepted. The border's two 30s add up to 60 on a picture 40 wide.
  EXPECT_NE(notes.find("data-pivot"), std::string::npos);
  EXPECT_NE(notes.find("data-border"), std::string::npos);
  EXPECT_NE(notes.find("data-ppu"), std::string::npos);
}

TEST(ArtSourceTest, SpriteNamesFollowTheFolders) {
  // Outside the rigs folder the file name alone is the sprite name.
  EXPECT_EQ(ArtBuild::SpriteNameFor("icons/icon_staff_bone_wand.svg"), "icon_staff_bone_wand");
  EXPECT_EQ(ArtBuild::SpriteNameFor("rigs/unit_skeleton_archer/arm_front.svg"), "rig_unit_skeleton_archer_arm_front");
  // Under rigs a picture must lie exactly one folder deep, as that folder supplies the middle of
  // the name. Directly in rigs or two folders down, the result is empty.
  EXPECT_EQ(ArtBuild::SpriteNameFor("rigs/arm.svg"), "");
  EXPECT_EQ(ArtBuild::SpriteNameFor("rigs/hero/old/arm.svg"), "");
}

}  // namespace
}  // namespace Velmora::Ossward::Tools
