// The game in a real window on a private Xvfb: the accelerated renderer Mesa
// gives (llvmpipe, no GPU) and SDL's software one, real SDL mouse and key
// events through the platform, and the window's pixels against what the
// screenshot path draws of the same frame. Also the refusals without a display.

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "XvfbFixture.h"
#include "battle_screen/BattleController.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screens.h"
#include "engine/core/World.h"
#include "engine/platform/EngineLoop.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/Rasterizer.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/WindowShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "progress/ProfileStore.h"
#include "progress/StageSelection.h"
#include "screens/GameStartup.h"
#include "ui/Popup.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::Engine::Testing {
namespace {

constexpr Vector2Int WindowSize{1920, 1080};

SdlPlatform::Options FullHdWindow(int softwareThreads = 0) {
  SdlPlatform::Options options;
  options.width = WindowSize.x;
  options.height = WindowSize.y;
  options.vsync = false;
  options.softwareThreads = softwareThreads;
  return options;
}

std::filesystem::path FreshDataFolder() {
  static int s_Count = 0;
  const auto folder = std::filesystem::temp_directory_path() /
                      ("ossward-window-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_Count++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "prefs.json") << R"({"settings.language":"en"})";
  return folder;
}

// Tight RGBA rows, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

Picture ReadWindow(SDL_Renderer* renderer) {
  Picture p;
  SDL_GetRendererOutputSize(renderer, &p.width, &p.height);
  p.rgba.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), p.width * 4) != 0) p = {};
  return p;
}

Picture LoadPng(const std::filesystem::path& file) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return p;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return p;
  p.width = rgba->w;
  p.height = rgba->h;
  p.rgba.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
  for (int y = 0; y < p.height; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                p.width * 4, p.rgba.begin() + static_cast<std::ptrdiff_t>(y) * p.width * 4);
  SDL_FreeSurface(rgba);
  return p;
}

// A frame drawn smaller than the window, scaled up as the window scales its own.
Picture Stretched(const Picture& from, int width, int height) {
  Picture to;
  to.width = width;
  to.height = height;
  to.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (from.rgba.empty()) return to;
  Rasterizer(1).Stretch({const_cast<std::uint8_t*>(from.rgba.data()), from.width, from.height, from.width * 4},
                        {to.rgba.data(), width, height, width * 4});
  return to;
}

struct Difference {
  double meanPerChannel = 0;  // 0..255
  double farShare = 0;        // pixels with a channel off by more than 48
  double litShare = 0;        // pixels of the window brighter than near-black
};

Difference Compare(const Picture& a, const Picture& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height || a.rgba.empty()) return {255, 1, 0};
  std::uint64_t sum = 0, far = 0, lit = 0;
  const std::size_t pixels = a.rgba.size() / 4;
  for (std::size_t i = 0; i < pixels; ++i) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int delta = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
      sum += static_cast<std::uint64_t>(delta);
      worst = std::max(worst, delta);
    }
    if (worst > 48) ++far;
    if (a.rgba[i * 4] + a.rgba[i * 4 + 1] + a.rgba[i * 4 + 2] > 60) ++lit;
  }
  d.meanPerChannel = static_cast<double>(sum) / static_cast<double>(pixels * 3);
  d.farShare = static_cast<double>(far) / static_cast<double>(pixels);
  d.litShare = static_cast<double>(lit) / static_cast<double>(pixels);
  return d;
}

// The game as main() starts it, in a 1920 x 1080 window on the shared Xvfb.
class WindowedGame : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!m_X11.Ready()) GTEST_SKIP() << m_X11.Why();
    const std::string renderer = GetParam();
    if (renderer == "software") {
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    } else {
      SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
      HoldOpenGlLibraries();
    }
    m_Data = FreshDataFolder();
    m_Services = std::make_unique<SdlBackend::Services>(std::filesystem::path(OSSWARD_CONTENT_DIR) / "fonts");
    Application::SetPersistentDataPath(m_Data);
    Preferences::Load(m_Data);
    Assets::SetContentRoot(OSSWARD_CONTENT_DIR);
    if (m_WithArt) Assets::SetGeneratedRoot(OSSWARD_GENERATED_DIR);
    UI::UiSkin::Forget();  // the skin an earlier test found, with or without the art
    std::vector<std::string> problems;
    ASSERT_TRUE(UI::StartGame(problems)) << (problems.empty() ? "" : problems.front());
    std::string error;
    ASSERT_TRUE(m_Platform.Open(FullHdWindow(m_SoftwareThreads), error)) << error;
    m_Presenter = std::make_unique<SdlBackend::WindowPresenter>(m_Platform);
    m_Loop = std::make_unique<EngineLoop>(m_Platform);
  }
  void TearDown() override {
    if (m_Loop) m_Loop->Shutdown();
    m_Loop.reset();
    m_Presenter.reset();
    m_Platform.Close();
    Progress::ProfileStore::Unload();
    m_Services.reset();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    Assets::SetGeneratedRoot({});
    std::error_code ec;
    if (!m_Data.empty()) std::filesystem::remove_all(m_Data, ec);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_Loop->Frame();
  }
  bool FramesUntil(const std::string& screen, int most = 120) {
    for (int i = 0; i < most && Screens::Current() != screen; ++i) m_Loop->Frame();
    return Screens::Current() == screen;
  }

  // A left click as the window system delivers it: the pointer moves onto
  // the object's centre, then the button goes down and up in later frames.
  void Click(const std::string& path) {
    GameObject* go = World::Get().FindPath(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_NE(go->Rect(), nullptr) << path;
    UiSystem::Layout();
    const Rect r = go->Rect()->CanvasRect();
    const Canvas* canvas = go->Rect()->RootCanvas();
    const float s = canvas ? canvas->ScaleFactor() : 1.0f;
    const Vector2 centre{(r.x + r.width / 2) * s, (r.y + r.height / 2) * s};  // y up
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_Platform.Window(), &ww, &wh);
    const Vector2Int screen = m_Platform.ScreenSize();
    const int x = static_cast<int>(centre.x * static_cast<float>(ww) / static_cast<float>(screen.x));
    const int y = static_cast<int>((static_cast<float>(screen.y) - centre.y) * static_cast<float>(wh) /
                                   static_cast<float>(screen.y));
    SDL_WarpMouseInWindow(m_Platform.Window(), x, y);
    Frames(1);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(m_Platform.Window());
      e.button.which = 0;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      Frames(1);
    }
  }

  void Press(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.windowID = SDL_GetWindowID(m_Platform.Window());
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      Frames(1);
    }
  }

  // The frame as the window shows it against the screenshot writer's
  // picture of the same frame.
  Difference WindowAgainstScreenshot(const std::string& name) {
    m_Presenter->Draw();
    const Picture window = ReadWindow(m_Platform.Renderer());
    const auto png = m_Data / (name + ".png");
    std::string error;
    EXPECT_TRUE(FrameDrawing::SaveSnapshot(png, m_Platform.ScreenSize(), &error)) << error;
    Picture shot = LoadPng(png);
    if (shot.width != window.width || shot.height != window.height) shot = Stretched(shot, window.width, window.height);
    EXPECT_EQ(window.width, WindowSize.x);
    EXPECT_EQ(window.height, WindowSize.y);
    EXPECT_EQ(shot.width, WindowSize.x);
    if (const char* keep = std::getenv("OSSWARD_KEEP_WINDOW_PICTURES")) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(window.rgba.data()), window.width,
                                                          window.height, 32, window.width * 4, SDL_PIXELFORMAT_RGBA32);
      if (s) IMG_SavePNG(s, (std::filesystem::path(keep) / (name + "-" + GetParam() + ".png")).string().c_str());
      SDL_FreeSurface(s);
    }
    return Compare(window, shot);
  }

  bool m_WithArt = false;  // the built art, as the game has it, or the placeholder look
  int m_SoftwareThreads = 0;
  XvfbScope m_X11;
  std::filesystem::path m_Data;
  std::unique_ptr<SdlBackend::Services> m_Services;
  SdlPlatform m_Platform;
  std::unique_ptr<SdlBackend::WindowPresenter> m_Presenter;
  std::unique_ptr<EngineLoop> m_Loop;
};

// Small enough for a mismatched layer, font or offset to fail; large enough
// for two rasterisers to round edges and filtered texels differently.
void ExpectAlike(const Difference& d, const char* what) {
  std::printf("%s: window against screenshot, mean difference %.3f per channel, %.4f%% of pixels far off\n", what,
              d.meanPerChannel, d.farShare * 100);
  EXPECT_LT(d.meanPerChannel, 1.0) << what;
  EXPECT_LT(d.farShare, 0.001) << what;
  EXPECT_GT(d.litShare, 0.05) << what << ": the window shows next to nothing";
}

TEST_P(WindowedGame, TitleThenStartAndEscapeReachStageSelect) {
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(m_Platform.Renderer(), &info), 0);
  if (std::string(GetParam()) == "software") {
    EXPECT_NE(info.flags & SDL_RENDERER_SOFTWARE, 0u) << info.name;
  } else {
    EXPECT_EQ(info.flags & SDL_RENDERER_SOFTWARE, 0u) << info.name;
    EXPECT_NE(std::string(info.name).find("opengl"), std::string::npos) << info.name;
  }
  EXPECT_EQ(m_Platform.ScreenSize(), WindowSize);

  Screens::Load("Title");
  Frames(10);
  ASSERT_EQ(Screens::Current(), "Title");
  ExpectAlike(WindowAgainstScreenshot("title"), "title");

  Click("Canvas/StartButton");
  ASSERT_TRUE(FramesUntil("StageSelect")) << "at " << Screens::Current();
  Click("StageSelect/MenuFrame/TabBar/Tab_Army");
  ASSERT_TRUE(FramesUntil("Army")) << "at " << Screens::Current();
  Press(SDLK_ESCAPE);
  ASSERT_TRUE(FramesUntil("StageSelect")) << "at " << Screens::Current();
  Frames(30);
  EXPECT_EQ(UI::Popup::OpenCount(), 0);
  ExpectAlike(WindowAgainstScreenshot("stage-select"), "stage select");
}

// A battle with the built art: bodies, their turned and mirrored parts, the
// backdrop layers and the HUD, drawn by the software window's own
// rasteriser or the accelerated renderer, against the screenshot writer.
// The screenshot writer samples scaled translucent art at the nearest
// texel where the windows filter it, which moves the edges of scaled
// pictures by a pixel: a wrong layer, offset or orientation is still far
// beyond this.
class WindowedGameWithArt : public WindowedGame {
 protected:
  WindowedGameWithArt() { m_WithArt = true; }
};

TEST_P(WindowedGameWithArt, ABattleLooksAsTheScreenshotDrawsIt) {
  Progress::StageSelection::SetNumber(1);
  Screens::Load("Battle");
  Frames(1);
  ASSERT_EQ(Screens::Current(), "Battle");
  auto* battle = World::Get().FindAnyOfType<Battle::BattleController>();
  ASSERT_NE(battle, nullptr);
  ASSERT_FALSE(battle->Deck().empty());
  for (int i = 0; i < 240; ++i) {
    if (i % 40 == 0) battle->Summon(*battle->Deck().front());
    Frames(1);
  }
  EXPECT_GT(battle->Views().size(), 2u);
  const Difference d = WindowAgainstScreenshot("battle");
  std::printf("battle: window against screenshot, mean difference %.3f per channel, %.4f%% of pixels far off\n",
              d.meanPerChannel, d.farShare * 100);
  EXPECT_LT(d.meanPerChannel, 1.5);
  EXPECT_LT(d.farShare, 0.01);
  EXPECT_GT(d.litShare, 0.05) << "the window shows next to nothing";
  EXPECT_EQ(m_Presenter->Rasterised(), std::string(GetParam()) == "software");
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowedGameWithArt, ::testing::Values("accelerated", "software"));

// A software window with one drawing thread draws its frames smaller and
// scales them up: pointers still land on what they point at.
class ScaledSoftwareWindow : public WindowedGame {
 protected:
  ScaledSoftwareWindow() { m_SoftwareThreads = 1; }
};

TEST_P(ScaledSoftwareWindow, ClicksLandAndThePictureMatches) {
  const Vector2Int drawn = m_Platform.ScreenSize();
  EXPECT_EQ(drawn, WindowShape::SoftwareDrawingSize(WindowSize, 1));
  EXPECT_LT(drawn.x, WindowSize.x);
  EXPECT_LE(std::abs(drawn.x * WindowSize.y - drawn.y * WindowSize.x), WindowSize.y) << "the window's shape is kept";
  Screens::Load("Title");
  Frames(10);
  ExpectAlike(WindowAgainstScreenshot("title-scaled"), "title, scaled up");
  EXPECT_TRUE(m_Presenter->Rasterised());
  Click("Canvas/StartButton");
  ASSERT_TRUE(FramesUntil("StageSelect")) << "at " << Screens::Current();
  Frames(10);
  ExpectAlike(WindowAgainstScreenshot("stage-select-scaled"), "stage select, scaled up");
}

INSTANTIATE_TEST_SUITE_P(Renderers, ScaledSoftwareWindow, ::testing::Values("software"));

INSTANTIATE_TEST_SUITE_P(Renderers, WindowedGame, ::testing::Values("accelerated", "software"));

bool OpenGlLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("swrast_dri") != std::string::npos || line.find("libGLX_mesa") != std::string::npos ||
        line.find("libEGL_mesa") != std::string::npos)
      return true;
  return false;
}

// SDL would hand a software window's frames to an OpenGL texture when it
// can: Mesa's llvmpipe on every core and a hundred megabytes more, only to
// copy a finished picture. The software window must never load OpenGL.
TEST(SoftwareWindow, PresentsWithoutLoadingOpenGl) {
  XvfbScope x11;
  if (!x11.Ready()) GTEST_SKIP() << x11.Why();
  if (OpenGlLoaded()) GTEST_SKIP() << "an earlier test of this process loaded OpenGL; run this one alone";
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  ScopedEnv noOverride("SDL_FRAMEBUFFER_ACCELERATION", nullptr);
  SdlPlatform platform;
  std::string error;
  ASSERT_TRUE(platform.Open(FullHdWindow(), error)) << error;
  for (int i = 0; i < 3; ++i) platform.Present();
  EXPECT_FALSE(OpenGlLoaded());
  platform.Close();
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
}

TEST(NoDisplay, ReasonOnlyWhenNothingNamesADisplayOrADriver) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* driver;
    bool refused;
  };
  const Case cases[] = {{nullptr, nullptr, nullptr, true},  {"", "", "", true},
                        {":0", nullptr, nullptr, false},    {nullptr, "wayland-0", nullptr, false},
                        {nullptr, nullptr, "dummy", false}, {"", nullptr, "kmsdrm", false}};
  for (const Case& c : cases) {
    const std::string why = SdlPlatform::NoDisplayReason([&](const char* name) -> const char* {
      const std::string n = name;
      return n == "DISPLAY"           ? c.display
             : n == "WAYLAND_DISPLAY" ? c.wayland
             : n == "SDL_VIDEODRIVER" ? c.driver
                                      : nullptr;
    });
    const std::string label = std::string(c.display ? c.display : "-") + "/" + (c.wayland ? c.wayland : "-") + "/" +
                              (c.driver ? c.driver : "-");
    EXPECT_EQ(!why.empty(), c.refused) << label;
    if (!c.refused) continue;
    EXPECT_EQ(why.find('\n'), std::string::npos) << "one line";
    EXPECT_NE(why.find("--screenshot"), std::string::npos) << why;
  }
}

// A display that does not answer leaves SDL only its invisible drivers.
TEST(NoDisplay, AnUnreachableDisplayIsRefusedNotDrawnInvisibly) {
  ScopedEnv display("DISPLAY", ":59999");
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  SdlPlatform platform;
  std::string error;
  EXPECT_FALSE(platform.Open({}, error));
  EXPECT_EQ(platform.Window(), nullptr);
  EXPECT_NE(error.find(":59999"), std::string::npos) << error;
  EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
}

}  // namespace
}  // namespace Velmora::Ossward::Engine::Testing
