#pragma once
// The toolkit's frame work: the layout pass, the raycast and the UI part of
// the draw list. Components register themselves while enabled; the engine
// loop calls Layout before pointer events and before drawing.
//
// Layout is dirty-driven: rect, hierarchy, activation and size changes mark
// the rects dirty, a text change marks only its text. A frame with nothing
// marked does no layout work at all.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {

class Canvas;
class DrawList;
class GameObject;
class Text;
class VerticalLayoutGroup;
class ContentSizeFitter;
class AspectRatioFitter;
class ScrollRect;
class Object;

namespace UiSystem {

// Output size in pixels; the headless host runs at 1920 x 1080.
void SetScreenSize(Vector2 pixels);
Vector2 ScreenSize();

void MarkRectsDirty();
void MarkTextDirty(Text& text);
bool RectsDirty();
// Bumped by every rect change; cached rects compare against it.
std::uint64_t Generation();

// Runs the layout pass when anything is dirty.
void Layout();
// Passes that did work since the last Reset (for tests and benchmarks).
std::uint64_t LayoutPassCount();

// Appends every canvas, lowest sorting order first, later canvases above.
void BuildDrawList(DrawList& out);

// Topmost raycast target under a screen point, or null.
GameObject* RaycastTop(Vector2 screenPx);

// Canvases in draw order (lowest first).
void CanvasesInDrawOrder(std::vector<Canvas*>& out);

// Forgets every registration (a fresh World).
void Reset();

namespace Detail {
template <class T>
struct Entry {
  T* item;
  std::weak_ptr<const void> life;
};
void Register(Canvas&);
void Unregister(Canvas&);
void Register(Text&);
void Unregister(Text&);
void Register(VerticalLayoutGroup&);
void Unregister(VerticalLayoutGroup&);
void Register(ContentSizeFitter&);
void Unregister(ContentSizeFitter&);
void Register(AspectRatioFitter&);
void Unregister(AspectRatioFitter&);
void Register(ScrollRect&);
void Unregister(ScrollRect&);
}  // namespace Detail

}  // namespace UiSystem
}  // namespace Velmora::Ossward::Engine
