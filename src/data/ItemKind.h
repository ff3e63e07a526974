#pragma once
// Which kind of item an id names. The number is stored in the profile.

#include <span>
#include <string_view>

namespace Velmora::Ossward::Data {

enum class ItemKind { Staff = 0, Armor = 1 };

inline std::span<const std::string_view> EnumNames(ItemKind) {
  static constexpr std::string_view names[] = {"Staff", "Armor"};
  return names;
}

}  // namespace Velmora::Ossward::Data
