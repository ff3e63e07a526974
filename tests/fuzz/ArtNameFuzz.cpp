// libFuzzer target for the art catalogue's names: the input is split into
// lines, which become sprite names, image names and rig ids. Every lookup
// must find the last entry of its name (or none), and every image name that
// survives the check must resolve below the art folder. Seeds:
// tests/fuzz/corpus/art_name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/ArtCatalog.h"
#include "data/ContentLoader.h"
#include "engine/core/Assets.h"
#include "fuzz/FuzzSupport.h"

using namespace Velmora::Ossward;

namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// Whether `file` lies inside `folder`, judged on the paths alone.
bool Below(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const auto relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
  if (relative.empty() || relative.is_absolute()) return false;
  for (const auto& part : relative)
    if (part == "..") return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool s_Rooted = [] {
    Engine::Assets::SetContentRoot(Fuzz::Scratch() / "content");
    return true;
  }();
  (void)s_Rooted;
  const std::vector<std::string> lines = Lines(Fuzz::AsText(data, size));
  Data::ArtCatalog art;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    Data::SpriteEntry sprite;
    sprite.name = lines[i];
    sprite.image = lines[i + 1];
    art.sprites.push_back(sprite);
    art.rigs.push_back({lines[i + 1], {}, {}});
  }
  art.RefuseBadImageNames();
  const std::filesystem::path folder = Engine::Assets::ContentRoot() / std::string(Data::ContentFolders::Art);
  for (const Data::SpriteEntry& sprite : art.sprites) {
    if (sprite.image.empty()) continue;
    if (!Data::ArtCatalog::IsValidImageName(sprite.image)) std::abort();
    if (!Below(Engine::Assets::Locate(Data::ContentFolders::Art, sprite.image), folder)) std::abort();
  }
  for (const std::string& name : lines) {
    const Data::SpriteEntry* found = art.Sprite(name);
    const Data::SpriteEntry* last = nullptr;
    for (const auto& s : art.sprites)
      if (s.name == name) last = &s;
    if (found != last) std::abort();
    const Data::ArtCatalog::Rig* rig = art.FindRig(name);
    const Data::ArtCatalog::Rig* lastRig = nullptr;
    for (const auto& r : art.rigs)
      if (r.id == name) lastRig = &r;
    if (rig != lastRig) std::abort();
  }
  return 0;
}
