#pragma once
// What one battle paid, as the result panel shows it and the double-rewards
// offer pays it again.

namespace Velmora::Ossward::Progress {

struct BattleRewards {
  int gold = 0;
  int exp = 0;
  int gems = 0;  // includes starGems
  int levelsGained = 0;
  bool firstClear = false;
  int items = 0;     // drops that fitted in the bag
  int stars = 0;     // this battle's star mask, not the stored one
  int starGems = 0;  // paid for reaching three stars

  bool operator==(const BattleRewards&) const = default;
};

}  // namespace Velmora::Ossward::Progress
