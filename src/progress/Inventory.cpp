/*
 * Changes a profile's bag, slot lists and balances together, with the uid as the link between
 * them. Add hands out uids from nextItemUid, the slot lists store nothing but uids, and Find
 * resolves one by scanning the bag. TryEnhance, TryBuy and TryOpenArmorSlot check, charge and then
 * apply the change, in that order. For a battle, EquippedStaffs and AddArmorBonuses walk the
 * slots, resolve each uid through the bag and the catalogue, and skip what does not resolve.
 */
#include "progress/Inventory.h"

#include <algorithm>
#include <limits>

#include "progress/Wallet.h"

namespace Velmora::Ossward::Progress {

namespace {

// The writable counterpart of Slots; both must choose the same list for a kind, or Equip would
// write where InSlot does not read.
std::vector<int>& MutableSlots(PlayerProfile& profile, Data::ItemKind kind) {
  return kind == Data::ItemKind::Staff ? profile.equippedStaffs : profile.equippedArmor;
}

float* ArmorField(Battle::HeroBonuses& b, Data::ArmorEffect effect) {
  using E = Data::ArmorEffect;
  switch (effect) {
    case E::Exp: return &b.exp;
    case E::Gold: return &b.gold;
    case E::Luck: return &b.luck;
    case E::HeroHp: return &b.heroHp;
    case E::HeroRegen: return &b.heroRegen;
    case E::HeroMoveSpeed: return &b.heroMoveSpeed;
    case E::ManaMax: return &b.manaMax;
    case E::ManaRegen: return &b.manaRegen;
    case E::SoulRegen: return &b.soulRegen;
    case E::SoulMax: return &b.soulMax;
  }
  return nullptr;
}

}  // namespace

const ItemEntry* Inventory::Find(const PlayerProfile& profile, int uid) {
  for (const auto& item : profile.items)
    if (item.uid == uid) return &item;
  return nullptr;
}

ItemEntry* Inventory::Find(PlayerProfile& profile, int uid) {
  // Casting const away is legal here because the profile came in as non-const.
  return const_cast<ItemEntry*>(Find(static_cast<const PlayerProfile&>(profile), uid));
}

bool Inventory::IsFull(const PlayerProfile& profile, const Data::ItemCatalog& catalog) {
  // An overfull bag, for example after the catalogue's size shrinks, also counts as full.
  return static_cast<long long>(profile.items.size()) >= catalog.inventorySize;
}

// Sums are made in 64 bits so a large count cannot overflow. The last uid handed out is one below
// the int maximum, which leaves room for Add to advance the counter afterwards.
bool Inventory::HasRoomFor(const PlayerProfile& profile, const Data::ItemCatalog& catalog, int count) {
  if (count < 0) return false;
  if (static_cast<long long>(profile.items.size()) + count > catalog.inventorySize) return false;
  // Uid 0 marks an empty slot and uids are never reused, so a damaged or
  // exhausted counter adds nothing rather than hand out a uid twice.
  return profile.nextItemUid >= 1 &&
         static_cast<long long>(profile.nextItemUid) + count <= std::numeric_limits<int>::max();
}

std::optional<ItemEntry> Inventory::Add(PlayerProfile& profile, const Data::ItemCatalog& catalog, Data::ItemKind kind,
                                        std::string_view id, int enhancement) {
  // Checked before anything is written, so a refusal uses up no uid.
  if (IsFull(profile, catalog) || !HasRoomFor(profile, catalog, 1)) return std::nullopt;
  ItemEntry item;
  item.uid = profile.nextItemUid;
  item.kind = kind;
  item.id = std::string(id);
  item.enhancement = enhancement;
  profile.nextItemUid += 1;
  profile.items.push_back(item);
  // Selling the item later does not undo this mark.
  PlayerProfile::MarkSeen(profile.seenItems, id);
  return item;
}

int Inventory::SlotCount(const PlayerProfile& profile, const Data::ItemCatalog& catalog, Data::ItemKind kind) {
  return kind == Data::ItemKind::Staff ? catalog.staffSlots : ArmorSlots(profile, catalog);
}

int Inventory::ArmorSlots(const PlayerProfile& profile, const Data::ItemCatalog& catalog) {
  return profile.extraArmorSlot ? SaturatingAdd(catalog.armorSlots, 1) : catalog.armorSlots;
}

const std::vector<int>& Inventory::Slots(const PlayerProfile& profile, Data::ItemKind kind) {
  return kind == Data::ItemKind::Staff ? profile.equippedStaffs : profile.equippedArmor;
}

int Inventory::InSlot(const PlayerProfile& profile, Data::ItemKind kind, int slot) {
  const auto& slots = Slots(profile, kind);
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return 0;
  return slots[static_cast<std::size_t>(slot)];
}

bool Inventory::IsEquipped(const PlayerProfile& profile, int uid) {
  // Empty slots hold 0, so without this check uid 0 would look equipped whenever a slot is free.
  if (uid == 0) return false;
  const auto holds = [uid](const std::vector<int>& slots) {
    return std::find(slots.begin(), slots.end(), uid) != slots.end();
  };
  return holds(profile.equippedStaffs) || holds(profile.equippedArmor);
}

int Inventory::FreeSlot(const PlayerProfile& profile, const Data::ItemCatalog& catalog, Data::ItemKind kind) {
  const int count = SlotCount(profile, catalog, kind);
  // Runs over the slots the profile has, not over the stored list, so an empty list still yields
  // slot 0.
  for (int slot = 0; slot < count; ++slot)
    if (InSlot(profile, kind, slot) == 0) return slot;
  return -1;
}

bool Inventory::CanEquip(const PlayerProfile& profile, const Data::ItemCatalog& catalog, int uid, int slot) {
  if (slot < 0) return false;
  const ItemEntry* item = Find(profile, uid);
  if (item == nullptr) return false;
  // The item's own kind decides which slot count applies. An occupied slot is accepted, since
  // Equip replaces what it holds.
  return slot < SlotCount(profile, catalog, item->kind);
}

bool Inventory::Equip(PlayerProfile& profile, const Data::ItemCatalog& catalog, int uid, int slot) {
  if (!CanEquip(profile, catalog, uid, slot)) return false;
  auto& slots = MutableSlots(profile, Find(profile, uid)->kind);
  // Clearing first makes this a move when the item is already worn: with slots 5, 8, 0, equipping
  // uid 5 in slot 2 gives 0, 8, 5. An item displaced from the target slot simply stays in the bag,
  // unequipped.
  Clear(slots, uid);
  // The list grows just far enough to reach the slot, and positions skipped on the way are filled
  // with 0.
  if (static_cast<int>(slots.size()) <= slot) slots.resize(static_cast<std::size_t>(slot) + 1, 0);
  slots[static_cast<std::size_t>(slot)] = uid;
  return true;
}

// Clears both lists without looking the item up, so it also works for a uid that is no longer in
// the bag.
void Inventory::Unequip(PlayerProfile& profile, int uid) {
  Clear(profile.equippedStaffs, uid);
  Clear(profile.equippedArmor, uid);
}

void Inventory::Clear(std::vector<int>& slots, int uid) { std::replace(slots.begin(), slots.end(), uid, 0); }

int Inventory::EnhancementCap(const PlayerProfile& profile, const Data::ItemCatalog& catalog) {
  // Widened before multiplying so that a large boss count cannot overflow. With base 5, 2 per boss
  // and 4 bosses the campaign allows 13, which a maxEnhancement of 10 cuts to 10.
  const long long campaign = static_cast<long long>(catalog.enhancementCapBase) +
                             static_cast<long long>(catalog.enhancementCapPerBoss) * profile.bossesDefeated;
  return Wallet::Saturate(std::min<long long>(catalog.maxEnhancement, campaign));
}

bool Inventory::CanEnhance(const PlayerProfile& profile, const Data::ItemCatalog& catalog, int uid) {
  const ItemEntry* item = Find(profile, uid);
  if (item == nullptr) return false;
  // A negative level only comes from a damaged save; its price would pay
  // the player instead of charging.
  if (item->enhancement < 0 || item->enhancement >= EnhancementCap(profile, catalog)) return false;
  return profile.gems >= catalog.GemCost(item->enhancement);
}

bool Inventory::TryEnhance(PlayerProfile& profile, const Data::ItemCatalog& catalog, int uid) {
  if (!CanEnhance(profile, catalog, uid)) return false;
  ItemEntry* item = Find(profile, uid);
  // The price depends on the current level, so it is charged before the level rises; this is the
  // same price CanEnhance compared with the gems.
  Wallet::Spend(profile.gems, catalog.GemCost(item->enhancement));
  item->enhancement += 1;
  return true;
}

bool Inventory::CanSell(const PlayerProfile& profile, int uid) {
  // A worn item must be unequipped first, otherwise its slot would keep the uid of an item that no
  // longer exists.
  return Find(profile, uid) != nullptr && !IsEquipped(profile, uid);
}

bool Inventory::TrySell(PlayerProfile& profile, const Data::ItemCatalog& catalog, int uid) {
  if (!CanSell(profile, uid)) return false;
  const auto at = std::find_if(profile.items.begin(), profile.items.end(),
                               [uid](const ItemEntry& item) { return item.uid == uid; });
  // Reads the entry through the iterator, so it must come before the erase that invalidates it.
  Wallet::Earn(profile.gold, catalog.SellPrice(at->kind, at->id, at->enhancement));
  profile.items.erase(at);
  return true;
}

int Inventory::ShopEnhancement(const PlayerProfile& profile, const Data::ItemCatalog& catalog) {
  // One level per defeated boss up to the shop's limit: with a limit of 5, 3 bosses give level 3
  // and 8 give level 5.
  return std::min(catalog.shopMaxEnhancement, profile.bossesDefeated);
}

bool Inventory::CanBuy(const PlayerProfile& profile, const Data::ItemCatalog& catalog, Data::ItemKind kind,
                       std::string_view id) {
  const int price = catalog.ShopPrice(kind, id, ShopEnhancement(profile, catalog));
  // A price of zero or less means the item is not for sale, so it is never handed out for free.
  if (price <= 0 || profile.gold < price) return false;
  return !IsFull(profile, catalog) && HasRoomFor(profile, catalog, 1);
}

std::optional<ItemEntry> Inventory::TryBuy(PlayerProfile& profile, const Data::ItemCatalog& catalog,
                                           Data::ItemKind kind, std::string_view id) {
  if (!CanBuy(profile, catalog, kind, id)) return std::nullopt;
  const int level = ShopEnhancement(profile, catalog);
  Wallet::Spend(profile.gold, catalog.ShopPrice(kind, id, level));
  // Add cannot refuse here: CanBuy made the same room checks and paying changes only gold. The
  // level that was priced is also the level delivered.
  return Add(profile, catalog, kind, id, level);
}

bool Inventory::CanOpenArmorSlot(const PlayerProfile& profile, const Data::ItemCatalog& catalog) {
  return !profile.extraArmorSlot && profile.gems >= catalog.extraArmorSlotGems;
}

bool Inventory::TryOpenArmorSlot(PlayerProfile& profile, const Data::ItemCatalog& catalog) {
  if (!CanOpenArmorSlot(profile, catalog)) return false;
  Wallet::Spend(profile.gems, catalog.extraArmorSlotGems);
  // From here on ArmorSlots counts one more slot and CanOpenArmorSlot refuses a second purchase.
  profile.extraArmorSlot = true;
  return true;
}

void Inventory::EnsureStarterKit(PlayerProfile& profile, const Data::ItemCatalog& catalog) {
  if (profile.starterKitGiven) return;
  // Set first: a staff that does not fit now is not owed later.
  profile.starterKitGiven = true;
  const int count = static_cast<int>(catalog.starterStaffs.size());
  for (int i = 0; i < count; ++i) {
    const Data::SpellData* spell = catalog.starterStaffs[static_cast<std::size_t>(i)];
    if (spell == nullptr) continue;
    const auto item = Add(profile, catalog, Data::ItemKind::Staff, spell->id, 0);
    // The slot follows the position in the starter list, so a null entry leaves its slot empty.
    // Staffs past the last slot, if the bag takes them, stay there unequipped.
    if (item && i < catalog.staffSlots) Equip(profile, catalog, item->uid, i);
  }
}

std::vector<EquippedStaff> Inventory::EquippedStaffs(const PlayerProfile& profile, const Data::ItemCatalog& catalog) {
  std::vector<EquippedStaff> staffs;
  for (int slot = 0; slot < catalog.staffSlots; ++slot) {
    const int uid = InSlot(profile, Data::ItemKind::Staff, slot);
    const ItemEntry* item = uid != 0 ? Find(profile, uid) : nullptr;
    // A slot holds a bare uid that says nothing about its kind, so the kind is checked again
    // before the id is looked up among staffs.
    if (item == nullptr || item->kind != Data::ItemKind::Staff) continue;
    const Data::StaffItem* staff = catalog.FindStaff(item->id);
    if (staff == nullptr || staff->spell == nullptr) continue;
    staffs.emplace_back(staff->spell, item->enhancement);
  }
  return staffs;
}

void Inventory::AddArmorBonuses(Battle::HeroBonuses& bonuses, const PlayerProfile& profile,
                                const Data::ItemCatalog& catalog) {
  // Extra levels for every worn piece, which HeroSkills::Bonuses can supply. They must be in place
  // before this call, or the armour is counted without them.
  const int extra = bonuses.armorEnhancement;
  const int slots = ArmorSlots(profile, catalog);
  for (int slot = 0; slot < slots; ++slot) {
    const int uid = InSlot(profile, Data::ItemKind::Armor, slot);
    const ItemEntry* item = uid != 0 ? Find(profile, uid) : nullptr;
    if (item == nullptr || item->kind != Data::ItemKind::Armor) continue;
    const Data::ArmorItem* piece = catalog.FindArmor(item->id);
    if (piece == nullptr) continue;
    const float level = static_cast<float>(static_cast<long long>(extra) + item->enhancement);
    // With base 0.10, 0.02 per enhancement, an item at 3 and 2 extra levels, the level is 5 and
    // the piece adds 0.20. Pieces with the same effect add up.
    if (float* field = ArmorField(bonuses, piece->effect)) *field += piece->baseValue + piece->perEnhancement * level;
  }
}

}  // namespace Velmora::Ossward::Progress
