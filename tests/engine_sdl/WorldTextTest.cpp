// World text drawn through the real font engine: placement by its rect and
// pivot, the outline, scale, and its place in the world sort.

#include "SnapshotFixture.h"
#include "engine/render/WorldText.h"
#include "engine/text/FontAsset.h"

namespace Velmora::Ossward::Engine::Testing {
namespace {

constexpr Color Yellow{1, 1, 0, 1}, Blue{0, 0, 1, 1};

class WorldTextSnapshot : public SnapshotTest {
 protected:
  WorldTextSnapshot() : SnapshotTest(true) {
    Fonts::SetEngine(&m_Fonts);
    m_Font = FontAsset("Main", {{"NanumGothic", "Regular", ""}, {"DejaVu Sans", "Book", ""}},
                       {{"NanumGothic", "Bold", ""}, {"DejaVu Sans", "Bold", ""}});
    MakeCamera({0, 0, -10}, 1);  // 100 px per unit: a 0.4-unit em is 40 px
  }
  ~WorldTextSnapshot() override { Fonts::SetEngine(nullptr); }

  // The battle's damage number: size 4, bold, bottom-centre in a 3 x 1 rect pivoted at (0.5, 0).
  WorldText& MakeNumber(const std::string& text, int order = 4100) {
    auto* t = GameObject::Create("Number")->AddComponent<WorldText>();
    t->SetFont(&m_Font);
    t->SetFontSize(4);
    t->SetBold(true);
    t->SetAlignment(TextAlign::Bottom);
    t->SetRectSize({3, 1});
    t->SetPivot({0.5f, 0});
    t->SetSortingOrder(order);
    t->SetColor(Color::White());
    t->SetText(text);
    return *t;
  }

  struct Ink {
    int fill = 0, outline = 0;
    int minX = Width, maxX = -1, minY = Height, maxY = -1;
  };
  // White counts as the text, black as its outline; anything else is background.
  Ink Measure() const {
    Ink ink;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const Color c = Pixel(x, y);
        const bool fill = c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        const bool outline = c.r < 0.1f && c.g < 0.1f && c.b < 0.1f;
        if (!fill && !outline) continue;
        (fill ? ink.fill : ink.outline)++;
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
      }
    return ink;
  }

  TtfFontEngine m_Fonts;
  FontAsset m_Font;
};

TEST_F(WorldTextSnapshot, NumberSitsAboveItsPivotWithAnOutline) {
  auto backdrop = SolidSprite(Yellow, 0.5f);  // 8 x 8 units
  MakeSprite("Particles", backdrop.get(), 4000, {0, 0});
  WorldText& number = MakeNumber("88");
  number.SetOutline(TextOutline{0.15f, Color::Black()});
  Draw();
  const Ink ink = Measure();
  EXPECT_GT(ink.fill, 100);
  EXPECT_GT(ink.outline, 100);
  // Bottom-centred on the pivot at the origin: above the centre row and centred on it.
  EXPECT_LE(ink.maxY, Height / 2);
  EXPECT_GT(ink.maxY, Height / 2 - 16) << "the bottom alignment keeps the digits near the pivot";
  const int centre = (ink.minX + ink.maxX) / 2;
  EXPECT_NEAR(centre, Width / 2, 3);
  // Two digits of a 40 px em, plus the outline.
  EXPECT_GT(ink.maxX - ink.minX, 40);
  EXPECT_LT(ink.maxX - ink.minX, 70);
  EXPECT_GT(ink.maxY - ink.minY, 25);
  EXPECT_LT(ink.maxY - ink.minY, 45);
}

TEST_F(WorldTextSnapshot, ScaleGrowsTheTextAndFadingDropsItsOutline) {
  WorldText& number = MakeNumber("88");
  number.SetOutline(TextOutline{0.15f, Color::Black()});
  auto sky = SolidSprite(Blue, 0.5f);
  MakeSprite("Sky", sky.get(), -300, {0, 0});
  Draw();
  const Ink small = Measure();
  number.GetTransform().SetLocalScale({2, 2, 1});
  Draw();
  const Ink big = Measure();
  const float ratio = static_cast<float>(big.maxX - big.minX) / static_cast<float>(small.maxX - small.minX);
  EXPECT_NEAR(ratio, 2.0f, 0.3f);
  // At alpha 0 neither the digits nor the outline are drawn.
  number.SetColor({1, 1, 1, 0});
  Draw();
  const Ink faded = Measure();
  EXPECT_EQ(faded.fill, 0);
  EXPECT_EQ(faded.outline, 0);
}

TEST_F(WorldTextSnapshot, SortsWithSprites) {
  MakeNumber("88", 4100);
  auto cover = SolidSprite(Blue, 0.5f);
  SpriteRenderer& flash = MakeSprite("Flash", cover.get(), 4200, {0, 0});
  Draw();
  EXPECT_EQ(Measure().fill, 0) << "a sprite of a higher order covers the number";
  flash.SetSortingOrder(3500);
  Draw();
  EXPECT_GT(Measure().fill, 50);
}

TEST_F(WorldTextSnapshot, WithoutAFontNothingIsDrawnAndNothingBreaks) {
  WorldText& t = MakeNumber("12");
  t.SetFont(nullptr);
  Draw();
  EXPECT_EQ(t.Layout(), nullptr);
  EXPECT_EQ(Measure().fill, 0);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine::Testing
