#pragma once
// Resumable routines as C++20 coroutines.
//
//   Routine Hud::Chimes(int stars) {
//     co_await WaitRealSeconds{0.6f};
//     for (int i = 0; i < stars; ++i) { Play("star"); co_await WaitRealSeconds{0.35f}; }
//   }
//   StartRoutine(Chimes(count));
//
// StartRoutine runs the body at once up to its first wait. A wait begun in
// one frame is first checked in the next frame's routine phase, after
// Update. A routine ends with its owner: when the owner is destroyed, when
// its object is deactivated, or on StopAllRoutines; its frame is destroyed,
// never resumed.
//
// g++ 12 has known trouble with coroutine lambdas and with co_await inside
// expressions: write routines as member or free functions taking parameters
// by value, and keep each co_await a statement of its own.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Velmora::Ossward::Engine {

struct WaitSeconds {  // scaled time: never ends while the time scale is 0
  float seconds;
};
struct WaitRealSeconds {  // real time: runs while paused
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> done;
};

namespace Detail {
enum class WaitKind { None, NextFrame, Scaled, Real, Until };
struct WaitState {
  WaitKind kind = WaitKind::None;
  double start = 0;
  float seconds = 0;
  std::uint64_t frame = 0;
  std::function<bool()> until;
};
// Fills a wait begun now (time and frame counters come from Time).
void BeginWait(WaitState& w, WaitKind kind, float seconds);
}  // namespace Detail

class Routine {
 public:
  struct promise_type {
    Detail::WaitState wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds w) {
      Detail::BeginWait(wait, Detail::WaitKind::Scaled, w.seconds);
      return {};
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      Detail::BeginWait(wait, Detail::WaitKind::Real, w.seconds);
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      Detail::BeginWait(wait, Detail::WaitKind::NextFrame, 0);
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      Detail::BeginWait(wait, Detail::WaitKind::Until, 0);
      wait.until = std::move(w.done);
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_Handle) m_Handle.destroy();
      m_Handle = std::exchange(o.m_Handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (m_Handle) m_Handle.destroy();
  }

  Handle Release() { return std::exchange(m_Handle, {}); }
  explicit operator bool() const { return static_cast<bool>(m_Handle); }

 private:
  explicit Routine(Handle h) : m_Handle(h) {}
  Handle m_Handle;
};

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Behaviour;

namespace Routines {
// Registers and runs the routine at once up to its first wait.
RoutineHandle Start(Behaviour& owner, Routine routine);
void Stop(RoutineHandle handle);
void StopAll(const Behaviour& owner);
bool IsRunning(RoutineHandle handle);
std::size_t ActiveCount();

// The frame's routine phase: resumes every routine whose wait is over.
void RunPhase();
// Destroys every routine (host reset).
void Clear();
}  // namespace Routines

}  // namespace Velmora::Ossward::Engine
