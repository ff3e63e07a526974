/*
 * Checks how the battle backdrop is built from an art catalogue and how it follows the camera. A
 * test calls Start first, because that makes the camera and the world root which Make passes on,
 * then registers sprites and only then builds. Results are read from the object tree, where each
 * layer holds its tiles as children. Sprite sizes are pixels, a hundred to the unit unless the
 * test gives another scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "BattleTestSupport.h"
#include "battle_screen/BattleBackdrop.h"
#include "battle_screen/PlaceholderLook.h"
#include "engine/core/GameObject.h"
#include "engine/headless/TestHost.h"

namespace Velmora::Ossward::Battle {
namespace {

using Data::StageMood;

class BattleBackdropTest : public ::testing::Test {
 protected:
  // With an orthographic size of 4 and the camera at y 0.6 the view spans y -3.4 to 4.6; several
  // expected values below rest on these two numbers.
  void Start(int width = 1920, int height = 1080) {
    Engine::TestHost::Options options;
    options.width = width;
    options.height = height;
    host = std::make_unique<Engine::TestHost>(options);
    auto* cam = Engine::GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0.6f, -10});
    camera = cam->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(4);
    world = &Engine::GameObject::Create("World")->GetTransform();
    host->Step(1);
  }
  // The last argument, -2.5, is the soil's top when no road strip is built.
  BattleBackdrop* Make(StageMood mood, bool road, float minX = 6.6f, float maxX = 20) {
    return BattleBackdrop::Create(world, &art.catalog, camera, -2.2f, minX, maxX, mood, road, -2.5f);
  }
  static std::string SpriteOf(Engine::Transform* layer, int tile = 0) {
    return layer->Child(tile)->Owner().GetComponent<Engine::SpriteRenderer>()->GetSprite()->Name();
  }
  Engine::SpriteRenderer* Soil(BattleBackdrop* b) {
    return b->GetTransform().Find("Soil")->Owner().GetComponent<Engine::SpriteRenderer>();
  }

  std::unique_ptr<Engine::TestHost> host;
  Engine::Camera* camera = nullptr;
  Engine::Transform* world = nullptr;
  Testing::FixtureArt art;
};

TEST_F(BattleBackdropTest, NoSkyNoBackdrop) {
  Start();
  // Sprites for other layers are not enough: without a sky Create returns null and must leave no
  // half-built object under the world.
  art.Sprite("bg_far").Sprite("bg_ground");
  EXPECT_EQ(Make(StageMood::Night, true), nullptr);
  EXPECT_EQ(BattleBackdrop::Create(world, nullptr, camera, -2.2f, 0, 1, StageMood::Night, true, -2.5f), nullptr);
  EXPECT_EQ(world->ChildCount(), 0);
}

TEST_F(BattleBackdropTest, TheMoodSuffixIsTriedFirstLayerByLayer) {
  Start();
  art.Sprite("bg_sky", 800, 600)
      .Sprite("bg_far", 400, 200)
      .Sprite("bg_far_sunset", 400, 200)
      .Sprite("bg_mid", 400, 200);
  BattleBackdrop* b = Make(StageMood::Sunset, false);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Owner().Name(), "Backdrop");
  EXPECT_EQ(SpriteOf(b->Far()), "bg_far_sunset");
  EXPECT_EQ(SpriteOf(b->Mid()), "bg_mid");
  EXPECT_EQ(SpriteOf(b->Sky()), "bg_sky");
  EXPECT_EQ(b->Far()->Child(0)->Owner().Name(), "Far_0");
  EXPECT_EQ(b->Far()->Child(0)->Owner().GetComponent<Engine::SpriteRenderer>()->SortingOrder(), -200);
  EXPECT_EQ(b->Mid()->Child(0)->Owner().GetComponent<Engine::SpriteRenderer>()->SortingOrder(), -150);
  EXPECT_EQ(b->Sky()->Child(0)->Owner().GetComponent<Engine::SpriteRenderer>()->SortingOrder(), -300);
  EXPECT_EQ(BattleBackdrop::Pick(&art.catalog, "bg_far", StageMood::Day), "bg_far");
  // No road on this stage: the soil stops at its default top, in the sunset colour.
  EXPECT_EQ(b->GetTransform().Find("Ground"), nullptr);
  auto* soil = Soil(b);
  Testing::ExpectColor(soil->GetColor(), BattleBackdrop::SunsetSoil);
  EXPECT_EQ(soil->SortingOrder(), -101);
  // The bottom is -6, so the soil is 3.5 high with its centre at -4.25 and reaches below the
  // view's lower edge at -3.4.
  const float bottom = -2 - 4;
  EXPECT_NEAR(soil->GetTransform().Position().y, (bottom - 2.5f) / 2, 1e-5);
  EXPECT_NEAR(soil->GetTransform().LocalScale().y, -2.5f - bottom, 1e-5);
}

TEST_F(BattleBackdropTest, LayersTileTheScaledCameraRangePlusTheWidestMargin) {
  Start(2160, 1080);  // 2:1, narrower than the widest aspect laid out for
  art.Sprite("bg_sky").Sprite("bg_far", 300, 100).Sprite("bg_mid", 500, 100).Sprite("bg_ground", 400, 60);
  const float minX = 6.6f, maxX = 20;
  BattleBackdrop* b = Make(StageMood::Day, true, minX, maxX);
  ASSERT_NE(b, nullptr);
  // Half the view height, 4, times an aspect of 2.4, plus one unit: 10.6 to either side, although
  // this camera shows only 8.
  const float margin = 4 * 2.4f + 1;
  struct Case {
    Engine::Transform* layer;
    float follow, w, centreY;
  };
  Engine::Transform* ground = b->GetTransform().Find("Ground");
  ASSERT_NE(ground, nullptr);
  const Case cases[] = {
      {b->Far(), 0.25f, 3, 0.02f - 0.06f}, {b->Mid(), 0.55f, 5, 0.02f - 0.92f}, {ground, 1, 4, 0.02f - 2.39f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer->Owner().Name());
    // For Far this gives -8.95 to 15.6, a span of 24.55; at 3 units a tile that is 9 tiles, and
    // one more makes 10. Neighbours sit 2.99 apart, overlapping by 0.01 so that no gap opens, and
    // the extra tile makes up for the lost width.
    const float from = minX * c.follow - margin, to = maxX * c.follow + margin;
    const int n = std::max(static_cast<int>(std::ceil((to - from) / c.w)) + 1, 1);
    ASSERT_EQ(c.layer->ChildCount(), n);
    EXPECT_NEAR(c.layer->Child(0)->LocalPosition().x, from + c.w / 2, 1e-4);
    EXPECT_NEAR(c.layer->Child(n - 1)->LocalPosition().x, from + c.w / 2 + (c.w - 0.01f) * (n - 1), 1e-3);
    EXPECT_NEAR(c.layer->Child(0)->LocalPosition().y, c.centreY, 1e-4);
  }
  // The soil reaches just under the road strip.
  auto* soil = Soil(b);
  // The road strip is 0.6 high around -2.37 and ends at -2.67; the soil's top at -2.62 overlaps it
  // by 0.05, leaving no gap.
  const float top = 0.02f - 2.39f - 0.6f / 2 + 0.05f;
  EXPECT_NEAR(soil->GetTransform().Position().y + soil->GetTransform().LocalScale().y / 2, top, 1e-4);
  Testing::ExpectColor(soil->GetColor(), BattleBackdrop::DaySoil);
}

TEST_F(BattleBackdropTest, AFieldNarrowerThanTheViewStillGetsTiles) {
  Start();
  art.Sprite("bg_sky").Sprite("bg_far", 4000, 100);
  // An empty camera range still spans twice the margin, 21.2 units, so the layer needs tiles.
  BattleBackdrop* b = Make(StageMood::Night, true, 6.6f, 6.6f);
  ASSERT_NE(b, nullptr);
  EXPECT_GE(b->Far()->ChildCount(), 1);
  EXPECT_EQ(b->Mid()->ChildCount(), 0);  // no middle sprite: an empty layer
  Testing::ExpectColor(Soil(b)->GetColor(), BattleBackdrop::NightSoil);
}

TEST_F(BattleBackdropTest, AfterEachFrameTheSkyCoversTheViewAndTheLayersScrollSlower) {
  Start();
  art.Sprite("bg_sky", 400, 400).Sprite("bg_far").Sprite("bg_mid");
  BattleBackdrop* b = Make(StageMood::Night, false);
  ASSERT_NE(b, nullptr);
  camera->GetTransform().SetPosition({10, 0.6f, -10});
  host->Step(1);
  EXPECT_NEAR(b->Sky()->Position().x, 10, 1e-5);
  EXPECT_NEAR(b->Sky()->Position().y, 0.6f, 1e-5);
  // A layer moves with the camera by one minus its follow share: 10 * 0.75 for Far and 10 * 0.45
  // for Mid, so on screen they shift by just 2.5 and 5.5.
  EXPECT_NEAR(b->Far()->Position().x, 7.5f, 1e-5);
  EXPECT_NEAR(b->Mid()->Position().x, 4.5f, 1e-5);
  // A 4-unit sky needs 14.2 / 4 = 3.56 for the width and 8 / 4 = 2 for the height; the larger is
  // used so that both are covered.
  const float k = std::max(2 * 4 * camera->Aspect() / 4, 2 * 4 / 4.0f);
  EXPECT_NEAR(b->Sky()->Child(0)->LocalScale().x, k, 1e-4);
  EXPECT_NEAR(b->Sky()->Child(0)->LocalPosition().x, 0, 1e-6);
}

// Broken art: a sprite a hundredth of a unit across or less would tile
// without end; it counts as missing, layer by layer.
TEST_F(BattleBackdropTest, ASpriteTooSmallToTileCountsAsMissing) {
  Start();
  // The third number is pixels per unit, so the ground sprite is 2 / 1000 = 0.002 units wide.
  // Tiles advance by their width less 0.01, which would be a step backwards here.
  art.Sprite("bg_sky", 800, 600)
      .Sprite("bg_far", 1, 200, 1e30f)
      .Sprite("bg_mid", 400, 200)
      .Sprite("bg_ground", 2, 2, 1000);
  BattleBackdrop* b = Make(StageMood::Night, true);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetTransform().Find("Far")->ChildCount(), 0);
  EXPECT_GT(b->GetTransform().Find("Mid")->ChildCount(), 0);
  EXPECT_EQ(b->GetTransform().Find("Ground"), nullptr);

  // The day variant is picked by name before its size is judged, so the good plain sky does not
  // step in and nothing is built.
  art.Sprite("bg_sky_day", 1, 1, 1e30f);
  EXPECT_EQ(Make(StageMood::Day, false), nullptr);
}

}  // namespace
}  // namespace Velmora::Ossward::Battle
