/*
 * Reads what the atlas builder must know about an SVG without parsing it as XML: its size, pivot,
 * border and pixels per unit, all from the root tag, and its sprite name from its path. The header
 * reader finds the root tag, splits it into attributes, then parses their values as numbers. A bad
 * size or viewBox rejects the picture, while a bad optional attribute only adds a note and leaves
 * the default. Nothing here keeps state, so calls may come in any order.
 */
#include "ArtSource.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace Velmora::Ossward::ArtBuild {
namespace {

// The opening tag of the root element: the first "<svg" outside comments,
// processing instructions and doctype declarations.
std::optional<std::string_view> RootTag(std::string_view doc) {
  std::size_t i = 0;
  while ((i = doc.find('<', i)) != std::string_view::npos) {
    if (doc.substr(i, 4) == "<!--") {
      const std::size_t end = doc.find("-->", i + 4);
      if (end == std::string_view::npos) return std::nullopt;
      i = end + 3;
      continue;
    }
    if (doc.substr(i, 2) == "<?" || doc.substr(i, 2) == "<!") {
      const std::size_t end = doc.find('>', i);
      if (end == std::string_view::npos) return std::nullopt;
      i = end + 1;
      continue;
    }
    // The character after "<svg" must end the name, so a root such as "<svgx>" is refused.
    if (doc.substr(i, 4) != "<svg" || i + 4 >= doc.size() ||
        !(std::isspace(static_cast<unsigned char>(doc[i + 4])) || doc[i + 4] == '>' || doc[i + 4] == '/'))
      return std::nullopt;  // the root is something else
    // A '>' inside a quoted value does not close the tag, so the open quote is tracked until its
    // match.
    char quote = 0;
    for (std::size_t j = i + 4; j < doc.size(); ++j) {
      const char c = doc[j];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return doc.substr(i + 4, j - i - 4);
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// The first of two equal names wins, since emplace never overwrites. An unquoted or unterminated
// value ends the scan, keeping what was read before it.
std::map<std::string, std::string, std::less<>> Attributes(std::string_view tag) {
  std::map<std::string, std::string, std::less<>> out;
  std::size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && (std::isspace(static_cast<unsigned char>(tag[i])) || tag[i] == '/')) ++i;
    const std::size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    const std::string name(tag.substr(nameStart, i - nameStart));
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') {
      if (!name.empty()) out.emplace(name, "");
      continue;
    }
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size()) break;
    const char quote = tag[i];
    if (quote != '"' && quote != '\'') break;
    const std::size_t end = tag.find(quote, i + 1);
    if (end == std::string_view::npos) break;
    out.emplace(name, std::string(tag.substr(i + 1, end - i - 1)));
    i = end + 1;
  }
  return out;
}

// Whitespace- or comma-separated plain numbers; none when any is malformed.
std::optional<std::vector<double>> Numbers(const std::string& text) {
  std::vector<double> out;
  const char* p = text.c_str();
  while (*p) {
    while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
    if (!*p) break;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    // "64px" fails here: strtod takes 64, then finds no number at "px". The finite check refuses
    // "inf", "nan" and overflowing values. Blank text yields an empty list rather than none, so
    // callers check the count.
    if (end == p || !std::isfinite(v)) return std::nullopt;
    out.push_back(v);
    p = end;
  }
  return out;
}

// "64" and "64.0" pass, "64.5" does not. The range is checked before the cast, so the value fits
// an int.
std::optional<int> WholePixels(const std::string& text) {
  auto n = Numbers(text);
  if (!n || n->size() != 1) return std::nullopt;
  const double v = (*n)[0];
  if (v != std::floor(v) || v < 1 || v > MaxSpriteSide) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

// On false, error holds the reason and out is untouched. Notes are appended one per line, each
// ending in a newline, because the caller splits them there.
bool ReadSvgHeader(std::string_view document, SvgHeader& out, std::string& error, std::string& notes) {
  const auto tag = RootTag(document);
  if (!tag) {
    error = "is not an SVG document (no root <svg> element)";
    return false;
  }
  const auto attrs = Attributes(*tag);
  auto get = [&](std::string_view key) -> const std::string* {
    auto it = attrs.find(key);
    return it == attrs.end() ? nullptr : &it->second;
  };
  const std::string* w = get("width");
  const std::string* h = get("height");
  if (!w || !h) {
    error = "has no width and height on its root <svg> element";
    return false;
  }
  const auto width = WholePixels(*w), height = WholePixels(*h);
  if (!width || !height) {
    error =
        "has size \"" + *w + "\" x \"" + *h + "\"; it needs whole pixels from 1 to " + std::to_string(MaxSpriteSide);
    return false;
  }
  const std::string* box = get("viewBox");
  const auto numbers = box ? Numbers(*box) : std::nullopt;
  // A 64 x 32 picture needs 0 0 64 32, with spaces or commas. A missing viewBox fails too.
  if (!numbers || numbers->size() != 4 || (*numbers)[0] != 0 || (*numbers)[1] != 0 || (*numbers)[2] != *width ||
      (*numbers)[3] != *height) {
    error = "has viewBox \"" + (box ? *box : std::string()) + "\"; it must be \"0 0 " + std::to_string(*width) + " " +
            std::to_string(*height) + "\" to match its size";
    return false;
  }
  out = SvgHeader{};
  out.width = *width;
  out.height = *height;
  if (const std::string* pivot = get("data-pivot")) {
    const auto n = Numbers(*pivot);
    if (n && n->size() == 2) {
      out.pivotX = (*n)[0];
      out.pivotY = (*n)[1];
    } else {
      notes += "data-pivot \"" + *pivot + "\" is not two numbers; the centre is used\n";
    }
  }
  if (const std::string* border = get("data-border")) {
    const auto n = Numbers(*border);
    // The order is left, bottom, right, top, so entries 0 and 2 share the width and 1 and 3 the
    // height. At width 64, left 20 with right 44 just fits; right 45 drops the whole border.
    const bool fits = n && n->size() == 4 && (*n)[0] >= 0 && (*n)[1] >= 0 && (*n)[2] >= 0 && (*n)[3] >= 0 &&
                      (*n)[0] + (*n)[2] <= *width && (*n)[1] + (*n)[3] <= *height;
    if (fits) {
      for (int k = 0; k < 4; ++k) out.border[k] = (*n)[static_cast<std::size_t>(k)];
    } else {
      notes += "data-border \"" + *border + "\" is not four non-negative numbers inside the image; no border is used\n";
    }
  }
  if (const std::string* ppu = get("data-ppu")) {
    const auto n = Numbers(*ppu);
    if (n && n->size() == 1 && (*n)[0] > 0) {
      out.ppu = (*n)[0];
    } else {
      notes += "data-ppu \"" + *ppu + "\" is not a positive number; 100 is used\n";
    }
  }
  return true;
}

// "rigs/hero/arm.svg" gives "rig_hero_arm"; any other depth under rigs gives an empty name, which
// the caller skips. Elsewhere the folder is dropped, so equal file names in two folders collide.
std::string SpriteNameFor(const std::filesystem::path& relative) {
  std::vector<std::string> parts;
  for (const auto& p : relative) parts.push_back(p.string());
  std::string stem = relative.stem().string();
  if (!parts.empty() && parts[0] == "rigs") {
    if (parts.size() != 3) return {};
    return "rig_" + parts[1] + "_" + stem;
  }
  return stem;
}

}  // namespace Velmora::Ossward::ArtBuild
