/*
 * Finds staffs and armour by id and works out shop prices, selling prices and the experience a
 * hero level costs. Lookups scan the lists from the front, and selling builds on the shop price,
 * which builds on the lookups.
 */
#include <cstdint>
#include <limits>

#include "common/Numeric.h"
#include "data/ItemCatalog.h"
#include "data/ProgressionConfig.h"

namespace Velmora::Ossward::Data {

const StaffItem* ItemCatalog::FindStaff(std::string_view id) const {
  for (const StaffItem& staff : staffs)
    if (staff.spell && staff.spell->id == id) return &staff;
  return nullptr;
}

const ArmorItem* ItemCatalog::FindArmor(std::string_view id) const {
  for (const ArmorItem& piece : armor)
    if (piece.id == id) return &piece;
  return nullptr;
}

int ItemCatalog::ShopPrice(ItemKind kind, std::string_view id, int enhancement) const {
  // Stays 0 for an unknown id or kind, which makes the total 0 at any enhancement.
  int price = 0;
  if (kind == ItemKind::Armor) {
    if (const ArmorItem* piece = FindArmor(id)) price = piece->shopPrice;
  } else if (kind == ItemKind::Staff) {
    if (const StaffItem* staff = FindStaff(id)) price = staff->shopPrice;
  }
  // A corrupt enhancement from a save file must not wrap the price negative.
  const std::int64_t total = static_cast<std::int64_t>(price) + static_cast<std::int64_t>(enhancement) * price;
  return static_cast<int>(Clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ItemCatalog::SellPrice(ItemKind kind, std::string_view id, int enhancement) const {
  // At a ratio of 0.25, an item priced 100 at +3 costs 400 and sells for 100.
  return RoundToEven(sellRatio * static_cast<float>(ShopPrice(kind, id, enhancement)));
}

int ProgressionConfig::ExpToNextLevel(int n) const {
  const float level = static_cast<float>(n);
  // With base 100 and divisor 10, level 5 needs 500 * 1.5 = 750. The divisor must not be zero.
  return RoundToEven((expCurveBase * level) * (level / expCurveDivisor + 1.0f));
}

}  // namespace Velmora::Ossward::Data
