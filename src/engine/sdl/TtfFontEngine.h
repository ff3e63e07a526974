#pragma once
// Real glyphs through SDL2_ttf (FreeType), with faces found by family and
// style through fontconfig, or by file name in the folders given (phones
// bundle their fonts). Needs TTF_Init only, not the video subsystem, so it
// measures and rasterises headless too.
//
// Metrics come from a large reference size and are returned per em, so
// layout is the same at every screen size. Rasterising keeps one SDL_ttf
// font per (face, pixel size, outline, synthetic bold).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/text/FontEngine.h"

typedef struct _TTF_Font TTF_Font;

namespace Velmora::Ossward::Engine {

class TtfFontEngine final : public IFontEngine {
 public:
  TtfFontEngine();
  ~TtfFontEngine() override;
  TtfFontEngine(const TtfFontEngine&) = delete;
  TtfFontEngine& operator=(const TtfFontEngine&) = delete;

  // False when SDL_ttf could not start (every Open then fails).
  bool Ready() const { return m_Ready; }
  // Folders searched for a face's file when fontconfig has no such family.
  void AddSearchFolder(std::filesystem::path folder) { m_Folders.push_back(std::move(folder)); }

  FontFaceId Open(const FontFaceSpec& spec) override;
  FaceMetrics Metrics(FontFaceId face) override;
  bool HasGlyph(FontFaceId face, char32_t c) override;
  float Advance(FontFaceId face, char32_t c, char32_t next) override;
  GlyphBitmap Rasterize(FontFaceId face, char32_t c, int pixelSize, bool bold, float outlinePx) override;

  // The file a face was opened from.
  const std::filesystem::path& FaceFile(FontFaceId face) const;

  // The file fontconfig gives for the family and style, only when the match
  // really is that family (fontconfig otherwise substitutes silently, which
  // would defeat per-glyph fallback). Empty with a message otherwise.
  static std::filesystem::path FindSystemFont(const std::string& family, const std::string& style, std::string& error);

  static constexpr int ReferenceSize = 256;

 private:
  struct Face {
    std::filesystem::path file;
    bool boldFace = false;  // the file itself is a bold cut
    TTF_Font* metrics = nullptr;
    FaceMetrics perEm;
  };
  Face* Get(FontFaceId face);
  TTF_Font* RasterFont(FontFaceId face, int pixelSize, int outline, bool synthBold);

  bool m_Ready = false;
  std::vector<std::filesystem::path> m_Folders;
  std::vector<Face> m_Faces;
  std::map<std::tuple<std::string, std::string, std::string>, FontFaceId> m_BySpec;
  std::map<std::tuple<FontFaceId, int, int, bool>, TTF_Font*> m_Raster;
};

}  // namespace Velmora::Ossward::Engine
