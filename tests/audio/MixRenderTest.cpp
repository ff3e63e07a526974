// The offline mix of real battles through the game's sound rules, mixer and
// limiter, over the clips the build rendered: the first stage and the
// crowded destiny stage 2-16, each after a stretch of the menus. The voices
// last only as long as the clips do, so the steal bounds hold only for
// effects that end soon after their energy.

#include <gtest/gtest.h>

#include <string>

#include "MixRender.h"

namespace Velmora::Ossward::MixRender {
namespace {

TEST(MixRenderTest, ABattleMixNeverClipsSitsNearTheMenusAndRarelyRunsOutOfVoices) {
  struct Case {
    int stage;
    const char* label;
    double mostSteals;  // % of effect plays that may cut another sound off
  } cases[] = {{1, "1-1", 2}, {40, "2-16", 5}};
  for (const auto& c : cases) {
    Options options;
    options.stage = c.stage;
    options.content = OSSWARD_CONTENT_DIR;
    options.audioFolders = {std::string(OSSWARD_CONTENT_DIR) + "/audio", std::string(OSSWARD_GENERATED_DIR) + "/audio"};
    Result r;
    std::string error;
    ASSERT_TRUE(Render(options, r, error)) << error;
    SCOPED_TRACE(Table({r}));
    EXPECT_EQ(r.stage, c.label);
    EXPECT_NE(r.outcome, "Undecided");
    EXPECT_GT(r.plays, 100);
    EXPECT_EQ(r.fullScaleSamples, 0);
    EXPECT_LE(r.truePeakDb, -1.0);
    EXPECT_LE(r.loudest3sLufs, -12.0);
    EXPECT_GE(r.medianEffectsOverMusic, 4.0);
    EXPECT_LE(r.medianEffectsOverMusic, 10.0);
    EXPECT_LE(std::abs(r.BattleOverMenu()), 6.0);
    EXPECT_GT(r.menuMedianLufs, -30.0);  // the menus were heard at all
    EXPECT_LE(r.StealPercent(), c.mostSteals);
  }
}

TEST(MixRenderTest, AStageThatDoesNotExistIsRefused) {
  Options options;
  options.stage = 9999;
  options.content = OSSWARD_CONTENT_DIR;
  Result r;
  std::string error;
  EXPECT_FALSE(Render(options, r, error));
  EXPECT_NE(error.find("9999"), std::string::npos);
}

}  // namespace
}  // namespace Velmora::Ossward::MixRender
