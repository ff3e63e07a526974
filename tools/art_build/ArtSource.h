#pragma once
// What the art build reads from one SVG source without rendering it: the
// sprite's name from its place in the tree, and the raster size, pivot,
// nine-slice border and pixels per unit from the root <svg> tag. Shared by
// the build and the content checker, so both judge a file the same way.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Ossward::ArtBuild {

struct SvgHeader {
  int width = 0, height = 0;          // pixels
  double pivotX = 0.5, pivotY = 0.5;  // normalised, from the bottom-left
  double border[4] = {0, 0, 0, 0};    // left, bottom, right, top, pixels
  double ppu = 100;
};

// The largest side a sprite may have: it must fit an atlas page with padding.
inline constexpr int MaxSpriteSide = 4096 - 4;

// Reads the root tag of an SVG document. False with a message (without the
// file's name) when the size is missing, not whole, non-positive, too large
// or disagrees with the viewBox. A malformed optional attribute keeps its
// default and adds a line to `notes`.
bool ReadSvgHeader(std::string_view document, SvgHeader& out, std::string& error, std::string& notes);

// "icon_x" for icons/icon_x.svg; "rig_<id>_<part>" for rigs/<id>/<part>.svg;
// empty when a rig part is not directly inside its rig's folder.
std::string SpriteNameFor(const std::filesystem::path& relativeToArt);

}  // namespace Velmora::Ossward::ArtBuild
