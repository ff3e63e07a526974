#pragma once
// The staffs that can be owned: a staff is known by its spell's id, so one
// authored without a spell is never dropped or drawn.

#include <vector>

#include "data/ItemCatalog.h"

namespace Velmora::Ossward::Progress {

inline std::vector<const Data::StaffItem*> StaffsWithSpell(const Data::ItemCatalog& catalog) {
  std::vector<const Data::StaffItem*> staffs;
  for (const auto& staff : catalog.staffs)
    if (staff.spell != nullptr) staffs.push_back(&staff);
  return staffs;
}

}  // namespace Velmora::Ossward::Progress
