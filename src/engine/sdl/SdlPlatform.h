#pragma once
// The desktop/phone backend: one resizable window, real time from the
// performance counter, and SDL events turned into keys, pointers and
// application pause. Drawing is left to a presenter; without one the frame
// is cleared to a dark colour.
//
// It rests when nothing can be seen: a hidden or minimised window pauses the
// application, draws nothing and waits for the event that shows it again,
// and a frame the presenter finds unchanged is not presented. Frames are
// held to the display's rate by deadlines, so a loop that presents nothing,
// or whose vsync does not wait, does not spin.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/FramePacer.h"
#include "engine/platform/IPlatform.h"

namespace Velmora::Ossward::Engine {

class SdlPlatform : public IPlatform {
 public:
  struct Options {
    std::string title = "Ossward";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Threads that draw a software window's frames; 0: one per core, up to 8.
    int softwareThreads = 0;
  };

  SdlPlatform() = default;
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Opens the window; false (with the reason in `error`) when SDL cannot.
  bool Open(const Options& options, std::string& error);
  void Close();

  // The size frames are drawn at: the window's pixels, or with SDL's
  // software renderer what its drawing threads can fill in time (the
  // presenter scales it up to the window).
  Vector2Int ScreenSize() override;
  // The window's own pixels.
  Vector2Int OutputSize();
  bool Software() const { return m_Software; }
  int SoftwareThreads() const { return m_SoftwareThreads; }
  double RealSeconds() override;
  void PollEvents(PlatformEvents& out) override;
  void Present() override;

  SDL_Window* Window() const { return m_Window; }
  SDL_Renderer* Renderer() const { return m_Renderer; }
  // Replaces the dark clear; called once per frame that can be seen, before
  // SDL_RenderPresent. It returns false when it drew nothing because the
  // frame is the one already shown; `redraw` says the window lost what it
  // showed (exposed, resized, shown again) and the frame must be drawn.
  using Presenter = std::function<bool(SDL_Renderer*, bool redraw)>;
  void SetPresenter(Presenter presenter) { m_Presenter = std::move(presenter); }
  // Hidden or minimised: frames are neither drawn nor presented, and the
  // next PollEvents waits until the window shows again (or a quit).
  bool Resting() const { return m_Hidden || m_Minimised; }
  // Frames presented so far (a frame the presenter left as it was is not).
  long PresentedFrames() const { return m_PresentedFrames; }
  const FramePacer& Pacer() const { return m_Pacer; }

  // Why a window cannot be shown here, or "" when it can: on a Linux
  // desktop with neither DISPLAY nor WAYLAND_DISPLAY set and no video
  // driver asked for by SDL_VIDEODRIVER, SDL would fall back to a driver
  // that draws a window nobody sees. `environment` reads a variable (null
  // when unset). The text is one line and says how to take screenshots.
  static std::string NoDisplayReason(const std::function<const char*(const char*)>& environment);
  static std::string NoDisplayReason();

  // SDL's per-user folder for this game (SDL_GetPrefPath); empty when SDL
  // cannot provide one.
  static std::filesystem::path DefaultDataPath();

 private:
  // Window coordinates (y down) to output pixels (y up).
  Vector2 ToScreen(float windowX, float windowY);
  Vector2 FingerToScreen(float normX, float normY);
  // A resized window that has become too small or squarer than the layouts
  // allow is put back to the nearest allowed size.
  void KeepLandscape();
  void Handle(const SDL_Event& e, PlatformEvents& out);
  // Sends the application pause when the window stops being seen, and the
  // resume when it is seen again.
  void SetUnseen(bool& flag, bool value, PlatformEvents& out);
  void Pace();

  SDL_Window* m_Window = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  Presenter m_Presenter;
  Uint64 m_CounterStart = 0;
  double m_CounterPeriod = 0;
  bool m_VideoInitialised = false;
  bool m_MouseDown = false;
  bool m_Minimised = false;
  bool m_Hidden = false;
  bool m_Redraw = true;
  bool m_Software = false;
  int m_SoftwareThreads = 1;
  long m_PresentedFrames = 0;
  FramePacer m_Pacer;
};

}  // namespace Velmora::Ossward::Engine
