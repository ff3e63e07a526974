#include "engine/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "common/Numeric.h"
#include "engine/render/DrawListWalk.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"
#include "engine/text/FontEngine.h"

namespace Velmora::Ossward::Engine {

// The draw list's vertex is laid out as SDL's, so runs copy straight across.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
SDL_Vertex ToSdl(const Vertex& v) {
  SDL_Vertex s;
  std::memcpy(&s, &v, sizeof s);
  return s;
}

SDL_Rect ToSdlRect(const ClipRect& c) {
  const int x0 = FloorToInt(c.x), y0 = FloorToInt(c.y);
  const int x1 = static_cast<int>(std::ceil(c.x + c.width)), y1 = static_cast<int>(std::ceil(c.y + c.height));
  return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_Renderer(renderer) {
  SDL_RendererInfo info{};
  const bool known = renderer && SDL_GetRendererInfo(renderer, &info) == 0;
  m_SnapToPixels = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  m_ReleaseUploaded = known && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, c] : m_Textures)
    if (c.texture) SDL_DestroyTexture(c.texture);
}

SdlRenderer::Cached* SdlRenderer::Prepare(const Texture* texture) {
  if (!texture) return nullptr;
  Cached& c = m_Textures[texture->Id()];
  c.lastUsed = m_Frame;
  const int w = texture->Width(), h = texture->Height();
  if (c.texture && c.version == texture->Version() && c.width == w && c.height == h) return &c;
  if (c.texture && (c.width != w || c.height != h)) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
  }
  if (!c.texture) {
    c.texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!c.texture) return nullptr;
    c.width = w;
    c.height = h;
    c.blend = SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(c.texture, c.blend);
    SDL_SetTextureScaleMode(c.texture,
                            texture->Filter() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  if (!(m_ReleaseUploaded && UploadStreamed(*texture, c))) {
    // Our rows run bottom-up; SDL wants the top row first. Row by row, with
    // no staging copy: a staging buffer the size of the largest atlas page,
    // kept by every band's renderer, would cost more than the pages.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    const std::uint8_t* src = texture->Pixels().data();
    for (int y = 0; y < h; ++y) {
      const SDL_Rect line{0, y, w, 1};
      SDL_UpdateTexture(c.texture, &line, src + static_cast<std::size_t>(h - 1 - y) * row, static_cast<int>(row));
    }
    c.opaque = true;
    const std::size_t bytes = row * static_cast<std::size_t>(h);
    for (std::size_t i = 3; i < bytes && c.opaque; i += 4) c.opaque = src[i] == 255;
  }
  c.version = texture->Version();
  ++m_Stats.uploads;
  // The accelerated renderer keeps its own copy; a page read from a file
  // gives its pixels back and reads them again if the copy is ever freed.
  if (m_ReleaseUploaded && texture->CanReleasePixels()) texture->ReleasePixels();
  return &c;
}

// A page not read yet goes from its file to the copy in bands, so its
// pixels are never held whole: the accelerated renderer keeps its own.
bool SdlRenderer::UploadStreamed(const Texture& texture, Cached& c) {
  const int w = texture.Width();
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  bool opaque = true;
  const bool streamed = texture.StreamRowsTopDown([&](int first, int count, const std::uint8_t* rgba) {
    const SDL_Rect band{0, first, w, count};
    SDL_UpdateTexture(c.texture, &band, rgba, static_cast<int>(row));
    const std::size_t bytes = row * static_cast<std::size_t>(count);
    for (std::size_t i = 3; i < bytes && opaque; i += 4) opaque = rgba[i] == 255;
  });
  if (streamed) c.opaque = opaque;
  return streamed;
}

void SdlRenderer::Flush() {
  if (!m_HaveRun || m_RunIndices.empty()) {
    m_RunVertices.clear();
    m_RunIndices.clear();
    return;
  }
  if (m_RunClipped) {
    const SDL_Rect r = ToSdlRect(m_RunClip);
    SDL_RenderSetClipRect(m_Renderer, &r);
  } else {
    SDL_RenderSetClipRect(m_Renderer, nullptr);
  }
  Cached* cached = Prepare(m_RunTexture);
  if (m_RunTexture && !cached) {  // an upload failed: draw nothing rather than white boxes
    m_RunVertices.clear();
    m_RunIndices.clear();
    return;
  }
  SDL_Texture* tex = cached ? cached->texture : nullptr;
  if (cached) {
    bool solid = cached->opaque;
    for (std::size_t i = 0; solid && i < m_RunVertices.size(); ++i) solid = m_RunVertices[i].color.a == 255;
    const SDL_BlendMode want = solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (cached->blend != want) {
      SDL_SetTextureBlendMode(tex, want);
      cached->blend = want;
    }
  }
  SDL_RenderGeometry(m_Renderer, tex, m_RunVertices.data(), static_cast<int>(m_RunVertices.size()), m_RunIndices.data(),
                     static_cast<int>(m_RunIndices.size()));
  ++m_Stats.calls;
  m_Stats.triangles += static_cast<std::uint32_t>(m_RunIndices.size() / 3);
  m_RunVertices.clear();
  m_RunIndices.clear();
}

void SdlRenderer::Render(const DrawList& list, Color clear) {
  ResolveGlyphs(list);
  RenderBand(list, clear, 0);
}

void SdlRenderer::RenderBand(const DrawList& list, Color clear, float top) {
  ++m_Frame;
  m_Stats = {};
  std::uint8_t c[4];
  ColorToBytes(clear, c);
  SDL_RenderSetClipRect(m_Renderer, nullptr);
  SDL_SetRenderDrawColor(m_Renderer, c[0], c[1], c[2], c[3]);
  SDL_RenderClear(m_Renderer);

  IFontEngine* fonts = Fonts::Engine();
  const GlyphAtlas* atlas = fonts ? &GlyphAtlas::Shared(*fonts) : nullptr;

  m_HaveRun = false;
  auto startRun = [&](const Texture* texture, const DrawItem& item) {
    ClipRect clip = item.clip;
    clip.y -= top;
    const bool sameClip = item.clipped ? (m_RunClipped && m_RunClip == clip) : !m_RunClipped;
    if (m_HaveRun && m_RunTexture == texture && sameClip) return;
    Flush();
    m_HaveRun = true;
    m_RunTexture = texture;
    m_RunClipped = item.clipped;
    m_RunClip = item.clip;
    m_RunClip.y -= top;
  };

  for (const DrawItem& item : list.items) {
    if (item.kind == DrawItem::Kind::Sprite) {
      if (!SpriteItemInList(list, item)) continue;
      startRun(item.texture, item);
      const int base = static_cast<int>(m_RunVertices.size());
      for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
        SDL_Vertex v = ToSdl(list.vertices[item.firstVertex + i]);
        v.position.y -= top;
        if (m_SnapToPixels) {
          v.position.x = std::nearbyint(v.position.x);
          v.position.y = std::nearbyint(v.position.y);
        }
        m_RunVertices.push_back(v);
      }
      ForEachTriangle(list, item, [&](const std::uint32_t* t) {
        for (int k = 0; k < 3; ++k) m_RunIndices.push_back(base + static_cast<int>(t[k]));
      });
      continue;
    }
    if (!atlas) continue;
    ForEachGlyph(list, item, *atlas, [&](const GlyphRef& ref, const AtlasGlyph& g, const Vertex& tint) {
      if (tint.a == 0) return;
      startRun(g.texture, item);
      Vertex q[4];
      GlyphCorners(ref, g, tint, top, q);
      const int base = static_cast<int>(m_RunVertices.size());
      for (const Vertex& corner : q) m_RunVertices.push_back(ToSdl(corner));
      for (int i : {0, 1, 2, 0, 2, 3}) m_RunIndices.push_back(base + i);
    });
  }
  Flush();
  SDL_RenderSetClipRect(m_Renderer, nullptr);
  if (m_Frame % 60 == 0) Evict();
  m_Stats.textures = static_cast<std::uint32_t>(m_Textures.size());
}

void SdlRenderer::Evict() {
  EvictWhere([&](std::uint64_t, const Cached& c) { return c.lastUsed + EvictAfterFrames < m_Frame; });
}

void SdlRenderer::EvictWhere(const std::function<bool(std::uint64_t id, const Cached&)>& unwanted) {
  for (auto it = m_Textures.begin(); it != m_Textures.end();) {
    if (!unwanted(it->first, it->second)) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = m_Textures.erase(it);
  }
}

void SdlRenderer::EvictAllBut(const DrawList& list) {
  std::unordered_set<std::uint64_t> drawn;
  for (const DrawItem& item : list.items)
    if (item.kind == DrawItem::Kind::Sprite && item.texture) drawn.insert(item.texture->Id());
  if (IFontEngine* fonts = Fonts::Engine()) {
    ResolveGlyphs(list);  // a glyph new this frame may land on a page of its own
    const GlyphAtlas& atlas = GlyphAtlas::Shared(*fonts);
    for (const DrawItem& item : list.items)
      if (item.kind == DrawItem::Kind::Text)
        ForEachGlyph(list, item, atlas,
                     [&](const GlyphRef&, const AtlasGlyph& g, const Vertex&) { drawn.insert(g.texture->Id()); });
  }
  const std::size_t before = m_Textures.size();
  EvictWhere([&](std::uint64_t id, const Cached&) { return drawn.count(id) == 0; });
  if (m_Textures.size() != before && m_ReleaseUploaded) RetireFreedCopies();
  m_Stats.textures = static_cast<std::uint32_t>(m_Textures.size());
}

// Mesa's software GL (llvmpipe, where a machine has no GPU) gives a deleted
// texture's memory back only once the last frame that drew it is retired,
// which is when another frame is drawn and finished: the pages freed for a
// new screen would otherwise stay until its first frame is presented, on
// top of the new pages. A transparent point drawn and finished retires it
// now. The frame clears over it.
void SdlRenderer::RetireFreedCopies() {
  SDL_RenderFlush(m_Renderer);  // makes the renderer's context current
  if (!SDL_GL_GetCurrentContext()) return;
  using Finish = void (*)();
  // Looked up each time: the GL library may be another one by the next window.
  const auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
  if (!finish) return;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawColor(m_Renderer, &r, &g, &b, &a);
  SDL_GetRenderDrawBlendMode(m_Renderer, &blend);
  SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
  SDL_RenderDrawPoint(m_Renderer, 0, 0);
  SDL_RenderFlush(m_Renderer);
  finish();
  SDL_SetRenderDrawColor(m_Renderer, r, g, b, a);
  SDL_SetRenderDrawBlendMode(m_Renderer, blend);
}

// ---------------------------------------------------------------------------

OffscreenRenderer::~OffscreenRenderer() { Destroy(); }

void OffscreenRenderer::Destroy() {
  for (Band& b : m_Bands) {
    b.drawer.reset();
    if (b.renderer) SDL_DestroyRenderer(b.renderer);
    if (b.view) SDL_FreeSurface(b.view);
  }
  m_Bands.clear();
  for (SDL_PixelFormat* f : m_HeldFormats) SDL_FreeFormat(f);
  m_HeldFormats.clear();
  if (m_Surface) SDL_FreeSurface(m_Surface);
  m_Surface = nullptr;
  m_Size = {};
}

bool OffscreenRenderer::Resize(Vector2Int size, std::string& error) {
  if (size.x <= 0 || size.y <= 0 || size.x > Texture::MaxSize || size.y > Texture::MaxSize) {
    error = "unusable picture size " + std::to_string(size.x) + "x" + std::to_string(size.y);
    return false;
  }
  if (m_Surface && m_Size == size) return true;
  Destroy();
  m_Surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
  if (!m_Surface) {
    error = std::string("no surface for the picture: ") + SDL_GetError();
    return false;
  }
  for (Uint32 f : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888,
                   SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888})
    if (SDL_PixelFormat* held = SDL_AllocFormat(f)) m_HeldFormats.push_back(held);
  int bands = m_WantBands;
  if (bands <= 0) bands = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  bands = std::max(1, std::min(bands, size.y / 64));
  for (int i = 0; i < bands; ++i) {
    Band b;
    b.top = size.y * i / bands;
    const int bottom = size.y * (i + 1) / bands;
    b.view = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<std::uint8_t*>(m_Surface->pixels) + static_cast<std::ptrdiff_t>(b.top) * m_Surface->pitch, size.x,
        bottom - b.top, 32, m_Surface->pitch, SDL_PIXELFORMAT_RGBA32);
    b.renderer = b.view ? SDL_CreateSoftwareRenderer(b.view) : nullptr;
    if (!b.renderer) {
      error = std::string("no software renderer: ") + SDL_GetError();
      if (b.view) SDL_FreeSurface(b.view);
      Destroy();
      return false;
    }
    SDL_SetRenderDrawBlendMode(b.renderer, SDL_BLENDMODE_BLEND);
    b.drawer = std::make_unique<SdlRenderer>(b.renderer);
    m_Bands.push_back(std::move(b));
  }
  m_Size = size;
  return true;
}

bool OffscreenRenderer::Render(const DrawList& list, Color clear, std::string& error) {
  if (m_Bands.empty()) {
    error = "the offscreen renderer has no surface";
    return false;
  }
  ResolveGlyphs(list);  // the atlas is only read from here on
  auto draw = [&](Band& b) {
    b.drawer->RenderBand(list, clear, static_cast<float>(b.top));
    SDL_RenderFlush(b.renderer);
  };
  std::vector<std::thread> workers;
  workers.reserve(m_Bands.size() - 1);
  for (std::size_t i = 1; i < m_Bands.size(); ++i) {
    try {
      workers.emplace_back(draw, std::ref(m_Bands[i]));
    } catch (const std::system_error&) {
      draw(m_Bands[i]);  // no thread to spare: this one draws it
    }
  }
  draw(m_Bands.front());
  for (std::thread& t : workers) t.join();
  return true;
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& png, std::string& error) const {
  if (!m_Surface) {
    error = "nothing has been drawn";
    return false;
  }
  if (IMG_SavePNG(m_Surface, png.string().c_str()) != 0) {
    error = std::string("cannot write ") + png.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

Color OffscreenRenderer::PixelAt(int x, int y) const {
  if (!m_Surface || x < 0 || y < 0 || x >= m_Surface->w || y >= m_Surface->h) return {0, 0, 0, 0};
  const auto* p = static_cast<const std::uint8_t*>(m_Surface->pixels) +
                  static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Surface->pitch) +
                  static_cast<std::size_t>(x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void OffscreenRenderer::InstallSnapshotWriter() {
  FrameDrawing::SetSnapshotWriter([](const DrawList& list, Vector2Int size, Color clear,
                                     const std::filesystem::path& png, std::string& error) {
    // One band: each band's renderer holds its own copy of every texture it
    // draws (and an upload buffer the size of the largest), which for a
    // picture drawn once cost far more than the bands save in filling.
    static OffscreenRenderer s_Offscreen(1);
    return s_Offscreen.Resize(size, error) && s_Offscreen.Render(list, clear, error) && s_Offscreen.SavePng(png, error);
  });
}

}  // namespace Velmora::Ossward::Engine
