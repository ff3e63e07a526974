#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Velmora::Ossward::Engine::UiSystem {
namespace {

// The components of one kind in order of registration, with an index by
// address, so that registering and unregistering cost the same on a screen
// of ten thousand rows as on one of ten. An unregistered entry leaves a hole
// (null) until the list is compacted, which happens only when the holes or
// entries of freed components outnumber the rest, and never while a walk
// over the list is under way.
template <class T>
class List {
 public:
  void Add(T& item) {
    if (auto it = m_At.find(&item); it != m_At.end()) {
      Detail::Entry<T>& e = m_Entries[it->second];
      if (!e.life.expired()) return;
      // Freed without callbacks (a World reset) and the address reused by a
      // new component: the stale entry goes, the new one joins at the end.
      Vacate(e);
      m_At.erase(it);
    }
    if (m_Entries.size() >= m_CompactAt) Compact();
    m_At.emplace(&item, m_Entries.size());
    m_Entries.push_back({&item, std::weak_ptr<const void>(item.LifeToken())});
  }
  void Remove(T& item) {
    auto it = m_At.find(&item);
    if (it == m_At.end()) return;
    Vacate(m_Entries[it->second]);
    m_At.erase(it);
    if (m_Holes * 2 > m_Entries.size()) Compact();
  }
  bool Empty() const { return m_At.empty(); }
  // Live, undestroyed entries only (a World reset frees without callbacks).
  // Entries added by `f` are visited too; removed ones are skipped.
  template <class F>
  void ForLive(F&& f) {
    ++m_Walking;
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
      const Detail::Entry<T>& e = m_Entries[i];
      if (!e.item || e.life.expired() || e.item->IsDestroyed()) continue;
      f(*e.item);
    }
    --m_Walking;
  }

 private:
  void Vacate(Detail::Entry<T>& e) {
    e.item = nullptr;
    e.life.reset();
    ++m_Holes;
  }
  void Compact() {
    if (m_Walking > 0) return;
    std::erase_if(m_Entries, [](const Detail::Entry<T>& e) { return !e.item || e.life.expired(); });
    m_At.clear();
    for (std::size_t i = 0; i < m_Entries.size(); ++i) m_At[m_Entries[i].item] = i;
    m_Holes = 0;
    m_CompactAt = std::max<std::size_t>(64, m_Entries.size() * 2);
  }

  std::vector<Detail::Entry<T>> m_Entries;
  std::unordered_map<const T*, std::size_t> m_At;
  std::size_t m_Holes = 0;
  std::size_t m_CompactAt = 64;
  int m_Walking = 0;
};

struct State {
  Vector2 screen{1920, 1080};
  // Starts dirty so that the first Layout does a full pass.
  bool rectsDirty = true;
  std::uint64_t generation = 1;
  std::uint64_t passes = 0;
  List<Canvas> canvases;
  List<Text> texts;
  List<VerticalLayoutGroup> groups;
  List<ContentSizeFitter> fitters;
  List<AspectRatioFitter> aspects;
  List<ScrollRect> scrolls;
  // Texts queued since the last pass, kept apart from texts, which holds every registered one.
  List<Text> dirtyTexts;
};
// Built on first use, so a call made during static initialization still finds a constructed state.
State& S() {
  static State s;
  return s;
}

template <class T>
void Add(List<T>& list, T& item) {
  list.Add(item);
}
template <class T>
void Remove(List<T>& list, T& item) {
  list.Remove(item);
}
template <class T, class F>
void ForLive(List<T>& list, F&& f) {
  list.ForLive(std::forward<F>(f));
}

bool Alive(const GameObject& go) { return !go.IsDestroyed() && go.ActiveInHierarchy(); }

// Rects that do not meet give a zero size, never a negative one: spans 0 to 10 and 20 to 30 give x
// 20 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
// The comparisons are strict, so rects that only share an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Creation order of the canvas's object breaks sorting-order ties.
bool DrawsBelow(const Canvas* a, const Canvas* b) {
  if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
  return a->Owner().Serial() < b->Owner().Serial();
}

// Walks depth first, a parent before its children and siblings in order, so later ones land on
// top. clip and ctx.clip describe the same area, one in canvas units and one in pixels.
struct DrawWalk {
  UiDrawContext& ctx;
  const Rect* clip = nullptr;  // canvas units

  void Visit(const RectTransform& rt) {
    const GameObject& go = rt.Owner();
    if (!Alive(go)) return;
    // These live in this call's stack frame. The clip pointers may refer to them only while the
    // subtree is visited, hence the restore at the end.
    Rect local;
    ClipRect px;
    const Rect* outerClip = clip;
    const ClipRect* outerPx = ctx.clip;
    if (const RectMask2D* mask = rt.GetMask(); mask && mask->IsActiveAndEnabled()) {
      // Nested masks narrow each other. The outer clip is read here before the pointer moves to
      // local.
      local = clip ? Intersect(*clip, rt.CanvasRect()) : rt.CanvasRect();
      clip = &local;
      // Pixel y runs down from the top: y 100, height 50, scale 2 and screen height 1080 give a
      // pixel top of 780.
      px = {local.x * ctx.scale, ctx.screenHeight - (local.y + local.height) * ctx.scale, local.width * ctx.scale,
            local.height * ctx.scale};
      ctx.clip = &px;
    }
    // The mask is already in force here, so it clips its own object's graphic too. A fully
    // transparent graphic is skipped, but its children are still visited.
    if (Graphic* g = rt.GetGraphic(); g && g->IsActiveAndEnabled() && g->DrawnColor().a > 0) {
      // Fully clipped graphics are not emitted at all.
      if (!clip || (clip->width > 0 && clip->height > 0 && Overlaps(*clip, rt.CanvasRect()))) g->Populate(ctx);
    }
    for (Transform* c : rt.Children())
      if (const RectTransform* r = c->AsRect()) Visit(*r);
    clip = outerClip;
    ctx.clip = outerPx;
  }
};

// Searches in reverse draw order, children from last to first and then the object itself, so the
// first hit is the topmost.
GameObject* HitIn(const RectTransform& rt, Vector2 p) {
  const GameObject& go = rt.Owner();
  if (!Alive(go)) return nullptr;
  // A point outside an active mask rules out the whole subtree. Without a mask, children can be
  // hit outside their parent's rect.
  if (const RectMask2D* mask = rt.GetMask(); mask && mask->IsActiveAndEnabled() && !rt.CanvasRect().Contains(p))
    return nullptr;
  const auto& kids = rt.Children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (const RectTransform* r = (*it)->AsRect())
      if (GameObject* hit = HitIn(*r, p)) return hit;
  const Graphic* g = rt.GetGraphic();
  // Colour plays no part, so a fully transparent raycast target still takes the hit.
  if (g && g->IsActiveAndEnabled() && g->RaycastTarget() && rt.CanvasRect().Contains(p))
    return const_cast<GameObject*>(&go);
  return nullptr;
}

void LayoutRects() {
  State& s = S();
  // Groups place children, fitters size content (deepest first), envelopes
  // cover their parents; repeat while one step moved what another reads.
  std::vector<ContentSizeFitter*> fitters;
  ForLive(s.fitters, [&](ContentSizeFitter& f) {
    if (f.IsActiveAndEnabled()) fitters.push_back(&f);
  });
  // Deepest first, so that an outer fitter reads content that inner ones have already sized. The
  // sort is stable, which keeps registration order at equal depth.
  std::stable_sort(fitters.begin(), fitters.end(),
                   [](const ContentSizeFitter* a, const ContentSizeFitter* b) { return a->Depth() > b->Depth(); });
  // The limit of four rounds ends the work even if components keep moving each other.
  for (int round = 0; round < 4; ++round) {
    bool changed = false;
    ForLive(s.groups, [&](VerticalLayoutGroup& g) {
      // The |= operator does not short-circuit, so every Apply runs even after a change was seen.
      if (g.IsActiveAndEnabled()) changed |= g.Apply();
    });
    for (ContentSizeFitter* f : fitters) changed |= f->Apply();
    ForLive(s.aspects, [&](AspectRatioFitter& a) {
      if (a.IsActiveAndEnabled()) changed |= a.Apply();
    });
    if (!changed) break;
  }
  // Scroll positions are clamped last, once content and viewport sizes have settled.
  ForLive(s.scrolls, [&](ScrollRect& r) {
    if (r.IsActiveAndEnabled()) r.Clamp();
  });
}

void SyncScreenSize() {
  const Vector2Int px = Application::ScreenSize();
  // A size with a zero or negative side is ignored and the last valid one stays.
  if (px.x > 0 && px.y > 0) SetScreenSize({static_cast<float>(px.x), static_cast<float>(px.y)});
}

// The toolkit's place in the frame, installed for any program that links it.
const bool s_HooksInstalled = [] {
  FrameHooks::Add(FramePhase::EventSystem, [] {
    // The size is updated before the pointer events are processed, so they are handled against
    // this frame's screen.
    SyncScreenSize();
    EventSystem::Current().Process(Input::PointerEvents());
  });
  FrameHooks::Add(FramePhase::ScreenUnloaded, [] {
    EventSystem::Current().DropPointers();
    EventSystem::Current().SetSelected(nullptr);
  });
  FrameHooks::Add(FramePhase::LayoutAndDraw, [] {
    SyncScreenSize();
    Layout();
  });
  // The value only gives the constant an initializer, which is what makes the hooks register at
  // start-up.
  return true;
}();

}  // namespace

void SetScreenSize(Vector2 pixels) {
  // The frame hooks call this every frame; without the check each call would force a full layout.
  if (pixels == S().screen) return;
  S().screen = pixels;
  MarkRectsDirty();
}
Vector2 ScreenSize() { return S().screen; }

void MarkRectsDirty() {
  S().rectsDirty = true;
  // Bumped even when already dirty, since a rect may have been cached after the previous mark.
  ++S().generation;
}
void MarkTextDirty(Text& text) { Add(S().dirtyTexts, text); }
bool RectsDirty() { return S().rectsDirty; }
std::uint64_t Generation() { return S().generation; }
std::uint64_t LayoutPassCount() { return S().passes; }

void Layout() {
  State& s = S();
  if (!s.rectsDirty && s.dirtyTexts.Empty()) return;
  ++s.passes;
  if (s.rectsDirty) {
    LayoutRects();
    // Any text may have a new rect size; unchanged ones return at once.
    ForLive(s.texts, [](Text& t) {
      if (t.IsActiveAndEnabled()) t.RefreshLayout();
    });
    s.rectsDirty = false;
  }
  // Handlers of the layout itself never queue texts, but a text changed
  // while laying out another waits for the next pass rather than looping.
  List<Text> dirty;
  std::swap(dirty, s.dirtyTexts);
  ForLive(dirty, [](Text& t) {
    if (t.IsActiveAndEnabled()) t.RefreshLayout();
  });
}

void CanvasesInDrawOrder(std::vector<Canvas*>& out) {
  out.clear();
  // Only root canvases with a rect are listed; an object below another is reached through its
  // parent's walk.
  ForLive(S().canvases, [&](Canvas& c) {
    if (c.IsActiveAndEnabled() && c.Owner().Rect() && !c.GetTransform().Parent()) out.push_back(&c);
  });
  std::stable_sort(out.begin(), out.end(), DrawsBelow);
}

void BuildDrawList(DrawList& out) {
  Layout();
  // Static so that its capacity is reused from frame to frame; the function must therefore not be
  // re-entered.
  static std::vector<Canvas*> canvases;
  CanvasesInDrawOrder(canvases);
  for (Canvas* c : canvases) {
    UiDrawContext ctx{out, c->ScaleFactor(), S().screen.y, nullptr};
    DrawWalk walk{ctx};
    walk.Visit(*c->Owner().Rect());
  }
}

GameObject* RaycastTop(Vector2 screenPx) {
  Layout();
  std::vector<Canvas*> canvases;
  CanvasesInDrawOrder(canvases);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    const auto* raycaster = c->GetComponent<GraphicRaycaster>();
    // A canvas without an active raycaster lets the search go on to the canvases below it.
    if (!raycaster || !raycaster->IsActiveAndEnabled()) continue;
    // The point is converted per canvas because each has its own scale.
    if (GameObject* hit = HitIn(*c->Owner().Rect(), c->ScreenToCanvas(screenPx))) return hit;
  }
  return nullptr;
}

// Keeps the screen size and moves the generation on; everything else returns to its defaults,
// including the pass count and the initial dirty mark.
void Reset() {
  State& s = S();
  const Vector2 screen = s.screen;
  const std::uint64_t generation = s.generation + 1;
  s = State{};
  s.screen = screen;
  s.generation = generation;  // rects cached before the reset stay stale
}

namespace Detail {
void Register(Canvas& c) { Add(S().canvases, c); }
void Unregister(Canvas& c) { Remove(S().canvases, c); }
void Register(Text& t) { Add(S().texts, t); }
// The queue is cleaned as well, so a disabled text leaves no pending refresh behind;
// Text::OnDisable relies on this.
void Unregister(Text& t) {
  Remove(S().texts, t);
  Remove(S().dirtyTexts, t);
}
void Register(VerticalLayoutGroup& g) { Add(S().groups, g); }
void Unregister(VerticalLayoutGroup& g) { Remove(S().groups, g); }
void Register(ContentSizeFitter& f) { Add(S().fitters, f); }
void Unregister(ContentSizeFitter& f) { Remove(S().fitters, f); }
void Register(AspectRatioFitter& a) { Add(S().aspects, a); }
void Unregister(AspectRatioFitter& a) { Remove(S().aspects, a); }
void Register(ScrollRect& r) { Add(S().scrolls, r); }
void Unregister(ScrollRect& r) { Remove(S().scrolls, r); }
}  // namespace Detail

}  // namespace Velmora::Ossward::Engine::UiSystem
