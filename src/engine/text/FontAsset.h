#pragma once
// A font as content: content/fonts/<name>.json lists the faces to try, in
// order, for each glyph, and the same for bold:
//   { "faces":     [ {"family": "NanumGothic", "file": "NanumGothic.ttf"},
//                    {"family": "DejaVu Sans", "file": "DejaVuSans.ttf"} ],
//     "boldFaces": [ {"family": "NanumGothic", "style": "Bold", "file": "NanumGothicBold.ttf"},
//                    {"family": "DejaVu Sans", "style": "Bold", "file": "DejaVuSans-Bold.ttf"} ] }
// A character the first face lacks comes from the next one that has it
// (NanumGothic has no check mark; DejaVu Sans has).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/text/FontEngine.h"

namespace Velmora::Ossward::Engine {

template <class V>
void VisitFields(FontFaceSpec& f, V& v) {
  v("family", f.family);
  v("style", f.style);
  v("file", f.file);
}

class FontAsset {
 public:
  FontAsset() = default;
  FontAsset(std::string name, std::vector<FontFaceSpec> faces, std::vector<FontFaceSpec> boldFaces = {})
      : m_Name(std::move(name)), faces(std::move(faces)), boldFaces(std::move(boldFaces)) {}

  const std::string& Name() const { return m_Name; }
  // Bold falls back to the regular faces when the asset lists none.
  const std::vector<FontFaceSpec>& Faces(bool bold) const { return bold && !boldFaces.empty() ? boldFaces : faces; }

  // Loads content/fonts/<name>.json through the asset database (cached).
  static const FontAsset* Load(std::string_view name);
  // Registers the "fonts" folder with the asset database; Load does it too.
  static void Register();
  // Validates a parsed document into `into`; false with a message otherwise.
  static bool FromJson(const Json::Value& document, FontAsset& into, std::string& error);

 private:
  template <class V>
  friend void VisitFields(FontAsset& f, V& v) {
    v("faces", f.faces);
    v("boldFaces", f.boldFaces);
  }
  // The asset database creates instances before it knows what they are
  // called, so Load names its result afterwards.
  mutable std::string m_Name;

 public:
  std::vector<FontFaceSpec> faces;
  std::vector<FontFaceSpec> boldFaces;
};

}  // namespace Velmora::Ossward::Engine
