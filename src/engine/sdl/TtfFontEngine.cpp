/*
 * Finds font files, measures them and turns single glyphs into tightly cropped alpha bitmaps with
 * SDL_ttf. Open resolves a spec to a file and hands back an index into m_Faces; the measuring and
 * drawing methods take that index. Measurements come from one unhinted font per face, opened at
 * ReferenceSize and scaled to per-em values, while Rasterize draws from separate lightly hinted
 * fonts cached by size, outline and boldness. Failed lookups and failed opens are cached like
 * successes. The engine count and the fontconfig flag are shared by all instances, with no lock
 * here.
 */
#include "engine/sdl/TtfFontEngine.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"

namespace Velmora::Ossward::Engine {
namespace {
// Sizes are compared first, so std::equal cannot read past the end of b.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char may hold for bytes
           // above 127.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
// Engines alive; fontconfig is shut down with the last one so that its
// configuration is not left behind (the sanitiser build counts it a leak).
int s_Engines = 0;
// Set by the first lookup that starts fontconfig, so the last destructor calls FcFini only when
// there is something to shut down.
bool s_FontconfigStarted = false;

// A substring test: "SemiBold" and "Bold Italic" both count as bold.
bool IsBoldStyle(const std::string& style) {
  std::string s = style;
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return s.find("bold") != std::string::npos;
}
}  // namespace

TtfFontEngine::TtfFontEngine() {
  // Counted even if SDL_ttf fails to start, because the destructor takes one off regardless.
  ++s_Engines;
  m_Ready = TTF_Init() == 0;
  if (!m_Ready) Log::Warning(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

TtfFontEngine::~TtfFontEngine() {
  // The shared atlas and the global engine pointer let go of this engine first; then the fonts are
  // closed, which has to happen before TTF_Quit.
  GlyphAtlas::ResetShared(this);
  if (Fonts::Engine() == this) Fonts::SetEngine(nullptr);
  for (auto& [key, font] : m_Raster) TTF_CloseFont(font);
  for (Face& f : m_Faces)
    if (f.metrics) TTF_CloseFont(f.metrics);
  if (m_Ready) TTF_Quit();
  if (--s_Engines == 0 && s_FontconfigStarted) {
    FcFini();
    s_FontconfigStarted = false;
  }
}

std::filesystem::path TtfFontEngine::FindSystemFont(const std::string& family, const std::string& style,
                                                    std::string& error) {
  if (family.empty()) {
    error = "no family given";
    return {};
  }
  if (!s_FontconfigStarted && !FcInit()) {
    error = "fontconfig could not start";
    return {};
  }
  s_FontconfigStarted = true;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Only the weight follows the style: the slant requested is roman even for an italic style.
  FcPatternAddInteger(pattern, FC_WEIGHT, IsBoldStyle(style) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  // Both substitutions must run before FcFontMatch: the first applies the configuration's rules,
  // the second fills in whatever the pattern still leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::filesystem::path file;
  // Fontconfig answers with its closest font even when the family is not installed, so a match
  // counts only if it carries the requested name. A font can list several family names, hence the
  // loop over the index.
  if (match) {
    bool sameFamily = false;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
      if (EqualsIgnoreCase(reinterpret_cast<const char*>(value), family)) sameFamily = true;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
      file = reinterpret_cast<const char*>(value);
    // The strings read through `value` belong to the match, so the path is copied out before this.
    FcPatternDestroy(match);
  }
  if (file.empty()) error = "fontconfig has no family \"" + family + "\"";
  return file;
}

FontFaceId TtfFontEngine::Open(const FontFaceSpec& spec) {
  // The spec as given is the key, so a repeated request skips the search, and a failed one returns
  // InvalidFace without a second warning.
  const auto key = std::make_tuple(spec.family, spec.style, spec.file);
  if (auto it = m_BySpec.find(key); it != m_BySpec.end()) return it->second;
  FontFaceId id = InvalidFace;
  std::string why = "SDL_ttf is not running";
  if (m_Ready) {
    std::filesystem::path file = FindSystemFont(spec.family, spec.style, why);
    if (file.empty() && !spec.file.empty()) {
      const std::filesystem::path name(spec.file);
      // A bare file name only: content never chooses a path outside the font folders.
      if (name.filename() == name && name != "." && name != "..") {
        for (const auto& folder : m_Folders) {
          // With an error code, a folder that cannot be read counts as not having the file instead
          // of throwing.
          std::error_code ec;
          if (std::filesystem::is_regular_file(folder / name, ec)) {
            file = folder / name;
            break;
          }
        }
      }
      if (file.empty()) why += "; no file \"" + spec.file + "\" in the font folders";
    }
    if (!file.empty()) {
      // Different specs may resolve to the same file; they then share one face and one id.
      for (std::size_t i = 0; i < m_Faces.size(); ++i)
        if (m_Faces[i].file == file) id = static_cast<FontFaceId>(i);
      if (id == InvalidFace) {
        TTF_Font* f = TTF_OpenFont(file.string().c_str(), ReferenceSize);
        if (!f) {
          why = "SDL_ttf cannot open " + file.string() + ": " + TTF_GetError();
        } else {
          TTF_SetFontHinting(f, TTF_HINTING_NONE);  // hinting would bend the per-em advances
          TTF_SetFontKerning(f, 1);
          Face face;
          face.file = file;
          face.metrics = f;
          const char* styleName = TTF_FontFaceStyleName(f);
          // Either the style flag or the style name is enough. Rasterize relies on this to avoid
          // emboldening a face that is already bold.
          face.boldFace = (TTF_GetFontStyle(f) & TTF_STYLE_BOLD) != 0 || (styleName && IsBoldStyle(styleName));
          const float r = static_cast<float>(ReferenceSize);
          face.perEm.ascent = static_cast<float>(TTF_FontAscent(f)) / r;
          // SDL_ttf gives the descent as a negative number; it is stored positive. At a reference
          // size of 100, -24 would become 0.24.
          face.perEm.descent = static_cast<float>(-TTF_FontDescent(f)) / r;
          face.perEm.lineGap = static_cast<float>(std::max(0, TTF_FontLineSkip(f) - TTF_FontHeight(f))) / r;
          // Ids are positions in this vector, so faces must not be reordered. Growing it
          // invalidates pointers obtained from Get.
          m_Faces.push_back(std::move(face));
          id = static_cast<FontFaceId>(m_Faces.size() - 1);
        }
      }
    }
  }
  if (id == InvalidFace) Log::Warning("Font face \"" + spec.family + "\" (" + spec.style + ") not available: " + why);
  m_BySpec.emplace(key, id);
  return id;
}

TtfFontEngine::Face* TtfFontEngine::Get(FontFaceId face) {
  if (face < 0 || static_cast<std::size_t>(face) >= m_Faces.size()) return nullptr;
  return &m_Faces[static_cast<std::size_t>(face)];
}

const std::filesystem::path& TtfFontEngine::FaceFile(FontFaceId face) const {
  static const std::filesystem::path s_None;
  return face >= 0 && static_cast<std::size_t>(face) < m_Faces.size() ? m_Faces[static_cast<std::size_t>(face)].file
                                                                      : s_None;
}

FaceMetrics TtfFontEngine::Metrics(FontFaceId face) {
  const Face* f = Get(face);
  return f ? f->perEm : FaceMetrics{};
}

bool TtfFontEngine::HasGlyph(FontFaceId face, char32_t c) {
  const Face* f = Get(face);
  return f && TTF_GlyphIsProvided32(f->metrics, static_cast<Uint32>(c)) != 0;
}

// Width in ems, including kerning towards `next`; 0 for `next` means no following character. At a
// reference size of 100, an advance of 60 with a kern of -5 would give 0.55.
float TtfFontEngine::Advance(FontFaceId face, char32_t c, char32_t next) {
  const Face* f = Get(face);
  if (!f) return 0;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(f->metrics, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
  int kern = 0;
  if (next != 0) kern = TTF_GetFontKerningSizeGlyphs32(f->metrics, static_cast<Uint32>(c), static_cast<Uint32>(next));
  return static_cast<float>(advance + kern) / static_cast<float>(ReferenceSize);
}

TTF_Font* TtfFontEngine::RasterFont(FontFaceId face, int pixelSize, int outline, bool synthBold) {
  // Outline and style are settings of the TTF_Font itself, so each combination gets its own font
  // rather than switching a shared one.
  const auto key = std::make_tuple(face, pixelSize, outline, synthBold);
  if (auto it = m_Raster.find(key); it != m_Raster.end()) return it->second;
  const Face* f = Get(face);
  TTF_Font* font = f ? TTF_OpenFont(f->file.string().c_str(), pixelSize) : nullptr;
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontOutline(font, outline);
    if (synthBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  m_Raster.emplace(key, font);  // a failure is remembered too
  return font;
}

GlyphBitmap TtfFontEngine::Rasterize(FontFaceId face, char32_t c, int pixelSize, bool bold, float outlinePx) {
  GlyphBitmap out;
  const Face* f = Get(face);
  if (!f || pixelSize <= 0) return out;
  // Clamped before the cache lookup, so every larger size shares the 1024 font.
  pixelSize = std::min(pixelSize, 1024);
  // Rounded to whole pixels: 2.6 becomes 3, and a negative width becomes 0.
  const int outline = static_cast<int>(std::clamp(std::lround(outlinePx), 0L, 256L));
  // Bold comes from the bold cut; only a face without one is emboldened.
  TTF_Font* font = RasterFont(face, pixelSize, outline, bold && !f->boldFace);
  if (!font) return out;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  // Set before drawing, so a blank glyph such as a space still carries its advance.
  if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) == 0)
    out.advancePx = static_cast<float>(advance);
  SDL_Surface* s = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
  if (!s) return out;
  // alphaAt needs 32-bit pixels with alpha in the top byte. When no conversion is needed, argb is
  // s itself, which is why the clean-up compares them before freeing.
  SDL_Surface* argb =
      s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) {
    SDL_FreeSurface(s);
    return out;
  }
  SDL_LockSurface(argb);
  auto alphaAt = [&](int x, int y) {
    // The pitch is in bytes, so the row is found before the cast to Uint32.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    return static_cast<std::uint8_t>(row[x] >> 24);
  };
  // The box starts inside out; if no pixel has any alpha, x1 stays -1 and the bitmap is left
  // empty.
  int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 >= x0 && y1 >= y0) {
    // SDL_ttf draws the glyph with its pen at x = outline (shifted right when
    // the glyph reaches left of the pen) and its baseline at the font's
    // ascent less the outline, which SDL_ttf counts twice in the ascent.
    const int penX = std::max(0, -minx) + outline;
    const int baseline = TTF_FontAscent(font) - outline;
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    // With minx = -2 and an outline of 3 the pen is at 5; if the first inked column is 4, the
    // bearing is -1.
    out.bearingX = x0 - penX;
    // Measured upwards from the baseline to the top inked row: ascent 40, outline 3 and y0 = 7
    // give 30.
    out.bearingY = baseline - y0;
    // Rows are packed at exactly `width` bytes, without the surface's padding.
    out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
            alphaAt(x0 + x, y0 + y);
  }
  SDL_UnlockSurface(argb);
  if (argb != s) SDL_FreeSurface(argb);
  SDL_FreeSurface(s);
  return out;
}

}  // namespace Velmora::Ossward::Engine
