/*
 * Turns text and settings into a cached layout and emits that layout as quads and glyph
 * references. A setter that changes a value goes through Dirty, which flags the layout as stale
 * and queues the text with UiSystem at most once until the next refresh. RefreshLayout, run by the
 * layout pass or by a read through Layout, rebuilds the cache only when it is stale, absent or
 * made for another rect size. Populate draws from that same cache.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "common/Numeric.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine {

// While the text is inactive only m_Dirty is set; OnEnable queues it later.
void Text::Dirty() {
  m_Dirty = true;
  if (!m_Queued && IsActiveAndEnabled()) {
    m_Queued = true;
    UiSystem::MarkTextDirty(*this);
  }
}

void Text::SetText(std::string utf8) {
  if (utf8 == m_Text) return;
  m_Text = std::move(utf8);
  Dirty();
}

namespace {

// "{i}" or "{i:fmt}"; "{{" and "}}" are literal braces; a placeholder with a
// bad index or an unclosed brace stays as written.
std::string FormatArgument(float v, std::string_view numberFormat) {
  // Whole values print as integers whatever their type was at the call.
  if (numberFormat.empty() && std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15f)
    return NumberFormat::Plain(static_cast<std::int64_t>(v));
  return NumberFormat::Format(v, numberFormat);
}
// Stays in integers throughout, so large values don't pass through a float.
std::string FormatArgument(std::int64_t v, std::string_view numberFormat) {
  return NumberFormat::Format(v, numberFormat);
}

// One left-to-right pass. For "{1:00}" inner is "1:00", which splits at the colon into index "1"
// and number format "00". The output is cleared first, so format must not view the same buffer.
template <class Arg>
void ComposeInto(std::string& out, std::string_view format, const Arg* args, int count) {
  out.clear();
  std::size_t i = 0;
  while (i < format.size()) {
    const char ch = format[i];
    // Tested before the placeholder branch, or "{{" would be read as an opening brace. A single
    // '}' falls through and is copied.
    if ((ch == '{' || ch == '}') && i + 1 < format.size() && format[i + 1] == ch) {
      out.push_back(ch);
      i += 2;
      continue;
    }
    if (ch != '{') {
      out.push_back(ch);
      ++i;
      continue;
    }
    const std::size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    const std::string_view inner = format.substr(i + 1, close - i - 1);
    const std::size_t colon = inner.find(':');
    // Without a colon, find gives npos and substr takes all of inner as the index.
    const std::string_view index = inner.substr(0, colon);
    const std::string_view numberFormat =
        colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
    int n = -1;
    if (!index.empty() && index.size() <= 2) {
      n = 0;
      // A non-digit drives n so far below zero that one more digit can't bring it back: "x1" gives
      // -1000, then -9999. The range check below then rejects it.
      for (char d : index) n = d >= '0' && d <= '9' ? n * 10 + (d - '0') : -1000;
    }
    if (n < 0 || n >= count) {
      out.append(format.substr(i, close - i + 1));
    } else {
      out.append(FormatArgument(args[n], numberFormat));
    }
    i = close + 1;
  }
}

}  // namespace

void Text::SetFormatted(std::string_view format, const float* args, int count) {
  ComposeInto(m_Scratch, format, args, count);
  if (m_Scratch == m_Text) return;
  // Swapping keeps both allocations; m_Scratch now holds the old text, which the next compose
  // clears.
  m_Text.swap(m_Scratch);
  Dirty();
}
void Text::SetFormatted(std::string_view format, const std::int64_t* args, int count) {
  ComposeInto(m_Scratch, format, args, count);
  if (m_Scratch == m_Text) return;
  m_Text.swap(m_Scratch);
  Dirty();
}

void Text::SetText(std::string_view format, float a0) {
  const float args[] = {a0};
  SetFormatted(format, args, 1);
}
void Text::SetText(std::string_view format, float a0, float a1) {
  const float args[] = {a0, a1};
  SetFormatted(format, args, 2);
}
void Text::SetText(std::string_view format, float a0, float a1, float a2) {
  const float args[] = {a0, a1, a2};
  SetFormatted(format, args, 3);
}
void Text::SetWholeNumbers(std::string_view format, std::int64_t a0, std::int64_t a1) {
  const std::int64_t args[] = {a0, a1};
  SetFormatted(format, args, 2);
}

// Fonts compare by pointer, so only a different asset pointer triggers a new layout.
#define OSSWARD_TEXT_SETTER(Name, Type, field) \
  void Text::Set##Name(Type v) {               \
    if ((field) == v) return;                  \
    (field) = v;                               \
    Dirty();                                   \
  }
OSSWARD_TEXT_SETTER(Font, const FontAsset*, m_Font)
OSSWARD_TEXT_SETTER(FontSize, float, m_Size)
OSSWARD_TEXT_SETTER(AutoSize, bool, m_AutoSize)
OSSWARD_TEXT_SETTER(FontSizeMin, float, m_Min)
OSSWARD_TEXT_SETTER(FontSizeMax, float, m_Max)
OSSWARD_TEXT_SETTER(Alignment, TextAlign, m_Align)
OSSWARD_TEXT_SETTER(WordWrap, bool, m_Wrap)
OSSWARD_TEXT_SETTER(KeepWords, bool, m_KeepWords)
OSSWARD_TEXT_SETTER(Bold, bool, m_Bold)
#undef OSSWARD_TEXT_SETTER

TextLayoutRequest Text::Request(Vector2 rectSize) const {
  TextLayoutRequest q;
  q.utf8 = m_Text;
  q.font = m_Font;
  q.size = m_Size;
  q.minSize = m_Min;
  q.maxSize = m_Max;
  q.autoSize = m_AutoSize;
  q.wrap = m_Wrap;
  q.keepWords = m_KeepWords;
  q.bold = m_Bold;
  q.align = m_Align;
  q.rectSize = rectSize;
  return q;
}

void Text::RefreshLayout() {
  // Cleared even when nothing needs laying out, so that a later change can queue again. If an
  // on-demand read gets here first, the text may still be in the queue; UiSystem ignores the
  // second add.
  m_Queued = false;
  const RectTransform* rt = GetRectTransform();
  const Vector2 size = rt ? rt->CanvasRect().Size() : Vector2{};
  if (!m_Dirty && m_Layout && size == m_LaidOutSize) return;
  m_Layout = LayoutText(Request(size));
  m_LaidOutSize = size;
  m_Dirty = false;
}

// The reference is only good until a later refresh replaces m_Layout, so don't hold it across
// changes.
const TextLayoutResult& Text::Layout() {
  RefreshLayout();
  return *m_Layout;
}

float Text::ResolvedFontSize() { return Layout().fontSize; }

// Measures with a separate request and leaves the cached layout alone; every call lays out anew.
Vector2 Text::PreferredSize() {
  TextLayoutRequest q = Request({1e30f, 1e30f});
  q.autoSize = false;
  q.wrap = false;
  if (m_AutoSize) q.size = m_Max;
  const auto r = LayoutText(q);
  return {r->width, r->height};
}

void Text::Populate(UiDrawContext& ctx) {
  const TextLayoutResult& r = Layout();
  if (r.glyphs.empty()) return;
  const RectTransform* rt = GetRectTransform();
  const Rect rect = rt->CanvasRect();
  const float top = rect.y + rect.height;
  const Vertex c = UiDrawContext::Colored(DrawnColor());
  const int pixelSize = RoundToEven(r.fontSize * ctx.scale);
  DrawItem& item = ctx.list.Begin(DrawItem::Kind::Text, nullptr, ctx.clip);
  for (const PlacedGlyph& g : r.glyphs) {
    const float x0 = rect.x + g.x, x1 = x0 + g.advance;
    // Baselines count down from the rect's top while canvas y grows upward. With top 150, baseline
    // 20, ascent 15 and descent 5, the quad spans y 125 to 145.
    const float y0 = top - (g.baseline + r.descent), y1 = top - (g.baseline - r.ascent);
    ctx.list.AddQuad(item, ctx.MakeVertex({x0, y1}, {0, 1}, c), ctx.MakeVertex({x1, y1}, {1, 1}, c),
                     ctx.MakeVertex({x1, y0}, {1, 0}, c), ctx.MakeVertex({x0, y0}, {0, 0}, c));
    GlyphRef ref;
    ref.face = g.face;
    ref.codepoint = g.codepoint;
    ref.pixelSize = pixelSize;
    ref.bold = m_Bold;
    ref.penX = (rect.x + g.x) * ctx.scale;
    // Flipped to count down from the screen top: with scale 2 and height 1080, the same glyph
    // gives 1080 - 130 * 2 = 820.
    ref.baselineY = ctx.screenHeight - (top - g.baseline) * ctx.scale;
    ctx.list.glyphs.push_back(ref);
    ++item.glyphCount;
  }
}

void Text::OnEnable() {
  Graphic::OnEnable();
  UiSystem::Detail::Register(*this);
  // A leftover flag would make Dirty skip the queue.
  m_Queued = false;
  Dirty();
}

void Text::OnDisable() {
  Graphic::OnDisable();
  UiSystem::Detail::Unregister(*this);
  // Unregister also took the text out of the dirty queue, so the flag must match.
  m_Queued = false;
}

}  // namespace Velmora::Ossward::Engine
