/*
 * Prices the shop's offers and applies them straight to the profile it is handed. A lottery call
 * checks first, pays once for the whole batch, then picks each item from one index range that
 * covers staffs and armour, so later draws see what earlier ones changed. Gold is paid for in gems
 * and sized by campaign progress, while gem packs and the no-ads flag are granted with no check
 * here.
 */
#include "progress/Shop.h"

#include "common/Numeric.h"
#include "progress/Inventory.h"
#include "progress/ItemPool.h"
#include "progress/Wallet.h"

namespace Velmora::Ossward::Progress {

int Shop::GachaPrice(const Data::ShopConfig& shop, int count) {
  // Multiplied in 64 bits so a large configured price cannot wrap: at 30 gems a draw, 3 draws cost
  // 90. The separate ten-draw price takes over at 10.
  if (count < TenDraws) return Wallet::Saturate(static_cast<long long>(count) * shop.gachaOneGems);
  return shop.gachaTenGems;
}

int Shop::PoolSize(const Data::ItemCatalog& items) {
  return static_cast<int>(StaffsWithSpell(items).size() + items.armor.size());
}

bool Shop::CanDraw(const PlayerProfile& profile, const Data::ItemCatalog& items, const Data::ShopConfig& shop,
                   int count) {
  // A count below 1 would price the draw at nothing or pay the player.
  if (count < 1) return false;
  if (profile.gems < GachaPrice(shop, count)) return false;
  // Room is required for the full count, although draws that strengthen an owned item use none. An
  // empty pool is refused because there would be nothing to index.
  return Inventory::HasRoomFor(profile, items, count) && PoolSize(items) > 0;
}

std::optional<std::vector<GachaDraw>> Shop::TryDraw(PlayerProfile& profile, const Data::ItemCatalog& items,
                                                    const Data::ShopConfig& shop, int count, Random& random) {
  if (!CanDraw(profile, items, shop, count)) return std::nullopt;
  Wallet::Spend(profile.gems, GachaPrice(shop, count));
  const int cap = Inventory::EnhancementCap(profile, items);
  const auto staffs = StaffsWithSpell(items);
  const int staffCount = static_cast<int>(staffs.size());
  const int poolSize = PoolSize(items);

  std::vector<GachaDraw> draws;
  draws.reserve(static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    GachaDraw draw;
    // One index spans both lists: with 3 staffs and 5 armour pieces, k of 0 to 2 is a staff and k
    // of 6 is armor[3].
    const int k = Wallet::DrawBelow(random, poolSize);
    if (k < staffCount) {
      draw.kind = Data::ItemKind::Staff;
      draw.id = staffs[static_cast<std::size_t>(k)]->spell->id;
    } else {
      draw.kind = Data::ItemKind::Armor;
      draw.id = items.armor[static_cast<std::size_t>(k - staffCount)].id;
    }

    ItemEntry* best = nullptr;
    for (auto& item : profile.items)
      if (item.kind == draw.kind && item.id == draw.id && (best == nullptr || item.enhancement > best->enhancement))
        best = &item;

    // Only the strongest copy is considered. Once it is at the cap, the draw adds a fresh +0 copy
    // even though the item is owned.
    if (best != nullptr && best->enhancement < cap) {
      best->enhancement += 1;
      draw.uid = best->uid;
      draw.enhancement = best->enhancement;
      draw.enhanced = true;
    } else {
      const bool owned = best != nullptr;
      // CanDraw made room for every draw of the call.
      const auto added = Inventory::Add(profile, items, draw.kind, draw.id, 0);
      draw.uid = added ? added->uid : 0;
      draw.firstCopy = !owned;
    }
    draws.push_back(std::move(draw));
  }
  return draws;
}

int Shop::GoldFor(const PlayerProfile& profile, const Data::ProgressionConfig& progression,
                  const Data::ShopConfig::GoldPack& pack) {
  // A profile that has cleared nothing is paid as if at stage 1. At 40 gold per stage, stage 5 and
  // a multiple of 3 give 600.
  const long long stage = profile.highestCleared > 1 ? profile.highestCleared : 1;
  const float clearGold = static_cast<float>(stage * progression.clearGoldPerStage);
  return RoundToEven(pack.clearGoldMultiple * clearGold);
}

bool Shop::CanBuyGold(const PlayerProfile& profile, const Data::ShopConfig::GoldPack& pack) {
  return profile.gems >= pack.gems;
}

bool Shop::TryBuyGold(PlayerProfile& profile, const Data::ProgressionConfig& progression,
                      const Data::ShopConfig::GoldPack& pack) {
  if (!CanBuyGold(profile, pack)) return false;
  Wallet::Spend(profile.gems, pack.gems);
  Wallet::Earn(profile.gold, GoldFor(profile, progression, pack));
  return true;
}

void Shop::GrantGemPack(PlayerProfile& profile, const Data::ShopConfig::GemPack& pack) {
  Wallet::Earn(profile.gems, pack.gems);
}

void Shop::GrantNoAds(PlayerProfile& profile) { profile.noAds = true; }

}  // namespace Velmora::Ossward::Progress
