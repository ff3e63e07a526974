#include "battle_screen/BattleArt.h"

#include <map>
#include <memory>
#include <string>

#include "common/Numeric.h"
#include "engine/core/Assets.h"
#include "engine/render/SpriteFiles.h"

namespace Velmora::Ossward::Battle {
namespace {

// Keyed by everything that shapes the sprite, not by the catalogue's
// address: catalogues made for tests come and go at reused addresses.
std::map<std::string, std::shared_ptr<const Engine::Sprite>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Engine::Sprite>, std::less<>> s_Cache;
  return s_Cache;
}

std::string KeyOf(const Data::SpriteEntry& e) {
  std::string key = e.name + '|' + e.image + '|';
  if (e.rect) key += std::to_string(e.rect->x) + ',' + std::to_string(e.rect->y) + ',' + std::to_string(e.rect->width) +
                     ',' + std::to_string(e.rect->height);
  key += '|' + std::to_string(e.pivot.x) + ',' + std::to_string(e.pivot.y) + '|' + std::to_string(e.ppu) + '|' +
         std::to_string(e.border.left) + ',' + std::to_string(e.border.bottom) + ',' + std::to_string(e.border.right) +
         ',' + std::to_string(e.border.top) + '|' + Engine::Assets::ContentRoot().string();
  return key;
}

}  // namespace

const Engine::Sprite* BattleArt::Sprite(const Data::ArtCatalog* art, std::string_view name) {
  if (!art) return nullptr;
  const Data::SpriteEntry* entry = art->Sprite(name);
  if (!entry || entry->image.empty()) return nullptr;
  const std::string key = KeyOf(*entry);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  Engine::SpriteImport import;
  if (entry->rect) import.rect = Engine::RectInt{entry->rect->x, entry->rect->y, entry->rect->width, entry->rect->height};
  import.pivot = {entry->pivot.x, entry->pivot.y};
  import.pixelsPerUnit = entry->ppu;
  import.border = {entry->border.left, entry->border.bottom, entry->border.right, entry->border.top};
  import.name = entry->name;
  auto sprite = Engine::SpriteFiles::LoadSprite(Engine::Assets::ContentRoot() / "art" / entry->image, import);
  // A failed image is remembered as null so it is not read again each frame.
  return cache.emplace(key, std::move(sprite)).first->second.get();
}

void BattleArt::Forget() { Cache().clear(); }

}  // namespace Velmora::Ossward::Battle
