// The test screen drawn as a player sees it, on the software renderer with
// real fonts and decoded art: skinned and flat buttons, then a popup with a
// reward popup over it. The pictures are saved for a look by eye; the
// probes below check what must be where.

#include <filesystem>
#include <string>

#include "UiTestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDrawing.h"
#include "engine/sdl/SdlImage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/TtfFontEngine.h"
#include "engine/text/FontEngine.h"
#include "ui/RewardPopup.h"

namespace Velmora::Ossward::UI::Testing {
namespace {

Color Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }
Color Over(Color below, Color top) {
  const float a = top.a;
  return {below.r * (1 - a) + top.r * a, below.g * (1 - a) + top.g * a, below.b * (1 - a) + top.b * a, 1};
}
bool Near(Color a, Color b) {
  auto close = [](float x, float y) { return x - y <= 0.02f && y - x <= 0.02f; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}
std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class ScreenshotTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Engine::Fonts::SetEngine(&m_Fonts);
    Engine::SdlImage::Install();
    UseArt(Art::Full);  // sprites made again, from decoded pixels
  }
  void TearDown() override {
    Engine::Fonts::SetEngine(nullptr);
    Engine::SpriteFiles::SetDecoder(nullptr);
    UiTest::TearDown();
    Engine::SpriteFiles::ClearCache();
  }

  // Draws the frame and saves it under the test's temporary folder.
  void Draw(const std::string& file) {
    host->Step();
    Engine::FrameDrawing::Build(m_List, {1920, 1080});
    std::string error;
    ASSERT_TRUE(m_Offscreen.Resize({1920, 1080}, error)) << error;
    ASSERT_TRUE(m_Offscreen.Render(m_List, Engine::FrameDrawing::ClearColor(), error)) << error;
    const auto path = std::filesystem::path(::testing::TempDir()) / file;
    EXPECT_TRUE(m_Offscreen.SavePng(path, error)) << error;
    std::cout << "saved " << path.string() << "\n";
  }
  // Canvas units are output pixels at 1920 x 1080, y up.
  Color At(float x, float y) const { return m_Offscreen.PixelAt(static_cast<int>(x), 1079 - static_cast<int>(y)); }
  void Expect(float x, float y, Color c, const char* what) const {
    const Color got = At(x, y);
    EXPECT_TRUE(Near(got, c)) << what << " at " << x << ", " << y << ": " << Describe(got) << " not " << Describe(c);
  }

  Engine::TtfFontEngine m_Fonts;
  Engine::DrawList m_List;
  Engine::OffscreenRenderer m_Offscreen;
};

TEST_F(ScreenshotTest, SkinnedAndFlatButtonsThenAPopupUnderARewardPopup) {
  ASSERT_TRUE(m_Fonts.Ready());
  TestScreen& screen = BootTestScreen();
  const Color background{0.08f, 0.07f, 0.12f, 1};

  Draw("ui_buttons.png");
  // "Skinned": large primary, 12-unit pale frame around green.
  Expect(64, 965, Rgb(190, 240, 150), "large primary frame");
  Expect(80, 925, Rgb(70, 160, 70), "large primary fill");
  // "SkinnedSmall": small secondary, 8-unit frame.
  Expect(63, 840, Rgb(190, 170, 230), "small secondary frame");
  Expect(75, 810, Rgb(90, 70, 130), "small secondary fill");
  // "Plain": its flat colour, edge to edge.
  Expect(62, 512, {0.36f, 0.27f, 0.52f, 1}, "flat button");
  Expect(700, 540, background, "screen background");
  // Labels are drawn: some white pixels across the middle of "Plain".
  int lit = 0;
  for (int x = 70; x < 410; ++x) lit += At(static_cast<float>(x), 565).r > 0.9f ? 1 : 0;
  EXPECT_GT(lit, 10);

  Popup::Open(*screen.Ui(), screen.Canvas(), "settings.title", {1000, 700});
  RewardPopup::Show(*screen.Ui(), screen.Canvas(), {1250, 5});
  Draw("ui_popups.png");
  const Color twiceDimmed = Over(Over(background, Popup::Dim), Popup::Dim);
  Expect(700, 100, twiceDimmed, "outside both windows");
  // The reward window, drawn above everything, nine-sliced with its frame.
  Expect(613, 540, Rgb(200, 160, 60), "reward window frame");
  Expect(640, 300, Rgb(45, 35, 60), "reward window inside");
  Expect(850, 602, Rgb(80, 220, 255), "gem icon, first line");
  Expect(850, 492, Rgb(250, 200, 40), "gold icon, second line");
  Expect(830, 340, Rgb(70, 160, 70), "OK button fill");
  // The lower popup's window frame shows once dimmed by the reward popup.
  Expect(463, 540, Over(Rgb(200, 160, 60), Popup::Dim), "lower window frame");
}

}  // namespace
}  // namespace Velmora::Ossward::UI::Testing
