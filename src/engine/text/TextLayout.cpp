/*
 * Turns UTF-8 text into lines and positioned glyphs. A request enters through LayoutText, is
 * looked up in the layouter's cache, and on a miss is decoded, shaped into per-em advances, then
 * placed into lines at one size or at several while a fitting size is searched. Decoding and
 * shaping do not depend on the size, so they run once per computed layout and only placing is
 * repeated. The engine and its layouter live in one process-wide state, and until Fonts::SetEngine
 * gives an engine LayoutText returns a shared empty result.
 */
#include "engine/text/TextLayout.h"

#include <cstring>
#include <memory>

#include "engine/core/Log.h"

namespace Velmora::Ossward::Engine {
namespace {

// Float comparisons of summed advances against a rect: a label that fits
// exactly must not be refused for a rounding crumb.
constexpr float FitSlack = 1e-3f;
// Auto-sized text is tried at the minimum size plus whole multiples of this step, and at the exact
// maximum.
constexpr float AutoSizeStep = 0.25f;

// Other blanks, such as the no-break space U+00A0, count as ordinary glyphs: a line neither breaks
// at them nor has them trimmed from its end.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// An alignment that is neither left nor right is centred by Place, and likewise for top and
// bottom, so a new TextAlign value has to be added to these helpers or it is centred.
bool HorizontalLeft(TextAlign a) {
  return a == TextAlign::TopLeft || a == TextAlign::Left || a == TextAlign::BottomLeft;
}
bool HorizontalRight(TextAlign a) {
  return a == TextAlign::TopRight || a == TextAlign::Right || a == TextAlign::BottomRight;
}
bool VerticalTop(TextAlign a) { return a == TextAlign::TopLeft || a == TextAlign::Top || a == TextAlign::TopRight; }
bool VerticalBottom(TextAlign a) {
  return a == TextAlign::BottomLeft || a == TextAlign::Bottom || a == TextAlign::BottomRight;
}

// The two members change together in SetEngine: the layouter is null exactly when the engine is.
// The engine is a plain pointer and is not deleted here.
struct State {
  IFontEngine* engine = nullptr;
  std::unique_ptr<TextLayouter> layouter;
};
State& S() {
  static State s;
  return s;
}

}  // namespace

// A malformed sequence yields U+FFFD for its first byte only and decoding resumes at the next
// byte, so valid text after it survives: E2 82 41 gives U+FFFD, U+FFFD, 'A'.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    int len = 0;
    char32_t c = 0;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      c = b & 0x07;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read. For
    // a whole one each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    bool ok = i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        c = (c << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    if (ok) {
      // Indexed by sequence length: the smallest code point that needs that many bytes. C0 80
      // decodes to 0, below 0x80, and is refused.
      static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
      if (c < minimum[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) ok = false;
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(c);
    i += len;
  }
  return out;
}

// The list is kept per font address and weight, in fallback order. An empty list is kept too, so
// failed faces are neither reopened nor warned about on each layout.
const std::vector<FontFaceId>& TextLayouter::Faces(const FontAsset& font, bool bold) {
  const FaceKey key{&font, bold};
  if (auto it = m_Faces.find(key); it != m_Faces.end()) return it->second;
  std::vector<FontFaceId> ids;
  for (const FontFaceSpec& spec : font.Faces(bold)) {
    const FontFaceId id = m_Engine.Open(spec);
    if (id == InvalidFace) {
      Log::Warning("Font \"" + font.Name() + "\": face \"" + spec.family + " " + spec.style +
                   "\" was not found; its glyphs come from the other faces");
      continue;
    }
    ids.push_back(id);
  }
  if (ids.empty()) Log::Warning("Font \"" + font.Name() + "\" has no face that can be opened; its texts stay empty");
  return m_Faces.emplace(key, std::move(ids)).first->second;
}

// `faces` must not be empty, because a character that no face has is given to the first one and
// marked missing. Line feeds stay in the output as break markers with no face and no advance,
// while carriage returns are dropped, so CR LF breaks once.
void TextLayouter::Shape(const std::u32string& text, const std::vector<FontFaceId>& faces, std::vector<Shaped>& out) {
  out.clear();
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c == U'\r') continue;
    if (c == U'\n') {
      out.push_back({c, InvalidFace, 0, false});
      continue;
    }
    FontFaceId face = InvalidFace;
    for (FontFaceId f : faces) {
      if (m_Engine.HasGlyph(f, c)) {
        face = f;
        break;
      }
    }
    const bool missing = face == InvalidFace;
    out.push_back({c, missing ? faces.front() : face, 0, missing});
  }
  // Advances need a second pass, since kerning depends on the face chosen for the following
  // character.
  for (std::size_t i = 0; i < out.size(); ++i) {
    Shaped& g = out[i];
    if (g.c == U'\n') continue;
    // Kerning only applies between glyphs drawn from the same face.
    const char32_t next = i + 1 < out.size() && out[i + 1].face == g.face && out[i + 1].c != U'\n' ? out[i + 1].c : 0;
    g.advanceEm = m_Engine.Advance(g.face, g.c, next);
  }
}

// Breaks the shaped text into lines at one size, then aligns them in the rect. Nothing is cut off:
// text that is too large keeps all its glyphs and only clears `fits`.
TextLayoutResult TextLayouter::Place(const std::vector<Shaped>& shaped, FaceMetrics m, float size, bool wrap,
                                     TextAlign align, Vector2 rect) const {
  TextLayoutResult r;
  r.fontSize = size;
  r.ascent = m.ascent * size;
  r.descent = m.descent * size;
  r.lineHeight = (m.ascent + m.descent + m.lineGap) * size;

  // Lines as ranges of `shaped`, before trimming.
  struct Range {
    std::size_t begin, end;
  };
  std::vector<Range> ranges;
  const float limit = rect.x + FitSlack;
  std::size_t lineStart = 0;
  std::size_t lastSpace = SIZE_MAX;
  float lineWidth = 0;
  auto widthOf = [&](std::size_t b, std::size_t e) {
    float w = 0;
    for (std::size_t k = b; k < e; ++k) w += shaped[k].advanceEm * size;
    return w;
  };
  auto skipLeadingSpaces = [&](std::size_t i) {
    while (i < shaped.size() && IsSpace(shaped[i].c)) ++i;
    return i;
  };
  for (std::size_t i = 0; i < shaped.size(); ++i) {
    const Shaped& g = shaped[i];
    if (g.c == U'\n') {
      ranges.push_back({lineStart, i});
      lineStart = i + 1;
      lastSpace = SIZE_MAX;
      lineWidth = 0;
      continue;
    }
    const float w = g.advanceEm * size;
    // Spaces never cause a break, so they may hang past the edge and are trimmed later. Requiring
    // i > lineStart puts at least one glyph on each wrapped line, even in a rect narrower than a
    // glyph.
    if (wrap && !IsSpace(g.c) && lineWidth + w > limit && i > lineStart) {
      // Break at the last space and carry the begun word down. With advances of 10 and a width of
      // 50, "aaa bbb" overflows at the second b: the first line is [0, 3), the next starts at 4
      // and already holds one b, 10 wide.
      if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
        ranges.push_back({lineStart, lastSpace});
        lineStart = skipLeadingSpaces(lastSpace + 1);
        lastSpace = SIZE_MAX;
        lineWidth = widthOf(lineStart, i);
      }
      // The word alone is wider than the rect: only now break inside it.
      if (lineWidth + w > limit && i > lineStart) {
        // Auto-sizing with keepWords rejects a size that sets this, even if the text fits the
        // rect.
        r.brokeWord = true;
        ranges.push_back({lineStart, i});
        lineStart = i;
        lineWidth = 0;
      }
    }
    if (IsSpace(g.c)) {
      if (wrap && i == lineStart && !ranges.empty() && shaped[i - 1].c != U'\n') {
        lineStart = i + 1;  // a wrapped line never starts with a space
        continue;
      }
      lastSpace = i;
    }
    lineWidth += w;
  }
  // The rest of the text is a line even when empty, so "a\n" is two lines high.
  if (!shaped.empty()) ranges.push_back({lineStart, shaped.size()});

  const std::size_t n = ranges.size();
  // The line gap counts between lines but not after the last: at size 10 with ascent 0.8, descent
  // 0.2 and gap 0.1, three lines take 2 * 11 + 10 = 32.
  r.height = n == 0 ? 0 : static_cast<float>(n - 1) * r.lineHeight + r.ascent + r.descent;
  // Text taller than the rect gets a negative top unless aligned to the top: 32 in a centred rect
  // of 20 starts at -6 and spills equally at both ends.
  float top = 0;
  if (VerticalBottom(align))
    top = rect.y - r.height;
  else if (!VerticalTop(align))
    top = (rect.y - r.height) * 0.5f;

  r.lines.reserve(n);
  r.glyphs.reserve(shaped.size());
  for (std::size_t li = 0; li < n; ++li) {
    std::size_t b = ranges[li].begin, e = ranges[li].end;
    // Trailing spaces are left out of the width, so they do not shift centred or right-aligned
    // lines. Leading spaces after a line feed are kept and do indent.
    std::size_t trimmed = e;
    while (trimmed > b && IsSpace(shaped[trimmed - 1].c)) --trimmed;
    TextLine line;
    line.width = widthOf(b, trimmed);
    line.baseline = top + r.ascent + static_cast<float>(li) * r.lineHeight;
    if (HorizontalRight(align))
      line.x = rect.x - line.width;
    else if (!HorizontalLeft(align))
      line.x = (rect.x - line.width) * 0.5f;
    line.firstGlyph = static_cast<std::uint32_t>(r.glyphs.size());
    float pen = line.x;
    for (std::size_t k = b; k < trimmed; ++k) {
      const Shaped& g = shaped[k];
      const float adv = g.advanceEm * size;
      // Spaces move the pen but produce no glyph, so glyphCount can be less than the characters on
      // the line.
      if (!IsSpace(g.c)) r.glyphs.push_back({g.c, g.face, pen, line.baseline, adv, g.missing});
      pen += adv;
    }
    line.glyphCount = static_cast<std::uint32_t>(r.glyphs.size()) - line.firstGlyph;
    if (line.width > r.width) r.width = line.width;
    r.lines.push_back(line);
  }
  r.fits = r.width <= limit && r.height <= rect.y + FitSlack;
  return r;
}

TextLayoutResult TextLayouter::LayoutUncached(const TextLayoutRequest& q) {
  ++m_Computed;
  TextLayoutResult empty;
  empty.fontSize = q.autoSize ? q.maxSize : q.size;
  if (!q.font) return empty;
  const std::vector<FontFaceId>& faces = Faces(*q.font, q.bold);
  if (faces.empty()) return empty;
  // Line height comes from the first face alone, so a character from a fallback face does not
  // change the spacing.
  const FaceMetrics metrics = m_Engine.Metrics(faces.front());

  std::vector<Shaped> shaped;
  Shape(DecodeUtf8(q.utf8), faces, shaped);

  if (!q.autoSize) return Place(shaped, metrics, q.size, q.wrap, q.align, q.rectSize);

  const float lo = q.minSize;
  const float hi = q.maxSize < lo ? lo : q.maxSize;
  auto fits = [&q](const TextLayoutResult& r) { return r.fits && !(q.keepWords && r.brokeWord); };
  // The maximum is tried first: it ends the search at once for text with room to spare, and it
  // need not be a multiple of the step above the minimum.
  TextLayoutResult best = Place(shaped, metrics, hi, q.wrap, q.align, q.rectSize);
  if (fits(best)) return best;
  // Sizes searched are lo + k * step; the largest that fits wins, and when
  // none does the text stays at lo and overflows.
  int low = 0, high = static_cast<int>((hi - lo) / AutoSizeStep);
  // The maximum has already failed, so it is left out: from 10 to 12, `high` drops from 8 to 7 and
  // the search ends at 11.75. With equal limits it becomes -1 and the loop is skipped.
  if (lo + static_cast<float>(high) * AutoSizeStep >= hi) --high;
  int found = -1;
  while (low <= high) {
    // Halving the range relies on smaller sizes fitting whenever a larger one does.
    const int mid = low + (high - low) / 2;
    if (fits(Place(shaped, metrics, lo + static_cast<float>(mid) * AutoSizeStep, q.wrap, q.align, q.rectSize))) {
      found = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  const float size = found < 0 ? lo : lo + static_cast<float>(found) * AutoSizeStep;
  return Place(shaped, metrics, size, q.wrap, q.align, q.rectSize);
}

// The key is the raw bytes of a fixed-size head followed by the text, so any request field that
// affects the layout must be part of it. The font counts by address, not by content.
std::shared_ptr<const TextLayoutResult> TextLayouter::Layout(const TextLayoutRequest& q) {
  struct KeyHead {
    const FontAsset* font;
    float size, minSize, maxSize, w, h;
    std::uint8_t autoSize, wrap, bold, align;
  } head{};
  std::memset(&head, 0, sizeof head);  // padding bytes become part of the key
  head.font = q.font;
  // Sizes the chosen mode ignores are zeroed, so requests differing only in those share an entry.
  head.size = q.autoSize ? 0 : q.size;
  head.minSize = q.autoSize ? q.minSize : 0;
  head.maxSize = q.autoSize ? q.maxSize : 0;
  head.w = q.rectSize.x;
  head.h = q.rectSize.y;
  head.autoSize = q.autoSize;
  head.wrap = static_cast<std::uint8_t>((q.wrap ? 1 : 0) | (q.keepWords ? 2 : 0));
  head.bold = q.bold;
  head.align = static_cast<std::uint8_t>(q.align);
  std::string key(reinterpret_cast<const char*>(&head), sizeof head);
  key.append(q.utf8);
  if (auto it = m_Cache.find(key); it != m_Cache.end()) return it->second;
  // A full cache is dropped whole. Results already handed out stay valid through their shared
  // pointers.
  if (m_Cache.size() >= MaxCacheEntries) m_Cache.clear();
  auto result = std::make_shared<const TextLayoutResult>(LayoutUncached(q));
  m_Cache.emplace(std::move(key), result);
  return result;
}

// Gives the width of the widest line, without trailing spaces, in a rect too large to force a
// wrap. It bypasses the layout cache, so each call shapes the text again.
float TextLayouter::MeasureWidth(std::string_view utf8, const FontAsset& font, float size, bool bold) {
  TextLayoutRequest q;
  q.utf8 = utf8;
  q.font = &font;
  q.size = size;
  q.bold = bold;
  q.rectSize = {1e30f, 1e30f};
  return LayoutUncached(q).width;
}

// Lists each character that no opened face has once, in order of first appearance. If no face
// could be opened, every character except spaces and line breaks is listed.
std::u32string TextLayouter::MissingGlyphs(std::string_view utf8, const FontAsset& font, bool bold) {
  std::u32string missing;
  const std::vector<FontFaceId>& faces = Faces(font, bold);
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c == U'\n' || c == U'\r' || IsSpace(c) || missing.find(c) != std::u32string::npos) continue;
    bool found = false;
    for (FontFaceId f : faces) {
      if (m_Engine.HasGlyph(f, c)) {
        found = true;
        break;
      }
    }
    if (!found) missing.push_back(c);
  }
  return missing;
}

namespace Fonts {
void SetEngine(IFontEngine* engine) {
  // Setting the same engine again keeps the caches. Another engine gets a new layouter, because
  // face ids and cached layouts belong to the engine that produced them.
  if (S().engine == engine) return;
  S().engine = engine;
  S().layouter = engine ? std::make_unique<TextLayouter>(*engine) : nullptr;
}
IFontEngine* Engine() { return S().engine; }
TextLayouter* Layouter() { return S().layouter.get(); }
}  // namespace Fonts

std::shared_ptr<const TextLayoutResult> LayoutText(const TextLayoutRequest& request) {
  if (TextLayouter* l = Fonts::Layouter()) return l->Layout(request);
  static bool s_Warned = false;
  if (!s_Warned) {
    s_Warned = true;
    Log::Warning("Text was laid out before a font engine was set; it stays empty");
  }
  static const auto s_Empty = std::make_shared<const TextLayoutResult>();
  return s_Empty;
}

}  // namespace Velmora::Ossward::Engine
