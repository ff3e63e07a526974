#include "engine/platform/EngineLoop.h"

#include "engine/core/Application.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Routine.h"
#include "engine/core/Screens.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Velmora::Ossward::Engine {

EngineLoop::EngineLoop(IPlatform& platform) : m_Platform(platform), m_LastReal(platform.RealSeconds()) {}

void EngineLoop::Frame() {
  auto& world = World::Get();

  // 1. Time.
  const double now = m_Platform.RealSeconds();
  const double delta = now - m_LastReal;
  m_LastReal = now;
  Time::Detail::BeginFrame(delta);
  Application::Detail::SetScreenSize(m_Platform.ScreenSize());

  // 2. Platform events.
  m_Events.Clear();
  m_Platform.PollEvents(m_Events);
  if (m_Events.keyboardPresent) Input::Detail::SetKeyboardPresent(*m_Events.keyboardPresent);
  for (const auto& k : m_Events.keys) Input::Detail::ApplyKey(k);
  for (const auto& p : m_Events.pointers) Input::Detail::QueuePointer(p);
  for (bool paused : m_Events.pauses) world.SendApplicationPause(paused);
  if (m_Events.quit) Application::Quit();

  // 3-9.
  world.RunStartPhase();
  FrameHooks::Run(FramePhase::EventSystem);
  world.RunUpdatePhase();
  Routines::RunPhase();
  world.RunDelayedDestroys();
  world.RunLateUpdatePhase();
  world.FlushDestroyed();

  // 10. Screen load, then the new screen settles. Behaviours keep their
  // registry slots until EndFrame, so the new screen's are the ones past
  // the count taken before the load.
  const std::size_t existing = world.BehaviourCount();
  if (Screens::Detail::ProcessPendingLoad()) {
    Input::Detail::EndFrame();
    Time::Detail::ZeroFrameDelta();
    world.RunSettlePhase(existing);
  }

  // 11. Layout and drawing.
  FrameHooks::Run(FramePhase::LayoutAndDraw);
  m_Platform.Present();

  // 12.
  Input::Detail::EndFrame();
  Time::Detail::EndFrame();
  world.EndFrame();
}

void EngineLoop::Shutdown() {
  World::Get().TearDownAll();
  // Only when something changed: a corrupt file nobody replaced stays as it is.
  if (Application::PersistentDataWritable() && Preferences::HasUnsavedChanges()) (void)Preferences::Save();
}

int Run(IPlatform& platform, std::string_view firstScreen) {
  if (!Screens::IsRegistered(firstScreen)) {
    Log::Error("The first screen \"" + std::string(firstScreen) + "\" is not registered");
    return 1;
  }
  EngineLoop loop(platform);
  Screens::Load(firstScreen);
  while (!Application::QuitRequested()) loop.Frame();
  loop.Shutdown();
  return 0;
}

}  // namespace Velmora::Ossward::Engine
