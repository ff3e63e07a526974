#pragma once
// Wiring of the SDL backend's services into the runtime, shared by the
// window and by headless screenshots.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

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
// straight into the window's renderer. Destroy it before the platform
// closes (it owns textures of its renderer). With an accelerated renderer,
// sprite files are decoded only when first drawn while it lives; the first
// frame of each new screen frees the copies of pages it does not draw.
class WindowPresenter {
 public:
  explicit WindowPresenter(SdlPlatform& platform);
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Builds and draws the current frame (the platform presents it).
  void Draw();
  const SdlRenderer& Renderer() const { return *m_Renderer; }

 private:
  void FreeWhatANewScreenDoesNotDraw();

  SdlPlatform& m_Platform;
  std::unique_ptr<SdlRenderer> m_Renderer;
  DrawList m_List;
  bool m_DefersDecoding = false;
  std::uint64_t m_SeenLoads = 0;
};

struct ScreenshotRequest {
  std::filesystem::path output;
  std::string screen;
  int frames = 2;  // the first frame loads the screen; the second runs its first Update
  Vector2Int size{1920, 1080};
};

// Parses "WxH" (both 1..16384); false otherwise.
bool ParseSize(const std::string& text, Vector2Int& out);

// Boots the screen on a headless platform, steps the frames at 60 per
// second of virtual time and saves the picture. Returns the process exit
// code (0, or 1 with a message on stderr).
int Screenshot(const ScreenshotRequest& request);

}  // namespace SdlBackend
}  // namespace Velmora::Ossward::Engine
