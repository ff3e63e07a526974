#pragma once
// Sprites of the battle's own art catalogue. The battle screen is handed a
// catalogue (it may be absent) rather than looking one up by name, so its
// sprites are made here from that catalogue's entries; images are found
// in the "art" folder of the generated root or else the content root, unless
// the entry names an absolute path. A missing catalogue, entry or image gives null.

#include <string_view>

#include "data/ArtCatalog.h"
#include "engine/render/Sprite.h"

namespace Velmora::Ossward::Battle {

class BattleArt {
 public:
  static const Engine::Sprite* Sprite(const Data::ArtCatalog* art, std::string_view name);
  // Forgets every sprite made so far (tests switching content roots).
  static void Forget();
};

}  // namespace Velmora::Ossward::Battle
