/*
 * Turns a parsed JSON document into a checked list of font faces and serves it through the asset
 * database, with which Load registers the type before asking for a font.
 */
#include "engine/text/FontAsset.h"

#include "engine/core/Assets.h"

namespace Velmora::Ossward::Engine {

bool FontAsset::FromJson(const Json::Value& document, FontAsset& into, std::string& error) {
  FontAsset fresh;
  if (auto r = Json::FromValue(document, fresh); !r) {
    error = r.message;
    return false;
  }
  if (fresh.faces.empty()) {
    error = "member \"faces\" must name at least one face";
    return false;
  }
  for (const auto* list : {&fresh.faces, &fresh.boldFaces}) {
    for (const FontFaceSpec& f : *list) {
      if (f.family.empty() && f.file.empty()) {
        error = "every face needs a \"family\" or a \"file\"";
        return false;
      }
    }
  }
  // Parsing went into a separate object, so a rejected document leaves `into` untouched; the name
  // is carried over because the document holds none.
  fresh.m_Name = std::move(into.m_Name);
  into = std::move(fresh);
  return true;
}

void FontAsset::Register() {
  static bool s_Done = false;
  if (s_Done) return;
  s_Done = true;
  Assets::RegisterType<FontAsset>("fonts", &FontAsset::FromJson);
}

const FontAsset* FontAsset::Load(std::string_view name) {
  Register();
  const FontAsset* font = Assets::Load<FontAsset>(name);
  if (font && font->m_Name.empty()) font->m_Name = std::string(name);
  return font;
}

}  // namespace Velmora::Ossward::Engine
