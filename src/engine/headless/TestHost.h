#pragma once
// Drives real screens with no window: scripted frame times, a virtual real
// clock, a virtual wall clock, injected keys, and captured log lines.
//
// Only one host may live at a time; its constructor resets the runtime's
// global state: the World, time, input, quit request, preferences (loaded
// from the data folder), the wall clock (set to a fixed date until SetClock)
// and the global random seed. Screen recipes and frame hooks registered by
// earlier hosts are kept: registration is a process-wide concern.
//
//   TestHost host({.content = OSSWARD_CONTENT_DIR, .data = tmp});
//   host.Boot("StageSelect");
//   host.TapKey(Key::Escape);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/headless/StubFontEngine.h"
#include "engine/platform/EngineLoop.h"

namespace Velmora::Ossward::Engine {

class TestHost {
 public:
  // Designated initializers must keep this order; under -Wextra, leaving out
  // `content` before `data` warns, so write `.content = {}` when unused.
  struct Options {
    int width = 1920, height = 1080;
    std::filesystem::path content;  // empty: keep the current content root
    std::filesystem::path data;     // empty: a fresh temporary folder, removed afterwards
    bool realFonts = false;
    std::uint32_t seed = 1;
  };
  struct LogEntry {
    Log::Level level;
    std::string text;
  };

  TestHost();
  explicit TestHost(Options options);
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  // Loads the screen and runs one frame.
  void Boot(std::string_view screen);
  // dt is the real (unscaled) frame time.
  void Step(int frames = 1, float dt = 1.f / 60);
  void StepSeconds(float seconds, float dt = 1.f / 60);
  // Steps until done() holds (checked before each frame); false after maxFrames.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600, float dt = 1.f / 60);

  // "Root/Child/Grandchild": the first segment names a root object.
  GameObject* Find(std::string_view path) const;
  // Throws std::runtime_error naming the first missing segment, which fails
  // the calling test with that message.
  GameObject& Require(std::string_view path) const;
  // The first object with that name, in hierarchy order.
  GameObject* FindDeep(std::string_view name) const;

  // Press in the next frame (GetKeyDown and GetKey hold in it), release
  // delivered with the frame after. Runs that one frame.
  void TapKey(Key key);
  // Delivered with the next frame; does not step.
  void HoldKey(Key key, bool down);
  void SetKeyboardPresent(bool present);
  // Delivered in the input phase of one frame, which this runs.
  void SendApplicationPause(bool paused);

  // The wall clock stands still unless advanced.
  void SetClock(LocalDateTime local, int utcOffsetMinutes = 540);
  void AdvanceClock(double seconds);

  const std::string& CurrentScreen() const;
  // Saves what a player would see now (the world, then the canvases) as a
  // PNG at the host's size. Needs the SDL backend's offscreen writer
  // (OffscreenRenderer::InstallSnapshotWriter); false with a warning otherwise.
  bool SavePng(const std::filesystem::path& path);
  const std::vector<std::string>& LogLines() const { return m_LogLines; }
  const std::vector<LogEntry>& LogEntries() const { return m_LogEntries; }
  // Lines at warning level or above that contain the text.
  int CountWarnings(std::string_view containing) const;
  void ClearLog();

  // Interface pointers (TestHostPointer.cpp). Screen pixels, y up; id 0 is
  // the mouse, other ids are fingers. Each call runs one frame per event, so
  // a click's down and up fall in different frames, as a real tap does.
  struct ClickResult {
    Ref<GameObject> hit;  // what the press landed on, through the real raycast
    std::string hitPath;  // empty when nothing was hit
    explicit operator bool() const { return !hitPath.empty(); }
  };
  ClickResult Click(std::string_view path, int id = 0);  // at the rect's centre
  // Press and release delivered in one frame, as a quick tap on a slow
  // frame arrives; runs that frame.
  ClickResult QuickTap(std::string_view path, int id = 0);
  void PointerDown(Vector2 px, int id = 0);
  void PointerMove(Vector2 px, int id = 0);
  void PointerUp(Vector2 px, int id = 0);
  void Drag(std::string_view path, Vector2 deltaPx, int steps = 5, int id = 0);
  void Scroll(std::string_view path, float wheel);  // positive: wheel up
  // The Text on the object, else its first Text child ("" with none).
  std::string Text(std::string_view path) const;
  Rect ScreenRect(std::string_view path) const;
  Vector2 ScreenCenter(std::string_view path) const;
  // The stub font engine texts lay out with (unless realFonts).
  StubFontEngine& StubFonts();

  HeadlessPlatform& Platform() { return *m_Platform; }
  EngineLoop& Loop() { return *m_Loop; }
  const Options& GetOptions() const { return m_Options; }
  const std::filesystem::path& DataPath() const { return m_DataPath; }

 private:
  void InstallUi();  // TestHostPointer.cpp

  Options m_Options;
  std::unique_ptr<HeadlessPlatform> m_Platform;
  std::unique_ptr<EngineLoop> m_Loop;
  std::filesystem::path m_DataPath;
  bool m_OwnsDataPath = false;
  int m_LogSink = 0;
  std::vector<std::string> m_LogLines;
  std::vector<LogEntry> m_LogEntries;
  std::int64_t m_ClockTicks = 0;
};

}  // namespace Velmora::Ossward::Engine
