/*
 * Drives layout, masking, scrolling, canvas scaling, text and drawing through a test host, frame
 * by frame. Most tests build objects under the fixture's canvas, call host.Step() to let layout
 * run, then read rects back or inspect the quads that Draw() returns. Screen rects and pointer
 * positions have y up, while the vertices and clip rects of a DrawList have y down. The counters
 * for layout work are running totals, so tests compare them with a value taken earlier.
 */
#include <string>
#include <vector>

#include "UiFixture.h"

namespace Velmora::Ossward::Engine::UiTesting {
namespace {

class LayoutAndDrawTest : public UiFixture {
 protected:
  // The equipment list's shape: a 700 x 620 viewport at TopLeft (600, -290)
  // clipping a content column of 76-high rows (padding 10, spacing 6).
  struct List {
    // The masked window; its height of 620 is what scrolling is measured against.
    RectTransform* view;
    // The column that moves inside the view and holds the rows.
    RectTransform* content;
    ScrollRect* scroll;
    std::vector<Button*> rows;
  };
  // Each row's click handler keeps a reference to clicks, so the counter must outlive the rows.
  List MakeList(int rows, int& clicks) {
    List l;
    l.view = Place(canvas, "List", TopLeft, {600, -290}, {700, 620});
    AddImage(l.view, {0.13f, 0.11f, 0.18f, 1});
    l.view->Owner().AddComponent<RectMask2D>();
    l.scroll = l.view->Owner().AddComponent<ScrollRect>();
    l.content = GameObject::Create("Content", l.view, true)->Rect();
    // The content hangs from the viewport's top edge and spans its width. With the pivot at the
    // top it grows downwards, and its anchored y is the scroll offset: 0 at the top, larger as
    // later rows come into view.
    l.content->SetAnchorMin({0, 1});
    l.content->SetAnchorMax({1, 1});
    l.content->SetPivot({0.5f, 1});
    l.content->SetSizeDelta({0, 0});
    l.content->SetAnchoredPosition({0, 0});
    auto* group = l.content->Owner().AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(6);
    // The group sets the rows' width, 700 - 2 × 10 = 680, but leaves their height to the size
    // delta of 76 below.
    group->SetChildControl(true, false);
    group->SetChildForceExpand(true, false);
    // The fitter turns the rows' total into the content's height, from which the scroll range
    // follows.
    l.content->Owner().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::Fit::PreferredSize);
    l.scroll->SetContent(l.content);
    l.scroll->SetHorizontal(false);
    l.scroll->SetVertical(true);
    l.scroll->SetMovementClamped(true);
    // One unit of wheel moves the content by 40.
    l.scroll->SetScrollSensitivity(40);
    for (int i = 0; i < rows; ++i) {
      RectTransform* row = GameObject::Create("Item_" + std::to_string(i), l.content, true)->Rect();
      row->SetSizeDelta({0, 76});
      Image* img = AddImage(row, {0.2f, 0.17f, 0.27f, 1});
      Button* b = row->Owner().AddComponent<Button>();
      b->SetTargetGraphic(img);
      b->OnClick.Connect([&clicks] { ++clicks; });
      l.rows.push_back(b);
    }
    return l;
  }
};

TEST_F(LayoutAndDrawTest, VerticalLayoutStacksRowsAndTheFitterSizesTheContent) {
  int clicks = 0;
  List l = MakeList(10, clicks);
  host.Step();
  // 10 + 10 × 76 + 9 × 6 + 10
  EXPECT_FLOAT_EQ(l.content->Size().y, 834);
  // The first, second and last row show the start, the step and that no error builds up.
  for (int i : {0, 1, 9}) {
    const Rect r = host.ScreenRect("Canvas/List/Content/Item_" + std::to_string(i));
    EXPECT_FLOAT_EQ(r.x, 610) << i;
    EXPECT_FLOAT_EQ(r.width, 680) << i;
    EXPECT_FLOAT_EQ(r.height, 76) << i;
    // The viewport's top is at 1080 - 290 = 790. Below the padding of 10, each row starts 76 + 6 =
    // 82 lower than the one before, so row 9 has its top at 42.
    EXPECT_FLOAT_EQ(r.y + r.height, 790 - 10 - 82.0f * static_cast<float>(i)) << i;
  }
}

TEST_F(LayoutAndDrawTest, RowOutsideTheMaskNeitherDrawsNorHits) {
  int clicks = 0;
  List l = MakeList(10, clicks);
  host.Step();
  // The viewport spans y 170..790; row 8 spans 48..124, wholly below it.
  const Rect row8 = host.ScreenRect("Canvas/List/Content/Item_8");
  ASSERT_LT(row8.y + row8.height, 170);
  EXPECT_EQ(EventSystem::Current().RaycastTop(row8.Center()), nullptr);
  // The click goes to the row's position at y 86, where the mask cuts it off, so the handler stays
  // silent.
  host.Click("Canvas/List/Content/Item_8");
  EXPECT_EQ(clicks, 0);

  // Rows 0..7 are (at least partly) inside; 8 and 9 are not drawn at all.
  const DrawList list = Draw();
  // One quad is the viewport's own background, the other eight are rows 0 to 7.
  EXPECT_EQ(QuadCount(list), 1u + 8u);
  bool clipped = false;
  for (const DrawItem& item : list.items)
    if (item.clipped) {
      clipped = true;
      // The clip rect counts y from the top of the screen, so the view's upper edge at 790 becomes
      // 290.
      EXPECT_EQ(item.clip, (ClipRect{600, 1080 - 790, 700, 620}));
    }
  EXPECT_TRUE(clipped);

  // Row 7 pokes out of the bottom: it is hit inside the mask, not below it.
  const Rect row7 = host.ScreenRect("Canvas/List/Content/Item_7");
  EXPECT_EQ(EventSystem::Current().RaycastTop({row7.Center().x, 180}), &l.rows[7]->Owner());
  EXPECT_EQ(EventSystem::Current().RaycastTop({row7.Center().x, 160}), nullptr);
}

TEST_F(LayoutAndDrawTest, DragPastTheThresholdScrollsAndDoesNotClickTheRow) {
  int clicks = 0;
  List l = MakeList(10, clicks);
  host.Step();
  // The content follows the pointer one for one, and 100 is well inside the scroll range of 214.
  // Once the press has become a drag, the release no longer counts as a click.
  host.Drag("Canvas/List/Content/Item_2", {0, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(l.content->AnchoredPosition().y, 100);
  // A wobble under the threshold is still a tap.
  host.Drag("Canvas/List/Content/Item_2", {0, 6}, 3);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(l.content->AnchoredPosition().y, 100);
}

TEST_F(LayoutAndDrawTest, ScrollIsClampedAndTheWheelMovesBySensitivity) {
  int clicks = 0;
  List l = MakeList(10, clicks);
  host.Step();
  // The furthest offset is the content's height less the viewport's: 214.
  const float maxScroll = 834 - 620;
  struct Step {
    float wheel, expected;
  };
  // The steps build on each other. A positive wheel at the top stays at 0, then 40 and 120 follow;
  // -10 would reach 520 but stops at 214, and +1 goes back to 174.
  const Step steps[] = {{+1, 0}, {-1, 40}, {-2, 120}, {-10, maxScroll}, {+1, maxScroll - 40}};
  for (const Step& s : steps) {
    host.Scroll("Canvas/List", s.wheel);
    EXPECT_FLOAT_EQ(l.content->AnchoredPosition().y, s.expected) << s.wheel;
  }
  // A drag far past the top is held at offset 0.
  host.Drag("Canvas/List", {0, -1000});
  EXPECT_FLOAT_EQ(l.content->AnchoredPosition().y, 0);
  // The normalized position runs the other way from the offset: 1 is the top and 0 the bottom.
  EXPECT_FLOAT_EQ(l.scroll->VerticalNormalizedPosition(), 1);
  l.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(l.content->AnchoredPosition().y, maxScroll);
}

TEST_F(LayoutAndDrawTest, InertiaCoastsAfterReleaseAndStopsAtTheClamp) {
  for (bool inertia : {false, true}) {
    int clicks = 0;
    List l = MakeList(10, clicks);
    l.scroll->SetInertia(inertia);
    host.Step();
    // The speed at release is what inertia carries on with, so the drag is spread over frames
    // instead of jumping.
    host.Drag("Canvas/List/Content/Item_1", {0, 60}, 3);  // 20 px a frame
    const float released = l.content->AnchoredPosition().y;
    host.Step(3);
    if (!inertia) {
      EXPECT_FLOAT_EQ(l.content->AnchoredPosition().y, released);
    } else {
      EXPECT_GT(l.content->AnchoredPosition().y, released);
      // The velocity must become exactly zero, not just small; the limit of 600 frames ends the
      // wait if it never does.
      EXPECT_TRUE(host.StepUntil([&] { return l.scroll->Velocity() == Vector2{}; }, 600));
      EXPECT_NEAR(l.content->AnchoredPosition().y, 834 - 620, 1e-3) << "coasts into the clamp and stops there";
    }
    Objects::Destroy(&l.view->Owner());
    // This step lets the destroyed list go before the next pass builds another under the same
    // path.
    host.Step();
  }
}

TEST_F(LayoutAndDrawTest, ShortContentStaysAtTheTop) {
  int clicks = 0;
  // Three rows need 10 + 3 × 76 + 2 × 6 + 10 = 260, less than the 620 on view, so there is no
  // range to scroll.
  List l = MakeList(3, clicks);
  host.Step();
  host.Scroll("Canvas/List", -3);
  host.Drag("Canvas/List/Content/Item_0", {0, 200});
  EXPECT_FLOAT_EQ(l.content->AnchoredPosition().y, 0);
}

TEST_F(LayoutAndDrawTest, RemovingRowsShrinksTheContentAndReclampsTheScroll) {
  int clicks = 0;
  List l = MakeList(10, clicks);
  host.Step();
  // Goes to the far end first, so the offset of 214 is out of range once rows are gone.
  host.Scroll("Canvas/List", -10);
  for (int i = 9; i >= 4; --i) Objects::Destroy(&l.rows[static_cast<std::size_t>(i)]->Owner());
  host.Step();
  // Four rows come to 342, which fits the view, so the offset must return to 0 without further
  // input.
  EXPECT_FLOAT_EQ(l.content->Size().y, 10 + 4 * 76 + 3 * 6 + 10);
  EXPECT_FLOAT_EQ(l.content->AnchoredPosition().y, 0);
}

TEST_F(LayoutAndDrawTest, EnvelopeParentCoversTheCanvasCroppingTheLongerSide) {
  struct Case {
    int w, h;
    float ratio, width, height;
  };
  // At 2400 x 1080 with match 0.5 the canvas is 2146.6 x 966.0.
  const Case cases[] = {{1920, 1080, 2.0f, 2160, 1080}, {1920, 1080, 1.0f, 1920, 1920}};
  // The size is the smallest of the given ratio that covers the parent. At ratio 2 the width of
  // 1920 would give only 960 of height, so the height decides and the width is 2160. At ratio 1
  // the width decides, giving 1920 × 1920.
  for (const Case& c : cases) {
    RectTransform* back = Place(canvas, "Backdrop", Center, {0, 0}, {10, 10});
    AddImage(back)->SetRaycastTarget(false);
    auto* fit = back->Owner().AddComponent<AspectRatioFitter>();
    fit->SetMode(AspectRatioFitter::Mode::EnvelopeParent);
    fit->SetAspectRatio(c.ratio);
    back->SetAsFirstSibling();
    host.Step();
    const Rect r = host.ScreenRect("Canvas/Backdrop");
    EXPECT_FLOAT_EQ(r.width, c.width) << c.ratio;
    EXPECT_FLOAT_EQ(r.height, c.height) << c.ratio;
    // What overhangs is shared equally by both sides, so the centre stays at the screen's centre.
    EXPECT_FLOAT_EQ(r.Center().x, 960) << c.ratio;
    EXPECT_FLOAT_EQ(r.Center().y, 540) << c.ratio;
    Objects::Destroy(&back->Owner());
    host.Step();
  }
}

TEST_F(LayoutAndDrawTest, DrawOrderIsPreOrderWithSiblingsInCreationOrder) {
  // Distinct colours tell the quads apart.
  RectTransform* a = Place(canvas, "A", BottomLeft, {0, 0}, {100, 100});
  // A red of n/255 comes back as the byte n in the vertices, which serves as the quad's label.
  AddImage(a, {1.0f / 255, 0, 0, 1});
  AddImage(Place(a, "A1", BottomLeft, {0, 0}, {10, 10}), {2.0f / 255, 0, 0, 1});
  AddImage(Place(canvas, "B", BottomLeft, {0, 0}, {100, 100}), {3.0f / 255, 0, 0, 1});
  RectTransform* hidden = Place(canvas, "Hidden", BottomLeft, {0, 0}, {100, 100});
  AddImage(hidden, {9.0f / 255, 0, 0, 1});
  hidden->Owner().SetActive(false);
  AddImage(Place(canvas, "Clear", BottomLeft, {0, 0}, {100, 100}), {8.0f / 255, 0, 0, 0});
  // Top and Low are created last, but their sorting orders of 1 and -1 put them after and before
  // the fixture's canvas.
  RectTransform* top = MakeCanvas("Top", 0.5f, 1);
  AddImage(Place(top, "T", BottomLeft, {0, 0}, {100, 100}), {5.0f / 255, 0, 0, 1});
  RectTransform* low = MakeCanvas("Low", 0.5f, -1);
  AddImage(Place(low, "L", BottomLeft, {0, 0}, {100, 100}), {4.0f / 255, 0, 0, 1});
  host.Step();
  const DrawList list = Draw();
  std::vector<int> order;
  // Each quad has four vertices of one colour, so every fourth vertex names one quad.
  for (std::size_t i = 0; i < list.vertices.size(); i += 4) order.push_back(list.vertices[i].r);
  EXPECT_EQ(order, (std::vector<int>{4, 1, 2, 3, 5}));
  // The clear image is not drawn but is still the topmost hit on its canvas.
  host.Step();
  // The click lands on A1's place, but T covers that corner on the higher canvas.
  EXPECT_EQ(host.Click("Canvas/A/A1").hitPath, "Top/T");
  Objects::Destroy(&top->Owner());
  host.Step();
  // With Top gone, the last active sibling over that corner wins. Hidden is inactive and plays no
  // part.
  EXPECT_EQ(host.Click("Canvas/A/A1").hitPath, "Canvas/Clear");
}

TEST_F(LayoutAndDrawTest, ImagesBecomeQuadsInOutputPixels) {
  // SetSprite is handed only a raw pointer; this local holds the sprite for the whole test.
  const auto sprite = MakeSprite(100, 100, 100, {20, 20, 20, 20});
  Image* sliced = AddImage(Place(canvas, "Sliced", BottomLeft, {100, 100}, {300, 200}));
  sliced->SetSprite(sprite.get());
  sliced->SetType(Image::Type::Sliced);
  sliced->SetPixelsPerUnitMultiplier(2);
  host.Step();
  DrawList list = Draw();
  ASSERT_EQ(QuadCount(list), 9u);
  // All nine quads use the same texture, so they share one draw item with six indices per quad.
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].texture, sprite->GetTexture());
  EXPECT_EQ(list.items[0].indexCount, 9u * 6);
  // The first quad is the bottom-left corner: 10 units (20 px at multiplier 2).
  // Output pixels have y down: the corner spans y 1080-110 .. 1080-100.
  EXPECT_FLOAT_EQ(list.vertices[0].x, 100);
  // Vertex 0 is the quad's top left, 1 the top right and 2 the bottom right, seen with y down.
  EXPECT_FLOAT_EQ(list.vertices[0].y, 1080 - 110);
  EXPECT_FLOAT_EQ(list.vertices[2].x, 110);
  EXPECT_FLOAT_EQ(list.vertices[2].y, 1080 - 100);
  EXPECT_FLOAT_EQ(list.vertices[2].v, 1.0f);  // the bottom of the texture is v = 1 (v down)

  sliced->SetType(Image::Type::Filled);
  sliced->SetFillMethod(Image::FillMethod::Horizontal);
  sliced->SetFillAmount(0.25f);
  // Draw() picks up the new type and fill without a step in between. The fill replaces slicing
  // with one quad, 300 × 0.25 = 75 wide.
  list = Draw();
  ASSERT_EQ(QuadCount(list), 1u);
  EXPECT_FLOAT_EQ(list.vertices[1].x - list.vertices[0].x, 75);
  EXPECT_FLOAT_EQ(list.vertices[1].u, 0.25f);
  sliced->SetFillAmount(0);
  EXPECT_EQ(QuadCount(Draw()), 0u);
}

TEST_F(LayoutAndDrawTest, ScaledCanvasMapsUnitsToPixels) {
  // 1280/1920 and 720/1080 are both 2/3, so the scale is the same whatever the match.
  host.Platform().SetScreenSize({1280, 720});
  host.Step();
  AddImage(Place(canvas, "Box", TopRight, {24, 24}, {96, 96}));
  host.Step();
  const Rect r = host.ScreenRect("Canvas/Box");
  // Scale 2/3: the box lies 16 px outside the top-right corner.
  EXPECT_NEAR(r.x + r.width, 1280 + 16, 1e-3);
  EXPECT_NEAR(r.y + r.height, 720 + 16, 1e-3);
  // The size scales like the offset: 96 × 2/3 = 64.
  EXPECT_NEAR(r.width, 64, 1e-3);
  const DrawList list = Draw();
  // A box that lies partly off the screen is still emitted whole.
  ASSERT_EQ(QuadCount(list), 1u);
  EXPECT_NEAR(list.vertices[1].x, 1296, 1e-3);
  // With y down, 16 pixels above the top edge is -16.
  EXPECT_NEAR(list.vertices[1].y, -16, 1e-3);
}

TEST_F(LayoutAndDrawTest, CanvasSizeFollowsTheScreenAndTheMatch) {
  // Match 0 scales by width alone: 2400/1920 = 1.25, so the height is 1080/1.25 = 864.
  RectTransform* hud = MakeCanvas("Hud", 0);
  struct Case {
    int w, h;
    Vector2 menu, hudSize;
  };
  // With match 0.5 the scale is the geometric mean of the two ratios. For 2400 × 1080 that is the
  // root of 1.25 × 1, about 1.118, which gives 2146.6 × 966.0.
  const Case cases[] = {
      {1920, 1080, {1920, 1080}, {1920, 1080}},
      {2400, 1080, {2146.6255f, 965.98148f}, {1920, 864}},
      {1280, 720, {1920, 1080}, {1920, 1080}},
  };
  for (const Case& c : cases) {
    host.Platform().SetScreenSize({c.w, c.h});
    host.Step();
    EXPECT_NEAR(canvas->Size().x, c.menu.x, 0.01f) << c.w;
    EXPECT_NEAR(canvas->Size().y, c.menu.y, 0.01f) << c.w;
    EXPECT_NEAR(hud->Size().x, c.hudSize.x, 0.01f) << c.w;
    EXPECT_NEAR(hud->Size().y, c.hudSize.y, 0.01f) << c.w;
  }
  // An expanding scaler ignores the match and keeps the reference whole.
  canvas->Owner().GetComponent<CanvasScaler>()->SetScreenMatchMode(ScreenMatchMode::Expand);
  // Expand takes the smaller ratio. Here that is the height's, 1, so the canvas gets wider than
  // 1920.
  host.Platform().SetScreenSize({2400, 1080});
  host.Step();
  EXPECT_NEAR(canvas->Size().x, 2400, 0.01f);
  EXPECT_NEAR(canvas->Size().y, 1080, 0.01f);
  // Now the width's ratio of 0.75 is the smaller, and the canvas grows in height: 1080/0.75 =
  // 1440.
  host.Platform().SetScreenSize({1440, 1080});
  host.Step();
  EXPECT_NEAR(canvas->Size().x, 1920, 0.01f);
  EXPECT_NEAR(canvas->Size().y, 1440, 0.01f);
}

TEST_F(LayoutAndDrawTest, UnchangedFramesDoNoLayoutWork) {
  RectTransform* label = Place(canvas, "Label", Center, {0, 0}, {400, 60});
  Text* t = AddText(label, "Gold 100", 40);
  host.Step();
  // Both totals are taken after the first step, so that building the label does not count.
  const auto passes = UiSystem::LayoutPassCount();
  const auto computed = Fonts::Layouter()->LayoutsComputed();
  host.Step(5);
  EXPECT_EQ(UiSystem::LayoutPassCount(), passes);
  t->SetText("Gold 100");  // unchanged: no work
  host.Step();
  EXPECT_EQ(UiSystem::LayoutPassCount(), passes);
  t->SetText("Gold 101");
  host.Step();
  EXPECT_EQ(UiSystem::LayoutPassCount(), passes + 1);
  // The new string costs one text layout and one pass, and the step leaves no rect waiting.
  EXPECT_EQ(Fonts::Layouter()->LayoutsComputed(), computed + 1);
  EXPECT_FALSE(UiSystem::RectsDirty());
  t->SetText("Gold 100");  // back to a cached layout
  host.Step();
  EXPECT_EQ(Fonts::Layouter()->LayoutsComputed(), computed + 1);
}

TEST_F(LayoutAndDrawTest, TextAutoSizesInItsRectAndEmitsGlyphQuads) {
  RectTransform* label = Place(canvas, "Label", Center, {0, 0}, {110, 200});
  Text* t = AddText(label, "aaaaaaaaaaaaaaaaaaaa", 40);  // 20 glyphs: 11 em
  t->SetAutoSize(true);
  t->SetFontSizeMax(40);
  t->SetFontSizeMin(20);
  host.Step();
  // 11 em at the minimum of 20 need 220, twice the width of 110, so the size stops there.
  EXPECT_FLOAT_EQ(t->ResolvedFontSize(), 20) << "shrinks to the minimum and overflows";
  label->SetSizeDelta({330, 200});
  host.Step();
  // 330 / 11 em = 30, between the two limits.
  EXPECT_FLOAT_EQ(t->ResolvedFontSize(), 30);
  t->SetText("a b");
  t->SetColor({1, 1, 1, 0.35f});
  host.Step();
  const DrawList list = Draw();
  EXPECT_EQ(QuadCount(list), 2u) << "spaces emit nothing";
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].kind, DrawItem::Kind::Text);
  EXPECT_EQ(list.items[0].glyphCount, 2u);
  EXPECT_EQ(list.glyphs[0].codepoint, U'a');
  // The short text fits at the maximum of 40, so the size grows back when the text changes.
  EXPECT_EQ(list.glyphs[0].pixelSize, 40);
  // 0.35 × 255 = 89.25, stored as a whole byte.
  EXPECT_EQ(list.vertices[0].a, 89);  // 0.35 alpha
  EXPECT_EQ(host.Text("Canvas/Label"), "a b");
}

TEST_F(LayoutAndDrawTest, NumbersWriteIntoFormatsAndAnUnchangedValueDoesNoLayout) {
  Text* t = AddText(Place(canvas, "Value", Center, {0, 0}, {300, 50}), "", 30);
  struct Case {
    const char* format;
    std::vector<float> args;
    const char* expected;
  };
  // The format 00 pads to two digits and N0 groups thousands; doubled braces give one literal
  // brace. In the last row an index without an argument, a name and an unclosed brace are copied
  // as they stand.
  const Case cases[] = {
      {"{0}/{1}", {7, 20}, "7/20"},
      {"{0}:{1:00}", {0, 9}, "0:09"},
      {"{0}:{1:00}", {12, 0}, "12:00"},
      {"{0:0}/{1:0}", {35, 100}, "35/100"},
      {"+{0}", {5}, "+5"},
      {"{0}", {2.5f}, "2.5"},
      {"{0:N0} g", {12345}, "12,345 g"},
      {"{{{0}}}", {3}, "{3}"},
      {"{2} {x} {0", {1, 2}, "{2} {x} {0"},
  };
  for (const Case& c : cases) {
    // The arguments are passed singly, not as a list, so each case must hold one or two of them.
    if (c.args.size() == 1)
      t->SetText(c.format, c.args[0]);
    else
      t->SetText(c.format, c.args[0], c.args[1]);
    EXPECT_EQ(t->GetText(), c.expected) << c.format;
  }
  t->SetText("{0}:{1:00}", 1, 0);
  host.Step();
  const auto passes = UiSystem::LayoutPassCount();
  // Writes the same time every frame, as a running clock would; the comparison is by the resulting
  // text, so no pass follows.
  for (int frame = 0; frame < 5; ++frame) {
    t->SetText("{0}:{1:00}", 1, 0);
    host.Step();
  }
  EXPECT_EQ(UiSystem::LayoutPassCount(), passes);
  t->SetText("{0}:{1:00}", 0, 59);
  host.Step();
  EXPECT_EQ(UiSystem::LayoutPassCount(), passes + 1);
  EXPECT_EQ(host.Text("Canvas/Value"), "0:59");
}

TEST_F(LayoutAndDrawTest, RectReadMidBuildIsCurrent) {
  RectTransform* panel = Place(canvas, "Panel", Center, {0, 0}, {500, 300});
  // No step runs in this test, so reading a size must itself bring the rect up to date.
  EXPECT_FLOAT_EQ(panel->Size().y, 300);
  RectTransform* inner = Stretch(panel, "Inner", 10);
  // The inset of 10 applies to both sides: 500 - 20.
  EXPECT_FLOAT_EQ(inner->Size().x, 480);
  panel->SetSizeDelta({200, 99.9f});
  // Resizing the parent must reach a child that was already read once: 200 - 20.
  EXPECT_FLOAT_EQ(inner->Size().x, 180);
  EXPECT_FLOAT_EQ(panel->Size().y, 99.9f);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine::UiTesting
