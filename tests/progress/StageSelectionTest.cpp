/*
 * Checks the starting stage and region and that set values are kept.
 */
#include <gtest/gtest.h>

#include "progress/StageSelection.h"

namespace Velmora::Ossward::Progress {
namespace {

TEST(StageSelection, StartsAtStageOneWithNoRegionAndKeepsWhatIsSet) {
  EXPECT_EQ(StageSelection::Number(), 1);
  EXPECT_EQ(StageSelection::Region(), 0);
  StageSelection::SetNumber(25);
  StageSelection::SetRegion(3);
  EXPECT_EQ(StageSelection::Number(), 25);
  EXPECT_EQ(StageSelection::Region(), 3);
  // The selection is static and outlives this test, so later tests need the starting values back.
  StageSelection::SetNumber(1);
  StageSelection::SetRegion(0);
}

}  // namespace
}  // namespace Velmora::Ossward::Progress
