/*
 * Checks how the art catalogue finds sprites, portraits and rigs by name, and which image names it
 * accepts. Most tests fill the public lists by hand and then look names up, since the lookups have
 * to stay right while those lists grow, shrink, get renamed entries or are copied. The last test
 * instead writes a catalogue to a temporary folder and loads it through the content loader, with
 * the global content root and a log sink swapped in for the duration of the load.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/ArtCatalog.h"
#include "data/ContentLoader.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Data {
namespace {

SpriteEntry Named(std::string name, std::string image) {
  SpriteEntry s;
  s.name = std::move(name);
  s.image = std::move(image);
  return s;
}

TEST(ArtCatalogTest, LaterSpriteOfTheSameNameWins) {
  ArtCatalog art;
  art.sprites = {Named("ui_panel", "first.png"), Named("ui_button", "b.png"), Named("ui_panel", "second.png")};
  // Two entries share this name, and the one at the higher index must answer. Names match by exact
  // case, so the upper-case spelling finds nothing.
  ASSERT_NE(art.Sprite("ui_panel"), nullptr);
  EXPECT_EQ(art.Sprite("ui_panel")->image, "second.png");
  EXPECT_EQ(art.Sprite("ui_button")->image, "b.png");
  EXPECT_EQ(art.Sprite("UI_PANEL"), nullptr);
  EXPECT_EQ(art.Sprite("missing"), nullptr);
}

TEST(ArtCatalogTest, NullAndEmptyNames) {
  ArtCatalog art;
  art.sprites = {Named("ui_panel", "p.png")};
  EXPECT_EQ(art.Sprite(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(art.Sprite(""), nullptr);
  // The null lookup built nothing wrong: named lookups still work.
  EXPECT_NE(art.Sprite("ui_panel"), nullptr);
  art.sprites.push_back(Named("", "empty.png"));
  // The empty name has just been looked up and not found; after this call the lookup must take the
  // list as it now stands and find the new entry.
  art.Invalidate();
  ASSERT_NE(art.Sprite(""), nullptr);
  EXPECT_EQ(art.Sprite("")->image, "empty.png");
}

TEST(ArtCatalogTest, PortraitLooksUpThePrefixedName) {
  ArtCatalog art;
  // The lookup puts "portrait_unit_" in front of the id, so an empty id asks for the bare prefix,
  // which is a real entry here.
  art.sprites = {Named("portrait_unit_skeleton_archer", "a.png"), Named("portrait_unit_", "blank.png")};
  ASSERT_NE(art.Portrait("skeleton_archer"), nullptr);
  EXPECT_EQ(art.Portrait("skeleton_archer")->image, "a.png");
  ASSERT_NE(art.Portrait(""), nullptr);
  EXPECT_EQ(art.Portrait("")->image, "blank.png");
  EXPECT_EQ(art.Portrait("ghoul"), nullptr);
}

TEST(ArtCatalogTest, RigsByIdAndPartsByName) {
  ArtCatalog art;
  ArtCatalog::Rig first, second;
  first.id = second.id = "hero";
  // The widths only tell the two rigs apart: 2 in the answer means that the later one was found.
  first.bounds.width = 1;
  second.bounds.width = 2;
  ArtCatalog::Part a, b;
  a.name = b.name = "arm_front";
  a.order = 1;
  b.order = 2;
  second.parts = {a, b};
  art.rigs = {first, second};
  const ArtCatalog::Rig* rig = art.FindRig("hero");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->bounds.width, 2);
  ASSERT_NE(rig->Find("arm_front"), nullptr);
  // Parts follow the opposite rule to rigs and sprites: the first of two equal names wins.
  EXPECT_EQ(rig->Find("arm_front")->order, 1);
  EXPECT_EQ(rig->Find("leg"), nullptr);
  EXPECT_EQ(art.FindRig("villain"), nullptr);
  EXPECT_EQ(art.FindRig(static_cast<const char*>(nullptr)), nullptr);
}

TEST(ArtCatalogTest, LookupsAfterTheListsGrowOrChangeNeverDangle) {
  ArtCatalog art;
  art.sprites = {Named("a", "1.png")};
  art.rigs.resize(1);
  art.rigs[0].id = "hero";
  ASSERT_NE(art.Sprite("a"), nullptr);
  ASSERT_NE(art.FindRig("hero"), nullptr);
  // Growing past the capacity moves every entry: answers must follow them.
  for (int i = 0; i < 64; ++i) art.sprites.push_back(Named("s" + std::to_string(i), "x.png"));
  art.rigs.resize(40);
  // Index 39 now shares its id with index 0, and the lookup must move to the later one without a
  // call to Invalidate.
  art.rigs[39].id = "hero";
  EXPECT_EQ(art.Sprite("a"), &art.sprites[0]);
  EXPECT_EQ(art.Sprite("s63"), &art.sprites.back());
  EXPECT_EQ(art.FindRig("hero"), &art.rigs[39]) << "the later rig of the same id wins";
  // Renamed in place at the same length: the old name finds nothing, not the renamed entry.
  art.sprites[0].name = "renamed";
  // The list has the same size and address as at the last lookup, so neither reveals the change;
  // the entry's present name has to be compared before it is returned.
  EXPECT_EQ(art.Sprite("a"), nullptr);
  art.Invalidate();
  EXPECT_EQ(art.Sprite("renamed"), &art.sprites[0]);
  // Shrunk below a kept position.
  art.sprites.resize(1);
  // This sprite stood at index 64 of 65 entries and only index 0 is left, so a remembered position
  // must be checked against the size before it is read.
  EXPECT_EQ(art.Sprite("s63"), nullptr);
  EXPECT_EQ(art.Sprite("renamed"), &art.sprites[0]);
}

TEST(ArtCatalogTest, AnObserverSeesEveryLookupAndWhetherItFoundSomething) {
  ArtCatalog art;
  art.sprites = {Named("ui_panel", "p.png")};
  art.rigs.resize(1);
  art.rigs[0].id = "hero";
  std::vector<std::string> seen;
  art.SetLookupObserver([&](ArtCatalog::LookupKind kind, std::string_view name, bool found) {
    // The name arrives as a view, so it is copied into a string to outlast the call.
    seen.push_back(std::string(kind == ArtCatalog::LookupKind::Rig ? "rig " : "sprite ") + std::string(name) +
                   (found ? " found" : " missing"));
  });
  art.Sprite("ui_panel");
  // A portrait is reported as a sprite lookup under its full prefixed name, not under the id
  // passed in.
  art.Portrait("ghoul");
  art.FindRig("hero");
  art.FindRig("hero_mounted");
  EXPECT_EQ(seen, (std::vector<std::string>{"sprite ui_panel found", "sprite portrait_unit_ghoul missing",
                                            "rig hero found", "rig hero_mounted missing"}));
  const ArtCatalog copy = art;
  copy.Sprite("ui_panel");
  EXPECT_EQ(seen.size(), 4u) << "a copy does not report to the original's observer";
}

TEST(ArtCatalogTest, CopiesBuildTheirOwnDictionaries) {
  ArtCatalog art;
  art.sprites = {Named("a", "1.png")};
  ASSERT_NE(art.Sprite("a"), nullptr);
  const ArtCatalog copy = art;
  ASSERT_NE(copy.Sprite("a"), nullptr);
  // Comparing addresses shows that the copy answers from its own list; a pointer into the
  // original's sprites would dangle once the original is gone.
  EXPECT_EQ(copy.Sprite("a"), &copy.sprites[0]);
}

// Image names come from a file the player can edit: each must stay below
// the art folders, as a sound clip's name must stay in the audio folders.
TEST(ArtCatalogImageNames, OnlyPlainPathsBelowTheArtFolderPass) {
  struct Case {
    const char* image;
    bool valid;
  } cases[] = {
      {"atlas_0.png", true},
      {"ui/panel.png", true},
      {"portraits/unit-a.v2.png", true},
      {"/etc/passwd", false},
      {"../../../../../../../secret.png", false},
      {"ui/../../outside.png", false},
      {"..", false},
      {"./atlas_0.png", false},
      {"ui//panel.png", false},
      {"ui/", false},
      {"ui\\..\\x.png", false},
      {"", false},
      {"name with space.png", false},
  };
  // A name fails when it starts or ends with a slash, has an empty, "." or ".." segment, or
  // contains a backslash or a space. Dots and dashes inside a segment are fine, as "unit-a.v2.png"
  // shows. The name is added to the message because the cases share one line.
  for (const Case& c : cases) EXPECT_EQ(ArtCatalog::IsValidImageName(c.image), c.valid) << '"' << c.image << '"';
}

TEST(ArtCatalogImageNames, ACatalogueFileWithARefusedNameWarnsOnceAndDrawsThatSpriteAsAPlaceholder) {
  namespace fs = std::filesystem;
  namespace Assets = Engine::Assets;
  std::string pattern = (fs::temp_directory_path() / "ossward-art-names-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the string's writable buffer, and the
  // string holds the real folder name afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  fs::create_directories(root / "art");
  std::ofstream(root / "art" / "ArtCatalog.json") << R"({"sprites":[
      {"name":"good","image":"atlas_0.png"},
      {"name":"outside","image":"../../../../../../../etc/hostname"},
      {"name":"outside_again","image":"../../../../../../../etc/hostname"},
      {"name":"absolute","image":"/etc/hostname"},
      {"name":"none","image":""}]})";
  std::vector<std::string> warnings;
  const int sink = Engine::Log::AddSink([&](Engine::Log::Level level, std::string_view line) {
    if (level == Engine::Log::Level::Warning) warnings.emplace_back(line);
  });
  const fs::path previous = Assets::ContentRoot();
  RegisterContentTypes();
  Assets::SetContentRoot(root);
  const ArtCatalog* art = LoadArtCatalog();
  // The root and the sink are global, so both are put back before the first check on the result: a
  // failed ASSERT leaves the test at once, and later tests would then read from the deleted folder
  // or log into a destroyed vector.
  Assets::SetContentRoot(previous);
  Engine::Log::RemoveSink(sink);
  std::error_code ec;
  fs::remove_all(root, ec);

  ASSERT_NE(art, nullptr);
  ASSERT_EQ(art->sprites.size(), 5u) << "every sprite stays, to draw as its placeholder";
  EXPECT_EQ(art->Sprite("good")->image, "atlas_0.png");
  for (const char* name : {"outside", "outside_again", "absolute", "none"})
    EXPECT_EQ(art->Sprite(name)->image, "") << name;
  // Four sprites end up without an image but only two warnings are due: the two "outside" sprites
  // share one name, the absolute path gives the second warning, and an empty image gives none.
  ASSERT_EQ(warnings.size(), 2u) << "one warning per refused name";
  EXPECT_NE(warnings[0].find("../../../../../../../etc/hostname"), std::string::npos) << warnings[0];
  // The quotes matter: the first refused path also ends in /etc/hostname, and only the quoted form
  // shows that this is the whole name.
  EXPECT_NE(warnings[1].find("\"/etc/hostname\""), std::string::npos) << warnings[1];
}

}  // namespace
}  // namespace Velmora::Ossward::Data
