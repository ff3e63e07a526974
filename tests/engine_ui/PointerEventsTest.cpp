/*
 * Sends presses, moves and releases through the test host and checks which object is hit, which
 * handlers run, and what becomes of hover, selection and button state. Input is resolved to the
 * topmost graphic that accepts it, and a click then goes to that object or to the nearest ancestor
 * with a handler. Most tests build the scene, step once so that it is laid out, and then send
 * input. A press, its moves and its release belong together by pointer id; the mouse calls here
 * leave the id out and are logged as 0.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Screens.h"

namespace Velmora::Ossward::Engine::UiTesting {
namespace {

// Records the pointer notifications of its object.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
 public:
  // Each entry is the event's name followed by the pointer id, such as "down1", so one comparison
  // checks both the order and which finger caused it.
  std::vector<std::string> log;
  void OnPointerDown(PointerEventData& e) override { log.push_back("down" + Id(e)); }
  void OnPointerUp(PointerEventData& e) override { log.push_back("up" + Id(e)); }
  void OnPointerClick(PointerEventData& e) override { log.push_back("click" + Id(e)); }
  void OnPointerEnter(PointerEventData& e) override { log.push_back("enter" + Id(e)); }
  void OnPointerExit(PointerEventData& e) override { log.push_back("exit" + Id(e)); }

 private:
  static std::string Id(const PointerEventData& e) { return std::to_string(e.pointerId); }
};

class PointerEventsTest : public UiFixture {};

TEST_F(PointerEventsTest, PopupDimTakesTheClickUntilThePopupIsDestroyed) {
  for (float dimAlpha : {0.6f, 0.0f}) {  // a clear dim blocks just the same
    int clicks = 0;
    AddButton(canvas, "Button", {0, 0}, {300, 100}, clicks);
    // The popup is created after the button and covers the whole canvas, so it lies on top.
    RectTransform* popup = Stretch(canvas, "Popup");
    AddImage(popup, {0, 0, 0, dimAlpha});
    host.Step();

    const auto blocked = host.Click("Canvas/Button");
    // The click is aimed at the button's position, yet the reported path is that of the object
    // actually hit.
    EXPECT_EQ(blocked.hitPath, "Canvas/Popup") << dimAlpha;
    EXPECT_EQ(clicks, 0) << dimAlpha;

    Objects::Destroy(&popup->Owner());
    host.Step();
    const auto open = host.Click("Canvas/Button");
    EXPECT_EQ(open.hitPath, "Canvas/Button") << dimAlpha;
    EXPECT_EQ(clicks, 1) << dimAlpha;

    // The second pass builds a button under the same path, so this one must be gone first.
    Objects::Destroy(&host.Require("Canvas/Button"));
    host.Step();
  }
}

TEST_F(PointerEventsTest, LaterCanvasAndHigherSortingOrderAreHitFirst) {
  int lowClicks = 0, highClicks = 0, laterClicks = 0;
  RectTransform* high = MakeCanvas("High", 0.5f, 5);
  RectTransform* later = MakeCanvas("Later", 0.5f, 0);
  AddButton(canvas, "B", {0, 0}, {200, 200}, lowClicks);
  AddButton(high, "B", {0, 0}, {100, 100}, highClicks);
  AddButton(later, "B", {0, 0}, {200, 200}, laterClicks);
  host.Step();
  EXPECT_EQ(host.Click("High/B").hitPath, "High/B");
  // Outside the high canvas's button, the later of the two order-0 canvases wins.
  host.PointerDown({960 + 80, 540});
  host.PointerUp({960 + 80, 540});
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(laterClicks, 1);
  EXPECT_EQ(lowClicks, 0);
}

TEST_F(PointerEventsTest, CanvasWithoutRaycasterReceivesNothing) {
  int clicks = 0;
  RectTransform* deaf = GameObject::Create("Deaf", nullptr, true)->Rect();
  // Order 10 would put the full-size cover in front of the button if this canvas took part in hit
  // tests.
  deaf->Owner().AddComponent<Canvas>()->SetSortingOrder(10);
  AddButton(canvas, "B", {0, 0}, {200, 200}, clicks);
  AddImage(Stretch(deaf, "Cover"));
  host.Step();
  EXPECT_EQ(host.Click("Canvas/B").hitPath, "Canvas/B");
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, NonInteractableButtonNeitherClicksNorBecomesTheSelection) {
  int clicks = 0;
  Button* b = AddButton(canvas, "B", {0, 0}, {200, 100}, clicks);
  // Only the button's reaction is switched off; its image still takes the hit.
  b->SetInteractable(false);
  host.Step();
  const auto r = host.Click("Canvas/B");
  EXPECT_EQ(r.hitPath, "Canvas/B");  // it still blocks what lies behind
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(EventSystem::Current().CurrentSelected(), nullptr);
}

TEST_F(PointerEventsTest, SelectionIsSetOnPressAndClearedByPressingAnythingElse) {
  int clicks = 0;
  Button* b = AddButton(canvas, "B", {0, 0}, {200, 100}, clicks);
  // The panel lies in the corner, clear of the button, and has an image but no button, so pressing
  // it selects nothing.
  AddImage(Place(canvas, "Panel", BottomLeft, {0, 0}, {300, 300}));
  host.Step();
  host.PointerDown(host.ScreenCenter("Canvas/B"));
  EXPECT_EQ(EventSystem::Current().CurrentSelected(), &b->Owner()) << "set before the release";
  EXPECT_EQ(clicks, 0);
  host.PointerUp(host.ScreenCenter("Canvas/B"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::Current().CurrentSelected(), &b->Owner());

  host.Click("Canvas/Panel");
  EXPECT_EQ(EventSystem::Current().CurrentSelected(), nullptr);
  host.Click("Canvas/B");
  // The selection goes on the press; no release follows.
  host.PointerDown({1900, 1000});  // nothing there
  EXPECT_EQ(EventSystem::Current().CurrentSelected(), nullptr);
}

TEST_F(PointerEventsTest, ReleaseOutsideThePressedButtonDoesNotClick) {
  int clicks = 0;
  AddButton(canvas, "B", {0, 0}, {200, 100}, clicks);
  host.Step();
  // All three calls carry id 3, so the move and the release belong to this press.
  host.PointerDown(host.ScreenCenter("Canvas/B"), 3);
  host.PointerMove({100, 100}, 3);
  host.PointerUp({100, 100}, 3);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEventsTest, ClickBubblesToTheNearestAncestorWithAHandler) {
  int clicks = 0;
  Button* b = AddButton(canvas, "B", {0, 0}, {400, 200}, clicks);
  // The icon covers the button's centre and has no click handler of its own.
  RectTransform* icon = Place(b->Owner().Rect(), "Icon", Center, {0, 0}, {50, 50});
  AddImage(icon);
  host.Step();
  EXPECT_EQ(host.Click("Canvas/B/Icon").hitPath, "Canvas/B/Icon");
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, RaycastIgnoresNonTargetsInactiveAndDisabledGraphics) {
  int clicks = 0;
  AddButton(canvas, "B", {0, 0}, {200, 200}, clicks);
  // Three covers of the button's size are created after it, and each is kept out of hit tests in a
  // different way.
  Image* text = AddImage(Place(canvas, "NotTarget", Center, {0, 0}, {200, 200}));
  text->SetRaycastTarget(false);
  RectTransform* hidden = Place(canvas, "Hidden", Center, {0, 0}, {200, 200});
  AddImage(hidden);
  hidden->Owner().SetActive(false);
  Image* off = AddImage(Place(canvas, "Off", Center, {0, 0}, {200, 200}));
  off->SetEnabled(false);
  host.Step();
  EXPECT_EQ(host.Click("Canvas/B").hitPath, "Canvas/B");
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, TwoFingersKeepTheirOwnPressAndHover) {
  int clicks = 0;
  RectTransform* pad = Place(canvas, "Pad", BottomLeft, {0, 0}, {400, 400});
  AddImage(pad);
  auto* rec = pad->Owner().AddComponent<Recorder>();
  // The button is far from the pad, so the second finger never touches the pad.
  AddButton(canvas, "B", {400, 0}, {200, 100}, clicks);
  host.Step();

  host.PointerDown(host.ScreenCenter("Canvas/Pad"), 1);
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter1", "down1"}));
  host.Click("Canvas/B", 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter1", "down1"})) << "the held finger sees nothing";
  host.Step(5);
  host.PointerUp(host.ScreenCenter("Canvas/Pad"), 1);
  // On release the click comes before the exit, since a lifted finger no longer hovers over
  // anything.
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter1", "down1", "up1", "click1", "exit1"}));
}

TEST_F(PointerEventsTest, FingerSlidingOffGetsExitWhileStillDown) {
  RectTransform* arrow = Place(canvas, "Arrow", BottomLeft, {0, 0}, {200, 200});
  AddImage(arrow);
  auto* rec = arrow->Owner().AddComponent<Recorder>();
  host.Step();
  host.PointerDown({100, 100}, 1);
  // The pad ends at x 200, so leaving it reports an exit although the finger is still down.
  host.PointerMove({500, 100}, 1);
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter1", "down1", "exit1"}));
  host.PointerMove({100, 100}, 1);
  host.PointerUp({100, 100}, 1);
  // Coming back before the release restores the click; only the place of the release matters, not
  // the path to it.
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter1", "down1", "exit1", "enter1", "up1", "click1", "exit1"}));
}

TEST_F(PointerEventsTest, MouseHoverEntersAndExitsWithoutAPress) {
  RectTransform* box = Place(canvas, "Box", BottomLeft, {0, 0}, {200, 200});
  AddImage(box);
  auto* rec = box->Owner().AddComponent<Recorder>();
  host.Step();
  host.PointerMove({50, 50});
  // A move within the same object logs nothing.
  host.PointerMove({60, 60});
  host.PointerMove({900, 900});
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter0", "exit0"}));
}

TEST_F(PointerEventsTest, HandlerOfADestroyedObjectIsNeverCalled) {
  RectTransform* box = Place(canvas, "Box", BottomLeft, {0, 0}, {200, 200});
  AddImage(box);
  box->Owner().AddComponent<Recorder>();
  host.Step();
  // From here the pointer has a pressed and hovered object, which is destroyed while still held.
  host.PointerDown({100, 100}, 1);
  Objects::Destroy(&box->Owner());
  host.Step(2);  // freed
  host.PointerMove({120, 100}, 1);
  host.PointerUp({120, 100}, 1);
  // The recorder is freed with its box, so its log cannot be read. Getting through the move and
  // release is the real check.
  EXPECT_EQ(host.Find("Canvas/Box"), nullptr);
}

TEST_F(PointerEventsTest, ButtonTintMultipliesTheImageColourAndFades) {
  int clicks = 0;
  Button* b = AddButton(canvas, "B", {0, 0}, {200, 100}, clicks, {0.5f, 1, 1, 1});
  auto* img = b->Owner().GetComponent<Image>();
  host.Step();
  EXPECT_EQ(img->Tint(), (Color{1, 1, 1, 1}));
  host.PointerDown(host.ScreenCenter("Canvas/B"), 1);
  host.Step(10);  // past the 0.1 s fade
  EXPECT_EQ(img->GetColor(), (Color{0.5f, 1, 1, 1})) << "the colour is never overwritten";
  EXPECT_FLOAT_EQ(img->Tint().r, 0.784f);
  // The drawn colour is the product of both, 0.5 × 0.784 = 0.392, so the tint can change without
  // losing the image's own colour.
  EXPECT_FLOAT_EQ(img->DrawnColor().r, 0.5f * 0.784f);
  host.PointerUp(host.ScreenCenter("Canvas/B"), 1);
  host.Step(10);
  EXPECT_FLOAT_EQ(img->Tint().r, 0.961f) << "selected after the click";

  b->Colors().disabled = {1, 1, 1, 1};  // the stage tiles' white disabled tint
  b->SetInteractable(false);
  // The change to the disabled tint fades as well, so it too needs time to finish.
  host.Step(10);
  EXPECT_EQ(img->Tint(), (Color{1, 1, 1, 1}));
}

TEST_F(PointerEventsTest, SpriteSwapShowsStateSpritesAndFallsBackToNormal) {
  int clicks = 0;
  Button* b = AddButton(canvas, "B", {0, 0}, {200, 100}, clicks);
  auto* img = b->Owner().GetComponent<Image>();
  // These locals hold the sprites for the whole test, as the image and button are given raw
  // pointers.
  const auto normal = MakeSprite(8, 8, 100), pressed = MakeSprite(8, 8, 100), disabled = MakeSprite(8, 8, 100);
  img->SetSprite(normal.get());
  b->SetTransition(Selectable::Transition::SpriteSwap);
  b->Sprites().pressed = pressed.get();
  b->Sprites().disabled = disabled.get();
  host.Step();
  EXPECT_EQ(img->ActiveSprite(), normal.get());
  host.PointerDown(host.ScreenCenter("Canvas/B"), 1);
  // A swap shows at once: no step runs between the press and this check, unlike the fading tint.
  EXPECT_EQ(img->ActiveSprite(), pressed.get());
  host.PointerUp(host.ScreenCenter("Canvas/B"), 1);
  EXPECT_EQ(img->ActiveSprite(), normal.get()) << "no selected sprite: the normal one shows";
  b->SetInteractable(false);
  EXPECT_EQ(img->ActiveSprite(), disabled.get());
  EXPECT_EQ(img->Tint(), (Color{1, 1, 1, 1})) << "sprite swap does not tint";

  b->SetTransition(Selectable::Transition::ColorTint);
  // Leaving SpriteSwap takes the disabled sprite away at once, while the button stays disabled and
  // its tint fades in.
  EXPECT_EQ(img->ActiveSprite(), normal.get());
  host.Step(10);
  EXPECT_FLOAT_EQ(img->Tint().a, 0.502f);
}

TEST_F(PointerEventsTest, ScreenLoadDropsPressesAndTheSelection) {
  // Static counters can be used by the recipes below without being captured. They are zeroed by
  // hand because statics keep their values if the test is repeated.
  static int s_Clicks[2];
  s_Clicks[0] = s_Clicks[1] = 0;
  for (int i = 0; i < 2; ++i) {
    Screens::Register("UiScreen" + std::to_string(i), [i] {
      RectTransform* c = MakeCanvas("Screen", 0.5f);
      AddButton(c, "Go", {0, 0}, {300, 120}, s_Clicks[i]);
    });
  }
  host.Boot("UiScreen0");
  // A recipe-built screen takes clicks on its first frame.
  EXPECT_EQ(host.Click("Screen/Go").hitPath, "Screen/Go");
  EXPECT_EQ(s_Clicks[0], 1);

  host.PointerDown(host.ScreenCenter("Screen/Go"), 1);
  ASSERT_NE(EventSystem::Current().CurrentSelected(), nullptr);
  // The finger is still down on the old screen's button while the new screen is loaded by the next
  // step.
  Screens::Load("UiScreen1");
  host.Step();
  EXPECT_EQ(host.CurrentScreen(), "UiScreen1");
  EXPECT_EQ(EventSystem::Current().CurrentSelected(), nullptr);
  EXPECT_FALSE(EventSystem::Current().IsPressed(1));
  // The new screen has a button at the same path and place, so a press that survived the load
  // would click it here.
  host.PointerUp(host.ScreenCenter("Screen/Go"), 1);
  EXPECT_EQ(s_Clicks[1], 0) << "a press from the old screen never clicks the new one";
  EXPECT_EQ(s_Clicks[0], 1);
}

TEST_F(PointerEventsTest, ClickOnAMissingPathFailsWithTheMissingSegment) {
  try {
    host.Click("Canvas/Nope");
    // Reached only if Click returns normally; the lookup has to throw so that a mistyped path
    // cannot pass unnoticed.
    FAIL() << "expected a failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Nope"), std::string::npos);
  }
}

}  // namespace
}  // namespace Velmora::Ossward::Engine::UiTesting
