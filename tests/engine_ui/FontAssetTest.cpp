/*
 * Loads fonts by name and checks which faces they list for regular and bold text. Every test
 * builds a TestHost on a content root before it calls FontAsset::Load, because Load is given a
 * name and no root.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/headless/TestHost.h"
#include "engine/text/FontAsset.h"

namespace Velmora::Ossward::Engine {
namespace {

TestHost::Options ContentAt(const char* root) {
  TestHost::Options o;
  o.content = root;
  return o;
}

TEST(FontAssetTest, MainFontNamesNanumThenDejaVuForRegularAndBold) {
  TestHost host(ContentAt(OSSWARD_CONTENT_DIR));
  const FontAsset* font = FontAsset::Load("Main");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Name(), "Main");
  const auto& regular = font->Faces(false);
  ASSERT_EQ(regular.size(), 2u);
  EXPECT_EQ(regular[0].family, "NanumGothic");
  EXPECT_EQ(regular[1].family, "DejaVu Sans");
  const auto& bold = font->Faces(true);
  ASSERT_EQ(bold.size(), 2u);
  EXPECT_EQ(bold[0].family, "NanumGothic");
  EXPECT_EQ(bold[0].style, "Bold");
  EXPECT_EQ(bold[1].style, "Bold");
}

TEST(FontAssetTest, BadFontFilesLoadAsNullWithAMessage) {
  TestHost host(ContentAt(OSSWARD_TEST_DATA_DIR));
  // The last name climbs out of its folder and must be refused like the others.
  for (const char* name : {"NoFaces", "Nameless", "Truncated", "Missing", "../fonts/Main"}) {
    // Clearing per name makes the single warning below belong to this name.
    host.ClearLog();
    EXPECT_EQ(FontAsset::Load(name), nullptr) << name;
    EXPECT_EQ(host.CountWarnings(""), 1) << name;
  }
}

TEST(FontAssetTest, BoldFallsBackToRegularFacesWhenNoneAreListed) {
  TestHost host(ContentAt(OSSWARD_TEST_DATA_DIR));
  const FontAsset* font = FontAsset::Load("RegularOnly");
  ASSERT_NE(font, nullptr);
  // With no bold face listed, asking for bold yields the one regular face.
  ASSERT_EQ(font->Faces(true).size(), 1u);
  EXPECT_EQ(font->Faces(true)[0].family, "Only");
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
