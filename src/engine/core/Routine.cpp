#include "engine/core/Routine.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Velmora::Ossward::Engine {

namespace Detail {
void BeginWait(WaitState& w, WaitKind kind, float seconds) {
  w.kind = kind;
  w.seconds = seconds;
  w.frame = Time::FrameCount();
  w.until = nullptr;
  w.start = kind == WaitKind::Real ? Time::RealtimeSinceStartup() : Time::TimeSinceStart();
}
}  // namespace Detail

namespace {
struct Entry {
  std::uint64_t id;
  Routine::Handle handle;
  Behaviour* owner;
  bool dead = false;
  bool running = false;
};
std::vector<std::unique_ptr<Entry>> s_Entries;
std::uint64_t s_NextId = 1;
int s_Busy = 0;  // inside the phase or a resume: compaction waits

// Frame times of 1/60 s accumulated in doubles fall a hair short of round
// totals; without this slack a 0.6 s wait would end a frame late.
constexpr double Slack = 1e-6;

bool WaitOver(Entry& e) {
  auto& w = e.handle.promise().wait;
  if (Time::FrameCount() <= w.frame) return false;  // never in the frame the wait began
  switch (w.kind) {
    case Detail::WaitKind::None:
    case Detail::WaitKind::NextFrame: return true;
    case Detail::WaitKind::Scaled: return Time::TimeSinceStart() - w.start + Slack >= static_cast<double>(w.seconds);
    case Detail::WaitKind::Real:
      return Time::RealtimeSinceStartup() - w.start + Slack >= static_cast<double>(w.seconds);
    case Detail::WaitKind::Until: {
      if (!w.until) return true;
      bool done = false;
      bool threw = true;
      World::Guard("A routine's wait condition", e.owner, [&] {
        done = w.until();
        threw = false;
      });
      return done || threw;  // a throwing condition resumes the routine rather than hanging it
    }
  }
  return true;
}

// Resumes once; returns true when the routine is over (finished, failed or
// stopped while it ran).
bool Resume(Entry& e) {
  e.running = true;
  ++s_Busy;
  e.handle.resume();
  --s_Busy;
  e.running = false;
  auto& p = e.handle.promise();
  if (p.error) {
    const auto error = std::exchange(p.error, nullptr);
    try {
      std::rethrow_exception(error);
    } catch (...) {
      World::ReportException("A routine", e.owner);
    }
    return true;
  }
  return e.dead || e.handle.done();
}

void Compact() {
  if (s_Busy > 0) return;
  std::erase_if(s_Entries, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}
}  // namespace

namespace Routines {

namespace {
// Kills an entry; its frame is destroyed now unless it is running, in which
// case the resume that is under way destroys it on return.
void Kill(Entry& e, int& ownerCount) {
  if (e.dead) return;
  e.dead = true;
  --ownerCount;
  if (!e.running) {
    e.handle.destroy();
    e.handle = {};
  }
}
}  // namespace

RoutineHandle Start(Behaviour& owner, Routine routine) {
  auto h = routine.Release();
  if (!h) return {};
  if (owner.IsDestroyed() || !owner.Owner().ActiveInHierarchy()) {
    Log::Warning("A routine cannot start on \"" + owner.Owner().Name() + "\": the object is inactive or destroyed");
    h.destroy();
    return {};
  }
  auto entry = std::make_unique<Entry>(Entry{s_NextId++, h, &owner});
  Entry& e = *entry;
  s_Entries.push_back(std::move(entry));
  ++owner.m_RoutineCount;
  if (Resume(e)) {
    const bool wasDead = e.dead;
    e.dead = true;
    if (!wasDead) --owner.m_RoutineCount;
    e.handle.destroy();
    e.handle = {};
    Compact();
  }
  return {e.dead ? 0 : e.id};
}

void Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : s_Entries) {
    if (e->id == handle.id && !e->dead) {
      Kill(*e, e->owner->m_RoutineCount);
      break;
    }
  }
  Compact();
}

void StopAll(const Behaviour& owner) {
  if (owner.m_RoutineCount <= 0) return;
  for (auto& e : s_Entries)
    if (e->owner == &owner && !e->dead) Kill(*e, e->owner->m_RoutineCount);
  Compact();
}

bool IsRunning(RoutineHandle handle) {
  if (!handle) return false;
  for (const auto& e : s_Entries)
    if (e->id == handle.id) return !e->dead;
  return false;
}

std::size_t ActiveCount() {
  std::size_t n = 0;
  for (const auto& e : s_Entries) n += e->dead ? 0 : 1;
  return n;
}

void RunPhase() {
  ++s_Busy;
  const std::size_t n = s_Entries.size();  // routines started now took their first step already
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *s_Entries[i];
    if (e.dead) continue;
    Behaviour* owner = e.owner;
    if (owner->IsDestroyed() || !owner->Owner().ActiveInHierarchy()) continue;
    if (!WaitOver(e)) continue;
    if (e.dead) continue;  // the condition stopped it
    if (Resume(e)) {
      if (!e.dead) {
        e.dead = true;
        --owner->m_RoutineCount;
      }
      e.handle.destroy();
      e.handle = {};
    }
  }
  --s_Busy;
  Compact();
}

void Clear() {
  for (auto& e : s_Entries) {
    if (e->handle) e->handle.destroy();
    if (!e->dead && e->owner) e->owner->m_RoutineCount = 0;
  }
  s_Entries.clear();
  s_Busy = 0;
}

}  // namespace Routines
}  // namespace Velmora::Ossward::Engine
