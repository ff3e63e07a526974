/*
 * Collects the enabled world renderers, sorts them and has each append its quads to the draw list.
 * Enabling or disabling a renderer or sorting group edits the draw marks of its object. A walk
 * down from the world's roots reads those marks and files entries into one bucket per group; the
 * buckets are then sorted and replayed recursively from bucket 0. Build and DrawOrder share one
 * static walk, so each overwrites the other's buckets and the counts LastStats returns.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>

#include "common/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/SortingGroup.h"
#include "engine/text/FontEngine.h"

namespace Velmora::Ossward::Engine {

// Clamping before scaling keeps the value within 0 to 255, so the cast to a byte cannot wrap. A
// channel of 0.5 gives 127.5, which rounds to the even 128.
void ColorToBytes(Color c, std::uint8_t out[4]) {
  out[0] = static_cast<std::uint8_t>(RoundToEven(Clamp01(c.r) * 255.0f));
  out[1] = static_cast<std::uint8_t>(RoundToEven(Clamp01(c.g) * 255.0f));
  out[2] = static_cast<std::uint8_t>(RoundToEven(Clamp01(c.b) * 255.0f));
  out[3] = static_cast<std::uint8_t>(RoundToEven(Clamp01(c.a) * 255.0f));
}

Vertex WorldDrawContext::MakeVertex(Vector2 p, Vector2 uv, const std::uint8_t rgba[4]) const {
  Vertex v;
  v.x = p.x;
  v.y = p.y;
  v.r = rgba[0];
  v.g = rgba[1];
  v.b = rgba[2];
  v.a = rgba[3];
  v.u = uv.x;
  v.v = uv.y;
  return v;
}

// Corners go round the quad starting at the image's top-left, because c[0] takes uvMin and v runs
// down.
void WorldDrawContext::AddQuad(const Texture* texture, const Vector2 c[4], Vector2 uvMin, Vector2 uvMax,
                               const std::uint8_t rgba[4]) {
  const float minX = std::min(std::min(c[0].x, c[1].x), std::min(c[2].x, c[3].x));
  const float maxX = std::max(std::max(c[0].x, c[1].x), std::max(c[2].x, c[3].x));
  const float minY = std::min(std::min(c[0].y, c[1].y), std::min(c[2].y, c[3].y));
  const float maxY = std::max(std::max(c[0].y, c[1].y), std::max(c[2].y, c[3].y));
  // Tests the bounding box, so a rotated quad may pass although no part of it shows. Returning
  // before Begin keeps a culled quad from starting a draw item.
  if (maxX < 0 || maxY < 0 || minX > screen.x || minY > screen.y) return;
  DrawItem& item = list.Begin(DrawItem::Kind::Sprite, texture, nullptr);
  list.AddQuad(item, MakeVertex(c[0], {uvMin.x, uvMin.y}, rgba), MakeVertex(c[1], {uvMax.x, uvMin.y}, rgba),
               MakeVertex(c[2], {uvMax.x, uvMax.y}, rgba), MakeVertex(c[3], {uvMin.x, uvMax.y}, rgba));
}

// A subclass that overrides OnEnable or OnDisable has to call these too: without its mark the walk
// passes the renderer by.
void WorldRenderer::OnEnable() { WorldDrawing::Detail::Mark(*this, +1); }
void WorldRenderer::OnDisable() { WorldDrawing::Detail::Mark(*this, -1); }

namespace WorldDrawing {
namespace {

enum Role : std::uint8_t { RendererRole = 1, GroupRole = 2 };

// A positive delta adds a mark without looking for an existing one; otherwise the first mark of
// that component is removed, if there is one. Calls must therefore come in pairs.
void MarkEntry(Component& c, std::uint8_t role, int delta) {
  auto& marks = c.Owner().EditDrawMarks();
  if (delta > 0) {
    marks.push_back({&c, role});
    return;
  }
  for (auto e = marks.begin(); e != marks.end(); ++e)
    if (e->component == &c) {
      marks.erase(e);
      break;
    }
}

// The role of a live component of the object, matched by address only, so
// nothing stale is ever read; 0 when it is not marked.
std::uint8_t RoleOf(const std::vector<GameObject::DrawMark>& marks, const Component* c) {
  for (const auto& m : marks)
    if (m.component == c) return m.role;
  return 0;
}

// Stands for either a renderer or a nested group. When renderer is null, group is the bucket
// holding the members; otherwise group is unused.
struct SortEntry {
  int order;
  std::uint32_t index;      // hierarchy order
  WorldRenderer* renderer;  // null for a group
  std::uint32_t group;
};

// Scratch kept across frames so a steady scene allocates nothing.
struct Walk {
  // Only the first `used` buckets belong to the current walk; later ones are kept for their
  // capacity.
  std::vector<std::vector<SortEntry>> groups;  // 0 is the ungrouped world
  std::uint32_t used = 0;
  std::uint32_t index = 0;
  Stats stats;

  // May reallocate the outer vector, so no reference to a bucket may be held across this call.
  std::uint32_t NewGroup() {
    if (used == groups.size()) groups.emplace_back();
    groups[used].clear();
    return used++;
  }

  // An inactive or destroyed object prunes its whole subtree. The group is passed by value, so a
  // group opened here covers this object's renderers and its descendants but not its siblings.
  void Visit(const GameObject& go, std::uint32_t group) {
    if (go.IsDestroyed() || !go.ActiveInHierarchy()) return;
    if (const auto& marks = go.DrawMarks(); !marks.empty()) {
      bool anyGroup = false;
      for (const auto& m : marks) anyGroup = anyGroup || m.role == GroupRole;
      // The first enabled group in component order, then the renderers in
      // component order.
      if (anyGroup)
        for (const auto& c : go.Components()) {
          // The mark's role is what makes the cast below valid.
          if (RoleOf(marks, c.get()) != GroupRole) continue;
          auto* sg = static_cast<SortingGroup*>(c.get());
          if (!sg->IsDestroyed() && sg->IsActiveAndEnabled()) {
            const std::uint32_t g = NewGroup();
            groups[group].push_back({sg->SortingOrder(), index++, nullptr, g});
            group = g;
            ++stats.groups;
            break;
          }
        }
      for (const auto& c : go.Components()) {
        if (RoleOf(marks, c.get()) != RendererRole) continue;
        auto* r = static_cast<WorldRenderer*>(c.get());
        if (!r->IsDestroyed() && r->IsActiveAndEnabled()) {
          groups[group].push_back({r->SortingOrder(), index++, r, 0});
          ++stats.renderers;
        }
      }
    }
    // Children come after the object's own renderers, so at equal order they get higher indices
    // and are drawn in front.
    for (const Transform* child : go.GetTransform().Children()) Visit(child->Owner(), group);
  }

  void Run() {
    used = 0;
    index = 0;
    stats = {};
    const std::uint32_t root = NewGroup();
    for (const Transform* t : World::Get().Roots()) Visit(t->Owner(), root);
    for (std::uint32_t g = 0; g < used; ++g) {
      auto& entries = groups[g];
      // Indices are unique within a walk, so no two entries compare equal and an unstable sort
      // still gives one fixed order. Orders 5, 0, 5 at indices 0, 1, 2 come out as indices 1, 0,
      // 2.
      std::sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
      });
    }
  }

  // Expands a group at its own place in the parent bucket. The callback must not start another
  // walk, which would clear the buckets being iterated.
  template <class F>
  void Each(std::uint32_t g, F&& f) {
    for (const SortEntry& e : groups[g]) {
      if (e.renderer)
        f(*e.renderer);
      else
        Each(e.group, f);
    }
  }
};

Walk& Scratch() {
  static Walk s_Walk;
  return s_Walk;
}

}  // namespace

void Build(DrawList& out, Vector2 screen) {
  Walk& walk = Scratch();
  Camera* cam = Camera::Main();
  // Written as !(x > 0) so that a NaN size is refused as well.
  if (!cam || !(screen.x > 0) || !(screen.y > 0)) {
    walk.stats = {};
    return;
  }
  walk.Run();
  // The list may already hold other geometry, so quads are counted as a difference: 40 vertices
  // before and 100 after make 15.
  const std::size_t quadsBefore = out.vertices.size() / 4;
  WorldDrawContext ctx{out, cam->WorldToOutput(screen), screen, cam->PixelsPerUnit(screen),
                       Fonts::Engine() ? &GlyphAtlas::Shared(*Fonts::Engine()) : nullptr};
  walk.Each(0, [&](WorldRenderer& r) { World::Guard("Drawing a world renderer", &r, [&] { r.Emit(ctx); }); });
  walk.stats.quads = static_cast<std::uint32_t>(out.vertices.size() / 4 - quadsBefore);
}

// Emits nothing, so it also lists renderers whose quads Build would cull, and it leaves the quad
// count at 0.
void DrawOrder(std::vector<WorldRenderer*>& out) {
  out.clear();
  if (!Camera::Main()) return;
  Walk& walk = Scratch();
  walk.Run();
  walk.Each(0, [&](WorldRenderer& r) { out.push_back(&r); });
}

const Stats& LastStats() { return Scratch().stats; }

namespace Detail {
void Mark(WorldRenderer& r, int delta) { MarkEntry(r, RendererRole, delta); }
void Mark(SortingGroup& g, int delta) { MarkEntry(g, GroupRole, delta); }
}  // namespace Detail

}  // namespace WorldDrawing
}  // namespace Velmora::Ossward::Engine
