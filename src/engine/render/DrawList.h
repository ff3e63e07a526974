#pragma once
// What one frame draws, built by the core and rasterised by a backend.
//
// Positions are output pixels with y down; texture coordinates have v down
// (row 0 of the image at the top), as SDL_Vertex expects, so a backend
// uploads Texture rows top row first. The vectors are reused every frame.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/FontEngine.h"

namespace Velmora::Ossward::Engine {

class Texture;

struct Vertex {
  float x = 0, y = 0;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

// Output pixels, y down.
struct ClipRect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

// A glyph quad's source: the backend rasterises it (through its atlas) and
// places the bitmap by its bearings from the pen, then writes the quad's
// texture coordinates.
struct GlyphRef {
  FontFaceId face = InvalidFace;
  char32_t codepoint = 0;
  int pixelSize = 0;
  bool bold = false;
  float penX = 0, baselineY = 0;  // output pixels
};

struct DrawItem {
  enum class Kind : std::uint8_t { Sprite, Text };
  Kind kind = Kind::Sprite;
  const Texture* texture = nullptr;  // null: untextured (solid colour) for sprites
  std::uint32_t firstVertex = 0, vertexCount = 0;
  std::uint32_t firstIndex = 0, indexCount = 0;  // indices are relative to firstVertex
  std::uint32_t firstGlyph = 0, glyphCount = 0;  // text: one glyph per quad, in vertex order
  bool clipped = false;
  ClipRect clip;
};

class DrawList {
 public:
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawItem> items;
  std::vector<GlyphRef> glyphs;

  void Clear() {
    vertices.clear();
    indices.clear();
    items.clear();
    glyphs.clear();
  }

  // Starts an item unless the last one can be continued (same kind, texture
  // and clip), so runs of one texture become one backend call.
  DrawItem& Begin(DrawItem::Kind kind, const Texture* texture, const ClipRect* clip) {
    if (!items.empty()) {
      DrawItem& last = items.back();
      const bool sameClip = clip ? (last.clipped && last.clip == *clip) : !last.clipped;
      if (last.kind == kind && last.texture == texture && sameClip) return last;
    }
    DrawItem& it = items.emplace_back();
    it.kind = kind;
    it.texture = texture;
    it.firstVertex = static_cast<std::uint32_t>(vertices.size());
    it.firstIndex = static_cast<std::uint32_t>(indices.size());
    it.firstGlyph = static_cast<std::uint32_t>(glyphs.size());
    if (clip) {
      it.clipped = true;
      it.clip = *clip;
    }
    return it;
  }

  // Appends a quad to `item` (the last item): corners in the order
  // top-left, top-right, bottom-right, bottom-left.
  void AddQuad(DrawItem& item, const Vertex& tl, const Vertex& tr, const Vertex& br, const Vertex& bl) {
    // Grown once per quad rather than once per element: a crowded frame
    // appends thousands of quads.
    const std::size_t v0 = vertices.size(), i0 = indices.size();
    const std::uint32_t base = static_cast<std::uint32_t>(v0) - item.firstVertex;
    vertices.resize(v0 + 4);
    Vertex* v = vertices.data() + v0;
    v[0] = tl;
    v[1] = tr;
    v[2] = br;
    v[3] = bl;
    indices.resize(i0 + 6);
    std::uint32_t* ix = indices.data() + i0;
    ix[0] = base;
    ix[1] = base + 1;
    ix[2] = base + 2;
    ix[3] = base;
    ix[4] = base + 2;
    ix[5] = base + 3;
    item.vertexCount += 4;
    item.indexCount += 6;
  }
};

}  // namespace Velmora::Ossward::Engine
