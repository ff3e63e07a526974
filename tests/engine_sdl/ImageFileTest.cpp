// Image files the art folders may hold that must never cost the game its
// memory or its progress: a page whose header asks for more pixels than the
// art build ever writes, and a named pipe in place of a page.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../engine/NamedPipes.h"
#include "engine/headless/TestHost.h"
#include "engine/render/SpriteFiles.h"
#include "engine/sdl/SdlImage.h"

namespace Velmora::Ossward::Engine::Testing {
namespace {

namespace fs = std::filesystem;

// A real PNG of one row: tiny on disk, whatever its width.
fs::path WriteRowPng(const fs::path& folder, int width) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, 1, 32, SDL_PIXELFORMAT_RGBA32);
  const auto file = folder / ("row_" + std::to_string(width) + ".png");
  EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  return file;
}

class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ossward-images-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern;
    SpriteFiles::ClearCache();
  }
  void TearDown() override {
    SpriteFiles::SetDeferDecoding(false);
    SpriteFiles::SetDecoder(nullptr);
    SpriteFiles::ClearCache();
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
  }

  // The three ways a page is loaded: header only (no decoder), decoded at
  // once, and checked now to be decoded when first drawn.
  template <class Each>
  void ForEveryLoader(Each each) {
    for (int way = 0; way < 3; ++way) {
      SpriteFiles::ClearCache();
      SpriteFiles::SetDecoder(nullptr);
      SpriteFiles::SetDeferDecoding(false);
      if (way > 0) SdlImage::Install();
      if (way == 2) SpriteFiles::SetDeferDecoding(true);
      m_Host.ClearLog();
      SCOPED_TRACE(way == 0 ? "header only" : way == 1 ? "decoded at once" : "decoded when drawn");
      each();
    }
  }

  TestHost m_Host;
  fs::path m_Dir;
};

TEST_F(ImageFiles, APageWiderThanTheBuildWritesIsRefusedFromItsHeader) {
  const fs::path largest = WriteRowPng(m_Dir, SpriteFiles::MaxImageSide);
  const fs::path wider = WriteRowPng(m_Dir, SpriteFiles::MaxImageSide + 1);
  static_assert(SpriteFiles::MaxImageSide >= 4096, "the art build writes pages of up to 4096 pixels a side");
  ForEveryLoader([&] {
    auto kept = SpriteFiles::LoadTexture(largest, FilterMode::Bilinear);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Width(), SpriteFiles::MaxImageSide);
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::string error;
      EXPECT_EQ(SpriteFiles::LoadTexture(wider, FilterMode::Bilinear, &error), nullptr);
      EXPECT_NE(error.find(std::to_string(SpriteFiles::MaxImageSide + 1) + "x1"), std::string::npos) << error;
    }
    EXPECT_EQ(m_Host.CountWarnings(wider.filename().string()), 1);
  });
  // The decoder itself stops at the header, before a row is inflated.
  DecodedImage out;
  std::string error;
  EXPECT_FALSE(SdlImage::Decode(wider, out, error));
  EXPECT_TRUE(out.rgba.empty());
  EXPECT_NE(error.find("unusable size"), std::string::npos) << error;
  int rows = 0;
  EXPECT_FALSE(SdlImage::DecodeRows(
      wider, SpriteFiles::MaxImageSide + 1, 1, [&](int, int, const std::uint8_t*) { ++rows; }, error));
  EXPECT_EQ(rows, 0);
}

TEST_F(ImageFiles, ANamedPipeInPlaceOfAPageIsRefusedAtOnce) {
  const fs::path pipe = m_Dir / "atlas_0.png";
  ASSERT_TRUE(Velmora::Ossward::Testing::MakeNamedPipe(pipe));
  ForEveryLoader([&] {
    std::shared_ptr<Texture> texture;
    EXPECT_TRUE(Velmora::Ossward::Testing::EndsWithoutAWriter(
        {pipe}, [&] { texture = SpriteFiles::LoadTexture(pipe, FilterMode::Bilinear); }));
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(m_Host.CountWarnings("it is not a regular file"), 1);
  });
  for (bool rows : {false, true}) {
    std::string error;
    EXPECT_TRUE(Velmora::Ossward::Testing::EndsWithoutAWriter({pipe}, [&] {
      DecodedImage out;
      const bool read = rows ? SdlImage::DecodeRows(
                                   pipe, 1, 1, [](int, int, const std::uint8_t*) {}, error)
                             : SdlImage::Decode(pipe, out, error);
      EXPECT_FALSE(read);
    }));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace Velmora::Ossward::Engine::Testing
