/*
 * Checks the currency mark that PriceIcon::Add puts beside a button's price label. The tests build
 * a real button, attach the mark, step a frame and compare canvas rectangles with the laid-out
 * text. They cover a price that changes, a label that stops ending in a number, and a sprite that
 * does not exist. The mark narrows its label to make room, so the label's right offset is watched
 * as closely as the mark itself.
 */
#include <string>

#include "MenuFrameTestSupport.h"
#include "screens/PriceIcon.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

class PriceIconTest : public MenuArtTest {
 protected:
  // A price button as the menus build one, with its label set to `key`.
  LocalizedLabel& PriceButton(const std::string& key, int gold) {
    // The list at the end names the label's "gold" argument, which SetInt fills below. With 1500,
    // "equipment.sell" reads "Sell 1,500" once a frame has run.
    Engine::Button* button = Screen().Ui().Button(Screen().Canvas(), "Price", UiBuilder::Center, {0, 0}, {472, 90},
                                                  {0.36f, 0.27f, 0.52f, 1}, "UI", key, 34, {"gold"});
    auto* label = button->Owner().GetComponentInChildren<LocalizedLabel>(true);
    label->SetInt("gold", gold);
    return *label;
  }
  Engine::Text& LabelText() const { return *Get<Engine::Text>("Canvas/Price/Label"); }
  // The drawn text's left and right ends, in canvas units.
  std::pair<float, float> TextEnds() const {
    // The line's x is relative to the label, so the label's own x is added. A label at 800 with a
    // line at 100 and 200 wide gives 900 and 1100. Just the first line is measured.
    const Rect label = CanvasRect("Canvas/Price/Label");
    const Engine::TextLine& line = LabelText().Layout().lines.at(0);
    return {label.x + line.x, label.x + line.x + line.width};
  }
};

TEST_F(PriceIconTest, TheMarkFollowsThePriceAndTheTwoSitCentredOnTheButton) {
  Boot();
  LocalizedLabel& label = PriceButton("equipment.sell", 1500);
  PriceIcon* mark = PriceIcon::Add(label, PriceIcon::Gold);
  ASSERT_NE(mark, nullptr);
  host->Step();
  EXPECT_EQ(LabelText().GetText(), "Sell 1,500");
  EXPECT_EQ(ImageAt("Canvas/Price/PriceIcon")->GetSprite(), UiSkin::Sprite(PriceIcon::Gold));
  EXPECT_TRUE(ImageAt("Canvas/Price/PriceIcon")->Enabled());
  // The mark must not take pointer hits, as it lies over the button.
  EXPECT_FALSE(ImageAt("Canvas/Price/PriceIcon")->RaycastTarget());

  auto check = [this](const char* what) {
    SCOPED_TRACE(what);
    const Rect button = CanvasRect("Canvas/Price"), icon = CanvasRect("Canvas/Price/PriceIcon");
    const auto [left, right] = TextEnds();
    EXPECT_NEAR(icon.x - right, PriceIcon::Gap, 0.5f);
    // The block runs from the text's left end to the mark's right end. With left 800, mark x 1050
    // and width 40, its middle is 945.
    const float blockMiddle = (left + icon.x + icon.width) / 2;
    EXPECT_NEAR(blockMiddle, button.x + button.width / 2, 1.f);
    // Level with the digits, inside the button.
    EXPECT_GE(icon.y, button.y);
    EXPECT_LE(icon.y + icon.height, button.y + button.height);
    // The font must keep the size it was built with, so room for the mark does not come from
    // shrinking the text.
    EXPECT_FLOAT_EQ(LabelText().ResolvedFontSize(), 34);
  };
  check("first price");
  // A new price moves the mark with the number's end.
  label.SetInt("gold", 7);
  host->Step();
  check("shorter price");
}

TEST_F(PriceIconTest, ALabelEndingInNoNumberHidesTheMarkAndTakesBackItsWidth) {
  Boot();
  LocalizedLabel& label = PriceButton("equipment.buy", 250);
  // The right offset before the mark is added. A smaller value later shows the label was narrowed,
  // and the same value at the end shows the room was given back.
  const float right = label.Owner().Rect()->OffsetMax().x;
  ASSERT_NE(PriceIcon::Add(label, PriceIcon::Gold), nullptr);
  host->Step();
  EXPECT_TRUE(ImageAt("Canvas/Price/PriceIcon")->Enabled());
  EXPECT_LT(label.Owner().Rect()->OffsetMax().x, right);

  // The text reference changes on the label alone, without a call to the mark, which has to notice
  // within the next frame.
  label.text.SetReference("UI", "equipment.equip");
  host->Step();
  EXPECT_EQ(LabelText().GetText(), "Equip");
  EXPECT_FALSE(ImageAt("Canvas/Price/PriceIcon")->Enabled());
  EXPECT_FLOAT_EQ(label.Owner().Rect()->OffsetMax().x, right);
  // Centred on the button again, with no room kept for the mark.
  const Rect button = CanvasRect("Canvas/Price");
  const auto [left, end] = TextEnds();
  EXPECT_NEAR((left + end) / 2, button.x + button.width / 2, 1.f);
}

TEST_F(PriceIconTest, WithoutTheSpriteNothingIsAddedAndTheLabelKeepsItsWidth) {
  Boot();
  LocalizedLabel& label = PriceButton("equipment.sell", 1500);
  const Engine::Vector2 before = label.Owner().Rect()->OffsetMax();
  // Add reports a missing sprite by returning null, so callers must be ready for that. The label
  // is compared straight after the call.
  EXPECT_EQ(PriceIcon::Add(label, "icon_currency_none"), nullptr);
  EXPECT_EQ(host->Find("Canvas/Price/PriceIcon"), nullptr);
  EXPECT_EQ(label.Owner().Rect()->OffsetMax(), before);
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
