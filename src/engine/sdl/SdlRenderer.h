#pragma once
// Rasterises a draw list with an SDL_Renderer: the window's (GPU when there
// is one) or a software renderer on a surface for screenshots.
//
// - Geometry goes out with SDL_RenderGeometry, one call per run of items
//   that share a texture and a clip rectangle.
// - Textures are uploaded once per version and keyed by the texture's id,
//   with its filter as the scale mode; copies unused for a while are freed,
//   and at a change of screen every copy its first frame does not draw.
//   With an accelerated renderer, a texture read from a file then frees its
//   own pixels (they are read again from the file when next needed), and
//   one not read yet is uploaded from its file in bands.
// - An opaque texture drawn at full alpha is copied without blending: the
//   software renderer's blended stretch is its slowest path, and the
//   battle's backdrops are full-screen.
// - Interface glyphs are resolved through the shared glyph atlas, so no
//   texture is ever created for a frame's text.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace Velmora::Ossward::Engine {

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears to `clear` and draws the list (does not present).
  void Render(const DrawList& list, Color clear);
  // The same for a band of the output whose top row is `top`: the list is
  // drawn shifted up by it. Glyphs must have been resolved (ResolveGlyphs,
  // DrawListWalk.h) beforehand; bands of one frame may then be drawn on several threads,
  // each with its own renderer.
  void RenderBand(const DrawList& list, Color clear, float top);

  struct Stats {
    std::uint32_t calls = 0;     // SDL_RenderGeometry calls
    std::uint32_t uploads = 0;   // texture uploads this frame
    std::uint32_t textures = 0;  // live SDL textures
    std::uint32_t triangles = 0;
  };
  const Stats& LastStats() const { return m_Stats; }

  // Frames a texture copy may go unused before it is freed.
  static constexpr std::uint32_t EvictAfterFrames = 300;
  // Frees every uploaded copy the list does not draw, before it is drawn:
  // for a new screen's first frame, so the old screen's pages are gone
  // before the new one's are uploaded, while pages both draw stay.
  void EvictAllBut(const DrawList& list);
  // Whether uploads give back the pixels of textures read from files.
  bool ReleasesUploaded() const { return m_ReleaseUploaded; }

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
  bool UploadStreamed(const Texture& texture, Cached& c);
  void Flush();
  void Evict();
  void RetireFreedCopies();
  void EvictWhere(const std::function<bool(std::uint64_t id, const Cached&)>& unwanted);

  SDL_Renderer* m_Renderer;
  // SDL's software renderer rounds each quad's position and size apart, so
  // pieces that meet between pixels (nine-slices, tiled layers) leave a
  // one-pixel seam; it gets corners on whole pixels instead.
  bool m_SnapToPixels = false;
  // An accelerated renderer holds uploaded textures itself, so pages read
  // from files free their own pixels once uploaded (a software renderer's
  // copies are freed and remade too often to be worth it).
  bool m_ReleaseUploaded = false;
  std::unordered_map<std::uint64_t, Cached> m_Textures;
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
// The surface is cut into horizontal bands drawn on separate threads, each
// by its own software renderer: SDL's is single-threaded and fill-bound.
class OffscreenRenderer {
 public:
  // bands = 0 picks one per core, up to 8, each at least 64 rows high.
  explicit OffscreenRenderer(int bands = 0) : m_WantBands(bands) {}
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
  // The top band's renderer (its statistics cover the whole list).
  SdlRenderer* Renderer() { return m_Bands.empty() ? nullptr : m_Bands.front().drawer.get(); }
  int BandCount() const { return static_cast<int>(m_Bands.size()); }

  // Installs a process-wide offscreen renderer as the snapshot writer, so
  // TestHost::SavePng and `ossward --screenshot` can save pictures.
  static void InstallSnapshotWriter();

 private:
  struct Band {
    int top = 0;
    SDL_Surface* view = nullptr;  // rows of m_Surface, sharing its pixels
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> drawer;
  };
  void Destroy();
  int m_WantBands = 0;
  // Pixel formats the software blitters make temporary surfaces in, held so
  // that SDL's shared format records are never freed and remade by one band
  // while another uses them.
  std::vector<SDL_PixelFormat*> m_HeldFormats;
  SDL_Surface* m_Surface = nullptr;
  std::vector<Band> m_Bands;
  Vector2Int m_Size{};
};

}  // namespace Velmora::Ossward::Engine
