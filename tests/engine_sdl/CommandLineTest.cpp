// The game's options as the executable parses them: the stage range it is
// given, and the screens its usage lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/CommandLine.h"

namespace Velmora::Ossward::Engine {
namespace {

// Runs the parser on a fixed "--stage" argument with 120 as the highest stage, then checks either
// the parsed number or the exact error text. A second test checks how screen names are joined in
// the usage text.
CommandLine ParseStage(const char* value) {
  const char* argv[] = {"ossward", "--stage", value};
  return CommandLine::Parse(3, argv, 120);
}

TEST(CommandLineTest, AStageOutsideTheCampaignIsRefusedWithTheRange) {
  struct Case {
    const char* value;
    int stage;  // 0: refused
  };
  // Both ends of the range, 1 and 120, are accepted. The twenty-digit value exceeds even a 64-bit
  // integer, so overflow has to end in the same refusal as plain text.
  for (const Case& c : {Case{"1", 1}, Case{"120", 120}, Case{"57", 57}, Case{"121", 0}, Case{"999", 0}, Case{"0", 0},
                        Case{"-5", 0}, Case{"4.5", 0}, Case{"x", 0}, Case{"99999999999999999999", 0}}) {
    const CommandLine cl = ParseStage(c.value);
    if (c.stage == 0) {
      EXPECT_EQ(cl.error, "--stage needs a stage number from 1 to 120") << c.value;
    } else {
      EXPECT_EQ(cl.error, "") << c.value;
      EXPECT_EQ(cl.stage, c.stage) << c.value;
    }
  }
}

TEST(CommandLineTest, TheUsageListsTheScreensItIsGiven) {
  const std::string usage = CommandLine::Usage({"Army", "Battle", "Title"});
  EXPECT_NE(usage.find("the screens: Army, Battle, Title\n"), std::string::npos) << usage;
  // Without screen names the whole heading is left out, not printed with an empty list.
  EXPECT_EQ(CommandLine::Usage().find("the screens:"), std::string::npos);
  EXPECT_EQ(CommandLine::ScreenList({"Title"}), "Title");
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
