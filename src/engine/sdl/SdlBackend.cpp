#include "engine/sdl/SdlBackend.h"

#include <algorithm>
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Screens.h"
#include "engine/platform/EngineLoop.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/SpriteFiles.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlImage.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/TtfFontEngine.h"

namespace Velmora::Ossward::Engine::SdlBackend {
namespace {
// No window and no events: a fixed output size and virtual time, so the
// picture is the same on every run.
class ScreenshotPlatform final : public IPlatform {
 public:
  explicit ScreenshotPlatform(Vector2Int size) : m_Size(size) {}
  Vector2Int ScreenSize() override { return m_Size; }
  double RealSeconds() override { return m_Real; }
  void PollEvents(PlatformEvents&) override {}
  void Advance(double seconds) { m_Real += seconds; }

 private:
  Vector2Int m_Size;
  double m_Real = 0;
};
}  // namespace

Services::Services(const std::filesystem::path& fontFolder) : m_Fonts(std::make_unique<TtfFontEngine>()) {
#if defined(__GLIBC__)
  // Decoded pages, their freed pixels and evicted copies are megabytes
  // each. glibc raises its mmap threshold after the first such block is
  // freed, so later ones come from the heap and their memory is never given
  // back; a fixed threshold keeps every big buffer in its own mapping.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  if (!fontFolder.empty()) m_Fonts->AddSearchFolder(fontFolder);
  Engine::Fonts::SetEngine(m_Fonts.get());
  SdlImage::Install();
  OffscreenRenderer::InstallSnapshotWriter();
}

Services::~Services() {
  FrameDrawing::SetSnapshotWriter(nullptr);
  SpriteFiles::SetDecoder(nullptr);
  m_Fonts.reset();  // clears the engine and its atlas
}

WindowPresenter::WindowPresenter(SdlPlatform& platform)
    : m_Platform(platform),
      m_Renderer(std::make_unique<SdlRenderer>(platform.Renderer())),
      m_SeenLoads(Screens::LoadCount()) {
  m_Platform.SetPresenter([this](SDL_Renderer*, bool redraw) { return DrawIfChanged(redraw); });
  SDL_RendererInfo info{};
  if (platform.Renderer() && SDL_GetRendererInfo(platform.Renderer(), &info) == 0 &&
      (info.flags & SDL_RENDERER_SOFTWARE) != 0)
    m_Rasterizer = std::make_unique<Rasterizer>(platform.SoftwareThreads());
  // The accelerated renderer gives a page's pixels back once uploaded, so a
  // page decoded at load would only wait in memory, beside every other page
  // of the screen, for the draw that uploads it.
  m_DefersDecoding = m_Renderer->ReleasesUploaded() && !SpriteFiles::DefersDecoding();
  if (m_DefersDecoding) SpriteFiles::SetDeferDecoding(true);
}

WindowPresenter::~WindowPresenter() {
  m_Platform.SetPresenter(nullptr);
  if (m_DefersDecoding) SpriteFiles::SetDeferDecoding(false);
}

// Before the new screen's pages are uploaded, so the old screen's and the
// new one's are never resident together; pages both draw (the interface's)
// stay, and are neither uploaded nor decoded again.
void WindowPresenter::FreeWhatANewScreenDoesNotDraw() {
  const std::uint64_t loads = Screens::LoadCount();
  if (loads == m_SeenLoads) return;
  m_SeenLoads = loads;
  m_Renderer->EvictAllBut(m_List);
}

bool DescribeSurface(SDL_Surface* surface, PixelTarget& out) {
  if (!surface || !surface->pixels || !surface->format || surface->format->BytesPerPixel != 4) return false;
  const SDL_PixelFormat& f = *surface->format;
  auto byteWide = [](Uint32 mask, Uint8 shift) { return (mask >> shift) == 0xFFu; };
  if (!byteWide(f.Rmask, f.Rshift) || !byteWide(f.Gmask, f.Gshift) || !byteWide(f.Bmask, f.Bshift) ||
      (f.Amask != 0 && !byteWide(f.Amask, f.Ashift)))
    return false;
  out.pixels = static_cast<std::uint8_t*>(surface->pixels);
  out.width = surface->w;
  out.height = surface->h;
  out.pitch = surface->pitch;
  out.redShift = f.Rshift;
  out.greenShift = f.Gshift;
  out.blueShift = f.Bshift;
  out.alphaShift = f.Amask != 0 ? f.Ashift : -1;
  return true;
}

namespace {
bool SameItem(const DrawItem& a, const DrawItem& b) {
  return a.kind == b.kind && a.texture == b.texture && a.firstVertex == b.firstVertex &&
         a.vertexCount == b.vertexCount && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount &&
         a.firstGlyph == b.firstGlyph && a.glyphCount == b.glyphCount && a.clipped == b.clipped &&
         (!a.clipped || a.clip == b.clip);
}
bool SameGlyph(const GlyphRef& a, const GlyphRef& b) {
  return a.face == b.face && a.codepoint == b.codepoint && a.pixelSize == b.pixelSize && a.bold == b.bold &&
         a.penX == b.penX && a.baselineY == b.baselineY;
}
bool SameVertex(const Vertex& a, const Vertex& b) {
  return a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.u == b.u && a.v == b.v;
}
template <typename T, typename Same>
bool SameRange(const std::vector<T>& a, const std::vector<T>& b, Same same) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}
}  // namespace

void WindowPresenter::Build() {
  m_Size = m_Platform.ScreenSize();
  FrameDrawing::Build(m_List, m_Size);
}

bool WindowPresenter::SameAsDrawn() const {
  if (!m_HasDrawn || m_Size != m_DrawnSize || !(FrameDrawing::ClearColor() == m_DrawnClear)) return false;
  if (m_List.items.size() != m_DrawnVersions.size() || !SameRange(m_List.items, m_Drawn.items, SameItem)) return false;
  for (std::size_t i = 0; i < m_List.items.size(); ++i) {
    const Texture* texture = m_List.items[i].texture;
    if (texture && texture->Version() != m_DrawnVersions[i]) return false;
  }
  // The vertices first: in a moving frame they differ early.
  return SameRange(m_List.vertices, m_Drawn.vertices, SameVertex) && m_List.indices == m_Drawn.indices &&
         SameRange(m_List.glyphs, m_Drawn.glyphs, SameGlyph);
}

void WindowPresenter::Draw() {
  Build();
  DrawBuilt();
}

bool WindowPresenter::DrawIfChanged(bool redraw) {
  Build();
  // A new screen's first frame is drawn whatever it holds: its textures are new.
  if (!redraw && Screens::LoadCount() == m_SeenLoads && SameAsDrawn()) return false;
  DrawBuilt();
  return true;
}

void WindowPresenter::DrawBuilt() {
  FreeWhatANewScreenDoesNotDraw();
  Render();
  ++m_FramesDrawn;
  // The list just drawn is kept as what the window shows; the next frame is
  // built into the one it replaces, so nothing is copied.
  m_DrawnVersions.clear();
  for (const DrawItem& item : m_List.items) m_DrawnVersions.push_back(item.texture ? item.texture->Version() : 0);
  std::swap(m_List, m_Drawn);
  m_DrawnSize = m_Size;
  m_DrawnClear = FrameDrawing::ClearColor();
  m_HasDrawn = true;
}

void WindowPresenter::Render() {
  const Vector2Int size = m_Size;
  if (m_Rasterizer) {
    // The software renderer presents this same surface; a surface of a
    // layout the rasteriser does not write is left to SDL.
    SDL_Surface* surface = SDL_GetWindowSurface(m_Platform.Window());
    const bool locked = surface && SDL_MUSTLOCK(surface);
    if (surface && (!locked || SDL_LockSurface(surface) == 0)) {
      PixelTarget target;
      const bool drawn = DescribeSurface(surface, target);
      if (drawn && size.x == target.width && size.y == target.height) {
        m_Rasterizer->Render(m_List, FrameDrawing::ClearColor(), target);
      } else if (drawn) {
        // Fewer pixels than the window has, for the threads to fill in
        // time, then scaled up to it.
        PixelTarget frame = target;
        frame.width = std::max(1, size.x);
        frame.height = std::max(1, size.y);
        frame.pitch = frame.width * 4;
        m_Frame.resize(static_cast<std::size_t>(frame.pitch) * static_cast<std::size_t>(frame.height));
        frame.pixels = m_Frame.data();
        m_Rasterizer->Render(m_List, FrameDrawing::ClearColor(), frame);
        m_Rasterizer->Stretch(frame, target);
      }
      if (locked) SDL_UnlockSurface(surface);
      m_Rasterised = drawn;
      if (drawn) return;
    }
  }
  m_Rasterised = false;
  m_Renderer->Render(m_List, FrameDrawing::ClearColor());
}

bool ParseSize(const std::string& text, Vector2Int& out) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  auto number = [](const std::string& s, int& v) {
    if (s.empty() || s.size() > 5) return false;
    v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    return v >= 1 && v <= Texture::MaxSize;
  };
  Vector2Int v;
  if (!number(text.substr(0, x), v.x) || !number(text.substr(x + 1), v.y)) return false;
  out = v;
  return true;
}

int Screenshot(const ScreenshotRequest& request) {
  if (!Screens::IsRegistered(request.screen)) {
    std::fprintf(stderr, "ossward: there is no screen \"%s\"\n", request.screen.c_str());
    return 1;
  }
  ScreenshotPlatform platform(request.size);
  EngineLoop loop(platform);
  Screens::Load(request.screen);
  const int frames = request.frames < 1 ? 1 : request.frames;
  for (int i = 0; i < frames; ++i) {
    platform.Advance(1.0 / 60.0);
    loop.Frame();
  }
  std::string error;
  const bool saved = FrameDrawing::SaveSnapshot(request.output, request.size, &error);
  loop.Shutdown();
  if (!saved) {
    std::fprintf(stderr, "ossward: %s\n", error.c_str());
    return 1;
  }
  std::printf("ossward: saved %s (%dx%d, screen %s, %d frames)\n", request.output.string().c_str(), request.size.x,
              request.size.y, request.screen.c_str(), frames);
  return 0;
}

}  // namespace Velmora::Ossward::Engine::SdlBackend
