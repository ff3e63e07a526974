#pragma once
// What the player reads for a stage mission: a key of table "UI" with its
// variables, applied to a label, and a stage's star mask as three star
// characters.

#include <string>
#include <string_view>
#include <vector>

#include "data/BattleEnums.h"

namespace Velmora::Ossward::Data {
struct StageMission;
}

namespace Velmora::Ossward::UI {

class LocalizedLabel;

class MissionText {
 public:
  // The integer variables a mission label is created with, so that any
  // mission key formats before Apply sets the real value.
  static inline const std::vector<std::string> Variables{"count", "minutes", "percent"};

  // Filled stars for the set bits among bits 0 to 2, then hollow ones.
  static std::string Stars(int mask);
  // Sets the mission's value (and unit name) and then points the label at
  // the mission's key, so the new text is formatted with them.
  static void Apply(LocalizedLabel& label, const Data::StageMission& mission);

 private:
  static std::string_view Key(Data::MissionType type);
};

}  // namespace Velmora::Ossward::UI
