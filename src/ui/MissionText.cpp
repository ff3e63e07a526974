/*
 * Turns a mission into a table key plus the one number its sentence shows, and a star mask into
 * three characters. Apply picks the variable by mission type, sets it, and switches the label's
 * key last.
 */
#include "ui/MissionText.h"

#include "common/Numeric.h"
#include "data/StageData.h"
#include "ui/LocalizedLabel.h"

namespace Velmora::Ossward::UI {

namespace {

struct Shown {
  const char* variable;
  int value;
};

Shown ShownValue(const Data::StageMission& mission) {
  using Data::MissionType;
  switch (mission.type) {
    // The stored value is in seconds here and a fraction in the next case: 180 becomes 3 minutes,
    // 0.5 becomes 50 percent.
    case MissionType::ClearWithin: return {"minutes", RoundToEven(mission.value / 60.f)};
    case MissionType::HeroHpAbove:
    case MissionType::CartHpAbove: return {"percent", RoundToEven(mission.value * 100.f)};
    default: return {"count", RoundToEven(mission.value)};
  }
}

}  // namespace

std::string MissionText::Stars(int mask) {
  int filled = 0;
  // Counts bits and drops their positions: mask 5 (bits 0 and 2) gives two filled stars and then a
  // hollow one. Bits above 2 are ignored.
  for (int bit = 0; bit < 3; ++bit) filled += (mask >> bit) & 1;
  std::string stars;
  for (int i = 0; i < 3; ++i) stars += i < filled ? "\u2605" : "\u2606";
  return stars;
}

void MissionText::Apply(LocalizedLabel& label, const Data::StageMission& mission) {
  const Shown shown = ShownValue(mission);
  label.SetInt(shown.variable, shown.value);
  // A mission without a unit leaves any earlier "unit" variable as it was.
  if (mission.unit) label.SetLocalized("unit", "Game", mission.unit->NameKey());
  label.text.SetReference("UI", std::string(Key(mission.type)));
}

std::string_view MissionText::Key(Data::MissionType type) {
  using Data::MissionType;
  switch (type) {
    case MissionType::ClearWithin: return "mission.clear_within";
    case MissionType::StaffKills: return "mission.staff_kills";
    case MissionType::MaxUnitLosses: return "mission.max_losses";
    case MissionType::HeroHpAbove: return "mission.hero_hp";
    case MissionType::SummonUnit: return "mission.summon_unit";
    case MissionType::ForbidUnit: return "mission.forbid_unit";
    case MissionType::CartHpAbove: return "mission.cart_hp";
    case MissionType::CardsLeft: return "mission.cards_left";
  }
  // Reached only by a value outside the cases above.
  return "mission.forbid_unit";
}

}  // namespace Velmora::Ossward::UI
