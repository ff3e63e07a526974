#pragma once
// Checks a content folder the way the game will read it: every asset loads,
// every reference resolves, and every authored value is inside the limits the
// game's rules rely on. Each problem is one line naming the file and member.

#include <filesystem>
#include <string>
#include <vector>

namespace Velmora::Ossward::Tools {

// Every problem found under `contentRoot`, in a stable order; empty when the
// content is sound. Resets the asset database to that root. `builtArt`, when
// given, is the folder the art build wrote (its ArtCatalog and atlases),
// checked against the SVG sources under contentRoot/art.
std::vector<std::string> CheckContent(const std::filesystem::path& contentRoot,
                                      const std::filesystem::path& builtArt = {});

}  // namespace Velmora::Ossward::Tools
