/*
 * Checks how the art catalogue finds sprites, portraits, rigs and parts of rigs by name. The lists
 * are public and tests edit them directly, while lookups go through an index that is kept between
 * calls. Most of the care goes into that index: it has to follow lists that grow, shrink or are
 * copied, and Invalidate() is needed after a rename in place. Answers are pointers into the lists,
 * so they are compared with the addresses of entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ArtCatalog.h"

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
  // Two entries share the name ui_panel, and the later one answers. Case counts, so UI_PANEL finds
  // nothing.
  art.sprites = {Named("ui_panel", "first.png"), Named("ui_button", "b.png"), Named("ui_panel", "second.png")};
  ASSERT_NE(art.Sprite("ui_panel"), nullptr);
  EXPECT_EQ(art.Sprite("ui_panel")->image, "second.png");
  EXPECT_EQ(art.Sprite("ui_button")->image, "b.png");
  EXPECT_EQ(art.Sprite("UI_PANEL"), nullptr);
  EXPECT_EQ(art.Sprite("missing"), nullptr);
}

TEST(ArtCatalogTest, NullAndEmptyNames) {
  ArtCatalog art;
  art.sprites = {Named("ui_panel", "p.png")};
  // The cast passes a typed null pointer. It has to be caught before a string or string_view is
  // made from it, as that would be undefined.
  EXPECT_EQ(art.Sprite(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(art.Sprite(""), nullptr);
  // The null lookup built nothing wrong: named lookups still work.
  EXPECT_NE(art.Sprite("ui_panel"), nullptr);
  art.sprites.push_back(Named("", "empty.png"));
  art.Invalidate();
  ASSERT_NE(art.Sprite(""), nullptr);
  EXPECT_EQ(art.Sprite("")->image, "empty.png");
}

TEST(ArtCatalogTest, PortraitLooksUpThePrefixedName) {
  ArtCatalog art;
  art.sprites = {Named("portrait_unit_skeleton_archer", "a.png"), Named("portrait_unit_", "blank.png")};
  ASSERT_NE(art.Portrait("skeleton_archer"), nullptr);
  // The id is appended to "portrait_unit_", so "skeleton_archer" finds the entry
  // "portrait_unit_skeleton_archer".
  EXPECT_EQ(art.Portrait("skeleton_archer")->image, "a.png");
  ASSERT_NE(art.Portrait(""), nullptr);
  EXPECT_EQ(art.Portrait("")->image, "blank.png");
  EXPECT_EQ(art.Portrait("ghoul"), nullptr);
}

// Duplicates are settled in opposite ways: among rigs of one id the last wins (width 2), but among
// parts of one name inside a rig the first wins (order 1).
TEST(ArtCatalogTest, RigsByIdAndPartsByName) {
  ArtCatalog art;
  ArtCatalog::Rig first, second;
  first.id = second.id = "hero";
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
  // These two lookups build the index while the lists are still short, which sets up the stale
  // state for the checks below.
  ASSERT_NE(art.Sprite("a"), nullptr);
  ASSERT_NE(art.FindRig("hero"), nullptr);
  // Growing past the capacity moves every entry: answers must follow them.
  for (int i = 0; i < 64; ++i) art.sprites.push_back(Named("s" + std::to_string(i), "x.png"));
  art.rigs.resize(40);
  art.rigs[39].id = "hero";
  EXPECT_EQ(art.Sprite("a"), &art.sprites[0]);
  // No Invalidate() was called: the change in length is enough for the new entries to be found.
  EXPECT_EQ(art.Sprite("s63"), &art.sprites.back());
  EXPECT_EQ(art.FindRig("hero"), &art.rigs[39]) << "the later rig of the same id wins";
  // Renamed in place at the same length: the old name finds nothing, not the renamed entry.
  art.sprites[0].name = "renamed";
  // The length is unchanged, so the index still maps "a" to position 0. The lookup has to compare
  // the name stored there before it answers.
  EXPECT_EQ(art.Sprite("a"), nullptr);
  art.Invalidate();
  EXPECT_EQ(art.Sprite("renamed"), &art.sprites[0]);
  // Shrunk below a kept position.
  art.sprites.resize(1);
  // "s63" was at position 64 and the list now holds one entry, so using the kept position would
  // read past the end.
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
    // The name is copied into a string because the view need not outlive the call.
    seen.push_back(std::string(kind == ArtCatalog::LookupKind::Rig ? "rig " : "sprite ") + std::string(name) +
                   (found ? " found" : " missing"));
  });
  art.Sprite("ui_panel");
  // Reported as a sprite lookup under the full prefixed name, since a portrait is found through
  // the sprites.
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
  // Fills the original's index before the copy is made. A copy that took over pointers from it
  // would answer with the original's entry.
  ASSERT_NE(art.Sprite("a"), nullptr);
  const ArtCatalog copy = art;
  ASSERT_NE(copy.Sprite("a"), nullptr);
  EXPECT_EQ(copy.Sprite("a"), &copy.sprites[0]);
}

}  // namespace
}  // namespace Velmora::Ossward::Data
