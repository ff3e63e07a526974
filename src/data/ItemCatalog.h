#pragma once
// The staffs and armour of the game, the inventory and slot sizes, the
// enhancement caps and the drop chances: one asset, named "Items".

#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/ItemKind.h"
#include "data/SpellData.h"

namespace Velmora::Ossward::Data {

enum class ArmorEffect { Exp, Gold, Luck, HeroHp, HeroRegen, HeroMoveSpeed, ManaMax, ManaRegen, SoulRegen, SoulMax };

inline std::span<const std::string_view> EnumNames(ArmorEffect) {
  static constexpr std::string_view names[] = {"Exp",           "Gold",    "Luck",      "HeroHp",    "HeroRegen",
                                               "HeroMoveSpeed", "ManaMax", "ManaRegen", "SoulRegen", "SoulMax"};
  return names;
}

// A staff has no id or texts of its own: it is known by its spell's.
struct StaffItem {
  const SpellData* spell = nullptr;
  int shopPrice = 0;  // at +0; each enhancement level adds the same again
  bool soldInShop = true;
};

struct ArmorItem {
  std::string id;
  ArmorEffect effect = ArmorEffect::Exp;
  float baseValue = 0;  // a fraction for percentages (0.1 = 10%), else a flat amount
  float perEnhancement = 0;
  int shopPrice = 0;
  bool soldInShop = true;

  std::string NameKey() const { return "armor." + id + ".name"; }
  std::string DescriptionKey() const { return "armor." + id + ".desc"; }
  float ValueAt(int enhancement) const { return baseValue + perEnhancement * static_cast<float>(enhancement); }
};

struct ItemCatalog {
  std::vector<StaffItem> staffs;
  std::vector<ArmorItem> armor;
  // Starting kit
  std::vector<const SpellData*> starterStaffs;  // equipped in this order
  // Inventory
  int inventorySize = 100;
  int staffSlots = 3;
  int armorSlots = 2;
  int extraArmorSlotGems = 1000;
  float sellRatio = 0.25f;  // 0 to 1
  // Enhancement
  int maxEnhancement = 50;
  int enhancementCapBase = 5;
  int enhancementCapPerBoss = 5;
  int shopMaxEnhancement = 9;
  // Drops (all 0 to 1 but the two levels)
  float normalDropChance = 0.02f;
  float specialDropChance = 0.05f;
  float baseDropChance = 0.5f;
  float bossDropChance = 1;
  float soldierDropCap = 0.1f;
  float armorShare = 0.55f;
  int dropEnhancementSpread = 2;
  int bossDropEnhancementBonus = 3;

  // First staff in list order whose spell has this id; staffs without a spell are skipped.
  const StaffItem* FindStaff(std::string_view id) const;
  const ArmorItem* FindArmor(std::string_view id) const;
  // Price at +0 plus the same again per enhancement level; 0 for an unknown item.
  int ShopPrice(ItemKind kind, std::string_view id, int enhancement) const;
  int SellPrice(ItemKind kind, std::string_view id, int enhancement) const;
  // Gems to raise an item from `enhancement` by one level.
  // Saturates rather than wrapping: a damaged save can hold any level.
  static int GemCost(int enhancement) {
    const long long cost = 2LL * enhancement + 2;
    if (cost > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (cost < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(cost);
  }
};

}  // namespace Velmora::Ossward::Data
