#pragma once
// Wiring of the SDL backend's services into the runtime, shared by the
// window and by headless screenshots.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Rasterizer.h"

namespace Velmora::Ossward::Engine {

class SdlPlatform;
class SdlRenderer;
class TtfFontEngine;

namespace SdlBackend {

// Real fonts (fontconfig, then `fontFolder` for bundled files), PNG
// decoding for sprite files and the offscreen snapshot writer, for as long
// as it lives. None of it needs the video subsystem.
class Services {
 public:
  explicit Services(const std::filesystem::path& fontFolder = {});
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
  TtfFontEngine& Fonts() { return *m_Fonts; }

 private:
  std::unique_ptr<TtfFontEngine> m_Fonts;
};

// Draws every presented frame of the window: the world and the canvases,
// straight into the window's renderer, or, when that is SDL's software
// renderer, into the window's surface by the engine's own rasteriser (at
// the platform's drawing size, scaled up when that is smaller). Destroy it
// before the platform closes (it owns textures of its renderer). With an
// accelerated renderer, sprite files are decoded only when first drawn
// while it lives; the first frame of each new screen frees the copies of
// pages it does not draw. A frame that would draw exactly what the window
// already shows is not drawn again, so a still screen costs its updates only.
class WindowPresenter {
 public:
  explicit WindowPresenter(SdlPlatform& platform);
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Builds and draws the current frame (the platform presents it).
  void Draw();
  // Builds the current frame and draws it unless it is the one last drawn,
  // and its textures unchanged, and `redraw` is false; true when it drew.
  bool DrawIfChanged(bool redraw);
  long FramesDrawn() const { return m_FramesDrawn; }
  const SdlRenderer& Renderer() const { return *m_Renderer; }
  // Whether the last frame was drawn by the engine's rasteriser.
  bool Rasterised() const { return m_Rasterised; }

 private:
  void FreeWhatANewScreenDoesNotDraw();
  void Build();
  void DrawBuilt();
  void Render();
  // Whether the frame just built is the one last drawn.
  bool SameAsDrawn() const;

  SdlPlatform& m_Platform;
  std::unique_ptr<SdlRenderer> m_Renderer;
  // With SDL's software renderer the frame is drawn by our own, straight
  // into the window's surface, on several threads.
  std::unique_ptr<Rasterizer> m_Rasterizer;
  bool m_Rasterised = false;
  std::vector<std::uint8_t> m_Frame;  // a frame drawn smaller than the window, before it is scaled up
  DrawList m_List;
  // What the window shows: the last list drawn, its size, clear colour and
  // the versions of its textures then.
  DrawList m_Drawn;
  Vector2Int m_DrawnSize{};
  Color m_DrawnClear{};
  std::vector<std::uint32_t> m_DrawnVersions;
  bool m_HasDrawn = false;
  long m_FramesDrawn = 0;
  Vector2Int m_Size{};
  bool m_DefersDecoding = false;
  std::uint64_t m_SeenLoads = 0;
};

struct ScreenshotRequest {
  std::filesystem::path output;
  std::string screen;
  int frames = 2;  // the first frame loads the screen; the second runs its first Update
  Vector2Int size{1920, 1080};
};

// The rasteriser's view of a 32-bit surface with 8-bit channels; false
// for any other layout.
bool DescribeSurface(SDL_Surface* surface, PixelTarget& out);

// Parses "WxH" (both 1..16384); false otherwise.
bool ParseSize(const std::string& text, Vector2Int& out);

// Boots the screen on a headless platform, steps the frames at 60 per
// second of virtual time and saves the picture. Returns the process exit
// code (0, or 1 with a message on stderr).
int Screenshot(const ScreenshotRequest& request);

}  // namespace SdlBackend
}  // namespace Velmora::Ossward::Engine
