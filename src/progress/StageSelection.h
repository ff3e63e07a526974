#pragma once
// The stage hand-off between stage select, the battle and its result panel.
// Lives for the process only; never saved.

namespace Velmora::Ossward::Progress {

class StageSelection {
 public:
  // The stage the next battle plays.
  static int Number() { return s_Number; }
  static void SetNumber(int number) { s_Number = number; }
  // The region stage select shows: 0 until it first chooses one, then 1 to 10.
  static int Region() { return s_Region; }
  static void SetRegion(int region) { s_Region = region; }

 private:
  static inline int s_Number = 1;
  static inline int s_Region = 0;
};

}  // namespace Velmora::Ossward::Progress
