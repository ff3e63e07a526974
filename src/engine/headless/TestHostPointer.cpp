// The test host's pointer and interface helpers: taps, drags and wheel
// through the real raycast, and reading texts and rects by path.

#include <memory>
#include <stdexcept>

#include "engine/headless/StubFontEngine.h"
#include "engine/headless/TestHost.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine {
namespace {

// The stub belongs to the process and not to a host, so it stays alive after the host that
// installed it is gone.
std::unique_ptr<StubFontEngine>& SharedStub() {
  static std::unique_ptr<StubFontEngine> s;
  return s;
}

// Walks from the object up to its root, putting each name in front: "Bar", then "Hud/Bar". Null
// gives an empty path, which makes a ClickResult false.
std::string PathOf(const GameObject* go) {
  std::string path;
  for (const Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
    path = t->Owner().Name() + (path.empty() ? "" : "/" + path);
  return path;
}

PointerEvent MakePointer(PointerEvent::Kind kind, Vector2 px, int id) {
  PointerEvent e;
  e.kind = kind;
  e.id = id;
  e.position = px;
  e.touch = id != 0;  // id 0 is the mouse, the rest are fingers
  return e;
}

}  // namespace

void TestHost::InstallUi() {
  UiSystem::Reset();
  UiSystem::SetScreenSize({static_cast<float>(m_Options.width), static_cast<float>(m_Options.height)});
  EventSystem::Current().Reset();
  if (!m_Options.realFonts) {
    // A fresh stub per host: coverage set by one test never leaks into the next.
    auto fresh = std::make_unique<StubFontEngine>();
    // The new engine is set before the next line destroys the old stub, so the font system isn't
    // left pointing at a freed one.
    Fonts::SetEngine(fresh.get());
    SharedStub() = std::move(fresh);
  }
}

StubFontEngine& TestHost::StubFonts() {
  if (!SharedStub()) InstallUi();
  return *SharedStub();
}

Vector2 TestHost::ScreenCenter(std::string_view path) const {
  const Rect r = ScreenRect(path);
  return r.Center();
}

Rect TestHost::ScreenRect(std::string_view path) const {
  GameObject& go = Require(path);
  const RectTransform* rt = go.Rect();
  if (!rt) throw std::runtime_error("\"" + std::string(path) + "\" has no rect transform");
  // Layout runs first, so changes made since the last frame are reflected in the rect.
  UiSystem::Layout();
  const Rect r = rt->CanvasRect();
  const Canvas* canvas = rt->RootCanvas();
  // Canvas units become screen pixels: with a scale factor of 2, a rect at (10, 20) sized 100 by
  // 50 becomes (20, 40) sized 200 by 100. Without a root canvas the values pass unchanged.
  const float s = canvas ? canvas->ScaleFactor() : 1.0f;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

std::string TestHost::Text(std::string_view path) const {
  GameObject& go = Require(path);
  // The namespace is spelled out because plain Text names this member function here.
  const Engine::Text* t = go.GetComponent<Engine::Text>();
  if (!t) t = go.GetComponentInChildren<Engine::Text>(true);
  return t ? t->GetText() : std::string();
}

TestHost::ClickResult TestHost::Click(std::string_view path, int id) {
  const Vector2 at = ScreenCenter(path);
  // What the press lands on is read from the press itself; a press that
  // destroys its target (a dim that closes its popup) leaves the raycast
  // made just before.
  GameObject* before = EventSystem::Current().RaycastTop(at);
  ClickResult result;
  result.hit = before;
  // The path is stored as text before the press, since the object may no longer exist afterwards.
  result.hitPath = PathOf(before);
  PointerDown(at, id);
  if (GameObject* hit = EventSystem::Current().PressHit(id)) {
    result.hit = hit;
    result.hitPath = PathOf(hit);
  }
  PointerUp(at, id);
  return result;
}

TestHost::ClickResult TestHost::QuickTap(std::string_view path, int id) {
  // Both events are queued before the single step, so there is no moment between press and release
  // to ask what was hit. The result therefore comes from the raycast made beforehand, unlike in
  // Click.
  const Vector2 at = ScreenCenter(path);
  GameObject* before = EventSystem::Current().RaycastTop(at);
  ClickResult result;
  result.hit = before;
  result.hitPath = PathOf(before);
  m_Platform->Queue().pointers.push_back(MakePointer(PointerEvent::Kind::Down, at, id));
  m_Platform->Queue().pointers.push_back(MakePointer(PointerEvent::Kind::Up, at, id));
  Step(1);
  return result;
}

void TestHost::PointerDown(Vector2 px, int id) {
  m_Platform->Queue().pointers.push_back(MakePointer(PointerEvent::Kind::Down, px, id));
  Step(1);
}

void TestHost::PointerMove(Vector2 px, int id) {
  m_Platform->Queue().pointers.push_back(MakePointer(PointerEvent::Kind::Move, px, id));
  Step(1);
}

void TestHost::PointerUp(Vector2 px, int id) {
  m_Platform->Queue().pointers.push_back(MakePointer(PointerEvent::Kind::Up, px, id));
  Step(1);
}

void TestHost::Drag(std::string_view path, Vector2 deltaPx, int steps, int id) {
  // The start is measured once, so a target that moves along with the drag doesn't shift the path.
  const Vector2 from = ScreenCenter(path);
  // Keeps the division below from meeting zero. A delta of 100 px in 5 steps moves to 20, 40, 60,
  // 80 and 100 px from the start; with the press and the release that takes 7 frames.
  if (steps < 1) steps = 1;
  PointerDown(from, id);
  for (int i = 1; i <= steps; ++i)
    PointerMove(from + deltaPx * (static_cast<float>(i) / static_cast<float>(steps)), id);
  PointerUp(from + deltaPx, id);
}

void TestHost::Scroll(std::string_view path, float wheel) {
  // The wheel event carries id 0, so it counts as the mouse and not as a touch.
  PointerEvent e = MakePointer(PointerEvent::Kind::Wheel, ScreenCenter(path), 0);
  e.wheel = {0, wheel};
  m_Platform->Queue().pointers.push_back(e);
  Step(1);
}

}  // namespace Velmora::Ossward::Engine
