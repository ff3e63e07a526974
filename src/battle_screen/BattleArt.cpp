#include "battle_screen/BattleArt.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::Battle {
namespace {

bool Same(const Data::SpriteEntry& a, const Data::SpriteEntry& b) {
  const bool rects = a.rect.has_value() == b.rect.has_value() &&
                     (!a.rect || (a.rect->x == b.rect->x && a.rect->y == b.rect->y && a.rect->width == b.rect->width &&
                                  a.rect->height == b.rect->height));
  return rects && a.name == b.name && a.image == b.image && a.pivot.x == b.pivot.x && a.pivot.y == b.pivot.y &&
         a.ppu == b.ppu && a.border.left == b.border.left && a.border.bottom == b.border.bottom &&
         a.border.right == b.border.right && a.border.top == b.border.top;
}

struct Made {
  bool filled = false;
  Data::SpriteEntry entry;  // what the sprite was made from
  std::string root;
  std::shared_ptr<const Engine::Sprite> sprite;  // null: the image could not be read
};

// Keyed by the entry, and checked against a copy of it: catalogues made for
// tests come and go at reused addresses, and nothing is built per lookup.
std::unordered_map<const Data::SpriteEntry*, Made>& Cache() {
  static std::unordered_map<const Data::SpriteEntry*, Made> s_Cache;
  return s_Cache;
}

}  // namespace

const Engine::Sprite* BattleArt::Sprite(const Data::ArtCatalog* art, std::string_view name) {
  if (!art) return nullptr;
  const Data::SpriteEntry* entry = art->Sprite(name);
  if (!entry || entry->image.empty()) return nullptr;
  Made& made = Cache()[entry];
  const std::string root = Engine::Assets::ContentRoot().native() + "\n" + Engine::Assets::GeneratedRoot().native();
  if (!made.filled || !Same(made.entry, *entry) || made.root != root) {
    made.filled = true;
    made.entry = *entry;
    made.root = root;
    made.sprite = UI::UiSkin::MakeSprite(*entry);
  }
  return made.sprite.get();
}

void BattleArt::Forget() { Cache().clear(); }

}  // namespace Velmora::Ossward::Battle
