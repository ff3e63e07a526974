#pragma once
// The shop's rules: the item lottery paid with gems, gold bought with gems,
// and the gem packs and no-advertisement option granted at once.
//
// The lottery pool is every staff that has a spell, in catalogue order,
// then every armour piece, all equally likely. A refused Try... changes
// nothing, and each Can... refuses exactly what its Try... refuses.

#include <optional>
#include <string>
#include <vector>

#include "common/Random.h"
#include "data/ItemCatalog.h"
#include "data/ProgressionConfig.h"
#include "data/ShopConfig.h"
#include "progress/PlayerProfile.h"

namespace Velmora::Ossward::Progress {

// One lottery draw: the item that received it and what happened to it.
struct GachaDraw {
  Data::ItemKind kind{};
  std::string id;
  int uid = 0;
  int enhancement = 0;     // after the draw; 0 for a new copy
  bool firstCopy = false;  // a new copy of an item not owned before
  bool enhanced = false;   // an owned copy went up one level instead

  bool operator==(const GachaDraw&) const = default;
};

class Shop {
 public:
  static constexpr int TenDraws = 10;

  static int GachaPrice(const Data::ShopConfig& shop, int count);
  static int PoolSize(const Data::ItemCatalog& items);
  static bool CanDraw(const PlayerProfile& profile, const Data::ItemCatalog& items, const Data::ShopConfig& shop,
                      int count);
  // The draws in order, or none when refused.
  static std::optional<std::vector<GachaDraw>> TryDraw(PlayerProfile& profile, const Data::ItemCatalog& items,
                                                       const Data::ShopConfig& shop, int count, Random& random);

  static int GoldFor(const PlayerProfile& profile, const Data::ProgressionConfig& progression,
                     const Data::ShopConfig::GoldPack& pack);
  static bool CanBuyGold(const PlayerProfile& profile, const Data::ShopConfig::GoldPack& pack);
  static bool TryBuyGold(PlayerProfile& profile, const Data::ProgressionConfig& progression,
                         const Data::ShopConfig::GoldPack& pack);
  static void GrantGemPack(PlayerProfile& profile, const Data::ShopConfig::GemPack& pack);
  static void GrantNoAds(PlayerProfile& profile);
};

}  // namespace Velmora::Ossward::Progress
