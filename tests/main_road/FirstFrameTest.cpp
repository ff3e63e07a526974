// The first frame a screen draws is the one a player sees while the next,
// often slow, frame is made: it must already show the screen as its
// per-frame code leaves it. A frame of zero time after it changes nothing
// on a settled screen, so the two pictures must match.

#include <cstring>

#include "MainRoadSupport.h"
#include "engine/core/Screens.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDrawing.h"

namespace Velmora::Ossward::MainRoad {
namespace {

// Exact: vertices, colours, texture coordinates, items and glyphs.
std::string Difference(const Engine::DrawList& a, const Engine::DrawList& b) {
  if (a.items.size() != b.items.size())
    return std::to_string(a.items.size()) + " draw items, then " + std::to_string(b.items.size());
  if (a.vertices.size() != b.vertices.size())
    return std::to_string(a.vertices.size()) + " vertices, then " + std::to_string(b.vertices.size());
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    const Engine::Vertex& u = a.vertices[i];
    const Engine::Vertex& v = b.vertices[i];
    if (u.x != v.x || u.y != v.y || u.r != v.r || u.g != v.g || u.b != v.b || u.a != v.a || u.u != v.u || u.v != v.v)
      return "vertex " + std::to_string(i) + " moved from (" + std::to_string(u.x) + ", " + std::to_string(u.y) +
             ") alpha " + std::to_string(u.a) + " to (" + std::to_string(v.x) + ", " + std::to_string(v.y) +
             ") alpha " + std::to_string(v.a);
  }
  if (a.glyphs.size() != b.glyphs.size())
    return std::to_string(a.glyphs.size()) + " glyphs, then " + std::to_string(b.glyphs.size());
  for (std::size_t i = 0; i < a.glyphs.size(); ++i)
    if (a.glyphs[i].codepoint != b.glyphs[i].codepoint || a.glyphs[i].penX != b.glyphs[i].penX ||
        a.glyphs[i].baselineY != b.glyphs[i].baselineY)
      return "glyph " + std::to_string(i) + " changed";
  return "";
}

struct FirstFrameCase {
  const char* screen;
  bool veteran;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const FirstFrameCase& c, std::ostream* os) {
  *os << c.screen << (c.veteran ? ", veteran" : ", new player");
}

class FirstFrameTest : public MainRoadTest, public ::testing::WithParamInterface<FirstFrameCase> {
 protected:
  std::string SettledAfterLoad(std::string_view screen) {
    Engine::Screens::Load(screen);
    host->Step(1);
    EXPECT_EQ(host->CurrentScreen(), screen);
    Engine::DrawList first;
    Engine::FrameDrawing::Build(first, host->Platform().ScreenSize());
    host->Step(1, 0);
    Engine::DrawList next;
    Engine::FrameDrawing::Build(next, host->Platform().ScreenSize());
    return Difference(first, next);
  }
};

TEST_P(FirstFrameTest, TheFirstDrawnFrameIsSettled) {
  const FirstFrameCase& c = GetParam();
  if (c.veteran) MakeVeteran(ProfileStore::Current());
  StageSelection::SetNumber(c.veteran ? 12 : 1);
  EXPECT_EQ(SettledAfterLoad(c.screen), "") << c.screen;
}

// Retry and the next stage load the battle from the battle.
TEST_F(MainRoadTest, ABattleLoadedFromABattleDrawsASettledFirstFrame) {
  host->Boot("Battle");
  host->Step(30);
  for (int stage : {1, 2}) {
    StageSelection::SetNumber(stage);
    Engine::Screens::Load("Battle");
    host->Step(1);
    Engine::DrawList first;
    Engine::FrameDrawing::Build(first, host->Platform().ScreenSize());
    host->Step(1, 0);
    Engine::DrawList next;
    Engine::FrameDrawing::Build(next, host->Platform().ScreenSize());
    EXPECT_EQ(Difference(first, next), "") << "stage " << stage;
  }
}

INSTANTIATE_TEST_SUITE_P(MainRoad, FirstFrameTest,
                         ::testing::Values(FirstFrameCase{"Title", false}, FirstFrameCase{"StageSelect", false},
                                           FirstFrameCase{"Battle", false}, FirstFrameCase{"Battle", true},
                                           FirstFrameCase{"Army", false}, FirstFrameCase{"Hero", true},
                                           FirstFrameCase{"Equipment", true}, FirstFrameCase{"Shop", true}),
                         [](const ::testing::TestParamInfo<FirstFrameCase>& info) {
                           return std::string(info.param.screen) + (info.param.veteran ? "Veteran" : "New");
                         });

}  // namespace
}  // namespace Velmora::Ossward::MainRoad
