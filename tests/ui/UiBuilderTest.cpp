/*
 * Checks the objects UiBuilder makes: canvases, placed and stretched rects, images, texts,
 * localized labels and buttons. Most tests build a piece on the fixture's 1920 x 1080 canvas and
 * compare its edges in canvas units, so the expected numbers can be worked out by hand from the
 * parent's rect. The later tests follow a button's colour and height to the skin sprite it gets,
 * and end with the flat look it keeps when there is no art. The shared white sprite links the two
 * halves, since finding it on an image is how a test recognises an unskinned piece.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI::Testing {
namespace {

using Engine::FillMethod;
using Engine::Image;
using Engine::TextAlign;

class BuilderTest : public UiTest {};
class FlatBuilderTest : public UiTest {
 protected:
  // Starts the fixture with empty art, so sprite lookups find nothing and buttons take the
  // unskinned path.
  FlatBuilderTest() : UiTest(Art::Empty) {}
};

TEST_F(BuilderTest, CanvasIsAScaledOverlayThatTakesPointers) {
  auto* canvas = UiBuilder::CreateCanvas("Menu", 0.5f);
  auto& go = canvas->Owner();
  EXPECT_EQ(go.Name(), "Menu");
  EXPECT_EQ(canvas->Parent(), nullptr);
  auto* scaler = go.GetComponent<Engine::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->ReferenceResolution(), (Vector2{1920, 1080}));
  EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 0.5f);
  EXPECT_NE(go.GetComponent<Engine::GraphicRaycaster>(), nullptr);
  ASSERT_NE(go.GetComponent<Engine::Canvas>(), nullptr);
  EXPECT_EQ(go.GetComponent<Engine::Canvas>()->Size(), (Vector2{1920, 1080}));
}

TEST_F(BuilderTest, PlacementsByPresetAndStretches) {
  auto* window = UiBuilder::Place(Canvas(), "Window", UiBuilder::Center, {0, 0}, {700, 520});
  struct Case {
    const char* name;
    Vector2 anchor, position, size;
    // Expected left, right, bottom and top edges in canvas units with y upward, the order
    // ExpectRect takes.
    float x0, x1, y0, y1;
  } cases[] = {
      // Overlaps the window's corner, 24 units outside to the right and up.
      {"Close", UiBuilder::TopRight, {24, 24}, {96, 96}, 1238, 1334, 728, 824},
      {"Title", UiBuilder::TopCenter, {0, -36}, {500, 70}, 710, 1210, 694, 764},
      {"TopLeft", UiBuilder::TopLeft, {10, -20}, {100, 50}, 620, 720, 730, 780},
      {"BottomLeft", UiBuilder::BottomLeft, {5, 5}, {50, 50}, 615, 665, 285, 335},
      {"BottomRight", UiBuilder::BottomRight, {-5, 5}, {50, 50}, 1255, 1305, 285, 335},
      {"Centre", UiBuilder::Center, {0, 0}, {100, 100}, 910, 1010, 490, 590},
      {"BottomCentre", {0.5f, 0}, {0, 0}, {300, 100}, 810, 1110, 280, 380},
  };
  for (const auto& c : cases) {
    // The anchor also becomes the pivot, so the position is the offset between the same corner of
    // parent and child. For "Close" the window's top right corner (1310, 800) moves by 24 to
    // (1334, 824), and the 96-unit square reaches back from there to 1238 and 728.
    auto* rect = UiBuilder::Place(window, c.name, c.anchor, c.position, c.size);
    EXPECT_EQ(rect->Owner().Name(), c.name);
    EXPECT_EQ(rect->Parent(), window);
    EXPECT_EQ(rect->Pivot(), c.anchor) << c.name;
    ExpectRect(rect->CanvasRect(), c.x0, c.x1, c.y0, c.y1, c.name);
  }
  // The window itself: centred on the 1920 x 1080 canvas.
  ExpectRect(window->CanvasRect(), 610, 1310, 280, 800, "window");
}

TEST_F(BuilderTest, StretchAndInsetMoveEveryEdgeInward) {
  auto* window = UiBuilder::Place(Canvas(), "Window", UiBuilder::Center, {0, 0}, {700, 520});
  // The two vectors are the lower and upper anchors as fractions of the parent, and the last
  // number is the margin taken off every side.
  ExpectRect(UiBuilder::Stretch(window, "Whole", {0, 0}, {1, 1}, 0)->CanvasRect(), 610, 1310, 280, 800, "whole");
  ExpectRect(UiBuilder::Stretch(window, "Padded", {0, 0}, {1, 1}, 10)->CanvasRect(), 620, 1300, 290, 790, "padded");
  // The right half of the window less 20 on each side.
  ExpectRect(UiBuilder::Stretch(window, "RightHalf", {0.5f, 0}, {1, 1}, 20)->CanvasRect(), 980, 1290, 300, 780,
             "right half");
  auto* placed = UiBuilder::Place(window, "Inset", UiBuilder::TopLeft, {0, 0}, {10, 10});
  // Inset drops the earlier 10 x 10 placement and measures from the parent's edges: 40 at the left
  // and right (610 + 40 = 650), 25 at the bottom and top (280 + 25 = 305).
  EXPECT_EQ(UiBuilder::Inset(placed, 40, 25), placed);
  ExpectRect(placed->CanvasRect(), 650, 1270, 305, 775, "inset");
  // The second Stretch form works on an existing rect and returns it.
  auto* again = UiBuilder::Stretch(placed, {0, 0}, {0.5f, 0.5f}, 5);
  EXPECT_EQ(again, placed);
  // The lower left quarter of the window is 610 to 960 by 280 to 540, and 5 comes off each edge.
  // Nothing of the earlier inset may remain.
  ExpectRect(placed->CanvasRect(), 615, 955, 285, 535, "re-stretched");
}

TEST_F(BuilderTest, SolidImagesBlockPointersAndFilledOnesDoNot) {
  auto* rect = UiBuilder::Place(Canvas(), "Solid", UiBuilder::Center, {0, 0}, {100, 100});
  Image* solid = UiBuilder::AddImage(rect->Owner(), {0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(solid->GetSprite(), UiBuilder::White());
  EXPECT_EQ(solid->GetColor(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(solid->GetType(), Image::Type::Simple);
  EXPECT_TRUE(solid->RaycastTarget());

  // The starting state depends on the fill method: a vertical fill begins empty and a horizontal
  // one full, each with its own origin.
  struct Case {
    FillMethod method;
    int origin;
    float amount;
  } cases[] = {{FillMethod::Vertical, 1, 0}, {FillMethod::Horizontal, 0, 1}};
  for (const auto& c : cases) {
    auto* r = UiBuilder::Place(Canvas(), "Fill", UiBuilder::Center, {0, 0}, {100, 20});
    Image* fill = UiBuilder::Filled(r, {1, 0, 0, 1}, c.method);
    EXPECT_EQ(fill->GetType(), Image::Type::Filled);
    EXPECT_EQ(fill->GetFillMethod(), c.method);
    EXPECT_EQ(fill->FillOrigin(), c.origin);
    EXPECT_FLOAT_EQ(fill->FillAmount(), c.amount);
    EXPECT_FALSE(fill->RaycastTarget());
  }
}

TEST_F(BuilderTest, TheWhiteSpriteIsOneSharedFourByFour) {
  const Engine::Sprite* white = UiBuilder::White();
  ASSERT_NE(white, nullptr);
  // Must be the same pointer on every call, because other tests tell a flat image by comparing its
  // sprite with this one.
  EXPECT_EQ(UiBuilder::White(), white);
  EXPECT_EQ(white->RectPx(), (Engine::RectInt{0, 0, 4, 4}));
  EXPECT_FLOAT_EQ(white->PixelsPerUnit(), 4);
  EXPECT_EQ(white->Pivot(), (Vector2{0.5f, 0.5f}));
  ASSERT_NE(white->GetTexture(), nullptr);
  EXPECT_EQ(white->GetTexture()->Name(), "UiWhite");
  // Every pixel has to be white, so that a flat image shows exactly the colour it was given.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(white->GetTexture()->GetPixel(x, y), Color::White());
}

TEST_F(BuilderTest, TextsAreStyledWithTheScreensFontAndShrinkToHalf) {
  auto* rect = UiBuilder::Place(Canvas(), "Amount", UiBuilder::Center, {0, 0}, {200, 50});
  Engine::Text* text = ui->Text(rect, 52, TextAlign::Left);
  EXPECT_EQ(&text->Owner(), &rect->Owner());
  EXPECT_EQ(text->Font(), font);
  EXPECT_EQ(text->Alignment(), TextAlign::Left);
  EXPECT_FALSE(text->WordWrap());
  EXPECT_TRUE(text->AutoSize());
  EXPECT_FLOAT_EQ(text->FontSizeMax(), 52);
  // The smallest size is half the requested one: 52 gives 26.
  EXPECT_FLOAT_EQ(text->FontSizeMin(), 26);
  EXPECT_EQ(text->GetColor(), Color::White());
  EXPECT_FALSE(text->RaycastTarget());

  // Far too long for its rect: it shrinks to half and stays on one line.
  text->SetText(std::string(80, 'W'));
  // Even at half size 80 wide letters do not fit in 200 units. The size stops at the minimum, and
  // with word wrap off the text stays on one line instead of breaking.
  EXPECT_FLOAT_EQ(text->ResolvedFontSize(), 26);
  EXPECT_EQ(text->Layout().lines.size(), 1u);
}

TEST_F(BuilderTest, LabelsGetTheirVariablesBeforeTheirFirstText) {
  bool inactiveWhilePreparing = false;
  // Neither starting value is the expected one, so a callback that never ran would fail the checks
  // below.
  std::string textWhilePreparing = "unset";
  // The callback runs while the label's object is still inactive, and the object is switched on
  // afterwards. Setting variables any later would let a text without its values appear first.
  LocalizedLabel* label =
      ui->LocalizedText(Canvas(), "Cost", "UI", "shop.draw_one", 40, TextAlign::Center, [&](LocalizedLabel& l) {
        inactiveWhilePreparing = !l.Owner().ActiveInHierarchy();
        textWhilePreparing = l.Label()->GetText();
        l.SetInt("gems", 1500);
      });
  EXPECT_TRUE(inactiveWhilePreparing);
  EXPECT_EQ(textWhilePreparing, "");  // nothing was written before the variables were in
  EXPECT_TRUE(label->Owner().ActiveSelf());
  // Read without stepping a frame: the finished text, with its thousands separator, is there as
  // soon as the call returns.
  EXPECT_EQ(label->Label()->GetText(), "Draw 1 · 1,500");
  EXPECT_EQ(label->Owner().Name(), "Cost");
  EXPECT_EQ(label->Label()->Font(), font);
}

// Every text a button's label shows, from the first: never a placeholder
// left unformatted or an error text.
TEST_F(BuilderTest, AButtonLabelShowsOnlyFormattedTexts) {
  struct Case {
    const char* key;
    // Names handed to the button so that each has a value from the start. The first texts show
    // that value is 0, as in "Draw 10 · 0".
    std::vector<std::string> variables;
    const char* first;
    // Null for a text without variables, whose first and last texts are then the same.
    const char* variable;
    int value;
    const char* then;
  } cases[] = {
      {"shop.draw_ten", {"gems"}, "Draw 10 · 0", "gems", 2700, "Draw 10 · 2,700"},
      {"mission.cards_left",
       {"count"},
       "Win with at least 0 cards left",
       "count",
       1,
       "Win with at least one card left"},
      {"common.ok", {}, "OK", nullptr, 0, "OK"},
  };
  for (const auto& c : cases) {
    auto* button = ui->Button(Canvas(), "Buy", UiBuilder::Center, {0, 0}, {400, 100}, {0.45f, 0.78f, 0.30f, 1}, "UI",
                              c.key, 44, c.variables);
    // Searched from this button's own object, because the buttons of earlier passes stay on the
    // canvas under the same name.
    auto* label = button->Owner().GetComponentInChildren<LocalizedLabel>();
    ASSERT_NE(label, nullptr);
    std::vector<std::string> written{label->Label()->GetText()};
    // Subscribing delivers the current text at once, so the list briefly holds it twice. From then
    // on it gathers each text sent while the variable changes, including any that a later one
    // replaces.
    ScopedConnection recorder = label->text.SubscribeChanged([&](const std::string& s) {
      // The label writes each delivery as it comes: read what it wrote.
      written.push_back(s);
    });
    written.pop_back();  // the recorder's own first delivery repeats the current text
    if (c.variable) label->SetInt(c.variable, c.value);
    host->Step();
    // Adds what the label really shows after a frame, in case it differs from the last text
    // delivered.
    written.push_back(label->Label()->GetText());
    EXPECT_EQ(written.front(), c.first) << c.key;
    EXPECT_EQ(written.back(), c.then) << c.key;
    for (const auto& w : written) {
      EXPECT_EQ(w.find('{'), std::string::npos) << c.key << ": " << w;
      // A label showing its own key counts as a failure too.
      EXPECT_NE(w, c.key);
    }
    // The recorder writes into this pass's list while the label lives on with its button, so it
    // must be cut off before the list goes out of scope.
    recorder.Disconnect();
  }
}

TEST_F(BuilderTest, AButtonsLabelFillsItLessTenUnits) {
  auto* button =
      ui->Button(Canvas(), "Confirm", {0.5f, 0}, {0, 0}, {300, 100}, {0.45f, 0.78f, 0.30f, 1}, "UI", "common.ok", 44);
  EXPECT_EQ(button->Owner().Name(), "Confirm");
  // The builder attaches no action of its own; whoever asks for the button connects one.
  EXPECT_FALSE(button->OnClick.HasSubscribers());
  auto* image = button->Owner().GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  // The button's state changes act on this graphic, so it has to be the image on the button
  // itself.
  EXPECT_EQ(button->TargetGraphic(), image);
  ExpectRect(button->Owner().Rect()->CanvasRect(), 810, 1110, 0, 100, "button");
  auto* label = button->GetTransform().Find("Label");
  ASSERT_NE(label, nullptr);
  ExpectRect(label->AsRect()->CanvasRect(), 820, 1100, 10, 90, "label");
  auto* text = label->Owner().GetComponent<Engine::Text>();
  EXPECT_EQ(text->Alignment(), TextAlign::Center);
  EXPECT_FLOAT_EQ(text->FontSizeMax(), 44);
}

// Needs no fixture, since the choice depends on the colour alone.
TEST(SkinChoice, PrimaryWhenBrighterThanTwoTenths) {
  // The brightness figures fit weights of 0.3 red, 0.59 green and 0.11 blue. The first case is
  // 0.135 + 0.460 + 0.033 = 0.628. A colour must exceed 0.2 to be primary, so grey at 0.2 is
  // secondary and grey at 0.21 is primary.
  struct Case {
    Color color;
    bool primary;
  } cases[] = {
      {{0.45f, 0.78f, 0.30f, 1}, true},   // 0.628
      {{0.36f, 0.27f, 0.52f, 1}, true},   // about 0.32
      {{0.15f, 0.12f, 0.20f, 1}, false},  // about 0.14
      {{0.2f, 0.2f, 0.2f, 1}, false},     // exactly the threshold
      {{0.2f, 0.2f, 0.2f, 0}, false},     // alpha plays no part
      {{0.21f, 0.21f, 0.21f, 0}, true},
      {{0, 0, 1, 1}, false},  // blue weighs 0.11
      {{0, 1, 0, 1}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UiBuilder::IsPrimary(c.color), c.primary) << c.color.r << " " << c.color.g << " " << c.color.b;
}

TEST_F(BuilderTest, ButtonsTakeTheSkinOfTheirColourAndHeight) {
  // Height 100 is the first to count as large; 99.9 is already small. The colour adds "secondary"
  // to the name when it is not bright enough to be primary.
  struct Case {
    Color color;
    float height;
    const char* sprite;
  } cases[] = {
      {{0.45f, 0.78f, 0.30f, 1}, 100, "ui_button_large_normal"},
      {{0.45f, 0.78f, 0.30f, 1}, 99.9f, "ui_button_small_normal"},
      {{0.45f, 0.78f, 0.30f, 1}, 99, "ui_button_small_normal"},
      {{0.2f, 0.2f, 0.2f, 1}, 100, "ui_button_large_secondary_normal"},
      {{0.15f, 0.12f, 0.20f, 1}, 76, "ui_button_small_secondary_normal"},
  };
  for (const auto& c : cases) {
    auto* button =
        ui->Button(Canvas(), "B", UiBuilder::Center, {0, 0}, {300, c.height}, c.color, "UI", "common.ok", 30);
    auto* image = button->Owner().GetComponent<Image>();
    ASSERT_NE(image->GetSprite(), nullptr) << c.sprite;
    EXPECT_EQ(image->GetSprite(), UiSkin::Sprite(c.sprite));
    EXPECT_EQ(image->GetSprite()->Name(), c.sprite);
    // Once skinned, the requested colour has only chosen the sprite. The image turns white so that
    // the art is not tinted by it.
    EXPECT_EQ(image->GetColor(), Color::White()) << c.sprite;
    EXPECT_EQ(button->GetTransition(), Engine::Selectable::Transition::SpriteSwap);
  }
}

TEST_F(FlatBuilderTest, WithoutArtButtonsKeepTheirFlatColourAndTint) {
  const Color flat{0.45f, 0.78f, 0.30f, 1};
  // The same colour and size as the first skinned case above, so the missing art alone accounts
  // for the different result.
  auto* button = ui->Button(Canvas(), "B", UiBuilder::Center, {0, 0}, {300, 100}, flat, "UI", "common.ok", 30);
  auto* image = button->Owner().GetComponent<Image>();
  EXPECT_EQ(image->GetSprite(), UiBuilder::White());
  EXPECT_EQ(image->GetColor(), flat);
  EXPECT_EQ(button->GetTransition(), Engine::Selectable::Transition::ColorTint);
  // Asked for by the button's path, although the text sits on its "Label" child.
  EXPECT_EQ(host->Text("Canvas/B"), "OK");
}

}  // namespace
}  // namespace Velmora::Ossward::UI::Testing
