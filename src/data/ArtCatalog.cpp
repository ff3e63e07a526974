#include "data/ArtCatalog.h"

namespace Velmora::Ossward::Data {

const SpriteEntry* ArtCatalog::Sprite(std::string_view name) const {
  if (!m_Sprites) {
    auto& map = m_Sprites.emplace();
    for (const SpriteEntry& sprite : sprites) map[sprite.name] = &sprite;
  }
  auto it = m_Sprites->find(name);
  return it == m_Sprites->end() ? nullptr : it->second;
}

const ArtCatalog::Rig* ArtCatalog::FindRig(std::string_view id) const {
  if (!m_Rigs) {
    auto& map = m_Rigs.emplace();
    for (const Rig& rig : rigs) map[rig.id] = &rig;
  }
  auto it = m_Rigs->find(id);
  return it == m_Rigs->end() ? nullptr : it->second;
}

}  // namespace Velmora::Ossward::Data
