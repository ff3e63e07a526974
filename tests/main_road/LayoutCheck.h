#pragma once
// What a player would call a broken layout, read from the drawn interface:
// every visible text's glyph lines, every button and every image, in screen
// pixels and in draw order, clipped by the masks they are drawn under.
// Problems found:
//   - two texts whose glyph lines overlap or touch (nearer than a few units),
//     unless an opaque image drawn between them hides the place;
//   - a text over or against a button it does not belong to, two unrelated
//     buttons over each other, or a button over part of an unrelated image;
//   - a text or a button that reaches outside the screen;
//   - a text that an image drawn after it covers with opaque pixels (stars
//     over a tile's label);
//   - a text whose lines break inside a word;
//   - a text a mask cuts (part of a line shown, part hidden);
//   - a text that reads at under 3:1 against the pixels behind it, when a
//     picture of the frame without its texts is given (a text on a plate or
//     a dark outline reads on that; a text over bright clouds does not);
//   - a body or gate of the battlefield under the battle display.
// Everything drawn before the last opaque image covering the whole screen
// (a popup's dimmer, the result panel) is behind it and not checked again.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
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
  enum class Kind { Text, Button, Cover, Image };
  Kind kind = Kind::Text;
  std::string path;
  std::string content;  // a text's string
  Rect rect;            // screen pixels, y up, clipped
  int order = 0;        // draw order over all canvases
  float scale = 1;      // screen pixels per canvas unit
  const Engine::GameObject* object = nullptr;
  // Texts: the line before any mask, whether a word was split across
  // lines, the colour drawn, and whether it stands on a button that cannot
  // be pressed (a disabled look is dim on purpose).
  Rect unclipped;
  bool brokeWord = false;
  Engine::Color color;
  bool inactive = false;
  // Images: the picture itself and its rect on screen before any mask.
  const Engine::Image* image = nullptr;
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

  Drawn* Add(Drawn::Kind kind, const Engine::RectTransform& rt, Rect canvasRect, const Rect* clip,
             const std::string& path, std::string content = {}) {
    Rect r = canvasRect;
    if (clip) r = Intersect(r, *clip);
    if (Empty(r)) return nullptr;
    Drawn& d = items.emplace_back();
    d.kind = kind;
    d.path = path;
    d.content = std::move(content);
    d.rect = ToScreen(r);
    d.order = m_Order;
    d.scale = m_Scale;
    d.object = &rt.Owner();
    d.unclipped = ToScreen(canvasRect);
    return &d;
  }

  static bool OnInactiveButton(const Engine::GameObject& go) {
    for (const Engine::Transform* t = &go.GetTransform(); t; t = t->Parent())
      if (const auto* b = t->Owner().GetComponent<Engine::Button>(); b && b->IsActiveAndEnabled() && !b->Interactable())
        return true;
    return false;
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
      if (Drawn* d =
              Add(Drawn::Kind::Text, rt, Rect::FromMinMax({x0, under}, {x1, capTop}), clip, path, text.GetText())) {
        d->brokeWord = layout.brokeWord;
        d->color = text.DrawnColor();
        d->inactive = OnInactiveButton(rt.Owner());
      }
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
        if (whole)
          if (Drawn* d = Add(Drawn::Kind::Image, rt, rt.CanvasRect(), clip, path)) d->image = image;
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
  // The frame as drawn without any text, at a screen pixel (y up); when
  // set, every text's contrast with what lies behind it is checked.
  std::function<Engine::Color(float x, float y)> behind;
  float minContrast = 3;
};

// How opaque an image is at a screen point (y up): its colour's alpha
// times its sprite's, the sprite stretched over its rect (or fitted, when
// it keeps its aspect). Sliced pictures are read as if stretched: their
// middles and edges are what a text could lie under.
inline float AlphaAt(const Drawn& d, float x, float y) {
  const Engine::Image& image = *d.image;
  const float a = image.DrawnColor().a;
  const Engine::Sprite* sprite = image.ActiveSprite();
  const Engine::Texture* texture = sprite ? sprite->GetTexture() : nullptr;
  Rect r = d.unclipped;
  if (!texture || sprite->RectPx().width <= 0 || sprite->RectPx().height <= 0) return a;
  const float aspect = static_cast<float>(sprite->RectPx().width) / static_cast<float>(sprite->RectPx().height);
  if (image.PreserveAspect() && r.height > 0) {
    if (r.width / r.height > aspect)
      r = {r.x + (r.width - r.height * aspect) / 2, r.y, r.height * aspect, r.height};
    else
      r = {r.x, r.y + (r.height - r.width / aspect) / 2, r.width, r.width / aspect};
  }
  if (!(r.width > 0 && r.height > 0)) return 0;
  const float u = (x - r.x) / r.width, v = (y - r.y) / r.height;
  if (u < 0 || u > 1 || v < 0 || v > 1) return 0;
  const Engine::RectInt px = sprite->RectPx();
  const int tx = std::clamp(px.x + static_cast<int>(u * static_cast<float>(px.width)), px.x, px.x + px.width - 1);
  const int ty = std::clamp(px.y + static_cast<int>(v * static_cast<float>(px.height)), px.y, px.y + px.height - 1);
  return a * texture->GetPixel(tx, ty).a;
}

// Relative luminance and contrast ratio, as the accessibility guidelines define them.
inline float Luminance(Engine::Color c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
inline float Contrast(Engine::Color a, Engine::Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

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
    if (d.kind == Drawn::Kind::Image) continue;  // read by the pixel rules below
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

  // Rules on each text as a whole, once per text.
  std::vector<const Engine::GameObject*> seen;
  auto once = [&seen](const Drawn& t, int rule) {
    const auto* key = reinterpret_cast<const Engine::GameObject*>(reinterpret_cast<std::uintptr_t>(t.object) + rule);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
    seen.push_back(key);
    return true;
  };
  auto quoted = [](const Drawn& t) { return t.path + " \"" + t.content + "\" " + Describe(t.rect); };
  for (const Drawn* t : texts) {
    if (t->brokeWord && once(*t, 0)) problems.push_back("a word broken across lines: " + quoted(*t));
    const float cut = 1.0f;
    if ((t->rect.height < t->unclipped.height - cut || t->rect.width < t->unclipped.width - cut) && once(*t, 1))
      problems.push_back("text cut by a mask: " + quoted(*t) + " of " + Describe(t->unclipped));
  }

  // A text that an image drawn after it covers with opaque pixels.
  for (const Drawn* t : texts)
    for (const Drawn& d : all) {
      if (d.kind != Drawn::Kind::Image || d.order <= t->order || d.order < firstShown) continue;
      const Rect place = Intersect(t->rect, d.rect);
      if (Empty(place)) continue;
      int opaque = 0;
      constexpr int Columns = 12, Rows = 5;
      for (int i = 0; i < Columns; ++i)
        for (int j = 0; j < Rows; ++j) {
          const float x = place.x + place.width * (static_cast<float>(i) + 0.5f) / Columns;
          const float y = place.y + place.height * (static_cast<float>(j) + 0.5f) / Rows;
          if (AlphaAt(d, x, y) >= 0.8f) ++opaque;
        }
      // Two samples at least: a rounded corner's single pixel is an edge that meets.
      if (opaque >= 2)
        problems.push_back("text under an opaque image: " + quoted(*t) + " under " + d.path + " " + Describe(d.rect));
    }

  // Contrast with what lies behind, on most of the line: a text may cross a
  // bright star of a dark sky or a frame's thin line, not lie mostly over
  // clouds (three in five of the places behind it must read).
  // A text under a translucent shade drawn after it (a cooling slot) is dim
  // on purpose, as a disabled one is.
  auto shaded = [&](const Drawn& t) {
    for (const Drawn& d : all) {
      if (d.kind != Drawn::Kind::Image || d.order <= t.order || Empty(Intersect(t.rect, d.rect))) continue;
      const float a = d.image->DrawnColor().a;
      if (a >= 0.3f && a < 0.8f && !Covers(d.rect, {0, 0, screen.x, screen.y}, 1.0f)) return true;
    }
    return false;
  };
  if (options.behind)
    for (const Drawn* t : texts) {
      if (t->inactive || t->color.a < 0.1f || shaded(*t)) continue;
      std::vector<float> ratios;
      constexpr int Columns = 16, Rows = 3;
      for (int i = 0; i < Columns; ++i)
        for (int j = 0; j < Rows; ++j) {
          const float x = t->rect.x + t->rect.width * (static_cast<float>(i) + 0.5f) / Columns;
          const float y = t->rect.y + t->rect.height * (static_cast<float>(j) + 0.5f) / Rows;
          const Engine::Color back = options.behind(x, y);
          const float a = t->color.a;
          const Engine::Color fore{t->color.r * a + back.r * (1 - a), t->color.g * a + back.g * (1 - a),
                                   t->color.b * a + back.b * (1 - a), 1};
          ratios.push_back(Contrast(fore, back));
        }
      std::sort(ratios.begin(), ratios.end());
      const float low = ratios[ratios.size() * 2 / 5];
      if (low < options.minContrast && once(*t, 2)) {
        std::ostringstream ratio;
        ratio.precision(2);
        ratio << std::fixed << low;
        problems.push_back("text reads at " + ratio.str() + ":1 on what lies behind: " + quoted(*t));
      }
    }
  return problems;
}

// A body or gate of the battlefield, in screen pixels (y up).
struct Body {
  std::string name;
  Rect rect;
};

// Every body or gate that the battle display covers: its bars, buttons,
// slots and plates, all but the passing elements named (the mode hint,
// gone after a few seconds). A body that only touches the display's edge
// by a pixel or two is not covered.
inline std::vector<std::string> CoveredBodies(const std::vector<Body>& bodies, Vector2 screen,
                                              const std::vector<std::string>& passing = {}) {
  Collector collector;
  collector.Collect();
  std::vector<std::string> problems;
  for (const Drawn& d : collector.items) {
    if (d.path.rfind("BattleHud/", 0) != 0 || d.kind == Drawn::Kind::Text || d.kind == Drawn::Kind::Image) continue;
    if (Covers(d.rect, {0, 0, screen.x, screen.y}, 1.0f)) continue;
    bool skip = false;
    for (const std::string& p : passing) skip = skip || d.path.find(p) != std::string::npos;
    if (skip) continue;
    for (const Body& b : bodies) {
      const Rect place = Intersect(Grow(b.rect, -2, -2), d.rect);
      if (!Empty(place))
        problems.push_back("under the display: " + b.name + " " + Describe(b.rect) + " under " + d.path + " " +
                           Describe(d.rect));
    }
  }
  return problems;
}

}  // namespace Velmora::Ossward::LayoutCheck
