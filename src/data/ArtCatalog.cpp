/*
 * Finds sprites and rigs by name through dictionaries of list positions, built at the first lookup
 * and again when they no longer fit their list. Both public lookups share one template, then tell
 * the observer, if one is set, whether anything was found.
 */
#include "data/ArtCatalog.h"

namespace Velmora::Ossward::Data {

template <class T, class Key>
const T* ArtCatalog::Lookup(const std::vector<T>& list, Index& index, Key key, std::string_view name) {
  // The second pass works on positions just rebuilt, after the first met a stale one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!index.built || index.builtFor != list.size()) {
      index.positions.clear();
      for (std::size_t i = 0; i < list.size(); ++i) index.positions[key(list[i])] = i;
      index.builtFor = list.size();
      index.built = true;
    }
    auto it = index.positions.find(name);
    // A miss does not rebuild: an entry renamed in place may need Invalidate before its new name
    // is found.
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

}  // namespace Velmora::Ossward::Data
