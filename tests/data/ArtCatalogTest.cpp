#include <gtest/gtest.h>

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
  EXPECT_EQ(art.Portrait("skeleton_archer")->image, "a.png");
  ASSERT_NE(art.Portrait(""), nullptr);
  EXPECT_EQ(art.Portrait("")->image, "blank.png");
  EXPECT_EQ(art.Portrait("ghoul"), nullptr);
}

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

TEST(ArtCatalogTest, DictionariesAreKeptUntilInvalidated) {
  ArtCatalog art;
  art.sprites = {Named("a", "1.png")};
  EXPECT_NE(art.Sprite("a"), nullptr);
  art.sprites.reserve(8);  // the lists never change at run time; an edit must say so
  art.sprites.push_back(Named("b", "2.png"));
  EXPECT_EQ(art.Sprite("b"), nullptr);
  art.Invalidate();
  EXPECT_NE(art.Sprite("b"), nullptr);
}

TEST(ArtCatalogTest, CopiesBuildTheirOwnDictionaries) {
  ArtCatalog art;
  art.sprites = {Named("a", "1.png")};
  ASSERT_NE(art.Sprite("a"), nullptr);
  const ArtCatalog copy = art;
  ASSERT_NE(copy.Sprite("a"), nullptr);
  EXPECT_EQ(copy.Sprite("a"), &copy.sprites[0]);
}

}  // namespace
}  // namespace Velmora::Ossward::Data
