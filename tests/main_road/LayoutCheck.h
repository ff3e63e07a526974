#pragma once
// What a player would call a broken layout, read from the drawn interface:
// every visible text's glyph lines, every button and every image, in screen
// pixels and in draw order, clipped by the masks they are drawn under.
// Problems found:
//   - two texts whose glyph lines overlap or touch (nearer than a few units),
//     unless an opaque image drawn between them hides the place;
//   - a text over or against a button it does not belong to, two unrelated
//     buttons over each other, or a button over part of an unrelated image;
//   - a text or a button that reaches outside the screen.
// Everything drawn before the last opaque image covering the whole screen
// (a popup's dimmer, the result panel) is behind it and not checked again.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::LayoutCheck {

using Engine::Rect;
using Engine::Vector2;

struct Drawn {
  enum class Kind { Text, Button, Cover };
  Kind kind = Kind::Text;
  std::string path;
  std::string content;  // a text's string
  Rect rect;            // screen pixels, y up, clipped
  int order = 0;        // draw order over all canvases
  float scale = 1;      // screen pixels per canvas unit
  const Engine::GameObject* object = nullptr;
};

inline bool Empty(const Rect& r) { return !(r.width > 0 && r.height > 0); }

inline Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
inline Rect Grow(const Rect& r, float dx, float dy) {
  return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}
inline bool Covers(const Rect& outer, const Rect& inner, float slack = 0.5f) {
  return outer.x <= inner.x + slack && outer.y <= inner.y + slack &&
         outer.x + outer.width >= inner.x + inner.width - slack &&
         outer.y + outer.height >= inner.y + inner.height - slack;
}
inline std::string Describe(const Rect& r) {
  std::ostringstream out;
  out << "[" << static_cast<int>(r.x) << ", " << static_cast<int>(r.y) << " " << static_cast<int>(r.width) << "x"
      << static_cast<int>(r.height) << "]";
  return out.str();
}

inline bool IsAncestor(const Engine::GameObject* a, const Engine::GameObject* b) {
  for (const Engine::Transform* t = &b->GetTransform(); t; t = t->Parent())
    if (&t->Owner() == a) return true;
  return false;
}

class Collector {
 public:
  std::vector<Drawn> items;

  void Collect() {
    Engine::UiSystem::Layout();
    std::vector<Engine::Canvas*> canvases;
    Engine::UiSystem::CanvasesInDrawOrder(canvases);
    for (Engine::Canvas* canvas : canvases) {
      m_Scale = canvas->ScaleFactor();
      Visit(*canvas->Owner().Rect(), nullptr, canvas->Owner().Name());
    }
  }

 private:
  Rect ToScreen(const Rect& r) const { return {r.x * m_Scale, r.y * m_Scale, r.width * m_Scale, r.height * m_Scale}; }

  void Add(Drawn::Kind kind, const Engine::RectTransform& rt, Rect canvasRect, const Rect* clip,
           const std::string& path, std::string content = {}) {
    Rect r = canvasRect;
    if (clip) r = Intersect(r, *clip);
    if (Empty(r)) return;
    items.push_back({kind, path, std::move(content), ToScreen(r), m_Order, m_Scale, &rt.Owner()});
  }

  // A text's drawn lines: from the first glyph's pen to the last glyph's
  // advance, and from the cap line to a little below the baseline (the
  // font's full ascent and descent hold spacing that no glyph fills).
  void AddText(Engine::Text& text, const Engine::RectTransform& rt, const Rect* clip, const std::string& path) {
    if (text.GetText().empty()) return;
    const Engine::TextLayoutResult& layout = text.Layout();
    const Rect box = rt.CanvasRect();
    const float top = box.y + box.height;
    for (const Engine::TextLine& line : layout.lines) {
      if (line.glyphCount == 0) continue;
      float x0 = 1e9f, x1 = -1e9f;
      for (std::uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount && g < layout.glyphs.size(); ++g) {
        x0 = std::min(x0, box.x + layout.glyphs[g].x);
        x1 = std::max(x1, box.x + layout.glyphs[g].x + layout.glyphs[g].advance);
      }
      if (!(x1 > x0)) continue;
      const float capTop = top - (line.baseline - layout.ascent * 0.8f);
      const float under = top - (line.baseline + layout.descent * 0.5f);
      Add(Drawn::Kind::Text, rt, Rect::FromMinMax({x0, under}, {x1, capTop}), clip, path, text.GetText());
    }
  }

  void Visit(const Engine::RectTransform& rt, const Rect* clip, const std::string& path) {
    const Engine::GameObject& go = rt.Owner();
    if (go.IsDestroyed() || !go.ActiveInHierarchy()) return;
    Rect local;
    if (const Engine::RectMask2D* mask = rt.GetMask(); mask && mask->IsActiveAndEnabled()) {
      local = clip ? Intersect(*clip, rt.CanvasRect()) : rt.CanvasRect();
      clip = &local;
    }
    if (Engine::Graphic* g = rt.GetGraphic(); g && g->IsActiveAndEnabled() && g->DrawnColor().a > 0) {
      ++m_Order;
      if (auto* text = dynamic_cast<Engine::Text*>(g)) {
        AddText(*text, rt, clip, path);
      } else if (auto* image = dynamic_cast<Engine::Image*>(g)) {
        const bool whole = image->GetType() != Engine::ImageType::Filled || image->FillAmount() >= 1;
        if (whole && !image->PreserveAspect() && image->DrawnColor().a >= 0.5f)
          Add(Drawn::Kind::Cover, rt, rt.CanvasRect(), clip, path);
      }
    }
    if (const auto* button = go.GetComponent<Engine::Button>(); button && button->IsActiveAndEnabled())
      Add(Drawn::Kind::Button, rt, rt.CanvasRect(), clip, path);
    for (Engine::Transform* child : rt.Children())
      if (const Engine::RectTransform* r = child->AsRect()) Visit(*r, clip, path + "/" + child->Owner().Name());
  }

  float m_Scale = 1;
  int m_Order = 0;
};

struct Options {
  // Texts closer than this (reference units) read as one.
  float textGap = 3;
  // Overlaps this small (reference units) between buttons are edges that meet.
  float buttonSlack = 1;
};

// Every problem of the interface as drawn now, one line each.
inline std::vector<std::string> Problems(Vector2 screen, Options options = {}) {
  Collector collector;
  collector.Collect();
  std::vector<Drawn> all = std::move(collector.items);
  // What a full-screen cover hides is not looked at.
  int firstShown = 0;
  for (const Drawn& d : all)
    if (d.kind == Drawn::Kind::Cover && Covers(d.rect, {0, 0, screen.x, screen.y}, 1.0f))
      firstShown = std::max(firstShown, d.order);
  std::vector<const Drawn*> texts, buttons, covers;
  for (const Drawn& d : all) {
    if (d.kind == Drawn::Kind::Cover) {
      covers.push_back(&d);
      continue;
    }
    if (d.order < firstShown) continue;
    // A full-screen catcher (a dimmer that closes its popup) lies under everything by design.
    if (d.kind == Drawn::Kind::Button && Covers(d.rect, {0, 0, screen.x, screen.y}, 1.0f)) continue;
    (d.kind == Drawn::Kind::Text ? texts : buttons).push_back(&d);
  }
  auto hiddenBetween = [&](const Drawn& below, const Drawn& above, const Rect& place) {
    for (const Drawn* c : covers)
      if (c->order > below.order && c->order < above.order && Covers(c->rect, place)) return true;
    return false;
  };

  std::vector<std::string> problems;
  const Rect screenRect{0, 0, screen.x, screen.y};
  auto outside = [&](const Drawn& d) {
    if (!Covers(screenRect, d.rect, 1.0f))
      problems.push_back("outside the screen: " + d.path + " " + Describe(d.rect) +
                         (d.content.empty() ? "" : " \"" + d.content + "\""));
  };
  for (const Drawn* t : texts) outside(*t);
  for (const Drawn* b : buttons) outside(*b);

  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const Drawn& a = *texts[i];
      const Drawn& b = *texts[j];
      if (a.object == b.object) continue;  // lines of one text
      const float gap = options.textGap * std::max(a.scale, b.scale) * 0.5f;
      const Rect place = Intersect(Grow(a.rect, gap, 0), Grow(b.rect, gap, 0));
      if (Empty(place)) continue;
      const Drawn& below = a.order < b.order ? a : b;
      const Drawn& above = a.order < b.order ? b : a;
      if (hiddenBetween(below, above, place)) continue;
      problems.push_back("texts overlap: " + a.path + " \"" + a.content + "\" " + Describe(a.rect) + " and " + b.path +
                         " \"" + b.content + "\" " + Describe(b.rect));
    }

  for (const Drawn* t : texts)
    for (const Drawn* b : buttons) {
      if (IsAncestor(b->object, t->object)) continue;  // its own label
      const float gap = options.textGap * b->scale;
      const Rect place = Intersect(Grow(t->rect, gap, gap), b->rect);
      if (Empty(place)) continue;
      const Drawn& below = t->order < b->order ? *t : *b;
      const Drawn& above = t->order < b->order ? *b : *t;
      if (hiddenBetween(below, above, place)) continue;
      problems.push_back("text over a button: " + t->path + " \"" + t->content + "\" " + Describe(t->rect) + " on " +
                         b->path + " " + Describe(b->rect));
    }

  // A button drawn over part of an unrelated opaque image (a grid cell, a
  // card) that neither holds it nor lies wholly under it.
  for (const Drawn* b : buttons)
    for (const Drawn* c : covers) {
      if (c->order >= b->order || c->order < firstShown) continue;
      if (IsAncestor(c->object, b->object) || IsAncestor(b->object, c->object)) continue;
      const float slack = options.buttonSlack * b->scale;
      const Rect place = Intersect(Grow(b->rect, -slack, -slack), Grow(c->rect, -slack, -slack));
      if (Empty(place) || Covers(c->rect, b->rect) || Covers(b->rect, c->rect)) continue;
      problems.push_back("button over part of an image: " + b->path + " " + Describe(b->rect) + " on " + c->path + " " +
                         Describe(c->rect));
    }

  for (std::size_t i = 0; i < buttons.size(); ++i)
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      const Drawn& a = *buttons[i];
      const Drawn& b = *buttons[j];
      if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
      const float slack = options.buttonSlack * std::max(a.scale, b.scale);
      const Rect place = Intersect(Grow(a.rect, -slack, -slack), Grow(b.rect, -slack, -slack));
      if (Empty(place)) continue;
      if (hiddenBetween(a.order < b.order ? a : b, a.order < b.order ? b : a, place)) continue;
      problems.push_back("buttons overlap: " + a.path + " " + Describe(a.rect) + " and " + b.path + " " +
                         Describe(b.rect));
    }
  return problems;
}

}  // namespace Velmora::Ossward::LayoutCheck
