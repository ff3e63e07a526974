#pragma once
// World-space drawing: the base of everything the camera draws, and the
// world part of the draw list.
//
// Sort: one global order, higher in front. An ungrouped renderer sorts by
// (order, hierarchy index); a renderer inside a SortingGroup sorts by
// (group order, group's hierarchy index, own order, own hierarchy index), so
// a group is drawn as one contiguous unit and ties break by hierarchy order.
// Groups may nest: each group sorts its members the same way.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace Velmora::Ossward::Engine {

class Camera;
class GlyphAtlas;
class SortingGroup;

// What a renderer needs to write its geometry.
struct WorldDrawContext {
  DrawList& list;
  Affine2D worldToOutput;  // world units to output pixels, y down
  Vector2 screen;          // output size in pixels
  float pixelsPerUnit = 100;
  GlyphAtlas* atlas = nullptr;  // null without a font engine

  Vertex MakeVertex(Vector2 outputPx, Vector2 uvDown, const std::uint8_t rgba[4]) const;
  // Appends one quad unless it lies wholly outside the output.
  void AddQuad(const Texture* texture, const Vector2 corners[4], Vector2 uvMinDown, Vector2 uvMaxDown,
               const std::uint8_t rgba[4]);
};

class WorldRenderer : public Behaviour {
 public:
  int SortingOrder() const { return m_SortingOrder; }
  void SetSortingOrder(int order) { m_SortingOrder = order; }

  // Writes this renderer's geometry (only called while active and enabled).
  virtual void Emit(WorldDrawContext& ctx) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int m_SortingOrder = 0;
};

// Colour to RGBA8, with ties to even.
void ColorToBytes(Color c, std::uint8_t out[4]);

namespace WorldDrawing {

struct Stats {
  std::uint32_t renderers = 0;  // visited, active and enabled
  std::uint32_t groups = 0;
  std::uint32_t quads = 0;
};

// Appends the world as the main camera sees it on an output of that size;
// nothing without a camera.
void Build(DrawList& out, Vector2 screenPx);
// The renderers in draw order, back to front (what Build draws, for tests
// and tools); empty without a camera.
void DrawOrder(std::vector<WorldRenderer*>& out);
const Stats& LastStats();

namespace Detail {
// The enabled world renderers and sorting groups of each object; the
// hierarchy walk only looks at the components of marked objects.
void Mark(WorldRenderer& r, int delta);
void Mark(SortingGroup& g, int delta);
}  // namespace Detail

}  // namespace WorldDrawing
}  // namespace Velmora::Ossward::Engine
