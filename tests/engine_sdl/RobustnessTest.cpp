// Bad input to the drawing code: malformed draw lists, absurd glyph sizes,
// glyphs larger than an atlas page.

#include "SnapshotFixture.h"
#include "engine/headless/StubFontEngine.h"
#include "engine/render/GlyphAtlas.h"

namespace Velmora::Ossward::Engine::Testing {
namespace {

class MalformedList : public SnapshotTest {};

TEST_F(MalformedList, ItemsReachingPastTheirVectorsAreSkippedAndTheRestIsDrawn) {
  DrawList list;
  auto quad = [&](float x0, float x1, std::uint8_t red) {
    DrawItem& item = list.Begin(DrawItem::Kind::Sprite, nullptr, nullptr);
    Vertex v;
    v.r = red;
    v.g = 0;
    v.b = 0;
    auto at = [&](float x, float y) {
      Vertex c = v;
      c.x = x;
      c.y = y;
      return c;
    };
    list.AddQuad(item, at(x0, 0), at(x1, 0), at(x1, Height), at(x0, Height));
  };
  quad(0, 100, 255);
  // A second item whose counts lie: more vertices and indices than exist.
  DrawItem& bad = list.items.emplace_back();
  bad.firstVertex = 4;
  bad.vertexCount = 1000;
  bad.firstIndex = 6;
  bad.indexCount = 6000;
  // A text item with glyphs that are not there.
  DrawItem& text = list.items.emplace_back();
  text.kind = DrawItem::Kind::Text;
  text.firstGlyph = 50;
  text.glyphCount = 10;
  text.firstVertex = 0;
  // And a good item after them, with an index that points outside its own vertices.
  quad(200, 300, 128);
  list.indices.back() = 99;

  std::string error;
  ASSERT_TRUE(m_Offscreen.Resize({Width, Height}, error));
  ASSERT_TRUE(m_Offscreen.Render(list, Color::Black(), error));
  EXPECT_TRUE(Near(m_Offscreen.PixelAt(50, 100), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(m_Offscreen.PixelAt(120, 100), Color::Black()));
  // The last quad keeps the triangle whose indices are sound.
  EXPECT_TRUE(Near(m_Offscreen.PixelAt(290, 10), {128 / 255.0f, 0, 0, 1}));
}

TEST(GlyphAtlasLimits, AbsurdSizesAreClampedAndHugeGlyphsGetTheirOwnPage) {
  StubFontEngine stub;
  const FontFaceId face = stub.Open({"Stub", "Regular", ""});
  GlyphAtlas atlas(stub);
  const AtlasGlyph& huge = atlas.Get(face, U'W', 1 << 20, false, 1 << 20);
  ASSERT_NE(huge.texture, nullptr);
  EXPECT_LE(huge.height, GlyphAtlas::MaxPixelSize);
  EXPECT_EQ(&atlas.Get(face, U'W', GlyphAtlas::MaxPixelSize, false, GlyphAtlas::MaxPixelSize / 4), &huge)
      << "clamped requests share the clamped glyph";
  // A non-ASCII stub glyph at the largest size is a full em wide: wider than a page.
  const AtlasGlyph& wide = atlas.Get(face, U'\u00E9', GlyphAtlas::MaxPixelSize, false, 0);
  ASSERT_NE(wide.texture, nullptr);
  EXPECT_GE(wide.texture->Width(), wide.width);
  EXPECT_GE(wide.texture->Height(), wide.height);
  EXPECT_LE(wide.uvMax.x, 1.0f);
  EXPECT_LE(wide.uvMax.y, 1.0f);
  // Small text takes a small page, so many auto-sized labels stay cheap.
  EXPECT_EQ(atlas.Get(face, U'A', 10, false, 0).texture->Width(), GlyphAtlas::MinPageSize);
  EXPECT_EQ(atlas.Get(face, U'A', 40, false, 0).texture->Width(), 512);
  // A non-positive size is the smallest one.
  EXPECT_EQ(atlas.Get(face, U'A', 0, false, 0).height, atlas.Get(face, U'A', 1, false, 0).height);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine::Testing
