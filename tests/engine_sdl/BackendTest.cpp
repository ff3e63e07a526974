// The SDL backend's services: PNG files in and out, the window under the
// dummy video driver, and the screenshot path.

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "SnapshotFixture.h"
#include "XvfbFixture.h"
#include "engine/core/Screens.h"
#include "engine/render/SpriteFiles.h"
#include "engine/sdl/ResidentMemory.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlImage.h"
#include "engine/sdl/SdlPlatform.h"

namespace Velmora::Ossward::Engine::Testing {
namespace {

constexpr Color Red{1, 0, 0, 1}, Blue{0, 0, 1, 1};

// A folder of its own for each instance, removed with everything in it at the end. The process id
// keeps test programs running side by side apart, and the counter keeps folders within one program
// apart.
class TempFolder {
 public:
  TempFolder() {
    static int s_Count = 0;
    m_Path = std::filesystem::temp_directory_path() /
             ("ossward-sdl-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_Count++));
    std::filesystem::create_directories(m_Path);
  }
  ~TempFolder() {
    // The overload with an error code does not throw on a failed removal, which a destructor must
    // not let out.
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
  }
  const std::filesystem::path& Path() const { return m_Path; }

 private:
  std::filesystem::path m_Path;
};

// A 3 x 2 PNG: top row red, bottom row blue, the top-right pixel transparent.
std::filesystem::path WriteTestPng(const std::filesystem::path& folder) {
  // RGBA32 names the byte order in memory, not the bits of a word, so p[0] is red and p[3] is
  // alpha on any machine.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // Rows are stepped by the surface's pitch, which may be larger than the 12 bytes that three
      // pixels take.
      std::uint8_t* p = px + y * s->pitch + x * 4;
      p[0] = y == 0 ? 255 : 0;
      p[1] = 0;
      p[2] = y == 0 ? 0 : 255;
      p[3] = (y == 0 && x == 2) ? 0 : 255;
    }
  const auto file = folder / "rows.png";
  // An ASSERT returns without a value, so it cannot be used in a function that returns a path.
  EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  return file;
}

class SpriteFilesTest : public ::testing::Test {
 protected:
  // The cache and the decoder belong to the whole process, so they are cleared on both sides of a
  // test. WithoutADecoderOnlyTheHeaderIsRead relies on no earlier test leaving a decoder behind.
  void SetUp() override { SpriteFiles::ClearCache(); }
  void TearDown() override {
    SpriteFiles::SetDecoder(nullptr);
    SpriteFiles::ClearCache();
  }
  TestHost m_Host;
  TempFolder m_Dir;
};

TEST_F(SpriteFilesTest, DecodedPngKeepsItsTopRowAtTheTop) {
  SdlImage::Install();
  const auto file = WriteTestPng(m_Dir.Path());
  SpriteImport import;
  import.pixelsPerUnit = 2;
  import.pivot = {0, 1};
  import.border = {1, 0, 1, 0};
  import.name = "rows";
  auto sprite = SpriteFiles::LoadSprite(file, import);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Name(), "rows");
  EXPECT_EQ(sprite->RectPx(), (RectInt{0, 0, 3, 2}));
  // Three pixels at 2 pixels per unit make 1.5 units.
  EXPECT_FLOAT_EQ(sprite->WorldSize().x, 1.5f);
  EXPECT_EQ(sprite->Pivot(), (Vector2{0, 1}));
  EXPECT_FLOAT_EQ(sprite->Border().x, 1.0f);
  const Texture& tex = *sprite->GetTexture();
  // Texture rows run bottom-up: row 1 is the image's top row.
  EXPECT_EQ(tex.GetPixel(0, 1), Red);
  EXPECT_EQ(tex.GetPixel(0, 0), Blue);
  // Texture (2, 1) is the image's top-right pixel, the one written with alpha 0.
  EXPECT_FLOAT_EQ(tex.GetPixel(2, 1).a, 0.0f);
  // A second sprite of the same sheet shares the texture (one batch).
  import.rect = RectInt{1, 0, 2, 1};
  auto part = SpriteFiles::LoadSprite(file, import);
  ASSERT_NE(part, nullptr);
  // Compares pointers: both sprites must hold the very same texture, not an equal copy.
  EXPECT_EQ(part->GetTexture(), sprite->GetTexture());
  EXPECT_EQ(part->RectPx(), (RectInt{1, 0, 2, 1}));
}

TEST_F(SpriteFilesTest, WithoutADecoderOnlyTheHeaderIsRead) {
  const auto file = WriteTestPng(m_Dir.Path());
  ASSERT_FALSE(SpriteFiles::HasDecoder());
  auto sprite = SpriteFiles::LoadSprite(file, {});
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetTexture()->Width(), 3);
  EXPECT_EQ(sprite->GetTexture()->Height(), 2);
  // This pixel is opaque red in the file, so alpha 0 shows that the size was read but the pixels
  // were not.
  EXPECT_FLOAT_EQ(sprite->GetTexture()->GetPixel(0, 1).a, 0.0f);
}

TEST_F(SpriteFilesTest, BrokenFilesGiveNullAndOneWarningEach) {
  const auto missing = m_Dir.Path() / "missing.png";
  const auto corrupt = m_Dir.Path() / "corrupt.png";
  std::ofstream(corrupt) << "not a png at all, just text";
  // The order matters: once installed, the decoder stays until TearDown, so the round without one
  // has to come first.
  for (bool decoder : {false, true}) {
    SpriteFiles::ClearCache();
    m_Host.ClearLog();
    if (decoder) SdlImage::Install();
    // The second attempt must fail as the first did but add no warning, which would otherwise come
    // back each time a sprite is asked for.
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_EQ(SpriteFiles::LoadSprite(missing, {}), nullptr);
      EXPECT_EQ(SpriteFiles::LoadSprite(corrupt, {}), nullptr);
    }
    EXPECT_EQ(m_Host.CountWarnings("missing.png"), 1) << "decoder " << decoder;
    EXPECT_EQ(m_Host.CountWarnings("corrupt.png"), 1) << "decoder " << decoder;
  }
}

// PNGs are decoded by libpng straight into the rows; every layout must come
// out as SDL2_image gives it.
TEST_F(SpriteFilesTest, PngLayoutsDecodeAsSdlImageReadsThem) {
  struct Case {
    const char* name;
    Uint32 format;
  };
  const Case cases[] = {
      {"rgba", SDL_PIXELFORMAT_RGBA32}, {"rgb", SDL_PIXELFORMAT_RGB24}, {"palette", SDL_PIXELFORMAT_INDEX8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, SDL_BITSPERPIXEL(c.format), c.format);
    ASSERT_NE(s, nullptr);
    // Of the three formats only INDEX8 has a palette. Its three colours match the indices (x + y)
    // % 3 drawn below.
    if (s->format->palette) {
      const SDL_Color colours[3] = {{255, 0, 0, 255}, {0, 128, 255, 255}, {10, 200, 30, 255}};
      SDL_SetPaletteColors(s->format->palette, colours, 0, 3);
    }
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const SDL_Rect px{x, y, 1, 1};
        // SDL_FillRect takes a raw pixel value: a palette index here, a mapped colour for the
        // other formats. Alpha runs from 255 down to 95 across the row, so the rgba case also
        // tests partly transparent pixels.
        SDL_FillRect(s, &px,
                     s->format->palette ? static_cast<Uint32>((x + y) % 3)
                                        : SDL_MapRGBA(s->format, static_cast<Uint8>(x * 50), static_cast<Uint8>(y * 90),
                                                      77, static_cast<Uint8>(255 - x * 40)));
      }
    const auto file = m_Dir.Path() / (std::string(c.name) + ".png");
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // SDL2_image's own reading is the reference, brought to the byte order that Decode gives.
    SDL_Surface* want = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    DecodedImage got;
    std::string error;
    ASSERT_TRUE(SdlImage::Decode(file, got, error)) << error;
    ASSERT_EQ(got.width, 5);
    ASSERT_EQ(got.height, 3);
    // Compared row by row because the decoded rows are packed at 20 bytes each, while the
    // surface's rows are a pitch apart.
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(
          0, std::memcmp(got.rgba.data() + y * 5 * 4, static_cast<const Uint8*>(want->pixels) + y * want->pitch, 5 * 4))
          << "row " << y;
    SDL_FreeSurface(want);
    // In bands, the same rows in the same order.
    std::vector<std::uint8_t> streamed;
    int nextRow = 0;
    ASSERT_TRUE(SdlImage::DecodeRows(
        file, 5, 3,
        [&](int first, int count, const std::uint8_t* rgba) {
          // The bands may be of any height, but must start at row 0 and follow each other without
          // a gap or overlap.
          EXPECT_EQ(first, nextRow);
          nextRow += count;
          streamed.insert(streamed.end(), rgba, rgba + count * 5 * 4);
        },
        error))
        << error;
    EXPECT_EQ(streamed, got.rgba);
    // The file is 5 wide and 4 is asked for. The caller sizes its buffers from the size it passes,
    // so a mismatch must fail, with the file's path in the message.
    EXPECT_FALSE(SdlImage::DecodeRows(
        file, 4, 3, [](int, int, const std::uint8_t*) {}, error))
        << "an image of another size than expected";
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
}

// Deferred decoding, as the accelerated window has it: the file is only
// checked at load and decoded when its pixels are first wanted.
class DeferredSpriteFiles : public SpriteFilesTest {
 protected:
  // Routes both ways of decoding, the whole image and rows in bands, through one counter, so a
  // test can tell exactly when a file's pixels were read.
  void SetUp() override {
    SpriteFilesTest::SetUp();
    SpriteFiles::SetDecoder(
        [this](const std::filesystem::path& file, DecodedImage& out, std::string& error) {
          ++m_Decodes;
          return SdlImage::Decode(file, out, error);
        },
        [this](const std::filesystem::path& file, int w, int h, const Texture::RowSink& sink, std::string& error) {
          ++m_Decodes;
          return SdlImage::DecodeRows(file, w, h, sink, error);
        });
  }
  void TearDown() override {
    // The mode is global like the decoder, so it is switched off before the base class drops the
    // callbacks, which capture this fixture.
    SpriteFiles::SetDeferDecoding(false);
    SpriteFilesTest::TearDown();
  }
  int m_Decodes = 0;
};

TEST_F(DeferredSpriteFiles, DecodesOnceOnFirstUseAndHoldsWhatTheEagerPathHolds) {
  const auto file = WriteTestPng(m_Dir.Path());
  auto eager = SpriteFiles::LoadTexture(file, FilterMode::Point);
  ASSERT_NE(eager, nullptr);
  ASSERT_EQ(m_Decodes, 1);
  // Without this the next load could hand back the eager texture, whose pixels are already held.
  // The shared pointer keeps that texture alive for the comparisons below.
  SpriteFiles::ClearCache();

  SpriteFiles::SetDeferDecoding(true);
  SpriteImport point;
  point.filter = FilterMode::Point;
  auto sprite = SpriteFiles::LoadSprite(file, point);
  ASSERT_NE(sprite, nullptr);
  const Texture& tex = *sprite->GetTexture();
  EXPECT_EQ(tex.Width(), 3);
  EXPECT_EQ(tex.Height(), 2);
  EXPECT_FALSE(tex.PixelsResident());
  EXPECT_TRUE(tex.CanReleasePixels());
  EXPECT_EQ(m_Decodes, 1) << "nothing is decoded at load";

  // Streamed, the file's rows top first, and the texture still holds none.
  std::vector<std::uint8_t> streamed;
  ASSERT_TRUE(tex.StreamRowsTopDown(
      [&](int, int count, const std::uint8_t* rgba) { streamed.insert(streamed.end(), rgba, rgba + count * 3 * 4); }));
  EXPECT_FALSE(tex.PixelsResident());
  ASSERT_EQ(streamed.size(), eager->Pixels().size());
  // Pixels are stored bottom row first, 3 x 4 = 12 bytes a row, so the image's top row starts at
  // byte 12 of the eager texture but at byte 0 of the stream.
  EXPECT_TRUE(std::equal(streamed.begin(), streamed.begin() + 12, eager->Pixels().begin() + 12))
      << "the first streamed row is the texture's top row";
  EXPECT_EQ(m_Decodes, 2);

  // The first read of the whole pixels decodes the file and keeps the result: one eager load, one
  // stream and this read make 3.
  EXPECT_EQ(tex.Pixels(), eager->Pixels());
  EXPECT_EQ(tex.GetPixel(0, 1), Red) << "the image's top row stays at the top";
  EXPECT_EQ(tex.GetPixel(0, 0), Blue);
  EXPECT_EQ(m_Decodes, 3);
  (void)tex.Pixels();
  EXPECT_EQ(m_Decodes, 3) << "decoded once, then held";
  EXPECT_FALSE(tex.StreamRowsTopDown([](int, int, const std::uint8_t*) {})) << "resident pixels are not streamed";

  // Drawn the same: the software renderer reads the texture as it uploads it.
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->SetOrthographicSize(1);
  cam->SetBackgroundColor(Color::Black());
  SpriteImport whole;
  whole.pixelsPerUnit = 1;
  whole.filter = FilterMode::Point;
  auto* page = GameObject::Create("Page")->AddComponent<SpriteRenderer>();
  // SetSprite gets a bare pointer, so the shared pointer passed by value keeps the sprite alive
  // until both pixels are read.
  auto drawn = [&](std::shared_ptr<const Sprite> s) {
    page->SetSprite(s.get());
    OffscreenRenderer out(1);
    std::string error;
    DrawList list;
    FrameDrawing::Build(list, {64, 64});
    // The target must have its size before anything is drawn; && keeps that order and skips the
    // drawing if resizing fails.
    EXPECT_TRUE(out.Resize({64, 64}, error) && out.Render(list, Color::Black(), error)) << error;
    return std::make_pair(out.PixelAt(20, 20), out.PixelAt(20, 44));
  };
  SpriteFiles::ClearCache();
  // Deferral is still on from above; it is switched off only for the second picture.
  const auto deferredPicture = drawn(SpriteFiles::LoadSprite(file, whole));
  SpriteFiles::SetDeferDecoding(false);
  SpriteFiles::ClearCache();
  const auto eagerPicture = drawn(SpriteFiles::LoadSprite(file, whole));
  EXPECT_EQ(deferredPicture, eagerPicture);
  EXPECT_TRUE(Near(deferredPicture.first, Red)) << Describe(deferredPicture.first);
  EXPECT_TRUE(Near(deferredPicture.second, Blue)) << Describe(deferredPicture.second);
}

// A damaged file is refused at load, as decoding it would be, with one
// warning naming it, and without decoding anything.
TEST_F(DeferredSpriteFiles, DamagedFilesAreRefusedAtLoad) {
  const auto good = WriteTestPng(m_Dir.Path());
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t idat = bytes.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  struct Case {
    const char* name;
    std::string content;
  };
  std::string flipped = bytes;
  // "IDAT" is followed at once by the chunk's data, so + 6 is its third byte, past the two-byte
  // zlib header. Changing one bit there also makes the chunk's checksum wrong.
  flipped[idat + 6] = static_cast<char>(flipped[idat + 6] ^ 0x10);
  // A chunk's four-byte length stands before its type, hence the - 4 on both cuts: the text runs
  // up to the length of IDAT and goes on from the length of IEND.
  std::string noData = bytes.substr(0, idat - 4) + bytes.substr(bytes.find("IEND") - 4);
  const Case cases[] = {
      {"truncated.png", bytes.substr(0, bytes.size() / 2)},
      {"without_end.png", bytes.substr(0, bytes.find("IEND") - 4)},
      {"flipped_byte.png", flipped},
      {"without_data.png", noData},
  };
  // Both modes must refuse the same files, so that a file does not pass at load in one and fail in
  // the other.
  for (bool defer : {true, false}) {
    SpriteFiles::SetDeferDecoding(defer);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (defer ? " deferred" : " eager"));
      SpriteFiles::ClearCache();
      m_Host.ClearLog();
      m_Decodes = 0;
      const auto file = m_Dir.Path() / c.name;
      std::ofstream(file, std::ios::binary) << c.content;
      for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(SpriteFiles::LoadSprite(file, {}), nullptr);
      EXPECT_EQ(m_Host.CountWarnings(c.name), 1);
      // Only the deferred check promises to do without the decoder; the eager path finds the
      // damage by decoding.
      if (defer) {
        EXPECT_EQ(m_Decodes, 0);
      }
    }
  }
  SpriteFiles::SetDeferDecoding(true);
  // Guards against a check that passes the cases above by refusing everything.
  EXPECT_NE(SpriteFiles::LoadSprite(good, {}), nullptr) << "the untouched file passes the check";
}

// A file replaced after its load: transparent pixels, one warning naming it.
TEST_F(DeferredSpriteFiles, AFileDamagedAfterLoadReadsTransparentAndWarnsOnce) {
  const auto file = WriteTestPng(m_Dir.Path());
  SpriteFiles::SetDeferDecoding(true);
  auto tex = SpriteFiles::LoadTexture(file, FilterMode::Point);
  ASSERT_NE(tex, nullptr);
  // The texture already knows its size and file from the load, but the file no longer holds a PNG
  // when the pixels are wanted.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "replaced by something else";
  m_Host.ClearLog();
  EXPECT_FALSE(tex->StreamRowsTopDown([](int, int, const std::uint8_t*) {}));
  EXPECT_EQ(m_Host.CountWarnings("rows.png"), 0) << "a failed stream leaves the warning to the pixels' read";
  for (int frame = 0; frame < 3; ++frame) {
    // The size from the load still holds, 3 x 2 pixels of 4 bytes, so callers that index by width
    // and height stay within the buffer.
    EXPECT_EQ(tex->Pixels().size(), 3u * 2u * 4u);
    EXPECT_FLOAT_EQ(tex->GetPixel(0, 1).a, 0.0f);
  }
  EXPECT_EQ(m_Host.CountWarnings("rows.png"), 1);
}

TEST(PngHeader, RefusesTruncatedAndAbsurdImages) {
  TempFolder dir;
  const auto truncated = dir.Path() / "short.png";
  // Only the eight signature bytes, with no header chunk after them.
  std::ofstream(truncated, std::ios::binary) << "\x89PNG\r\n\x1a\n";
  // A valid signature and IHDR claiming 100000 x 1 pixels.
  const unsigned char huge[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                  'I',  'H', 'D', 'R', 0,    1,    0x86, 0xA0, 0, 0, 0, 1};
  const auto big = dir.Path() / "big.png";
  // The 24 bytes are the signature, the chunk's length and type, then width and height. The width
  // bytes 0, 1, 0x86, 0xA0 are 0x186A0 = 100000. They are written by length because a text output
  // would stop at the first zero.
  std::ofstream(big, std::ios::binary).write(reinterpret_cast<const char*>(huge), sizeof huge);
  int w = 0, h = 0;
  std::string error;
  EXPECT_FALSE(SpriteFiles::ReadPngSize(truncated, w, h, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(SpriteFiles::ReadPngSize(big, w, h, error));
  // The refused width has to be in the message, so this cannot pass on a general read error.
  EXPECT_NE(error.find("100000"), std::string::npos) << error;
}

class SavePngTest : public SnapshotTest {};

TEST_F(SavePngTest, HostSavesWhatThePlayerSees) {
  TempFolder dir;
  const auto file = dir.Path() / "frame.png";
  EXPECT_FALSE(m_Host.SavePng(file)) << "no writer installed yet";
  EXPECT_EQ(m_Host.CountWarnings("frame.png"), 1);

  OffscreenRenderer::InstallSnapshotWriter();
  MakeCamera();
  auto red = SolidSprite(Red);
  MakeSprite("Dot", red.get(), 0, {0, 0});
  ASSERT_TRUE(m_Host.SavePng(file));
  // The writer is global too. It is removed so that a later test again starts without one, as the
  // first check here needs.
  FrameDrawing::SetSnapshotWriter(nullptr);

  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, Width);
  EXPECT_EQ(rgba->h, Height);
  auto at = [&](int x, int y) { return static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
  EXPECT_EQ(at(Width / 2, Height / 2)[0], 255);
  EXPECT_EQ(at(Width / 2, Height / 2)[2], 0);
  EXPECT_EQ(at(5, 5)[0], 0);  // the camera's black clear
  SDL_FreeSurface(rgba);
}

// Every drawing band's software renderer keeps its own copy of each texture
// it draws, so a picture drawn in bands held one copy per core of every
// texture on the screen, for a single frame.
TEST_F(SavePngTest, APictureKeepsOneCopyOfEachTexture) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's quarantine keeps freed buffers resident: the figure would mean nothing";
#endif
  TempFolder dir;
  OffscreenRenderer::InstallSnapshotWriter();
  std::string error;
  // A first picture of the same size, with no camera or texture yet, takes the one-time costs of
  // drawing and saving, so they do not count as growth below.
  ASSERT_TRUE(FrameDrawing::SaveSnapshot(dir.Path() / "empty.png", {1920, 1080}, &error)) << error;
  MakeCamera();
  constexpr int Side = 2048;
  auto tex = Texture::Create(Side, Side, "Big", FilterMode::Bilinear);
  // Filled with a value other than zero and copied into the texture before the first measurement,
  // so the test's own buffers are already resident and only the renderer's copies show up as
  // growth.
  const std::vector<std::uint8_t> opaque(static_cast<std::size_t>(Side) * Side * 4, 200);
  tex->SetPixelsTopDown(0, 0, Side, Side, opaque.data());
  tex->Apply();
  auto sprite = Sprite::Create(tex, {0, 0, Side, Side}, {0.5f, 0.5f}, Side / 10.0f, {}, "Big");
  MakeSprite("Big", sprite.get(), 0, {0, 0});
  const long before = ResidentKb();
  ASSERT_TRUE(FrameDrawing::SaveSnapshot(dir.Path() / "big.png", {1920, 1080}, &error)) << error;
  const long grew = ResidentKb() - before;
  FrameDrawing::SetSnapshotWriter(nullptr);
  // 2048 x 2048 x 4 bytes is 16384 KiB, so the growth must stay under 32768 KiB: one copy and some
  // slack pass, two copies do not.
  const long copyKb = static_cast<long>(Side) * Side * 4 / 1024;
  // One copy in the renderer (the upload scratch is let go); a second band would be one more.
  EXPECT_LT(grew, 2 * copyKb) << "resident memory grew by " << grew / 1024 << " MiB for a " << copyKb / 1024
                              << " MiB texture";
}

TEST(ScreenshotOptions, SizeParsing) {
  struct Case {
    const char* text;
    bool ok;
    Vector2Int size;
  };
  // An upper-case X is accepted too. Refused are a zero, missing or negative side, a side that is
  // too large, and text left over after the second number.
  const Case cases[] = {{"1920x1080", true, {1920, 1080}},
                        {"640X360", true, {640, 360}},
                        {"0x10", false, {}},
                        {"x10", false, {}},
                        {"10x", false, {}},
                        {"-5x10", false, {}},
                        {"20000x10", false, {}},
                        {"10x10x10", false, {}},
                        {"", false, {}}};
  for (const Case& c : cases) {
    // 7 x 7 is none of the sizes in the table, so a value written before the refusal would be
    // noticed.
    Vector2Int v{7, 7};
    EXPECT_EQ(SdlBackend::ParseSize(c.text, v), c.ok) << c.text;
    const Vector2Int want = c.ok ? c.size : Vector2Int{7, 7};  // a refused size leaves the value alone
    EXPECT_EQ(v, want) << c.text;
  }
}

// The real window code path: always with SDL's dummy video driver (no display
// needed), and with X11 on a private Xvfb.
class SdlSmoke : public ::testing::TestWithParam<const char*> {
 protected:
  // The driver has to be chosen before Open starts SDL's video, so the X server or the environment
  // variable comes first.
  void SetUp() override {
    const std::string driver = GetParam();
    if (driver == "x11") {
      m_X11.emplace();
      // The skip leaves SetUp at once and the test body does not run, but gtest still calls
      // TearDown, so Close has to accept a platform that was never opened.
      if (!m_X11->Ready()) GTEST_SKIP() << m_X11->Why();
      HoldOpenGlLibraries();
    } else {
      m_Dummy.emplace("SDL_VIDEODRIVER", driver.c_str());
    }
    m_Host.emplace();
    SdlPlatform::Options options;
    // Without vsync, presenting does not wait for a display's refresh.
    options.vsync = false;
    std::string error;
    ASSERT_TRUE(platform.Open(options, error)) << error;
  }
  void TearDown() override { platform.Close(); }

  // Members are destroyed in reverse order: the platform goes first and the X server or
  // environment setting last, so the display outlives the window on it.
  std::optional<XvfbScope> m_X11;
  std::optional<ScopedEnv> m_Dummy;
  std::optional<TestHost> m_Host;
  SdlPlatform platform;
};

TEST_P(SdlSmoke, WindowDrawsAFrame) {
  const Vector2Int size = platform.ScreenSize();
  EXPECT_EQ(size, (Vector2Int{1280, 720}));

  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->SetOrthographicSize(5);
  cam->SetBackgroundColor(Color::Black());
  auto blue = SolidSprite(Blue);
  auto* r = GameObject::Create("Dot")->AddComponent<SpriteRenderer>();
  r->SetSprite(blue.get());

  {
    // The block ends this renderer before the presenter below starts drawing through the same SDL
    // renderer.
    SdlRenderer renderer(platform.Renderer());
    DrawList list;
    FrameDrawing::Build(list, size);
    renderer.Render(list, FrameDrawing::ClearColor());
    std::uint8_t centre[4] = {}, corner[4] = {};
    const SDL_Rect c{size.x / 2, size.y / 2, 1, 1}, k{2, 2, 1, 1};
    // Read back before Present, because SDL does not promise what the back buffer holds
    // afterwards. One RGBA pixel is read, hence the pitch of 4.
    ASSERT_EQ(SDL_RenderReadPixels(platform.Renderer(), &c, SDL_PIXELFORMAT_RGBA32, centre, 4), 0) << SDL_GetError();
    ASSERT_EQ(SDL_RenderReadPixels(platform.Renderer(), &k, SDL_PIXELFORMAT_RGBA32, corner, 4), 0);
    EXPECT_EQ(centre[2], 255);
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(corner[2], 0);
    // At least one draw call must be counted; the exact number is left to the renderer's batching.
    EXPECT_GE(renderer.LastStats().calls, 1u);
    PlatformEvents events;
    platform.PollEvents(events);
    EXPECT_FALSE(events.quit);
    platform.Present();
  }
  {
    // What the game itself runs: the presenter.
    SdlBackend::WindowPresenter presenter(platform);
    presenter.Draw();
    std::uint8_t centre[4] = {};
    const SDL_Rect c{size.x / 2, size.y / 2, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(platform.Renderer(), &c, SDL_PIXELFORMAT_RGBA32, centre, 4), 0) << SDL_GetError();
    EXPECT_EQ(centre[2], 255);
    EXPECT_EQ(centre[0], 0);
    auto red = SolidSprite({1, 0, 0, 1});
    r->SetSprite(red.get());
    presenter.Draw();
    ASSERT_EQ(SDL_RenderReadPixels(platform.Renderer(), &c, SDL_PIXELFORMAT_RGBA32, centre, 4), 0);
    EXPECT_EQ(centre[0], 255) << "the next frame shows the change";
    EXPECT_EQ(centre[2], 0);
  }
}

// A still screen is drawn once: a frame that would draw what the window
// already shows is left on it, and whatever changes the picture (a moved
// body, new pixels in a texture, a window that lost what it showed, a new
// screen) draws the next one.
TEST_P(SdlSmoke, AStillScreenIsDrawnOnceAndEveryChangeDrawsTheNextFrame) {
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->SetOrthographicSize(5);
  auto texture = Texture::Create(4, 4, "Still", FilterMode::Point);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Blue);
  texture->Apply();
  auto sprite = Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4, {}, "Still");
  auto* body = GameObject::Create("Body")->AddComponent<SpriteRenderer>();
  body->SetSprite(sprite.get());
  {
    SdlBackend::WindowPresenter presenter(platform);
    // One turn of the game's loop. It never calls Draw: the presenter, built on this platform,
    // does its work during these two calls, so FramesDrawn shows whether it chose to draw.
    auto frame = [&] {
      PlatformEvents events;
      platform.PollEvents(events);
      platform.Present();
      return presenter.FramesDrawn();
    };
    // The platform's count may already have moved, so the test compares differences from here.
    const long presentedBefore = platform.PresentedFrames();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(frame(), 1) << "an unchanged frame is not drawn again";
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(platform.PresentedFrames(), presentedBefore + 1) << "nor presented";

    body->GetTransform().SetLocalPosition({1, 0});
    EXPECT_EQ(frame(), 2) << "a body moved";
    EXPECT_EQ(frame(), 2);
    texture->SetPixel(0, 0, Red);
    texture->Apply();
    // The sprite and its position are as before, so comparing the scene alone would miss this
    // change; new texture contents have to count as well.
    EXPECT_EQ(frame(), 3) << "a texture's pixels changed";
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    // The event carries the real window's id, as one from the system would, and is handled by the
    // next frame's PollEvents.
    exposed.window.windowID = SDL_GetWindowID(platform.Window());
    SDL_PushEvent(&exposed);
    EXPECT_EQ(frame(), 4) << "the window lost its picture";
    EXPECT_EQ(frame(), 4);
    Screens::Register("StillScreenAgain", [] {});
    // Load only asks for the change; ProcessPendingLoad carries it out, so it has to run before
    // the next frame.
    Screens::Load("StillScreenAgain");
    ASSERT_TRUE(Screens::Detail::ProcessPendingLoad());
    EXPECT_EQ(frame(), 5) << "a new screen";
    EXPECT_EQ(frame(), 5);
    // Ten turns of the loop in all, five of them with something new: the unchanged ones presented
    // nothing either.
    EXPECT_EQ(platform.PresentedFrames(), presentedBefore + 5);
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlSmoke, ::testing::Values("dummy", "x11"));

// A change of screen in the accelerated window: the pages only the old
// screen drew are freed in the new screen's first frame, before anything is
// uploaded, while the page both draw stays uploaded and is not read again.
TEST(WindowScreenChange, FreesTheOldScreensOwnPagesAndKeepsTheSharedOne) {
  // Declared first so that it is destroyed last, after everything that uses its display.
  XvfbScope x11;
  if (!x11.Ready()) GTEST_SKIP() << x11.Why();
  HoldOpenGlLibraries();
  TestHost host;
  SdlBackend::Services services;  // the game's services, its allocator settings among them
  TempFolder dir;
  // Reads are counted by file name without the extension. The separate total counts only decodes
  // of a whole image, which must stay at zero here.
  std::map<std::string, int> decodes;
  int wholeDecodes = 0;
  SpriteFiles::ClearCache();
  SpriteFiles::SetDecoder(
      [&](const std::filesystem::path& file, DecodedImage& out, std::string& error) {
        ++decodes[file.stem().string()];
        ++wholeDecodes;
        return SdlImage::Decode(file, out, error);
      },
      [&](const std::filesystem::path& file, int w, int h, const Texture::RowSink& sink, std::string& error) {
        ++decodes[file.stem().string()];
        return SdlImage::DecodeRows(file, w, h, sink, error);
      });
  const std::map<std::string, SDL_Color> colours = {
      {"shared", {200, 100, 50, 255}}, {"old_only", {20, 220, 40, 255}}, {"new_only", {30, 60, 240, 255}}};
  for (const auto& [page, colour] : colours) {
    // The old screen's own page is large enough to see it given back.
    const bool big = page == "old_only";
    // At 4 bytes a pixel the big page takes 8 MiB and a small one 16 KiB, so losing the big page
    // stands out in the process's memory.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, big ? 2048 : 64, big ? 1024 : 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
    ASSERT_EQ(IMG_SavePNG(s, (dir.Path() / (page + ".png")).string().c_str()), 0);
    SDL_FreeSurface(s);
  }
  std::vector<std::shared_ptr<const Sprite>> sprites;  // the screens' sprites live as long as the test
  auto screen = [&](std::vector<std::string> pages) {
    // The returned function runs later, when the screen loads. It copies the page names, since the
    // parameter is gone by then, and refers to the test's own locals, which still exist.
    return [&, pages] {
      auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
      cam->SetOrthographicSize(5);
      float x = -2;
      for (const std::string& page : pages) {
        sprites.push_back(SpriteFiles::LoadSprite(dir.Path() / (page + ".png"), {}));
        auto* r = GameObject::Create(page)->AddComponent<SpriteRenderer>();
        // The renderer gets a bare pointer. It stays valid as the vector grows, because only the
        // shared pointers move, not the sprites.
        r->SetSprite(sprites.back().get());
        r->GetTransform().SetLocalPosition({x, 0});
        x += 2;
      }
    };
  };
  Screens::Register("PagesOfTheOldScreen", screen({"shared", "old_only"}));
  Screens::Register("PagesOfTheNewScreen", screen({"shared", "new_only"}));

  SdlPlatform platform;
  SdlPlatform::Options options;
  options.vsync = false;
  std::string error;
  ASSERT_TRUE(platform.Open(options, error)) << error;
  {
    SdlBackend::WindowPresenter presenter(platform);
    if (!presenter.Renderer().ReleasesUploaded()) {
      platform.Close();
      GTEST_SKIP() << "the window's renderer is not accelerated here";
    }
    // Building the presenter on an accelerated renderer turns this mode on; the test never sets it
    // itself.
    EXPECT_TRUE(SpriteFiles::DefersDecoding());
    Screens::Load("PagesOfTheOldScreen");
    ASSERT_TRUE(Screens::Detail::ProcessPendingLoad());
    // Has to come before the lookups below, since a map's [] adds an entry for a name it does not
    // find.
    EXPECT_TRUE(decodes.empty()) << "the pages are read when first drawn, not at load";
    presenter.Draw();
    // At least the two pages; the renderer may hold textures of its own, so the figure is kept to
    // compare with later.
    const std::uint32_t oldScreenTextures = presenter.Renderer().LastStats().textures;
    EXPECT_GE(oldScreenTextures, 2u);
    EXPECT_EQ(decodes["shared"], 1);
    EXPECT_EQ(decodes["old_only"], 1);
    for (int frame = 0; frame < 2; ++frame) platform.Present();  // drawn and shown as the game does

    Screens::Load("PagesOfTheNewScreen");
    ASSERT_TRUE(Screens::Detail::ProcessPendingLoad());
    // Taken after the screen has changed but before its first frame, so the difference covers that
    // frame alone.
    const long before = ResidentKb();
    presenter.Draw();
    const long freedKb = before - ResidentKb();
#if !defined(__SANITIZE_ADDRESS__)  // its quarantine keeps freed buffers resident
    // Given back in this frame, not only once it is presented (Mesa's
    // software GL holds a deleted texture until the frame that drew it is
    // retired): the new screen's pages never join the old one's.
    EXPECT_GT(freedKb, 6 * 1024) << "of the old page's 8 MiB, " << freedKb << " KiB given back";
#endif
    const SdlRenderer::Stats& first = presenter.Renderer().LastStats();
    // One page out and one in leaves the count as it was. The upload count below tells this apart
    // from a frame that changed nothing.
    EXPECT_EQ(first.textures, oldScreenTextures) << "old_only freed, new_only uploaded";
    EXPECT_EQ(first.uploads, 1u) << "only the new page is uploaded";
    EXPECT_EQ(decodes["shared"], 1) << "the shared page is not read again";
    EXPECT_EQ(decodes["new_only"], 1);
    // Both pages came from their files in bands, never held whole, and show.
    for (const auto& sprite : sprites) EXPECT_FALSE(sprite->GetTexture()->PixelsResident()) << sprite->Name();
    EXPECT_EQ(wholeDecodes, 0);
    const Vector2Int size = platform.ScreenSize();
    // The camera shows 5 units each way from the centre, 10 in all. In a window 720 high a unit is
    // 72 pixels, so the page at x = -2 is read 144 pixels left of the centre.
    const float pixelsPerUnit = static_cast<float>(size.y) / 10;
    for (const auto& [page, x] : {std::pair<std::string, float>{"shared", -2}, {"new_only", 0}}) {
      std::uint8_t got[4] = {};
      const SDL_Rect at{size.x / 2 + static_cast<int>(x * pixelsPerUnit), size.y / 2, 1, 1};
      ASSERT_EQ(SDL_RenderReadPixels(platform.Renderer(), &at, SDL_PIXELFORMAT_RGBA32, got, 4), 0) << SDL_GetError();
      const SDL_Color want = colours.at(page);
      // A difference of 2 leaves room for rounding on the way through the graphics driver.
      EXPECT_NEAR(got[0], want.r, 2) << page;
      EXPECT_NEAR(got[1], want.g, 2) << page;
      EXPECT_NEAR(got[2], want.b, 2) << page;
    }
    presenter.Draw();
    EXPECT_EQ(presenter.Renderer().LastStats().uploads, 0u) << "a later frame of the same screen frees nothing";
    EXPECT_EQ(presenter.Renderer().LastStats().textures, oldScreenTextures);
  }
  EXPECT_FALSE(SpriteFiles::DefersDecoding()) << "the presenter's mode ends with it";
  platform.Close();
  // The sprites and the cache go while the test still runs, and the decoder is dropped because its
  // callbacks refer to locals that end here.
  sprites.clear();
  SpriteFiles::SetDecoder(nullptr);
  SpriteFiles::ClearCache();
}

// A desktop window resized too small or into portrait comes back to the
// smallest landscape shape the layouts are made for.
TEST(SdlWindowShape, AResizedWindowKeepsItsMinimumAndStaysLandscape) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  TestHost host;
  SdlPlatform platform;
  SdlPlatform::Options options;
  options.vsync = false;
  std::string error;
  ASSERT_TRUE(platform.Open(options, error)) << error;
  struct Case {
    Vector2Int asked, kept;
  };
  // The width is raised to 960 first and the height then cut to 4:3. So 600x800 becomes 960 wide
  // and 960 * 3 / 4 = 720 high, and 1200x1600 keeps its width and gets 900. A wide shape is left
  // alone.
  for (const Case& c : {Case{{320, 180}, {960, 540}}, Case{{600, 800}, {960, 720}}, Case{{1200, 1600}, {1200, 900}},
                        Case{{2400, 1080}, {2400, 1080}}}) {
    SDL_SetWindowSize(platform.Window(), c.asked.x, c.asked.y);
    PlatformEvents events;
    // The size is put right while the window's events are handled, so it must not be read before
    // this call.
    platform.PollEvents(events);
    Vector2Int now;
    SDL_GetWindowSize(platform.Window(), &now.x, &now.y);
    EXPECT_EQ(now, c.kept) << c.asked.x << "x" << c.asked.y << " kept " << now.x << "x" << now.y;
  }
  platform.Close();
  ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace Velmora::Ossward::Engine::Testing
