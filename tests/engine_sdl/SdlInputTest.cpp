// SDL events as the platform turns them into the runtime's input, under the
// dummy video driver.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/headless/TestHost.h"
#include "engine/sdl/SdlPlatform.h"

namespace Velmora::Ossward::Engine {
namespace {

// Puts hand-made SDL events on SDL's own queue and checks what the platform's PollEvents makes of
// them: keys, pointers, pauses and quit. Each test runs with a window open on the dummy video
// driver, pushes its events in order, then takes the results with Poll and compares counts and
// values. The key, button and window helpers stamp events with the open window's id, so they work
// only between SetUp and TearDown. The queue outlives a single call, so anything left in it would
// show up in the next Poll.
class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlPlatform::Options options;
    options.vsync = false;
    std::string error;
    ASSERT_TRUE(m_Platform.Open(options, error)) << error;
    // Opening a window can queue events of its own; taking them here keeps the exact counts in the
    // tests true.
    Drain();
  }
  void TearDown() override {
    m_Platform.Close();
    ::unsetenv("SDL_VIDEODRIVER");
  }
  void Drain() {
    PlatformEvents ignored;
    m_Platform.PollEvents(ignored);
  }
  // Starts from an empty PlatformEvents each time, so the result holds only what this one poll
  // delivered.
  PlatformEvents Poll() {
    PlatformEvents e;
    m_Platform.PollEvents(e);
    return e;
  }
  void PushKey(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Only the keycode is filled in and the scancode stays zero, so a mapping by scancode would
    // fail these tests.
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    e.key.windowID = SDL_GetWindowID(m_Platform.Window());
    SDL_PushEvent(&e);
  }
  void PushButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(m_Platform.Window());
    SDL_PushEvent(&e);
  }
  // Takes positions as SDL gives them for touch: fractions of the window from 0 to 1, with y
  // running down.
  void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  void PushWindow(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(m_Platform.Window());
    SDL_PushEvent(&e);
  }

  // Declared before the platform, so it is built first and destroyed last.
  TestHost m_Host;
  SdlPlatform m_Platform;
};

// Three events go in for each key and two must come out, the press and the release. Two keycodes,
// Escape and the back key, share one game key.
TEST_F(SdlInput, GameKeysMapAndRepeatsAreDropped) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  };
  const Case cases[] = {{SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right},   {SDLK_a, Key::A},
                        {SDLK_d, Key::D},       {SDLK_1, Key::Alpha1},      {SDLK_2, Key::Alpha2},
                        {SDLK_3, Key::Alpha3},  {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}};
  for (const Case& c : cases) {
    PushKey(c.sdl, true);
    PushKey(c.sdl, true, true);  // auto-repeat
    PushKey(c.sdl, false);
    const PlatformEvents e = Poll();
    ASSERT_EQ(e.keys.size(), 2u) << SDL_GetKeyName(c.sdl);
    EXPECT_EQ(e.keys[0].key, c.key);
    EXPECT_TRUE(e.keys[0].down);
    EXPECT_FALSE(e.keys[1].down);
  }
  // A key the game has no use for gives no entry at all, not an entry with some default key.
  PushKey(SDLK_w, true);
  EXPECT_TRUE(Poll().keys.empty());
}

// SDL counts y down from the top and the game up from the bottom: on a screen 600 high, y 20
// becomes 580.
TEST_F(SdlInput, MouseIsYUpAndTouchSynthesisedClicksAreIgnored) {
  const Vector2Int size = m_Platform.ScreenSize();
  PushButton(true, 100, 20);
  PushButton(false, 100, 20);
  PushButton(true, 300, 300, SDL_TOUCH_MOUSEID);  // the same tap again, synthesised from a finger
  const PlatformEvents e = Poll();
  ASSERT_EQ(e.pointers.size(), 2u);
  EXPECT_EQ(e.pointers[0].kind, PointerEvent::Kind::Down);
  EXPECT_EQ(e.pointers[0].id, 0);
  EXPECT_FALSE(e.pointers[0].touch);
  EXPECT_FLOAT_EQ(e.pointers[0].position.x, 100);
  EXPECT_FLOAT_EQ(e.pointers[0].position.y, static_cast<float>(size.y - 20));
  EXPECT_EQ(e.pointers[1].kind, PointerEvent::Kind::Up);
}

// The ids 7 and 9 need not survive as numbers; each finger must only keep one id from down to up,
// distinct from the other's. A finger a quarter of the way down lands at three quarters of the
// height, since y is flipped.
TEST_F(SdlInput, FingersKeepTheirOwnIdsAndLandInOutputPixels) {
  const Vector2Int size = m_Platform.ScreenSize();
  PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 9, 0.75f, 0.5f);
  PushFinger(SDL_FINGERMOTION, 7, 0.3f, 0.25f);
  PushFinger(SDL_FINGERUP, 9, 0.75f, 0.5f);
  const PlatformEvents e = Poll();
  ASSERT_EQ(e.pointers.size(), 4u);
  const int first = e.pointers[0].id, second = e.pointers[1].id;
  EXPECT_NE(first, second);
  EXPECT_NE(first, 0) << "finger ids never collide with the mouse";
  EXPECT_EQ(e.pointers[2].id, first);
  EXPECT_EQ(e.pointers[3].id, second);
  EXPECT_TRUE(e.pointers[0].touch);
  EXPECT_EQ(e.pointers[2].kind, PointerEvent::Kind::Move);
  EXPECT_EQ(e.pointers[3].kind, PointerEvent::Kind::Up);
  EXPECT_FLOAT_EQ(e.pointers[0].position.x, 0.25f * static_cast<float>(size.x));
  EXPECT_FLOAT_EQ(e.pointers[0].position.y, 0.75f * static_cast<float>(size.y));
}

// Five events give four entries: pause, resume, nothing for the second restore, then pause and
// resume again.
TEST_F(SdlInput, MinimiseAndBackgroundPauseTheApplication) {
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);  // an un-maximise is not a resume
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&bg);
  SDL_Event fg{};
  fg.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&fg);
  const PlatformEvents e = Poll();
  ASSERT_EQ(e.pauses.size(), 4u);
  EXPECT_TRUE(e.pauses[0]);
  EXPECT_FALSE(e.pauses[1]);
  EXPECT_TRUE(e.pauses[2]);
  EXPECT_FALSE(e.pauses[3]);
}

// Nothing of a hidden or minimised window can be seen: it pauses the
// application, draws nothing, and the next poll waits for the event that
// shows it again rather than letting the loop run frames for nobody.
TEST_F(SdlInput, AnUnseenWindowPausesDrawsNothingAndWaitsToBeShown) {
  struct Case {
    const char* name;
    SDL_WindowEventID away, back;
  };
  int drawn = 0;
  bool redrawAsked = false;
  // Stands in for the drawing: counts the calls and keeps the last redraw flag.
  m_Platform.SetPresenter([&](SDL_Renderer*, bool redraw) {
    ++drawn;
    redrawAsked = redraw;
    return true;
  });
  for (const Case& c : {Case{"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                        Case{"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
    // One frame while the window is still seen; it is not part of the count, hence the reset after
    // it.
    m_Platform.Present();
    drawn = 0;
    PushWindow(c.away);
    PlatformEvents e = Poll();
    ASSERT_EQ(e.pauses.size(), 1u) << c.name;
    EXPECT_TRUE(e.pauses[0]) << c.name;
    EXPECT_TRUE(m_Platform.Resting()) << c.name;
    const long presented = m_Platform.PresentedFrames();
    m_Platform.Present();
    EXPECT_EQ(drawn, 0) << c.name;
    EXPECT_EQ(m_Platform.PresentedFrames(), presented) << c.name;

    // Shown again from elsewhere a little later: one poll waits for it.
    std::thread later([&] {
      // Gives the main thread time to be waiting inside Poll before the event arrives.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      PushWindow(c.back);
    });
    e = Poll();
    // Joined before the assertion below, which returns from the test on failure: destroying a
    // joinable thread would end the whole process.
    later.join();
    ASSERT_EQ(e.pauses.size(), 1u) << c.name << ": the poll came back before the window was shown";
    EXPECT_FALSE(e.pauses[0]) << c.name;
    EXPECT_FALSE(m_Platform.Resting()) << c.name;
    m_Platform.Present();
    EXPECT_EQ(drawn, 1) << c.name;
    EXPECT_TRUE(redrawAsked) << c.name << ": what the window showed is gone";
  }
  // The presenter holds references to this test's locals, so it must go before they do.
  m_Platform.SetPresenter(nullptr);
}

// A window both hidden and minimised pauses once and resumes once, when it
// is seen again; a quit ends the wait of an unseen window.
TEST_F(SdlInput, HiddenAndMinimisedTogetherPauseOnceAndAQuitEndsTheWait) {
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_HIDDEN);
  PlatformEvents e = Poll();
  ASSERT_EQ(e.pauses.size(), 1u);
  // Both events are queued before the poll: the first alone leaves the window minimised, and only
  // the second makes it seen, which gives the single resume.
  PushWindow(SDL_WINDOWEVENT_SHOWN);
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  e = Poll();
  ASSERT_EQ(e.pauses.size(), 1u);
  EXPECT_FALSE(e.pauses[0]);

  PushWindow(SDL_WINDOWEVENT_HIDDEN);
  EXPECT_TRUE(Poll().pauses.at(0));
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  EXPECT_TRUE(Poll().quit);
  // Shows the window again and takes the resulting events, so the test does not end with it
  // hidden.
  PushWindow(SDL_WINDOWEVENT_SHOWN);
  Drain();
}

TEST_F(SdlInput, QuitEventAsksToQuit) {
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  EXPECT_TRUE(Poll().quit);
  // One quit event is reported by one poll and does not stick.
  EXPECT_FALSE(Poll().quit);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
