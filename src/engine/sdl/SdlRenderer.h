#pragma once
// Rasterises a draw list with an SDL_Renderer: the window's (GPU when there
// is one) or a software renderer on a surface for screenshots.
//
// - Geometry goes out with SDL_RenderGeometry, one call per run of items
//   that share a texture and a clip rectangle.
// - Textures are uploaded once per version and keyed by the texture's id,
//   with its filter as the scale mode; copies unused for a while are freed.
// - An opaque texture drawn at full alpha is copied without blending: the
//   software renderer's blended stretch is its slowest path, and the
//   battle's backdrops are full-screen.
// - Interface glyphs are resolved through the shared glyph atlas, so no
//   texture is ever created for a frame's text.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace Velmora::Ossward::Engine {

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer) : m_Renderer(renderer) {}
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears to `clear` and draws the list (does not present).
  void Render(const DrawList& list, Color clear);

  struct Stats {
    std::uint32_t calls = 0;      // SDL_RenderGeometry calls
    std::uint32_t uploads = 0;    // texture uploads this frame
    std::uint32_t textures = 0;   // live SDL textures
    std::uint32_t triangles = 0;
  };
  const Stats& LastStats() const { return m_Stats; }

  // Frames a texture copy may go unused before it is freed.
  static constexpr std::uint32_t EvictAfterFrames = 300;

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    std::uint32_t version = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
    bool opaque = false;  // every texel at alpha 255
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  };
  Cached* Prepare(const Texture* texture);
  void ResolveText(const DrawList& list, const DrawItem& item);
  void Flush();
  void Evict();

  SDL_Renderer* m_Renderer;
  std::unordered_map<std::uint64_t, Cached> m_Textures;
  std::vector<std::uint8_t> m_Upload;
  std::uint64_t m_Frame = 0;
  Stats m_Stats;

  // The run being gathered: one texture, one clip.
  std::vector<SDL_Vertex> m_RunVertices;
  std::vector<int> m_RunIndices;
  const Texture* m_RunTexture = nullptr;
  bool m_RunClipped = false;
  ClipRect m_RunClip;
  bool m_HaveRun = false;
};

// A software renderer on an RGBA surface: no window and no video subsystem.
class OffscreenRenderer {
 public:
  OffscreenRenderer() = default;
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // (Re)creates the surface when the size changes; false with a message.
  bool Resize(Vector2Int size, std::string& error);
  bool Render(const DrawList& list, Color clear, std::string& error);
  bool SavePng(const std::filesystem::path& png, std::string& error) const;

  // The last frame's pixel at (x, y), y down from the top row.
  Color PixelAt(int x, int y) const;
  Vector2Int Size() const { return m_Size; }
  SDL_Surface* Surface() const { return m_Surface; }
  SdlRenderer* Renderer() { return m_Drawer.get(); }

  // Installs a process-wide offscreen renderer as the snapshot writer, so
  // TestHost::SavePng and `ossward --screenshot` can save pictures.
  static void InstallSnapshotWriter();

 private:
  void Destroy();
  SDL_Surface* m_Surface = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  std::unique_ptr<SdlRenderer> m_Drawer;
  Vector2Int m_Size{};
};

}  // namespace Velmora::Ossward::Engine
