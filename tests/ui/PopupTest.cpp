/*
 * Drives Popup and RewardPopup through a test host and checks their layout, art fallbacks, sounds
 * and closing rules. Open popups are kept in one shared list, which OpenCount, AnyOpen and
 * CloseTop work on. Closing takes a popup off that list and raises its Closed signal at once, but
 * the object stays on the canvas until the frame ends. The tests therefore read a closed popup's
 * state before stepping the host, and leave its pointer alone afterwards. Leaving a screen closes
 * its popups in the same way, with one Closed each.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Screens.h"
#include "engine/render/Sprite.h"
#include "ui/RewardPopup.h"

namespace Velmora::Ossward::UI::Testing {
namespace {

using Engine::Image;

class PopupTest : public UiTest {};
// Runs with no art at all, where windows and buttons fall back to flat colours and icons are left
// out.
class FlatPopupTest : public UiTest {
 protected:
  FlatPopupTest() : UiTest(Art::Empty) {}
};
// Runs with part of the art missing, so that found and absent sprites meet in one popup.
class PartialArtPopupTest : public UiTest {
 protected:
  PartialArtPopupTest() : UiTest(Art::Partial) {}
};

TEST_F(PopupTest, OpenBuildsADimmedWindowWithTitleCloseButtonAndBody) {
  // The size is the window's, centred on the 1920 x 1080 canvas: 700 wide gives x from (1920 -
  // 700) / 2 = 610 to 1310, and 520 high gives y from 280 to 800. Rectangles are given as left,
  // right, bottom, top, with y growing upwards.
  Popup* popup = Popup::Open(*ui, Canvas(), "reward.title", {700, 520});
  host->Step();
  auto& root = host->Require("Canvas/Popup");
  EXPECT_EQ(root.GetComponent<Popup>(), popup);
  // The popup's root is the dim itself. It covers the whole canvas and takes raycasts, which is
  // what keeps taps from the screen behind.
  ExpectRect(CanvasRect(root), 0, 1920, 0, 1080, "dim");
  auto* dim = root.GetComponent<Image>();
  EXPECT_EQ(dim->GetColor(), Popup::Dim);
  EXPECT_TRUE(dim->RaycastTarget());

  ExpectRect(CanvasRect("Canvas/Popup/Window"), 610, 1310, 280, 800, "window");
  auto* window = host->Require("Canvas/Popup/Window").GetComponent<Image>();
  EXPECT_EQ(window->GetSprite(), UiSkin::Sprite("ui_window"));
  EXPECT_EQ(window->GetType(), Image::Type::Sliced);

  // The title sits 100 in from both sides and 36 below the window's top: 800 - 36 = 764.
  ExpectRect(CanvasRect("Canvas/Popup/Window/Title"), 710, 1210, 694, 764, "title");
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Title"), "Reward");
  EXPECT_EQ(host->Require("Canvas/Popup/Window/Title").GetComponent<LocalizedLabel>()->Label()->FontSizeMax(), 52);

  // The 96 x 96 button is centred 24 inside the window's top right corner, so it sticks out 24
  // past both edges, to 1334 and 824.
  ExpectRect(CanvasRect("Canvas/Popup/Window/CloseButton"), 1238, 1334, 728, 824, "close");
  auto* close = host->Require("Canvas/Popup/Window/CloseButton").GetComponent<Image>();
  EXPECT_EQ(close->GetSprite(), UiSkin::Sprite("ui_button_close_normal"));
  EXPECT_EQ(close->GetType(), Image::Type::Simple);
  EXPECT_TRUE(close->PreserveAspect());

  EXPECT_EQ(popup->Body(), host->Require("Canvas/Popup/Window/Body").Rect());
  // The body keeps 40 from the sides and the bottom, and 120 from the top to make room for the
  // title: 800 - 120 = 680.
  ExpectRect(popup->Body()->CanvasRect(), 650, 1270, 320, 680, "body under a title");
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(Popup::AnyOpen());
}

TEST_F(FlatPopupTest, UntitledWithoutCloseButtonAndWithoutArt) {
  // An empty title builds no Title object, and the last argument leaves out the close button. The
  // 760 x 360 window spans y 360 to 720, so its body tops out at 720 - 40 = 680.
  Popup* popup = Popup::Open(*ui, Canvas(), "", {760, 360}, false);
  EXPECT_EQ(host->Find("Canvas/Popup/Window/Title"), nullptr);
  EXPECT_EQ(host->Find("Canvas/Popup/Window/CloseButton"), nullptr);
  // The body starts 40 units below the window's top instead of 120.
  ExpectRect(popup->Body()->CanvasRect(), 620, 1300, 400, 680, "body");
  auto* window = host->Require("Canvas/Popup/Window").GetComponent<Image>();
  EXPECT_EQ(window->GetColor(), Popup::WindowColor);
  EXPECT_EQ(window->GetSprite(), UiBuilder::White());

  // The first popup is still open and has the same name, so the button is looked up under its own
  // popup and not by a path from the canvas.
  Popup* withClose = Popup::Open(*ui, Canvas(), "", {400, 300});
  auto* close = withClose->Owner().GetTransform().Find("Window/CloseButton");
  ASSERT_NE(close, nullptr);
  // Without a sprite the close button is a flat red.
  EXPECT_EQ(close->Owner().GetComponent<Image>()->GetColor(), (Color{0.8f, 0.25f, 0.25f, 1}));
}

TEST_F(PopupTest, CloseTopClosesTheNewestAndLeavesTheOlderListed) {
  Popup* older = Popup::Open(*ui, Canvas(), "reward.title", {700, 520});
  Popup* newer = Popup::Open(*ui, Canvas(), "", {400, 300});
  // Both signals are counted, so a close that reached the wrong popup would show in either number.
  int olderClosed = 0, newerClosed = 0;
  older->Closed.Connect([&] { ++olderClosed; });
  newer->Closed.Connect([&] { ++newerClosed; });
  // The newer one draws above the older one.
  EXPECT_GT(newer->Owner().GetTransform().SiblingIndex(), older->Owner().GetTransform().SiblingIndex());
  EXPECT_EQ(Popup::OpenCount(), 2);

  // CloseTop returns whether it closed anything. It goes by opening order, so the popup opened
  // last goes first.
  EXPECT_TRUE(Popup::CloseTop());
  EXPECT_EQ(newerClosed, 1);
  EXPECT_EQ(olderClosed, 0);
  EXPECT_FALSE(newer->IsOpen());
  EXPECT_TRUE(older->IsOpen());
  EXPECT_EQ(Popup::OpenCount(), 1);
  host->Step();  // the closed one is gone at the end of the frame
  // Before the step the closed popup was still a child of the canvas; now the older one is left
  // alone.
  EXPECT_EQ(Canvas()->ChildCount(), 1);

  EXPECT_TRUE(Popup::CloseTop());
  EXPECT_EQ(olderClosed, 1);
  EXPECT_FALSE(Popup::AnyOpen());
  // With nothing open CloseTop returns false, and the counts below show that it raised no signal.
  EXPECT_FALSE(Popup::CloseTop());
  host->Step();
  EXPECT_EQ(olderClosed, 1);
  EXPECT_EQ(newerClosed, 1);
}

TEST_F(PopupTest, ClosingTwiceRaisesClosedOnceAndHandlersSeeOnlyWhatRemains) {
  Popup* first = Popup::Open(*ui, Canvas(), "", {400, 300});
  Popup* second = Popup::Open(*ui, Canvas(), "", {400, 300});
  int closed = 0;
  // The starting values are ones the handler must overwrite, so a handler that never ran fails the
  // checks below.
  int openSeen = -1;
  bool listedItself = true;
  second->Closed.Connect([&] {
    ++closed;
    // The popup is off the list before its handlers run: the handler counts one open popup, the
    // first, and sees itself as closed.
    openSeen = Popup::OpenCount();
    listedItself = second->IsOpen();
  });
  second->Close();
  // The second call meets a popup that is closed but not yet freed. It has to come before the
  // step, after which the pointer is no longer valid.
  second->Close();
  host->Step();
  second = nullptr;  // freed now
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(openSeen, 1);
  EXPECT_FALSE(listedItself);
  EXPECT_TRUE(first->IsOpen());
}

TEST_F(PopupTest, TheCloseButtonClosesItsOwnPopup) {
  BootTestScreen();
  auto& screen = *host->Require("Screen").GetComponent<TestScreen>();
  // Two popups are stacked so that closing the wrong one would be noticed; the lower one must stay
  // open.
  Popup* below = Popup::Open(*screen.Ui(), screen.Canvas(), "", {900, 700});
  Popup* above = Popup::Open(*screen.Ui(), screen.Canvas(), "reward.title", {700, 520});
  int closed = 0;
  above->Closed.Connect([&] { ++closed; });
  // Drops the sounds logged so far, so the count at the end belongs to this tap alone.
  device.ClearLog();
  // Both windows have a "CloseButton": aim at the upper one by position.
  auto* button = above->Owner().GetTransform().Find("Window/CloseButton");
  ASSERT_NE(button, nullptr);
  // The rectangle is copied before the press, because the release frees the button along with its
  // popup.
  const Rect r = button->AsRect()->CanvasRect();
  host->PointerDown(r.Center());
  host->PointerUp(r.Center());  // the frame ends: the closed popup is freed
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Popup::OpenCount(), 1);
  EXPECT_TRUE(below->IsOpen());
  // The tap's sound is looked for after one more frame, when the popup that caused it is already
  // gone.
  host->Step();
  EXPECT_EQ(Plays("ui_close"), 1);
}

TEST_F(PopupTest, ATapOnTheDimDoesNotReachTheButtonBehindIt) {
  TestScreen& screen = BootTestScreen();
  Popup::Open(*screen.Ui(), screen.Canvas(), "", {700, 520});
  auto hit = host->Click("Canvas/Behind");
  // The click is aimed at the button, but the topmost object at that point is the popup's root, so
  // the dim takes the hit.
  EXPECT_EQ(hit.hitPath, "Canvas/Popup");
  EXPECT_EQ(screen.behindClicks, 0);
  EXPECT_TRUE(Popup::AnyOpen());  // and the dim itself does nothing

  Popup::CloseTop();
  // Lets the closed popup leave the canvas before the same spot is clicked again.
  host->Step();
  host->Click("Canvas/Behind");
  EXPECT_EQ(screen.behindClicks, 1);
}

TEST_F(PopupTest, LeavingTheScreenRaisesEachClosedOnceAndTheNextScreenStartsClean) {
  TestScreen& screen = BootTestScreen();
  Popup* a = Popup::Open(*screen.Ui(), screen.Canvas(), "", {700, 520});
  Popup* b = Popup::Open(*screen.Ui(), screen.Canvas(), "reward.title", {500, 400});
  int aClosed = 0, bClosed = 0;
  // Stays at -1 unless the handler runs, so the check for at least 0 proves that the list could be
  // read during teardown. The exact number is left open, as it depends on which popup is torn down
  // first.
  int openWhenAClosed = -1;
  a->Closed.Connect([&] {
    ++aClosed;
    openWhenAClosed = Popup::OpenCount();
  });
  b->Closed.Connect([&] { ++bClosed; });
  // The load is carried out by the next step, which also frees both popups: from there on only the
  // counters may be read, not a or b.
  Engine::Screens::Load("UiTestElsewhere");
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "UiTestElsewhere");
  EXPECT_EQ(aClosed, 1);
  EXPECT_EQ(bClosed, 1);
  EXPECT_GE(openWhenAClosed, 0);
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_FALSE(Popup::CloseTop());
  // Further frames would reveal a Closed raised a second time by late destruction.
  host->Step(3);
  EXPECT_EQ(aClosed, 1);
  EXPECT_EQ(bClosed, 1);
}

// A window rebuilt from its own Closed handler while the screen is being
// left: the new popup dies in the same teardown and is never listed, so
// nothing is left open for the next screen and nobody else sees it open.
TEST_F(PopupTest, APopupOpenedWhileItsScreenIsTornDownNeverCountsAsOpen) {
  TestScreen& screen = BootTestScreen();
  Popup* window = Popup::Open(*screen.Ui(), screen.Canvas(), "reward.title", {700, 520});
  int rebuilt = 0;
  // Both start at true, the opposite of what is expected, so the handler has to run for the test
  // to pass.
  bool rebuiltListed = true, anyOpenAfterRebuild = true;
  window->Closed.Connect([&] {
    // The new popup is a real object that can be asked for its state, yet it is not entered in the
    // open list. The handler is connected to the first window alone, so the new popup's own end
    // does not rebuild it again.
    Popup* again = Popup::Open(*screen.Ui(), screen.Canvas(), "reward.title", {700, 520});
    ++rebuilt;
    rebuiltListed = again->IsOpen();
    anyOpenAfterRebuild = Popup::AnyOpen();
  });
  Engine::Screens::Load("UiTestElsewhere");
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "UiTestElsewhere");
  EXPECT_EQ(rebuilt, 1);
  EXPECT_FALSE(rebuiltListed);
  EXPECT_FALSE(anyOpenAfterRebuild);
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_FALSE(Popup::CloseTop());
  // The old canvas is gone, and with it the popup that was built during teardown.
  EXPECT_EQ(host->Find("Canvas"), nullptr);
}

// A listener that lives on the same screen as the popup.
class Listener : public Engine::Behaviour {
 public:
  int* calls = nullptr;
  bool sawItselfAlive = false;
  void Heard() {
    ++*calls;
    sawItselfAlive = true;
  }
};

// OnClosed ties a handler to the life of the object passed first: once that object is gone the
// handler is dropped, while other subscribers are still called.
TEST_F(PopupTest, ClosedHandlersAreBoundToTheirSubscribersLife) {
  int gone = 0, staying = 0;
  Popup* popup = Popup::Open(*ui, Canvas(), "", {400, 300});
  auto* shortLived = Engine::GameObject::Create("ShortLived")->AddComponent<Listener>();
  shortLived->calls = &gone;
  popup->OnClosed(*shortLived, [shortLived] { shortLived->Heard(); });
  auto* longLived = Engine::GameObject::Create("LongLived")->AddComponent<Listener>();
  longLived->calls = &staying;
  popup->OnClosed(*longLived, [longLived] { longLived->Heard(); });

  // Destroy takes effect at the end of the frame, so the step has to come before the close for
  // this subscriber to be really gone.
  Engine::Objects::Destroy(&shortLived->Owner());
  host->Step();  // its memory is freed at the end of this frame
  popup->Close();
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(staying, 1);
}

// Subscriber and popup are torn down in the same screen change. The binding must last long enough
// for the popup's Closed to arrive, and it must arrive exactly once.
TEST_F(PopupTest, ASubscriberDyingWithThePopupsScreenStillHearsItClose) {
  TestScreen& screen = BootTestScreen();
  Popup* popup = Popup::Open(*screen.Ui(), screen.Canvas(), "", {400, 300});
  int heard = 0;
  auto* listener = Engine::GameObject::Create("Menus")->AddComponent<Listener>();
  listener->calls = &heard;
  popup->OnClosed(*listener, [listener] { listener->Heard(); });
  Engine::Screens::Load("UiTestElsewhere");
  host->Step();
  EXPECT_EQ(heard, 1);
}

// Amounts and icons run in parallel: entry i of both describes line i, so they must have the same
// length. An empty icon name means the line has an amount but no icon object.
struct RewardCase {
  Data::GoalReward reward;
  std::vector<std::string> amounts;
  std::vector<std::string> icons;  // empty: left out
};

// Expects one reward popup to be open, since it looks things up by a fixed path. An ASSERT here
// leaves this helper only; the calling test goes on.
void ExpectRewardLines(Engine::TestHost& host, const RewardCase& c) {
  const std::string body = "Canvas/Popup/Window/Body/";
  for (std::size_t i = 0; i < c.amounts.size(); ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(host.Text(body + "Amount_" + n), c.amounts[i]);
    auto* amount = host.Require(body + "Amount_" + n).GetComponent<Engine::Text>();
    EXPECT_EQ(amount->Alignment(), Engine::TextAlign::Left);
    EXPECT_FLOAT_EQ(amount->FontSizeMax(), 52);
    auto* icon = host.Find(body + "Icon_" + n);
    // A missing icon must be an absent object, not an empty image.
    if (c.icons[i].empty()) {
      EXPECT_EQ(icon, nullptr) << n;
    } else {
      ASSERT_NE(icon, nullptr) << n;
      EXPECT_EQ(icon->GetComponent<Image>()->GetSprite()->Name(), c.icons[i]);
    }
  }
  // The first index past the end must not exist, which catches extra lines. With no amounts this
  // is index 0, and the popup then has just its title and OK button.
  EXPECT_EQ(host.Find(body + "Amount_" + std::to_string(c.amounts.size())), nullptr);
  EXPECT_EQ(host.Find(body + "Icon_" + std::to_string(c.amounts.size())), nullptr);
  EXPECT_EQ(host.Text(body + "Confirm"), "OK");
  EXPECT_EQ(host.Text("Canvas/Popup/Window/Title"), "Reward");
  EXPECT_EQ(host.Find("Canvas/Popup/Window/CloseButton"), nullptr);
}

TEST_F(PopupTest, TheRewardPopupListsGemsFirstThenGold) {
  // A reward holds gold first, then gems, but the lines come out the other way round: {300, 5}
  // gives "+5" and then "+300". Thousands are separated, as in 12500 to "+12,500", and an amount
  // of zero or less gets no line.
  const RewardCase cases[] = {
      {{300, 5}, {"+5", "+300"}, {"icon_currency_gem", "icon_currency_gold"}},
      {{1000, 0}, {"+1,000"}, {"icon_currency_gold"}},
      {{0, 12500}, {"+12,500"}, {"icon_currency_gem"}},
      {{0, 0}, {}, {}},
      {{-5, -1}, {}, {}},
  };
  for (const auto& c : cases) {
    host->Step(1, 1);  // past the claim sound's replay gap
    device.ClearLog();
    Popup* popup = RewardPopup::Show(*ui, Canvas(), c.reward);
    EXPECT_EQ(Plays("ui_claim"), 1);
    ExpectRewardLines(*host, c);
    popup->Close();
    // Frees the closed popup, so the fixed path finds the next case's popup and not this one.
    host->Step();
  }
}

TEST_F(PopupTest, TheRewardPopupsPlacements) {
  RewardPopup::Show(*ui, Canvas(), {300, 5});
  host->Step();
  // The body of a 700 x 520 window: x 650..1270, top at 680.
  ExpectRect(CanvasRect("Canvas/Popup/Window/Body/Icon_0"), 802, 898, 554, 650, "gem icon");
  ExpectRect(CanvasRect("Canvas/Popup/Window/Body/Amount_0"), 900, 1140, 562, 642, "gem amount");
  // The second line repeats the first 110 lower: 554 - 110 = 444.
  ExpectRect(CanvasRect("Canvas/Popup/Window/Body/Icon_1"), 802, 898, 444, 540, "gold icon");
  ExpectRect(CanvasRect("Canvas/Popup/Window/Body/Amount_1"), 900, 1140, 452, 532, "gold amount");
  // The OK button is 300 x 100, centred in the body and resting on its lower edge at 320.
  ExpectRect(CanvasRect("Canvas/Popup/Window/Body/Confirm"), 810, 1110, 320, 420, "OK");
  // The OK button is primary and large.
  auto* ok = host->Require("Canvas/Popup/Window/Body/Confirm").GetComponent<Image>();
  EXPECT_EQ(ok->GetSprite(), UiSkin::Sprite("ui_button_large_normal"));
}

// Closed comes once from the click; destroying the popup at the end of the frame must not raise it
// again.
TEST_F(PopupTest, OkClosesTheRewardPopupOnce) {
  Popup* popup = RewardPopup::Show(*ui, Canvas(), {300, 5});
  int closed = 0;
  popup->Closed.Connect([&] { ++closed; });
  host->Click("Canvas/Popup/Window/Body/Confirm");
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Popup::AnyOpen());
  host->Step(2);
  EXPECT_EQ(host->Find("Canvas/Popup"), nullptr);
  EXPECT_EQ(closed, 1);
}

// A tap quick enough that press and release arrive in one frame: the
// close button and the OK button are gone with their popups before the
// audio player reads the selection, and still sound.
TEST_F(PopupTest, AQuickTapThatClosesItsPopupStillSounds) {
  Popup::Open(*ui, Canvas(), "reward.title", {700, 520});
  host->Step();
  device.ClearLog();
  // Nothing is pressed across a frame border here: the popup is closed within the frame of the
  // tap, and the sound is already logged when QuickTap returns.
  ASSERT_TRUE(host->QuickTap("Canvas/Popup/Window/CloseButton"));
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_EQ(Plays("ui_close"), 1);

  RewardPopup::Show(*ui, Canvas(), {300, 5});
  host->Step();
  // Showing the reward popup plays a sound of its own, so the log is cleared after it and before
  // the tap on OK.
  device.ClearLog();
  ASSERT_TRUE(host->QuickTap("Canvas/Popup/Window/Body/Confirm"));
  EXPECT_FALSE(Popup::AnyOpen());
  EXPECT_EQ(Plays("ui_tap"), 1);
}

TEST_F(PartialArtPopupTest, AMissingGemIconKeepsItsAmount) {
  RewardPopup::Show(*ui, Canvas(), {300, 5});
  ExpectRewardLines(*host, {{300, 5}, {"+5", "+300"}, {"", "icon_currency_gold"}});
  // The window's sprite entry names an image that is not there: flat colour.
  EXPECT_EQ(host->Require("Canvas/Popup/Window").GetComponent<Image>()->GetColor(), Popup::WindowColor);
}

// With no art at all every line is an amount alone, and the OK button shows its own flat colour in
// place of the large button sprite.
TEST_F(FlatPopupTest, WithoutArtTheRewardPopupShowsAmountsAlone) {
  RewardPopup::Show(*ui, Canvas(), {300, 5});
  ExpectRewardLines(*host, {{300, 5}, {"+5", "+300"}, {"", ""}});
  auto* ok = host->Require("Canvas/Popup/Window/Body/Confirm").GetComponent<Image>();
  EXPECT_EQ(ok->GetColor(), RewardPopup::ClaimColor);
}

}  // namespace
}  // namespace Velmora::Ossward::UI::Testing
