#include "engine/sdl/SdlPlatform.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/Rasterizer.h"
#include "engine/sdl/PointerMapping.h"
#include "engine/sdl/WindowShape.h"

namespace Velmora::Ossward::Engine {

namespace {
constexpr const char* ScreenshotHint =
    "; to see a screen without one, save it as a picture with "
    "--screenshot OUT.png --screen Title (see --help)";

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

// Drivers that open a window no one can see.
bool Invisible(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// SDL_CreateRenderer follows this hint when it picks a driver itself, so the answer is known
// before a renderer exists.
bool WantsSoftware() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
}

// SDL would show a software renderer's frames through an OpenGL texture
// when it can: with no GPU that is Mesa's llvmpipe busy on every core and
// about a hundred megabytes more, to copy a picture the window system can
// take as it is. Asked for at the default priority, so the environment
// (SDL_FRAMEBUFFER_ACCELERATION) still decides when it says.
void PresentSoftwareFramesDirectly() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

// Frames drawn on the CPU take every core they may use: more than 60 a
// second would only heat the machine.
constexpr double SoftwareFramesPerSecond = 60;
// With vsync off (the frame-rate benchmark) the loop may run this fast.
constexpr double UnsyncedFramesPerSecond = 240;
// A vsync that waits sets the pace itself; the pacer, a tenth faster, only
// holds the frames it does not hold: those left unpresented because nothing
// changed, and every frame of a driver that says it waits and does not.
constexpr double VsyncPacerMargin = 1.1;

double RefreshRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

// Leaves out untouched for a key the engine does not use, so it may be read only after true.
bool MapKey(SDL_Keycode code, Key& out) {
  switch (code) {
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_a: out = Key::A; return true;
    case SDLK_d: out = Key::D; return true;
    case SDLK_1:
    case SDLK_KP_1: out = Key::Alpha1; return true;
    case SDLK_2:
    case SDLK_KP_2: out = Key::Alpha2; return true;
    case SDLK_3:
    case SDLK_KP_3: out = Key::Alpha3; return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = Key::Escape; return true;
    default: return false;
  }
}
}  // namespace

SdlPlatform::~SdlPlatform() { Close(); }

bool SdlPlatform::Open(const Options& options, std::string& error) {
  if (std::string why = NoDisplayReason(); !why.empty()) {
    error = std::move(why);
    return false;
  }
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // Touches arrive as finger events; synthesised mouse events would double every tap.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL could not start its video: ") + SDL_GetError();
    return false;
  }
  m_VideoInitialised = true;
  if (Invisible(SDL_GetCurrentVideoDriver()) && !Set(SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    const char* display = std::getenv("DISPLAY");
    error = std::string("no display could be opened") +
            (Set(display) ? std::string(" (DISPLAY is ") + display + ")" : std::string()) + ScreenshotHint;
    Close();
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int width = options.width, height = options.height;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Asked for fullscreen, SDL takes the screen's size as the window's
    // whether or not a window manager makes it so; with none, the window
    // would stay as opened and show a corner of a frame laid out for the
    // whole screen. Opened at the screen's size it is that size either way.
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) {
      width = screen.w;
      height = screen.h;
    }
  }
  m_Window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!m_Window) {
    error = std::string("The window could not be opened: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(m_Window, WindowShape::MinimumSize.x, WindowShape::MinimumSize.y);
  if (WantsSoftware()) PresentSoftwareFramesDirectly();
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  m_Renderer = SDL_CreateRenderer(m_Window, -1, rflags);
  if (!m_Renderer) {
    Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "); using the software one");
    PresentSoftwareFramesDirectly();
    m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!m_Renderer) {
    error = std::string("No renderer for the window: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_RendererInfo info{};
  const bool known = SDL_GetRendererInfo(m_Renderer, &info) == 0;
  m_Software = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // SDL's software renderer may say it waits for vsync when it cannot.
  const bool vsync = known && !m_Software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  m_Pacer.SetRate(m_Software ? SoftwareFramesPerSecond
                  : vsync    ? RefreshRate(m_Window) * VsyncPacerMargin
                             : UnsyncedFramesPerSecond);
  m_Hidden = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_HIDDEN) != 0;
  m_Minimised = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0;
  m_Redraw = true;
  m_SoftwareThreads = options.softwareThreads > 0 ? options.softwareThreads : Rasterizer::DefaultThreads();
  m_CounterStart = SDL_GetPerformanceCounter();
  m_CounterPeriod = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  return true;
}

// Can be called at any stage of Open and more than once, as each handle is tested and then
// cleared. The renderer goes before the window it draws to, and video goes last.
void SdlPlatform::Close() {
  if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
  if (m_Window) SDL_DestroyWindow(m_Window);
  m_Renderer = nullptr;
  m_Window = nullptr;
  m_Software = false;
  if (m_VideoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  m_VideoInitialised = false;
}

// In pixels, which on a high-DPI display can outnumber the window's own units; those are the
// fallback. Neither side is below 1, even with no window.
Vector2Int SdlPlatform::OutputSize() {
  int w = 0, h = 0;
  if (m_Renderer && SDL_GetRendererOutputSize(m_Renderer, &w, &h) == 0 && w > 0 && h > 0) return {w, h};
  if (m_Window) SDL_GetWindowSize(m_Window, &w, &h);
  return {w > 0 ? w : 1, h > 0 ? h : 1};
}

// Software drawing may use a different size from the output, chosen with the thread count in mind;
// pointer positions are mapped to this same size so that they match what is drawn.
Vector2Int SdlPlatform::ScreenSize() {
  const Vector2Int output = OutputSize();
  return m_Software ? WindowShape::SoftwareDrawingSize(output, m_SoftwareThreads) : output;
}

double SdlPlatform::RealSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter() - m_CounterStart) * m_CounterPeriod;
}

// Mouse positions come in window units, not pixels, so the window's size is asked for separately
// from the screen's.
Vector2 SdlPlatform::ToScreen(float windowX, float windowY) {
  int ww = 1, wh = 1;
  if (m_Window) SDL_GetWindowSize(m_Window, &ww, &wh);
  return PointerMapping::WindowToScreen({windowX, windowY}, {ww, wh}, ScreenSize());
}

Vector2 SdlPlatform::FingerToScreen(float normX, float normY) {
  return PointerMapping::FingerToScreen({normX, normY}, ScreenSize());
}

void SdlPlatform::PollEvents(PlatformEvents& out) {
  SDL_Event e;
  // Nothing of a hidden or minimised window can be seen: rather than run
  // frames for nobody, wait for the event that shows it again. The pause
  // went out with the frame in which it was hidden.
  while (Resting() && !out.quit && SDL_WaitEvent(&e) != 0) Handle(e, out);
  while (SDL_PollEvent(&e)) Handle(e, out);
}

void SdlPlatform::SetUnseen(bool& flag, bool value, PlatformEvents& out) {
  const bool was = Resting();
  flag = value;
  if (Resting() != was) out.pauses.push_back(Resting());
  if (!Resting()) m_Redraw = true;
}

void SdlPlatform::Handle(const SDL_Event& e, PlatformEvents& out) {
  switch (e.type) {
    case SDL_QUIT: out.quit = true; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key k;
      if (e.key.repeat == 0 && MapKey(e.key.keysym.sym, k)) out.keys.push_back({k, e.type == SDL_KEYDOWN});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      m_MouseDown = e.type == SDL_MOUSEBUTTONDOWN;
      out.pointers.push_back({m_MouseDown ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                              0,
                              ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                              {},
                              false});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      out.pointers.push_back({PointerEvent::Kind::Move,
                              0,
                              ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                              {},
                              false});
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      out.pointers.push_back({PointerEvent::Kind::Wheel,
                              0,
                              ToScreen(static_cast<float>(mx), static_cast<float>(my)),
                              {e.wheel.preciseX * flip, e.wheel.preciseY * flip},
                              false});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                        : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                 : PointerEvent::Kind::Move;
      out.pointers.push_back({kind,
                              PointerMapping::FingerPointerId(e.tfinger.fingerId),
                              FingerToScreen(e.tfinger.x, e.tfinger.y),
                              {},
                              true});
      break;
    }
    case SDL_APP_WILLENTERBACKGROUND: out.pauses.push_back(true); break;
    case SDL_APP_DIDENTERFOREGROUND: out.pauses.push_back(false); break;
    // What the window showed is gone: the next frame is drawn even when unchanged.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: m_Redraw = true; break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          KeepLandscape();
          m_Redraw = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED: m_Redraw = true; break;
        // Restored also follows an un-maximise; only a restore from minimised resumes.
        case SDL_WINDOWEVENT_MINIMIZED: SetUnseen(m_Minimised, true, out); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: SetUnseen(m_Minimised, false, out); break;
        case SDL_WINDOWEVENT_HIDDEN: SetUnseen(m_Hidden, true, out); break;
        case SDL_WINDOWEVENT_SHOWN: SetUnseen(m_Hidden, false, out); break;
        default: break;
      }
      break;
    default: break;
  }
}

void SdlPlatform::KeepLandscape() {
  // A full-screen or maximised window has its size set by the desktop, so it is left alone.
  if (!m_Window || (SDL_GetWindowFlags(m_Window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(m_Window, &w, &h);
  const Vector2Int allowed = WindowShape::Allowed({w, h});
  // Resizing can raise another size event, which comes back here; the test ends the exchange once
  // the size is an allowed one.
  if (allowed.x != w || allowed.y != h) SDL_SetWindowSize(m_Window, allowed.x, allowed.y);
}

void SdlPlatform::Present() {
  if (!m_Renderer) return;
  // Unseen, the next poll waits for events; paced all the same, should SDL fail to wait.
  if (Resting()) {
    Pace();
    return;
  }
  bool drawn = true;
  if (m_Presenter) {
    drawn = m_Presenter(m_Renderer, m_Redraw);
  } else {
    SDL_SetRenderDrawColor(m_Renderer, 18, 16, 24, 255);
    SDL_RenderClear(m_Renderer);
  }
  if (drawn) {
    SDL_RenderPresent(m_Renderer);
    ++m_PresentedFrames;
    m_Redraw = false;
  }
  Pace();
}

void SdlPlatform::Pace() {
  const double wait = m_Pacer.WaitAfterFrame(RealSeconds());
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// An empty result means that opening a window is worth trying. One of the three variables is
// enough; the lookup is passed in, so the rule can be applied to something other than the real
// environment.
std::string SdlPlatform::NoDisplayReason(const std::function<const char*(const char*)>& environment) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (!Set(environment("DISPLAY")) && !Set(environment("WAYLAND_DISPLAY")) && !Set(environment("SDL_VIDEODRIVER")))
    return std::string("there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)") +
           ScreenshotHint;
#else
  (void)environment;
#endif
  return {};
}

std::string SdlPlatform::NoDisplayReason() {
  // SDL's hint reads the environment too, and also sees a driver set in code.
  return NoDisplayReason([](const char* name) -> const char* {
    return std::strcmp(name, "SDL_VIDEODRIVER") == 0 ? SDL_GetHint(SDL_HINT_VIDEODRIVER) : std::getenv(name);
  });
}

std::filesystem::path SdlPlatform::DefaultDataPath() {
  char* path = SDL_GetPrefPath("Velmora", "Ossward");
  if (!path) {
    Log::Warning(std::string("SDL has no data folder for the game: ") + SDL_GetError());
    return {};
  }
  // Copied into the path first, because the string belongs to SDL's allocator and is freed just
  // after.
  std::filesystem::path p(path);
  SDL_free(path);
  return p;
}

}  // namespace Velmora::Ossward::Engine
