/*
 * Answers name lookups over two plain vectors through dictionaries of positions, built on the
 * first query and rebuilt when they no longer match. Both finders share one lookup routine, then
 * report the outcome to the observer if one is set. A separate pass blanks unusable image names.
 */
#include "data/ArtCatalog.h"

#include <set>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Data {

template <class T, class Key>
const T* ArtCatalog::Lookup(const std::vector<T>& list, Index& index, Key key, std::string_view name) {
  // Two passes are enough: a mismatch in the first marks the index stale, and the second rebuilds
  // it from the list as it stands.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!index.built || index.builtFor != list.size()) {
      index.positions.clear();
      // Assignment makes the last duplicate win: for names a, b, a the position kept for a is 2.
      for (std::size_t i = 0; i < list.size(); ++i) index.positions[key(list[i])] = i;
      index.builtFor = list.size();
      index.built = true;
    }
    auto it = index.positions.find(name);
    if (it == index.positions.end()) return nullptr;
    if (it->second < list.size() && key(list[it->second]) == name) return &list[it->second];
    index.built = false;  // edited in place without a word: read the lists again
  }
  return nullptr;
}

const SpriteEntry* ArtCatalog::Sprite(std::string_view name) const {
  const SpriteEntry* found = Lookup(
      sprites, m_Sprites, [](const SpriteEntry& s) -> const std::string& { return s.name; }, name);
  if (m_Observer) m_Observer(LookupKind::Sprite, name, found != nullptr);
  return found;
}

const ArtCatalog::Rig* ArtCatalog::FindRig(std::string_view id) const {
  const Rig* found = Lookup(
      rigs, m_Rigs, [](const Rig& r) -> const std::string& { return r.id; }, id);
  if (m_Observer) m_Observer(LookupKind::Rig, id, found != nullptr);
  return found;
}

bool ArtCatalog::IsValidImageName(std::string_view image) { return Engine::Assets::IsValidRelativePath(image); }

void ArtCatalog::RefuseBadImageNames() {
  std::set<std::string, std::less<>> refused;
  for (SpriteEntry& sprite : sprites) {
    if (sprite.image.empty() || IsValidImageName(sprite.image)) continue;
    // Ten sprites sharing one bad image give one warning, yet all ten are cleared.
    if (refused.emplace(sprite.image).second)
      Engine::Log::Warning("Art image \"" + sprite.image +
                           "\" is not a plain file name below the art folder; its sprites draw as placeholders");
    sprite.image.clear();
  }
}

}  // namespace Velmora::Ossward::Data
