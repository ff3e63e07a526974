#pragma once
// The items a profile owns: the bag, uids, staff and armour slots, equipping,
// enhancing, buying, selling, the extra armour slot and the starter kit, and
// what the equipped items bring to a battle.
//
// Slot lists hold one uid per slot, 0 for an empty one; a list may be
// shorter than the slots (missing positions read as empty). Found entries
// live in the profile's vector: a pointer from Find is valid only until the
// bag next changes. A refused Try... changes nothing, and each Can...
// refuses exactly what its Try... refuses.

#include <optional>
#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"
#include "data/ItemCatalog.h"
#include "data/SpellData.h"
#include "progress/PlayerProfile.h"

namespace Velmora::Ossward::Progress {

// A staff as the battle casts it.
struct EquippedStaff {
  EquippedStaff(const Data::SpellData* staffSpell, int staffEnhancement)
      : spell(staffSpell), enhancement(staffEnhancement) {}
  const Data::SpellData* spell = nullptr;
  int enhancement = 0;
};

class Inventory {
 public:
  static const ItemEntry* Find(const PlayerProfile& profile, int uid);
  static ItemEntry* Find(PlayerProfile& profile, int uid);
  static bool IsFull(const PlayerProfile& profile, const Data::ItemCatalog& catalog);
  // Whether `count` new items can be added: bag room and fresh uids left.
  static bool HasRoomFor(const PlayerProfile& profile, const Data::ItemCatalog& catalog, int count);
  // The new item (a copy), or none when the bag is full.
  static std::optional<ItemEntry> Add(PlayerProfile& profile, const Data::ItemCatalog& catalog, Data::ItemKind kind,
                                      std::string_view id, int enhancement);

  static int SlotCount(const PlayerProfile& profile, const Data::ItemCatalog& catalog, Data::ItemKind kind);
  static int ArmorSlots(const PlayerProfile& profile, const Data::ItemCatalog& catalog);
  static const std::vector<int>& Slots(const PlayerProfile& profile, Data::ItemKind kind);
  static int InSlot(const PlayerProfile& profile, Data::ItemKind kind, int slot);
  static bool IsEquipped(const PlayerProfile& profile, int uid);
  // The lowest empty slot, or -1 when every slot is filled.
  static int FreeSlot(const PlayerProfile& profile, const Data::ItemCatalog& catalog, Data::ItemKind kind);
  static bool CanEquip(const PlayerProfile& profile, const Data::ItemCatalog& catalog, int uid, int slot);
  static bool Equip(PlayerProfile& profile, const Data::ItemCatalog& catalog, int uid, int slot);
  static void Unequip(PlayerProfile& profile, int uid);
  static void Clear(std::vector<int>& slots, int uid);

  static int EnhancementCap(const PlayerProfile& profile, const Data::ItemCatalog& catalog);
  static bool CanEnhance(const PlayerProfile& profile, const Data::ItemCatalog& catalog, int uid);
  static bool TryEnhance(PlayerProfile& profile, const Data::ItemCatalog& catalog, int uid);
  static bool CanSell(const PlayerProfile& profile, int uid);
  static bool TrySell(PlayerProfile& profile, const Data::ItemCatalog& catalog, int uid);

  // The level at which the shop sells now.
  static int ShopEnhancement(const PlayerProfile& profile, const Data::ItemCatalog& catalog);
  static bool CanBuy(const PlayerProfile& profile, const Data::ItemCatalog& catalog, Data::ItemKind kind,
                     std::string_view id);
  static std::optional<ItemEntry> TryBuy(PlayerProfile& profile, const Data::ItemCatalog& catalog, Data::ItemKind kind,
                                         std::string_view id);
  static bool CanOpenArmorSlot(const PlayerProfile& profile, const Data::ItemCatalog& catalog);
  static bool TryOpenArmorSlot(PlayerProfile& profile, const Data::ItemCatalog& catalog);

  static void EnsureStarterKit(PlayerProfile& profile, const Data::ItemCatalog& catalog);
  // In slot order, without gaps; unknown items and empty slots are skipped.
  static std::vector<EquippedStaff> EquippedStaffs(const PlayerProfile& profile, const Data::ItemCatalog& catalog);
  static void AddArmorBonuses(Battle::HeroBonuses& bonuses, const PlayerProfile& profile,
                              const Data::ItemCatalog& catalog);
};

}  // namespace Velmora::Ossward::Progress
