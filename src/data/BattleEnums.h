/*
 * Declares the battle's enumerations and turns their values into names. Each EnumNames overload
 * returns a table indexed by the enumerator's number, and EnumName picks the overload by type and
 * reads one entry from it. Enumerators and table must therefore keep the same order, and a change
 * to one needs the same change in the other.
 */
#pragma once
// Enumerations of the battle content. Content files write them by name; the
// numbers follow the declaration order and are never stored.

#include <span>
#include <string_view>

namespace Velmora::Ossward::Data {

enum class StageMode { Normal, Destiny, Escort, Graveyard };
enum class StageMood { Night, Day, Sunset };
enum class SpellKind { Bolt, Grip, Fire, Shriek, Mend, Harvest, Judgment, Tombstone, Rot, Lightning };
// None comes first here and in BossPattern, so a value-initialised field means no skill or no
// pattern.
enum class UnitSkill { None, Jump, PiercingShot, Cleave, Combo, Bulwark, Bomb, Charge, Freeze, FireBreath };
enum class BossPattern { None, Polymorph, ShieldBash, Teleport, Purify, HeroOnly, Breath, HolyAura, Sweep };
// None comes last here and in TargetStyle, so zero is Melee or Single and the absence of a style
// has to be written out.
enum class AttackStyle { Melee, Ranged, None };
enum class TargetStyle { Single, Area, None };
enum class MissionType {
  ClearWithin,
  StaffKills,
  MaxUnitLosses,
  HeroHpAbove,
  SummonUnit,
  ForbidUnit,
  CartHpAbove,
  CardsLeft
};

// Names by value, found by argument-dependent lookup (the JSON reader and
// writer use them to write enumerations by name).
inline std::span<const std::string_view> EnumNames(StageMode) {
  // The parameter has no name because only its type matters. The table is static, so the returned
  // span stays valid after the call.
  static constexpr std::string_view names[] = {"Normal", "Destiny", "Escort", "Graveyard"};
  return names;
}
inline std::span<const std::string_view> EnumNames(StageMood) {
  static constexpr std::string_view names[] = {"Night", "Day", "Sunset"};
  return names;
}
inline std::span<const std::string_view> EnumNames(SpellKind) {
  // The array takes its length from the list, so a name left out still compiles: every later value
  // would take its neighbour's name and the last would have none.
  static constexpr std::string_view names[] = {"Bolt",    "Grip",     "Fire",      "Shriek", "Mend",
                                               "Harvest", "Judgment", "Tombstone", "Rot",    "Lightning"};
  return names;
}
inline std::span<const std::string_view> EnumNames(UnitSkill) {
  static constexpr std::string_view names[] = {"None",    "Jump", "PiercingShot", "Cleave", "Combo",
                                               "Bulwark", "Bomb", "Charge",       "Freeze", "FireBreath"};
  return names;
}
inline std::span<const std::string_view> EnumNames(BossPattern) {
  static constexpr std::string_view names[] = {"None",     "Polymorph", "ShieldBash", "Teleport", "Purify",
                                               "HeroOnly", "Breath",    "HolyAura",   "Sweep"};
  return names;
}
inline std::span<const std::string_view> EnumNames(AttackStyle) {
  static constexpr std::string_view names[] = {"Melee", "Ranged", "None"};
  return names;
}
inline std::span<const std::string_view> EnumNames(TargetStyle) {
  static constexpr std::string_view names[] = {"Single", "Area", "None"};
  return names;
}
inline std::span<const std::string_view> EnumNames(MissionType) {
  static constexpr std::string_view names[] = {"ClearWithin", "StaffKills", "MaxUnitLosses", "HeroHpAbove",
                                               "SummonUnit",  "ForbidUnit", "CartHpAbove",   "CardsLeft"};
  return names;
}

// The name of a value, or "" for a number outside the enumeration.
template <class E>
std::string_view EnumName(E value) {
  const auto names = EnumNames(value);
  // Widened to a signed type so that a negative number fails the range test instead of becoming a
  // huge index. StageMood::Day is 1 and gives "Day"; a StageMood made from 3 is past the table and
  // gives an empty name.
  const auto i = static_cast<long long>(value);
  return i >= 0 && static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : std::string_view();
}

}  // namespace Velmora::Ossward::Data
