#pragma once
// A seeded monkey for the headless game: each frame it may press, drag or
// release fingers and the mouse (on a button's rectangle half the time,
// anywhere the rest), hold a key, send the game to the background and back,
// plug or unplug the keyboard, or scroll, and it runs the frame with a
// random frame time from 0 past the cap. The same seed gives the same
// frames, so a failure replays.
//
// A calm monkey plays rather than storms: it taps only buttons, never the
// pause button nor the pause menu's retry and exit, and neither presses the
// back key nor leaves the app, so a battle runs long enough to be decided
// and a screen is seen at length.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "progress/PlayerProfile.h"
#include "progress/StageSelection.h"
#include "screens/StageSelectScreen.h"

namespace Velmora::Ossward::MainRoad {

// A positive integer from the environment, else the fallback.
inline std::optional<long long> EnvNumber(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (*end != '\0' || value < 0) return std::nullopt;
  return value;
}

// What stage select builds from: the region shown, and per stage of it
// whether it is locked, next (the pin) or cleared, and its stars. Loaded
// twice with the same shape, it holds the same number of objects.
inline std::string StageSelectShape(const Progress::PlayerProfile& profile) {
  const int region = Progress::StageSelection::Region();
  std::string shape = std::to_string(region);
  constexpr int PerRegion = UI::StageSelectScreen::StagesPerRegion;
  for (int i = 0, n = (region - 1) * PerRegion + 1; i < PerRegion; ++i, ++n) {
    const int state = profile.highestCleared >= n ? 2 : profile.highestCleared + 1 == n ? 1 : 0;
    shape += ' ' + std::to_string(state) + std::to_string(profile.StarMask(n));
  }
  return shape;
}

class Monkey {
 public:
  static constexpr int Fingers = 4;  // pointer 0 is the mouse, 1 to 3 are fingers

  Monkey(Engine::TestHost& host, std::uint32_t seed) : m_Host(host), m_Random(seed) {}

  // One frame of input, then the frame itself.
  void Frame() {
    auto& queue = m_Host.Platform().Queue();
    for (int id = 0; id < Fingers; ++id) {
      Finger& f = m_Fingers[static_cast<std::size_t>(id)];
      if (!f.down) continue;
      if (--f.hold <= 0) {
        queue.pointers.push_back(Pointer(Engine::PointerEvent::Kind::Up, f.at, id));
        f.down = false;
      } else if (f.velocity.x != 0 || f.velocity.y != 0) {
        f.at = Clamp(f.at + f.velocity);
        queue.pointers.push_back(Pointer(Engine::PointerEvent::Kind::Move, f.at, id));
      }
    }
    for (int k = 0; k < Engine::KeyCount; ++k) {
      int& hold = m_KeyHolds[static_cast<std::size_t>(k)];
      if (hold > 0 && --hold == 0) queue.keys.push_back({static_cast<Engine::Key>(k), false});
    }
    if (m_Background > 0 && --m_Background == 0) Return();

    if (Chance(0.4)) Act();
    m_Host.Step(1, FrameTime());
  }

  // Lets go of every finger and key and comes back from the background, in
  // one frame, so a scenario can end in a quiet state.
  void ReleaseAll() {
    auto& queue = m_Host.Platform().Queue();
    for (int id = 0; id < Fingers; ++id) {
      Finger& f = m_Fingers[static_cast<std::size_t>(id)];
      if (f.down) queue.pointers.push_back(Pointer(Engine::PointerEvent::Kind::Up, f.at, id));
      f.down = false;
    }
    for (int k = 0; k < Engine::KeyCount; ++k) {
      if (m_KeyHolds[static_cast<std::size_t>(k)] > 0) queue.keys.push_back({static_cast<Engine::Key>(k), false});
      m_KeyHolds[static_cast<std::size_t>(k)] = 0;
    }
    if (m_Background > 0) queue.pauses.push_back(false);
    m_Background = 0;
    m_Host.Step(1);
  }

  void SetCalm(bool calm) { m_Calm = calm; }
  bool Calm() const { return m_Calm; }

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_Random) < p; }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Random); }
  float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_Random); }

 private:
  struct Finger {
    bool down = false;
    int hold = 0;
    Engine::Vector2 at;
    Engine::Vector2 velocity;
  };

  static Engine::PointerEvent Pointer(Engine::PointerEvent::Kind kind, Engine::Vector2 at, int id) {
    Engine::PointerEvent e;
    e.kind = kind;
    e.id = id;
    e.position = at;
    e.touch = id != 0;
    return e;
  }

  Engine::Vector2 Size() const {
    const Engine::Vector2Int size = m_Host.Platform().ScreenSize();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
  }
  // A drag may run a little past the edges, as a mouse held down does.
  Engine::Vector2 Clamp(Engine::Vector2 p) const {
    const Engine::Vector2 size = Size();
    return {std::clamp(p.x, -40.f, size.x + 40), std::clamp(p.y, -40.f, size.y + 40)};
  }

  // A point on a shown button half the time, anywhere on the screen else.
  Engine::Vector2 Target() {
    const Engine::Vector2 size = Size();
    if (m_Calm || Chance(0.5)) {
      const auto rects = ButtonRects();
      if (!rects.empty()) {
        const Engine::Rect r = rects[static_cast<std::size_t>(Between(0, static_cast<int>(rects.size()) - 1))];
        const float x = std::clamp(r.x + Real(0, 1) * r.width, 0.f, size.x - 1);
        const float y = std::clamp(r.y + Real(0, 1) * r.height, 0.f, size.y - 1);
        return {x, y};
      }
    }
    return {Real(0, size.x), Real(0, size.y)};
  }

  // Every shown selectable's rectangle in screen pixels, disabled ones too.
  std::vector<Engine::Rect> ButtonRects() const {
    Engine::UiSystem::Layout();
    std::vector<Engine::Rect> rects;
    std::vector<const Engine::Transform*> stack(Engine::World::Get().Roots().begin(),
                                                Engine::World::Get().Roots().end());
    while (!stack.empty()) {
      const Engine::Transform* t = stack.back();
      stack.pop_back();
      const Engine::GameObject& go = t->Owner();
      if (go.IsDestroyed() || !go.ActiveInHierarchy()) continue;
      for (int i = 0; i < t->ChildCount(); ++i) stack.push_back(t->Child(i));
      if (!go.GetComponent<Engine::Selectable>()) continue;
      if (m_Calm && (go.Name() == "PauseButton" || go.Name() == "Pause_1" || go.Name() == "Pause_2")) continue;
      const Engine::RectTransform* rt = go.Rect();
      if (!rt) continue;
      const Engine::Rect r = rt->CanvasRect();
      const Engine::Canvas* canvas = rt->RootCanvas();
      const float s = canvas ? canvas->ScaleFactor() : 1.0f;
      rects.push_back({r.x * s, r.y * s, r.width * s, r.height * s});
    }
    return rects;
  }

  void Act() {
    auto& queue = m_Host.Platform().Queue();
    int pick = Between(0, 99);
    if (m_Calm && pick >= 55 && pick < 95) pick = pick < 80 ? 0 : 70;  // taps and keys only
    if (pick < 40) {                                                   // a tap: down now, up after a few frames
      Press(Chance(0.7) ? 0 : Between(1, Fingers - 1), Target(), Between(1, 6), {0, 0});
    } else if (pick < 55) {  // a drag
      const float angle = Real(0, 6.2832f);
      const float speed = Real(2, 60);
      Press(Chance(0.5) ? 0 : Between(1, Fingers - 1), Target(), Between(3, 40),
            {speed * std::cos(angle), speed * std::sin(angle)});
    } else if (pick < 63) {  // several fingers at once
      const int count = Between(2, Fingers - 1);
      for (int id = 1; id <= count; ++id)
        Press(id, Target(), Between(1, 30),
              Chance(0.5) ? Engine::Vector2{Real(-20, 20), Real(-20, 20)} : Engine::Vector2{});
    } else if (pick < 90) {  // a key held for a while
      const int k = Between(0, Engine::KeyCount - (m_Calm ? 2 : 1));
      static_assert(static_cast<int>(Engine::Key::Escape) == Engine::KeyCount - 1);
      int& hold = m_KeyHolds[static_cast<std::size_t>(k)];
      if (hold == 0) {
        queue.keys.push_back({static_cast<Engine::Key>(k), true});
        hold = Between(1, 30);
      }
    } else if (pick < 91) {  // a keyboard plugged in or taken away
      queue.keyboardPresent = Chance(0.7);
    } else if (pick < 95) {  // to the background and back, at once or a few frames later
      if (m_Background == 0) {
        queue.pauses.push_back(true);
        const int away = Between(0, 8);
        if (away == 0) Return();
        m_Background = away;
      }
    } else {  // the wheel, where the mouse is
      Engine::PointerEvent e = Pointer(Engine::PointerEvent::Kind::Wheel, Target(), 0);
      e.wheel = {0, Real(-3, 3)};
      queue.pointers.push_back(e);
    }
  }

  // Back from the background: away for a moment, or for hours, and then
  // the wall clock and the first frame's real time jump by as much (a day
  // may turn meanwhile).
  void Return() {
    m_Host.Platform().Queue().pauses.push_back(false);
    if (Chance(0.5)) return;
    const float seconds = Chance(0.5) ? Real(1, 120) : Real(120, 30 * 3600);
    m_Host.AdvanceClock(seconds);
    m_Hitch = seconds;
  }

  // A finger already down lets go first, in the same frame.
  void Press(int id, Engine::Vector2 at, int hold, Engine::Vector2 velocity) {
    auto& queue = m_Host.Platform().Queue();
    Finger& f = m_Fingers[static_cast<std::size_t>(id)];
    if (f.down) queue.pointers.push_back(Pointer(Engine::PointerEvent::Kind::Up, f.at, id));
    f = {true, hold, at, velocity};
    queue.pointers.push_back(Pointer(Engine::PointerEvent::Kind::Down, at, id));
  }

  // Mostly steady frames, sometimes a zero, a slow one, the cap or a hitch past it.
  float FrameTime() {
    if (m_Hitch > 0) return std::exchange(m_Hitch, 0.f);
    const int pick = Between(0, 99);
    if (pick < 35) return 1.f / 60;
    if (pick < 50) return 1.f / 30;
    if (pick < 80) return Real(0, Engine::Time::MaximumDeltaTime);
    if (pick < 85) return 0;
    if (pick < 95) return Engine::Time::MaximumDeltaTime;
    return Real(Engine::Time::MaximumDeltaTime, 2);
  }

  Engine::TestHost& m_Host;
  std::mt19937 m_Random;
  std::array<Finger, Fingers> m_Fingers{};
  std::array<int, Engine::KeyCount> m_KeyHolds{};
  int m_Background = 0;
  float m_Hitch = 0;
  bool m_Calm = false;
};

}  // namespace Velmora::Ossward::MainRoad
