/*
 * Runs the engine's frame loop on a scripted platform, after resetting the global state a test
 * could inherit. Stepping advances the virtual real clock and then runs a frame; keys and pauses
 * wait in the platform's queue for that frame. The wall clock is a separate tick count that
 * stepping leaves alone. The destructor tears down the world, then withdraws the log sink, the
 * clock override and the preferences.
 */
#include "engine/headless/TestHost.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/GlobalRandom.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screens.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/FrameDrawing.h"

namespace Velmora::Ossward::Engine {
namespace {
TestHost* s_Live = nullptr;

// The process id keeps parallel test processes apart, and the counter keeps hosts within one
// process apart. Only the path is built here.
std::filesystem::path FreshTempFolder() {
  static std::atomic<int> counter{0};
  std::error_code ec;
  const auto base = std::filesystem::temp_directory_path(ec);
  return (ec ? std::filesystem::path("/tmp") : base) /
         ("ossward-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

constexpr LocalDateTime DefaultClock{2025, 6, 2, 12, 0, 0, 0};
}  // namespace

TestHost::TestHost() : TestHost(Options{}) {}

TestHost::TestHost(Options options) : m_Options(std::move(options)) {
  if (s_Live) Log::Error("A second TestHost was created while another is alive; the first one is now stale");
  s_Live = this;

  // The sink captures this host, so the destructor has to remove it. Adding it before the resets
  // below also captures what they log.
  m_LogSink = Log::AddSink([this](Log::Level level, std::string_view text) {
    m_LogLines.emplace_back(text);
    m_LogEntries.push_back({level, std::string(text)});
  });

  World::Get().Reset();
  Time::Detail::Reset();
  Input::Detail::Reset();
  Application::Detail::Reset();
  Application::Detail::SetScreenSize({m_Options.width, m_Options.height});
  Screens::Detail::Reset();
  GlobalRandom::Seed(m_Options.seed);
  SetClock(DefaultClock, 540);
  // The cast through unsigned 32 bits makes the count wrap instead of overflowing: 2147483648 ms,
  // about 24.8 days, reads as -2147483648.
  Clock::SetTickCountOverride([] {
    const auto ms = static_cast<std::uint64_t>(Time::RealtimeSinceStartup() * 1000.0);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
  });

  if (m_Options.data.empty()) {
    m_DataPath = FreshTempFolder();
    m_OwnsDataPath = true;
  } else {
    m_DataPath = m_Options.data;
  }
  Application::SetPersistentDataPath(m_DataPath);
  Preferences::Load(m_DataPath);
  if (!m_Options.content.empty()) Assets::SetContentRoot(m_Options.content);

  m_Platform = std::make_unique<HeadlessPlatform>(Vector2Int{m_Options.width, m_Options.height});
  // The loop is given a reference to the platform. The members are declared platform first, so the
  // loop is destroyed before it.
  m_Loop = std::make_unique<EngineLoop>(*m_Platform);
  InstallUi();
}

TestHost::~TestHost() {
  // World objects go first, while the log sink, the clock override and the data folder are still
  // in place for their teardown.
  World::Get().TearDownAll();
  Log::RemoveSink(m_LogSink);
  Clock::ClearOverride();
  Preferences::Reset();
  if (m_OwnsDataPath) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_DataPath, ec);
  }
  // A later host may have replaced the pointer, and its entry must survive this one's end.
  if (s_Live == this) s_Live = nullptr;
}

void TestHost::Boot(std::string_view screen) {
  Screens::Load(screen);
  Step(1);
}

void TestHost::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) {
    m_Platform->AdvanceReal(dt);
    m_Loop->Frame();
  }
}

void TestHost::StepSeconds(float seconds, float dt) {
  // Written as a negation so that NaN is refused along with zero and negatives. The small
  // subtraction below absorbs float error: 0.3f / 0.1f is about 3.00000007, which would otherwise
  // round up to 4 frames instead of 3.
  if (!(dt > 0)) return;
  // Whole frames covering the span; the last one may overshoot by under one frame.
  const int frames = static_cast<int>(std::ceil(static_cast<double>(seconds) / dt - 1e-6));
  Step(frames, dt);
}

bool TestHost::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step(1, dt);
  }
  // One more check after the last frame, so a condition met by that frame counts. With maxFrames 0
  // this is the only check.
  return done();
}

GameObject* TestHost::Find(std::string_view path) const { return World::Get().FindPath(path); }

GameObject& TestHost::Require(std::string_view path) const {
  // Each pass cuts one segment off the front: "Hud/Bar" gives "Hud" with "Bar" left, then "Bar"
  // with nothing left. The part already resolved collects in seen, for the error message.
  std::string_view rest = path;
  std::string seen;
  GameObject* at = nullptr;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    GameObject* next = nullptr;
    if (!at) {
      next = World::Get().FindRoot(segment);
    } else if (Transform* t = at->GetTransform().Find(segment)) {
      next = &t->Owner();
    }
    if (!next) {
      // Appended piece by piece: g++ 12 at -O3 misreads chained temporaries (-Wrestrict).
      std::string message = "no object \"";
      message.append(segment);
      message += '"';
      if (seen.empty()) {
        message += " at the root";
      } else {
        message += " under \"";
        message += seen;
        message += '"';
      }
      message += " (looking for \"";
      message.append(path);
      message += "\")";
      throw std::runtime_error(message);
    }
    if (!seen.empty()) seen += '/';
    seen.append(segment);
    at = next;
  }
  if (!at) throw std::runtime_error("an empty path names no object");
  return *at;
}

GameObject* TestHost::FindDeep(std::string_view name) const { return World::Get().FindDeep(name); }

// The release stays queued until another frame runs, so two taps in a row deliver the first
// release and the second press in the same frame.
void TestHost::TapKey(Key key) {
  m_Platform->Queue().keys.push_back({key, true});
  Step(1);
  m_Platform->Queue().keys.push_back({key, false});
}

void TestHost::HoldKey(Key key, bool down) { m_Platform->Queue().keys.push_back({key, down}); }

void TestHost::SetKeyboardPresent(bool present) { m_Platform->Queue().keyboardPresent = present; }

void TestHost::SendApplicationPause(bool paused) {
  m_Platform->Queue().pauses.push_back(paused);
  Step(1);
}

void TestHost::SetClock(LocalDateTime local, int utcOffsetMinutes) {
  // Ticks are kept in UTC: 12:00 local at an offset of 540 minutes is stored as 03:00. The
  // override reads the member at each call, so AdvanceClock needs only to change it.
  m_ClockTicks = Clock::ToTicks(local) - static_cast<std::int64_t>(utcOffsetMinutes) * 60 * Clock::TicksPerSecond;
  Clock::SetOverride([this] { return m_ClockTicks; }, utcOffsetMinutes);
}

void TestHost::AdvanceClock(double seconds) {
  // Rounds to the nearest whole tick; a negative amount moves the clock back.
  m_ClockTicks += static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(Clock::TicksPerSecond)));
}

const std::string& TestHost::CurrentScreen() const { return Screens::Current(); }

int TestHost::CountWarnings(std::string_view containing) const {
  int n = 0;
  for (const auto& e : m_LogEntries)
    if (e.level != Log::Level::Info && e.text.find(containing) != std::string::npos) ++n;
  return n;
}

void TestHost::ClearLog() {
  m_LogLines.clear();
  m_LogEntries.clear();
}

bool TestHost::SavePng(const std::filesystem::path& path) {
  return FrameDrawing::SaveSnapshot(path, m_Platform->ScreenSize());
}

}  // namespace Velmora::Ossward::Engine
