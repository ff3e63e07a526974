// Pixels of interface drawing on the software renderer: fills, nine-slices,
// masks and text through the real font engine.

#include <cmath>

#include "SnapshotFixture.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Velmora::Ossward::Engine::Testing {
namespace {

// Sets up small interface scenes, draws them and checks single pixels, counts of lit pixels or the
// renderer's statistics. UiSnapshot supplies a root canvas, and its MakeRect and CanvasPixel share
// one coordinate system, so a test places and probes things with the same numbers. TextSnapshot
// adds real fonts by installing its own engine in Fonts for as long as the fixture lives. Scenes
// have to be complete before Draw, and since sprites are passed as raw pointers, the test keeps
// their shared_ptr alive across it. The last test skips Draw and gives one draw list to two
// renderers.
constexpr Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, White{1, 1, 1, 1};

class UiSnapshot : public SnapshotTest {
 protected:
  explicit UiSnapshot(bool realFonts = false) : SnapshotTest(realFonts) {
    // The base class has already built its TestHost at this point, so objects can be created.
    m_Canvas = GameObject::Create("Canvas", nullptr, true)->AddComponent<Canvas>();
  }

  // A rect placed in canvas units from its parent's bottom-left corner.
  RectTransform& MakeRect(const std::string& name, Rect r, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : &m_Canvas->GetTransform(), true);
    RectTransform* rt = go->Rect();
    // With both anchors on the parent's corner, the size delta is the size itself, and with the
    // pivot on the rect's own corner, the position is its bottom-left. A child at x -50 in a
    // parent at x 100 therefore starts at x 50.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.width, r.height});
    return *rt;
  }
  Image& MakeImage(const std::string& name, Rect r, Color c, Transform* parent = nullptr) {
    auto* img = MakeRect(name, r, parent).Owner().AddComponent<Image>();
    img->SetColor(c);
    return *img;
  }
  // The canvas has no scaler: one unit per pixel, y up from the bottom.
  Color CanvasPixel(float x, float y) const {
    // Half units name pixel centres: y 51.5 gives 200 - 51.5 = 148.5, so row 148, which covers y
    // 51 to 52. A whole y reads the pixel just below it, and y 0 would give row 200, one past the
    // last.
    return Pixel(static_cast<int>(x), static_cast<int>(static_cast<float>(Height) - y));
  }

  Canvas* m_Canvas = nullptr;
};

struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  float amount;
  Vector2 insideNearEdge, outsideNearEdge;  // canvas units; inside x < 0: nothing is drawn
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// UiSnapshot is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FilledImage : public UiSnapshot, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImage, EdgeSitsAtTheAmount) {
  const FillCase& c = GetParam();
  // The camera clears to black, the colour expected beyond the fill. Without one the background
  // would be Camera::DefaultBackground.
  MakeCamera();
  Image& bar = MakeImage("Bar", {100, 50, 200, 100}, Red);
  bar.SetType(ImageType::Filled);
  bar.SetFillMethod(c.method);
  bar.SetFillOrigin(c.origin);
  bar.SetFillAmount(c.amount);
  Draw();
  if (c.insideNearEdge.x >= 0) {
    EXPECT_TRUE(Near(CanvasPixel(c.insideNearEdge.x, c.insideNearEdge.y), Red));
  }
  const Color out = CanvasPixel(c.outsideNearEdge.x, c.outsideNearEdge.y);
  EXPECT_TRUE(Near(out, Color::Black())) << Describe(out);
}

// The bar spans x 100..300 and y 50..150.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilledImage,
    ::testing::Values(FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, 0.3f, {157, 100}, {163, 100}},
                      FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, 0.3f, {243, 100}, {237, 100}},
                      FillCase{"VerticalFromTop", FillMethod::Vertical, 1, 0.25f, {200, 128}, {200, 122}},
                      FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, 0.5f, {200, 97}, {200, 103}},
                      FillCase{"EmptyDrawsNothing", FillMethod::Horizontal, 0, 0.0f, {-1, -1}, {101, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiSnapshot, NineSliceCornerKeepsItsBorderSize) {
  // 12 x 12 pixels with a 4-pixel red frame round a green centre.
  auto tex = Texture::Create(12, 12, "Frame", FilterMode::Point);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) tex->SetPixel(x, y, x < 4 || y < 4 || x >= 8 || y >= 8 ? Red : Green);
  tex->Apply();
  auto sprite = Sprite::Create(tex, {0, 0, 12, 12}, {0.5f, 0.5f}, 100, {4, 4, 4, 4}, "Frame");
  // White leaves the texture's own colours unchanged.
  Image& panel = MakeImage("Panel", {100, 50, 200, 100}, White);
  panel.SetSprite(sprite.get());
  panel.SetType(ImageType::Sliced);
  Draw();
  // At ppu 100 the border is 4 canvas units whatever the rect's size.
  struct Probe {
    Vector2 at;
    Color want;
  };
  // The panel covers x 100..300 and y 50..150, so red must end at x 104 and 296 and at y 54 and
  // 146. If the whole picture were stretched instead, the left border would be 200 * 4 / 12, about
  // 67 units wide, and the probe at x 106.5 would be red.
  const Probe probes[] = {{{101.5f, 51.5f}, Red},  {{103.5f, 53.5f}, Red},    {{104.5f, 54.5f}, Green},
                          {{298.5f, 148.5f}, Red}, {{295.5f, 145.5f}, Green}, {{102.5f, 100}, Red},
                          {{106.5f, 100}, Green},  {{200, 146.5f}, Red},      {{200, 144.5f}, Green}};
  for (const Probe& p : probes) {
    const Color c = CanvasPixel(p.at.x, p.at.y);
    EXPECT_TRUE(Near(c, p.want)) << p.at.x << ", " << p.at.y << " " << Describe(c);
  }
}

TEST_F(UiSnapshot, NineSlicePiecesMeetWithoutSeams) {
  // One colour throughout, so any seam between the nine pieces shows the black behind.
  auto tex = Texture::Create(12, 12, "Solid", FilterMode::Point);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) tex->SetPixel(x, y, Green);
  tex->Apply();
  auto sprite = Sprite::Create(tex, {0, 0, 12, 12}, {0.5f, 0.5f}, 100, {4, 4, 4, 4}, "Solid");
  // A rect and a border that both fall between pixels, as on a screen the canvas scales.
  Image& panel = MakeImage("Panel", {100.4f, 50.3f, 200.5f, 100.6f}, White);
  panel.SetSprite(sprite.get());
  panel.SetType(ImageType::Sliced);
  // At 1.7 the 4-pixel border no longer comes to a whole number of units.
  panel.SetPixelsPerUnitMultiplier(1.7f);
  Draw();
  // This line crosses the two upright joints. The panel spans x 100.4 to 300.9, and the loop stays
  // inside that so that partly covered edge pixels are not read.
  for (int x = 102; x <= 298; ++x) {
    const Color c = CanvasPixel(static_cast<float>(x) + 0.5f, 100);
    EXPECT_TRUE(Near(c, Green)) << "column " << x << " " << Describe(c);
  }
  // The same for the two level joints, in a panel spanning y 50.3 to 150.9.
  for (int y = 52; y <= 148; ++y) {
    const Color c = CanvasPixel(200, static_cast<float>(y) + 0.5f);
    EXPECT_TRUE(Near(c, Green)) << "row " << y << " " << Describe(c);
  }
}

TEST_F(UiSnapshot, ListRowIsClippedByTheMask) {
  RectTransform& list = MakeRect("List", {100, 50, 200, 100});
  list.Owner().AddComponent<RectMask2D>();
  // The row reaches past the list on the left, the right and the top.
  MakeImage("Row", {-50, 80, 300, 40}, Green, &list);
  Draw();
  struct Probe {
    Vector2 at;
    bool drawn;
  };
  // In canvas units the row covers x 50..350 and y 130..170 and the list x 100..300 and y 50..150,
  // so only x 100..300, y 130..150 may show. The four undrawn probes all lie within the row but
  // outside the list.
  const Probe probes[] = {{{200, 140}, true},  {{102, 140}, true},  {{298, 132}, true}, {{75, 140}, false},
                          {{325, 140}, false}, {{200, 155}, false}, {{200, 165}, false}};
  for (const Probe& p : probes) {
    const Color c = CanvasPixel(p.at.x, p.at.y);
    // There is no camera in this scene, so the default background shows where the row is cut off.
    EXPECT_TRUE(Near(c, p.drawn ? Green : Camera::DefaultBackground)) << p.at.x << ", " << p.at.y << " " << Describe(c);
  }
}

TEST_F(UiSnapshot, CanvasesDrawOverTheWorld) {
  MakeCamera();
  auto red = SolidSprite(Red, 0.1f);  // 40 x 40 world units: covers the view
  // Even a high sorting order must not lift a world sprite above a canvas.
  MakeSprite("Sky", red.get(), 4000, {0, 0});
  MakeImage("Panel", {150, 50, 100, 100}, Green);
  Draw();
  EXPECT_TRUE(Near(CanvasPixel(200, 100), Green));
  // Beside the panel the sprite shows, which proves that it was drawn and that the panel really
  // covers it.
  EXPECT_TRUE(Near(CanvasPixel(50, 100), Red));
}

// Real fonts from the system (fonts-nanum and fonts-dejavu-core).
class TextSnapshot : public UiSnapshot {
 protected:
  TextSnapshot() : UiSnapshot(true) {
    Fonts::SetEngine(&m_Fonts);
    // The first list holds the regular faces and the second the bold ones, each with DejaVu Sans
    // as the fallback.
    m_Font =
        FontAsset("Main", {{"NanumGothic", "Regular", "NanumGothic.ttf"}, {"DejaVu Sans", "Regular", "DejaVuSans.ttf"}},
                  {{"NanumGothic", "Bold", "NanumGothicBold.ttf"}, {"DejaVu Sans", "Bold", "DejaVuSans-Bold.ttf"}});
  }
  // The destructor body runs before members are destroyed, so Fonts lets go of the engine while it
  // still exists.
  ~TextSnapshot() override { Fonts::SetEngine(nullptr); }

  Text& MakeText(const std::string& utf8, Rect r, float size) {
    auto* t = MakeRect("Label", r).Owner().AddComponent<Text>();
    t->SetFont(&m_Font);
    t->SetFontSize(size);
    t->SetAlignment(TextAlign::Center);
    t->SetColor(White);
    t->SetText(utf8);
    return *t;
  }
  // Pixels of the canvas rect that are lit (text is white on the dark clear).
  int LitPixels(Rect r) const {
    // Only the green channel is tested, which is enough for white text. Edge pixels covered by
    // less than about half do not count.
    int lit = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (CanvasPixel(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f).g > 0.5f) ++lit;
    return lit;
  }

  TtfFontEngine m_Fonts;
  FontAsset m_Font;
};

TEST_F(TextSnapshot, CheckMarkIsDrawnFromTheFallbackFace) {
  ASSERT_TRUE(m_Fonts.Ready());
  const Rect box{100, 50, 200, 100};
  Text& t = MakeText("\xE2\x9C\x93", box, 60);  // U+2713
  Draw();
  const TextLayoutResult& layout = t.Layout();
  ASSERT_EQ(layout.glyphs.size(), 1u);
  EXPECT_FALSE(layout.glyphs[0].missing);
  // A part of the name is enough here, so either DejaVu Sans cut would pass.
  EXPECT_NE(m_Fonts.FaceFile(layout.glyphs[0].face).filename().string().find("DejaVuSans"), std::string::npos)
      << m_Fonts.FaceFile(layout.glyphs[0].face);
  // A 60-unit check mark lights a few hundred pixels, all inside the label.
  const int lit = LitPixels(box);
  EXPECT_GT(lit, 200);
  // Counting the whole canvas gives the same number only if nothing is lit outside the label.
  EXPECT_EQ(LitPixels({0, 0, static_cast<float>(Width), static_cast<float>(Height)}), lit);
}

TEST_F(TextSnapshot, HangulAndLatinComeFromTheFirstFace) {
  ASSERT_TRUE(m_Fonts.Ready());
  Text& t = MakeText("\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 English", {20, 50, 360, 100}, 40);  // "한국어 English"
  Draw();
  const TextLayoutResult& layout = t.Layout();
  // Three Hangul syllables and seven Latin letters; the space places no glyph.
  ASSERT_EQ(layout.glyphs.size(), 10u);
  for (const PlacedGlyph& g : layout.glyphs) {
    EXPECT_FALSE(g.missing);
    EXPECT_EQ(m_Fonts.FaceFile(g.face).filename(), "NanumGothic.ttf");
  }
  EXPECT_GT(LitPixels({20, 50, 360, 100}), 500);
}

TEST_F(TextSnapshot, RedrawingTheSameTextUploadsNothing) {
  ASSERT_TRUE(m_Fonts.Ready());
  MakeText("Gold 1,250", {20, 50, 360, 100}, 40);
  Draw();
  // Copied, because the second Draw replaces the renderer's last statistics.
  const SdlRenderer::Stats first = m_Offscreen.Renderer()->LastStats();
  // Without uploads in the first frame, the zero expected from the second would prove nothing.
  EXPECT_GT(first.uploads, 0u);
  const std::uint32_t texturesBefore = first.textures;
  Draw();
  EXPECT_EQ(m_Offscreen.Renderer()->LastStats().uploads, 0u);
  EXPECT_EQ(m_Offscreen.Renderer()->LastStats().textures, texturesBefore);
}

TEST_F(TextSnapshot, BandsOnSeveralThreadsDrawTheSamePicture) {
  ASSERT_TRUE(m_Fonts.Ready());
  MakeCamera();
  auto red = SolidSprite(Red, 2);
  // The turned square adds slanted edges to the comparison. World x -5 lands on output column 200
  // - 5 * 20 = 100.
  MakeSprite("Spinner", red.get(), 0, {-5, 0}).GetTransform().SetLocalRotation(30);
  RectTransform& list = MakeRect("List", {150, 30, 200, 140});  // crosses every band edge
  list.Owner().AddComponent<RectMask2D>();
  MakeImage("Row", {-20, 20, 260, 100}, Green, &list);
  MakeText("Clipped \xE2\x9C\x93 1,250", {10, 60, 380, 80}, 48);
  // Built once and handed to both renderers, so a difference can only come from the drawing.
  FrameDrawing::Build(m_List, {Width, Height});

  OffscreenRenderer single(1), banded(3);
  std::string error;
  ASSERT_TRUE(single.Resize({Width, Height}, error)) << error;
  ASSERT_TRUE(banded.Resize({Width, Height}, error)) << error;
  // Makes sure the picture really is split; with a single band the comparison would be empty.
  ASSERT_EQ(banded.BandCount(), 3);
  ASSERT_TRUE(single.Render(m_List, FrameDrawing::ClearColor(), error));
  ASSERT_TRUE(banded.Render(m_List, FrameDrawing::ClearColor(), error));
  // Differences are counted so that a bad picture gives one failure instead of up to 80,000. The
  // tolerance of 0.01 allows two steps of 255 per channel.
  int differing = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (!Near(single.PixelAt(x, y), banded.PixelAt(x, y), 0.01f)) ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine::Testing
