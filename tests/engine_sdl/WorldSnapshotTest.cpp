// Pixels of the world as drawn: sort order, sorting groups, transforms and
// texture filtering.

#include <cmath>
#include <vector>

#include "SnapshotFixture.h"
#include "engine/core/World.h"
#include "engine/render/SortingGroup.h"

namespace Velmora::Ossward::Engine::Testing {
namespace {

// Each test builds a small scene through the fixture's helpers, calls Draw, and reads colours back
// at world points with WorldPixel or at screen positions with Pixel. Later changes to the scene
// show up only after another Draw, so tests that change something draw again before probing. Probe
// points are picked so that the sprites covering them give different colours for a right and a
// wrong order, transform or blend. One test skips the pixels and compares the renderer list from
// WorldDrawing::DrawOrder. Sprites are held in locals while renderers get raw pointers, so those
// locals stay in scope for the whole test.
constexpr Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1}, Yellow{1, 1, 0, 1}, White{1, 1, 1, 1};

// Adds nothing to the base; it gives the unparameterised tests a suite name of their own.
class WorldSnapshot : public SnapshotTest {};

struct OrderCase {
  const char* name;
  int firstOrder, secondOrder;
  bool moveSecondFirst;  // makes the second object the first sibling
  // Expected winner where the two overlap: true means red, false means green.
  bool firstOnTop;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// Mixes in WithParamInterface instead of deriving from TestWithParam, because SnapshotTest already
// brings the GoogleTest base.
class OverlapOrder : public SnapshotTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OverlapOrder, HigherOrderThenLaterInHierarchyDrawsInFront) {
  const OrderCase& c = GetParam();
  MakeCamera();
  auto red = SolidSprite(Red), green = SolidSprite(Green);
  MakeSprite("First", red.get(), c.firstOrder, {0, 0});
  SpriteRenderer& second = MakeSprite("Second", green.get(), c.secondOrder, {0.5f, 0});
  // Matters when the orders tie. With 10 and 10, moving green to the front of the sibling list
  // leaves red as the later sibling, so red must win although it was created first.
  if (c.moveSecondFirst) second.GetTransform().SetAsFirstSibling();
  Draw();
  // Only the first covers x = -0.4, only the second x = 0.9: both are drawn either way.
  EXPECT_TRUE(Near(WorldPixel({-0.4f, 0}), Red));
  EXPECT_TRUE(Near(WorldPixel({0.9f, 0}), Green));
  // Red spans x from -0.5 to 0.5 and green from 0 to 1, so x = 0.25 lies under both and shows
  // which was drawn last.
  const Color overlap = WorldPixel({0.25f, 0});
  EXPECT_TRUE(Near(overlap, c.firstOnTop ? Red : Green)) << Describe(overlap);
}

// The lambda turns each case's name into the test name's suffix, so names must be unique and made
// of characters GoogleTest accepts there, with no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, OverlapOrder,
                         ::testing::Values(OrderCase{"Order11OverOrder10", 11, 10, false, true},
                                           OrderCase{"Order11OverOrder10CreatedFirst", 10, 11, false, false},
                                           OrderCase{"TieGoesToTheLaterSibling", 10, 10, false, false},
                                           OrderCase{"TieFollowsSiblingIndexNotCreation", 10, 10, true, true},
                                           OrderCase{"NegativeOrdersSortToo", -100, -300, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected order, back to front, is yellow (3), then the whole group (5) as green (0) and blue
// (100), then red (7). A flat sort by each sprite's own order would put green at the very back and
// blue on top of red.
TEST_F(WorldSnapshot, SortingGroupDrawsItsChildrenTogetherAtTheGroupsOrder) {
  MakeCamera();
  auto red = SolidSprite(Red), green = SolidSprite(Green), blue = SolidSprite(Blue), yellow = SolidSprite(Yellow);
  MakeSprite("LowLoose", yellow.get(), 3, {0, 0});  // x in [-0.5, 0.5]
  auto* group = GameObject::Create("Rig")->AddComponent<SortingGroup>();
  group->SetSortingOrder(5);
  // Blue (order 100) is created before green (order 0) and still draws above it.
  MakeSprite("High", blue.get(), 100, {0.8f, 0}, &group->GetTransform());  // x in [0.3, 1.3]
  MakeSprite("Low", green.get(), 0, {0, 0}, &group->GetTransform());
  MakeSprite("HighLoose", red.get(), 7, {0.6f, 0.5f});  // x in [0.1, 1.1], y in [0, 1]
  Draw();

  struct Probe {
    Vector2 at;
    Color want;
    const char* why;
  };
  // The first two probes sit at y = -0.25, below red's lower edge at y = 0, so red can't hide the
  // result. The third lies inside all four sprites, and red must win there.
  const Probe probes[] = {
      {{-0.2f, -0.25f}, Green, "a group member of order 0 covers a loose sprite of order 3"},
      {{0.4f, -0.25f}, Blue, "inside the group its members sort by their own orders"},
      {{0.4f, 0.25f}, Red, "a loose order 7 covers the group's order 100 member: the group sorts at 5"},
  };
  for (const Probe& p : probes) {
    const Color c = WorldPixel(p.at);
    EXPECT_TRUE(Near(c, p.want)) << p.why << ": " << Describe(c);
  }
}

// The first probe decides this test: x = -0.1 is covered by Body and Ground but not by Arm, which
// starts at x = 0. Without the group, Ground's 3 would beat Body's 0.
TEST_F(WorldSnapshot, GroupMembersAboveALooseSpriteOfLowerOrderEvenWithOrderZero) {
  MakeCamera();
  auto green = SolidSprite(Green), yellow = SolidSprite(Yellow), blue = SolidSprite(Blue);
  auto* group = GameObject::Create("Rig")->AddComponent<SortingGroup>();
  group->SetSortingOrder(5);
  MakeSprite("Body", green.get(), 0, {0, 0}, &group->GetTransform());
  MakeSprite("Arm", blue.get(), 40, {0.5f, 0}, &group->GetTransform());
  MakeSprite("Ground", yellow.get(), 3, {0.25f, 0});  // after the rig in the hierarchy
  Draw();
  EXPECT_TRUE(Near(WorldPixel({-0.1f, 0}), Green)) << Describe(WorldPixel({-0.1f, 0}));
  // Body ends at x = 0.5, so only Arm and Ground compete here.
  EXPECT_TRUE(Near(WorldPixel({0.6f, 0}), Blue));
}

// Sorted flat, yellow's order 50 would win at both probes. Grouped, Back (1) is finished before
// Front (2) starts, so even Front's order 0 member covers it.
TEST_F(WorldSnapshot, TwoGroupsDoNotInterleave) {
  MakeCamera();
  auto red = SolidSprite(Red), green = SolidSprite(Green), blue = SolidSprite(Blue), yellow = SolidSprite(Yellow);
  auto* front = GameObject::Create("Front")->AddComponent<SortingGroup>();
  front->SetSortingOrder(2);
  auto* back = GameObject::Create("Back")->AddComponent<SortingGroup>();
  back->SetSortingOrder(1);
  // Inner orders would interleave the two rigs if the groups did not hold them together.
  MakeSprite("FrontLow", red.get(), 0, {0, 0}, &front->GetTransform());
  MakeSprite("FrontHigh", green.get(), 10, {0.5f, 0}, &front->GetTransform());
  MakeSprite("BackMid", blue.get(), 5, {0.25f, 0}, &back->GetTransform());
  MakeSprite("BackTop", yellow.get(), 50, {0.25f, 0}, &back->GetTransform());
  Draw();
  // Back's members (orders 5 and 50) lie under every member of Front (orders 0 and 10).
  EXPECT_TRUE(Near(WorldPixel({-0.2f, 0}), Red)) << Describe(WorldPixel({-0.2f, 0}));
  EXPECT_TRUE(Near(WorldPixel({0.6f, 0}), Green));
}

// Four ways for a sprite to leave no trace: inactive object, disabled component, destroyed object
// and zero alpha. The sprites are one unit wide and three apart, so each probe tests one case
// alone.
TEST_F(WorldSnapshot, InactiveDestroyedAndDisabledRenderersAreNotDrawn) {
  MakeCamera();
  auto red = SolidSprite(Red), green = SolidSprite(Green), blue = SolidSprite(Blue);
  MakeSprite("Hidden", red.get(), 1, {-3, 0}).Owner().SetActive(false);
  MakeSprite("Disabled", green.get(), 1, {0, 0}).SetEnabled(false);
  SpriteRenderer& gone = MakeSprite("Gone", blue.get(), 1, {3, 0});
  // The test draws right after Destroy without flushing, so an object waiting for removal must
  // already be missing from the frame.
  Objects::Destroy(&gone.Owner());
  auto white = SolidSprite(White);
  MakeSprite("Clear", white.get(), 0, {6, 0}).SetColor({1, 1, 1, 0});
  Draw();
  for (float x : {-3.0f, 0.0f, 3.0f, 6.0f}) EXPECT_TRUE(Near(WorldPixel({x, 0}), Color::Black())) << x;
}

// The walk keeps its own record of each object's enabled renderers and
// groups; toggling them out of component order, or destroying one alone,
// must leave the order the components themselves give.
TEST_F(WorldSnapshot, RenderersToggledOnOneObjectKeepComponentOrder) {
  MakeCamera();
  auto red = SolidSprite(Red);
  GameObject* rig = GameObject::Create("Rig");
  auto* first = rig->AddComponent<SortingGroup>();
  auto* second = rig->AddComponent<SortingGroup>();
  first->SetSortingOrder(5);
  second->SetSortingOrder(-5);
  SpriteRenderer* a = rig->AddComponent<SpriteRenderer>();
  SpriteRenderer* b = rig->AddComponent<SpriteRenderer>();
  SpriteRenderer* c = rig->AddComponent<SpriteRenderer>();
  for (SpriteRenderer* r : {a, b, c}) r->SetSprite(red.get());
  SpriteRenderer& loose = MakeSprite("Loose", red.get(), 0, {0, 0});
  // The same vector goes to every DrawOrder call and is compared whole, so a call must replace the
  // old contents, not append to them.
  std::vector<WorldRenderer*> order;

  // Turning a and the first group off and on again is the trap. A record that appended on enable
  // would list b, c, a and would let the second group, at -5, take the rig behind the loose
  // sprite.
  a->SetEnabled(false);
  first->SetEnabled(false);
  a->SetEnabled(true);
  first->SetEnabled(true);
  WorldDrawing::DrawOrder(order);
  // The first group (order 5) holds the rig in front of the loose sprite.
  EXPECT_EQ(order, (std::vector<WorldRenderer*>{&loose, a, b, c}));
  // Both groups are enabled on the rig, yet only one counts: the first in component order.
  EXPECT_EQ(WorldDrawing::LastStats().groups, 1u);

  first->SetEnabled(false);  // the second group (order -5) takes over
  WorldDrawing::DrawOrder(order);
  EXPECT_EQ(order, (std::vector<WorldRenderer*>{a, b, c, &loose}));

  // Destroys one component and leaves its object alive. DrawOrder is called directly here, so the
  // flush comes first to complete the removal.
  Objects::Destroy(b);
  World::Get().FlushDestroyed();
  // With no group enabled, the rig's renderers sort on their own and come before the loose sprite,
  // which was created later.
  second->SetEnabled(false);
  WorldDrawing::DrawOrder(order);
  EXPECT_EQ(order, (std::vector<WorldRenderer*>{a, c, &loose}));
}

// The child's rotation must apply before the parent's scale. In the other order the result would
// be a 4 x 1 bar tilted by 45 degrees, which misses the probe at (2.6, 0).
TEST_F(WorldSnapshot, RotatedChildUnderSquashedParentIsARhombus) {
  MakeCamera();
  auto white = SolidSprite(White, 2);  // 2 x 2 world units
  GameObject* parent = GameObject::Create("Squash");
  parent->GetTransform().SetLocalScale({2, 0.5f, 1});
  SpriteRenderer& child = MakeSprite("Diamond", white.get(), 0, {0, 0}, &parent->GetTransform());
  child.GetTransform().SetLocalRotation(45);
  Draw();
  // Rotate first, then squash: half-width 2 * sqrt 2 = 2.83, half-height 0.5 * sqrt 2 = 0.71.
  struct Probe {
    Vector2 at;
    bool inside;
  };
  // A point is inside when |x| / 2.83 + |y| / 0.71 is below 1. (1.0, 0.25) gives about 0.71 and is
  // in; (2.0, 0.35) gives about 1.20 and is out, though it lies within the bounding box, so
  // drawing the box would fail.
  const Probe probes[] = {{{0, 0}, true},         {{2.6f, 0}, true},       {{-2.6f, 0}, true}, {{3.0f, 0}, false},
                          {{0, 0.6f}, true},      {{0, -0.6f}, true},      {{0, 0.8f}, false}, {{1.0f, 0.25f}, true},
                          {{2.0f, 0.35f}, false}, {{-2.0f, -0.35f}, false}};
  for (const Probe& p : probes) {
    const Color c = WorldPixel(p.at);
    EXPECT_TRUE(Near(c, p.inside ? White : Color::Black())) << p.at.x << ", " << p.at.y << " " << Describe(c);
  }
}

TEST_F(WorldSnapshot, FlipMirrorsAboutThePivot) {
  MakeCamera();
  auto tex = Texture::Create(2, 1, "Halves", FilterMode::Point);
  tex->SetPixel(0, 0, Red);
  tex->SetPixel(1, 0, Green);
  tex->Apply();
  // At one pixel per unit with a centred pivot, red fills x from -1 to 0 and green from 0 to 1. A
  // flip about the pivot swaps the colours without moving the sprite, and the probes sit at texel
  // centres.
  auto sprite = Sprite::Create(tex, {0, 0, 2, 1}, {0.5f, 0.5f}, 1);
  SpriteRenderer& r = MakeSprite("Flip", sprite.get(), 0, {0, 0});
  Draw();
  EXPECT_TRUE(Near(WorldPixel({-0.5f, 0}), Red));
  EXPECT_TRUE(Near(WorldPixel({0.5f, 0}), Green));
  r.SetFlipX(true);
  Draw();
  EXPECT_TRUE(Near(WorldPixel({-0.5f, 0}), Green));
  EXPECT_TRUE(Near(WorldPixel({0.5f, 0}), Red));
}

TEST_F(WorldSnapshot, PointFilteredFourByFourTextureStaysCrisp) {
  MakeCamera();
  // A checker whose bottom-left texel is white: also pins the texture's orientation.
  auto tex = Texture::Create(4, 4, "UiWhite", FilterMode::Point);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, (x + y) % 2 == 0 ? White : Color::Black());
  tex->Apply();
  auto sprite = Sprite::Create(tex, {0, 0, 4, 4}, {0, 0}, 0.5f);  // 8 x 8 units: 40 px per texel
  GameObject* go = GameObject::Create("Checker");
  // The sprite's pivot is its bottom-left corner, so this offset centres the 8 x 8 units on the
  // origin.
  go->GetTransform().SetLocalPosition({-4, -4, 0});
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite.get());
  Draw();
  const int left = Width / 2 - 80, top = Height / 2 - 80;  // the sprite spans 160 px, clipped by the output
  for (int py = std::max(top, 0); py < std::min(top + 160, Height); ++py) {
    for (int px = left; px < left + 160; ++px) {
      const int cellX = (px - left) / 40, cellFromTop = (py - top) / 40;
      // Screen rows count down from the top while texture rows count up from the bottom. The
      // top-left cell is therefore texel (0, 3), an odd sum and black; the bottom-left is (0, 0)
      // and white.
      const int texY = 3 - cellFromTop;
      const Color want = (cellX + texY) % 2 == 0 ? White : Color::Black();
      const Color got = Pixel(px, py);
      // ASSERT stops at the first wrong pixel; EXPECT could print a message for each of up to
      // 25600.
      ASSERT_TRUE(Near(got, want)) << "pixel " << px << ", " << py << " " << Describe(got);
    }
  }
}

TEST_F(WorldSnapshot, TranslucencyBlendsWhetherOrNotTheTextureIsOpaque) {
  MakeCamera();
  auto green = SolidSprite(Green, 1);  // 4 x 4 units behind everything
  MakeSprite("Ground", green.get(), -100, {0, 0});
  auto red = SolidSprite(Red);  // opaque texels
  MakeSprite("Solid", red.get(), 0, {-1, 0});
  // Shares its opaque texture with Solid, so blending has to follow the renderer's tint as well as
  // the texture's own alpha.
  MakeSprite("Faded", red.get(), 0, {1, 0}).SetColor({1, 1, 1, 0.5f});
  auto holes = Texture::Create(2, 1, "Holes", FilterMode::Point);
  holes->SetPixel(0, 0, Red);
  holes->SetPixel(1, 0, {1, 0, 0, 0});
  holes->Apply();
  // Two texels at 2 pixels per unit make the sprite 1 x 0.5 units: red left of x = 0, transparent
  // right of it.
  auto holed = Sprite::Create(holes, {0, 0, 2, 1}, {0.5f, 0.5f}, 2);
  MakeSprite("Holed", holed.get(), 0, {0, 1.2f});
  Draw();
  EXPECT_TRUE(Near(WorldPixel({-1, 0}), Red));
  const Color half = WorldPixel({1, 0});
  // Half red over full green gives (0.5, 0.5, 0). The wider tolerance leaves room for rounding in
  // 8-bit channels.
  EXPECT_TRUE(Near(half, {0.5f, 0.5f, 0, 1}, 0.03f)) << Describe(half);
  EXPECT_TRUE(Near(WorldPixel({-0.25f, 1.2f}), Red));
  EXPECT_TRUE(Near(WorldPixel({0.25f, 1.2f}), Green)) << "a transparent texel lets the ground through";
}

TEST_F(WorldSnapshot, ChangedPixelsReachTheScreenOnlyAfterApply) {
  MakeCamera();
  auto tex = Texture::Create(4, 4, "Paint", FilterMode::Point);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, Red);
  tex->Apply();
  auto sprite = Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 4);
  MakeSprite("Canvas", sprite.get(), 0, {0, 0});
  Draw();
  EXPECT_TRUE(Near(WorldPixel({0, 0}), Red));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, Blue);
  Draw();
  EXPECT_TRUE(Near(WorldPixel({0, 0}), Red)) << "not applied yet";
  tex->Apply();
  Draw();
  EXPECT_TRUE(Near(WorldPixel({0, 0}), Blue));
  // All sixteen changed pixels reach the renderer as a single upload in the last frame.
  EXPECT_EQ(m_Offscreen.Renderer()->LastStats().uploads, 1u);
}

// A page read from a file gives its pixels back once an accelerated
// renderer holds a copy; read again, it must draw exactly as before, and a
// texture changed by hand can no longer be released (its file is not it).
TEST_F(WorldSnapshot, ReleasedPixelsReloadAndDrawTheSame) {
  MakeCamera();
  auto tex = Texture::Create(4, 4, "Page", FilterMode::Point);
  std::vector<std::uint8_t> file(4 * 4 * 4);
  for (std::size_t i = 0; i < file.size(); i += 4) {
    // Four bytes per pixel and four pixels per row make 16 bytes a row, so offsets below 32 are
    // the first two rows. Green stays at the vector's initial zero.
    const bool top = i < 8 * 4;  // the first two rows are the top half
    file[i] = top ? 255 : 0;
    file[i + 2] = top ? 0 : 255;
    file[i + 3] = 255;
  }
  tex->SetPixelsTopDown(0, 0, 4, 4, file.data());
  tex->Apply();
  int reads = 0;
  // Captures the file bytes and the counter by reference, so the callback must not be used beyond
  // this test.
  tex->SetReloader([&](std::vector<std::uint8_t>& out) {
    ++reads;
    out = file;
    return true;
  });
  auto sprite = Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 4, {}, "Page");
  MakeSprite("Page", sprite.get(), 0, {0, 0});
  Draw();
  const Color top = WorldPixel({0, 0.25f}), bottom = WorldPixel({0, -0.25f});
  ASSERT_TRUE(Near(top, Red)) << Describe(top);
  ASSERT_TRUE(Near(bottom, Blue)) << Describe(bottom);
  // A real copy, not a reference, so it still holds the old pixels after the release.
  const std::vector<std::uint8_t> before = tex->Pixels();

  ASSERT_TRUE(tex->CanReleasePixels());
  tex->ReleasePixels();
  EXPECT_FALSE(tex->PixelsResident());
  // Releasing only drops the memory; the reloader runs when the pixels are next needed.
  EXPECT_EQ(reads, 0);
  tex->Apply();  // the backend uploads again, from the file
  Draw();
  // One read serves both the upload and the later access to Pixels.
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(tex->PixelsResident());
  EXPECT_EQ(tex->Pixels(), before);
  EXPECT_TRUE(Near(WorldPixel({0, 0.25f}), Red));
  EXPECT_TRUE(Near(WorldPixel({0, -0.25f}), Blue));

  // A file that no longer reads leaves the page transparent, not stale.
  tex->ReleasePixels();
  // Replaced while the pixels are released, so the GetPixel below has to go through the failing
  // reloader.
  tex->SetReloader([](std::vector<std::uint8_t>&) { return false; });
  EXPECT_EQ(tex->GetPixel(0, 0), (Color{0, 0, 0, 0}));

  tex->SetPixel(0, 0, Green);
  EXPECT_FALSE(tex->CanReleasePixels());
  // Refused without an error: the pixels stay resident and keep the hand-painted green, which no
  // reload could bring back.
  tex->ReleasePixels();
  EXPECT_TRUE(tex->PixelsResident());
  EXPECT_TRUE(Near(tex->GetPixel(0, 0), Green));
}

TEST_F(WorldSnapshot, CameraPositionMovesTheWorld) {
  Camera& cam = MakeCamera({3, 1, -10});
  auto red = SolidSprite(Red);
  MakeSprite("AtOrigin", red.get(), 0, {3, 1});
  Draw();
  // The camera stands over (3, 1), so the sprite there lands at the centre of the screen.
  EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), Red));
  cam.GetTransform().SetPosition({0, 0, -10});
  Draw();
  // With the camera back at the origin, the centre shows empty world and the sprite is drawn off
  // to the side.
  EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), Color::Black()));
  EXPECT_TRUE(Near(WorldPixel({3, 1}), Red));
}

TEST_F(WorldSnapshot, WithoutACameraTheWorldIsNotDrawnAndTheClearIsConstant) {
  auto red = SolidSprite(Red);
  MakeSprite("Lonely", red.get(), 0, {0, 0});
  Draw();
  // Reads a screen pixel, since there is no camera to map world points. The sprite at the origin
  // must not appear, only the default background.
  const Color c = Pixel(Width / 2, Height / 2);
  EXPECT_TRUE(Near(c, Camera::DefaultBackground)) << Describe(c);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine::Testing
