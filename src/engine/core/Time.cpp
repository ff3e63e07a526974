/*
 * One state holds the frame's deltas and the running clocks. BeginFrame advances the clocks, and
 * until EndFrame or ZeroFrameDelta a new time scale still corrects the scaled delta and the clocks
 * built on it.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Velmora::Ossward::Engine::Time {
namespace {
struct State {
  float delta = 0, unscaledDelta = 0, scale = 1;
  double time = 0, unscaled = 0, sinceLoad = 0, real = 0;
  std::uint64_t frames = 0;
  bool rescalable = false;  // inside a frame whose delta may still follow the scale
};
State s_State;
}  // namespace

float DeltaTime() { return s_State.delta; }
float UnscaledDeltaTime() { return s_State.unscaledDelta; }
double TimeSinceStart() { return s_State.time; }
double UnscaledTime() { return s_State.unscaled; }
double TimeSinceScreenLoad() { return s_State.sinceLoad; }
double RealtimeSinceStartup() { return s_State.real; }
float TimeScale() { return s_State.scale; }
std::uint64_t FrameCount() { return s_State.frames; }

void SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Warning("Time scale " + std::to_string(scale) + " refused; it stays " + std::to_string(s_State.scale));
    return;
  }
  s_State.scale = scale;
  if (!s_State.rescalable) return;
  const float capped = s_State.unscaledDelta < MaximumDeltaTime ? s_State.unscaledDelta : MaximumDeltaTime;
  const float delta = capped * scale;
  // BeginFrame has already added the old delta, so only the difference goes in. Pausing a 0.1 s
  // frame begun at scale 1 gives a change of -0.1, which returns the scaled clocks to where they
  // stood before the frame.
  const double change = static_cast<double>(delta) - static_cast<double>(s_State.delta);
  s_State.delta = delta;
  s_State.time += change;
  s_State.sinceLoad += change;
}

namespace Detail {
void BeginFrame(double realDelta) {
  // A platform clock that steps back (or a bogus script) must not run time backwards.
  if (!(realDelta > 0) || !std::isfinite(realDelta)) realDelta = 0;
  const float real = static_cast<float>(realDelta);
  s_State.unscaledDelta = real;
  // The cap comes before the scale: a 0.5 s frame at scale 2 gives 1/3 x 2, about 0.67 s, while
  // the unscaled clocks move by 0.5 s.
  s_State.delta = (real < MaximumDeltaTime ? real : MaximumDeltaTime) * s_State.scale;
  s_State.time += s_State.delta;
  s_State.sinceLoad += s_State.delta;
  s_State.unscaled += real;
  s_State.real += realDelta;
  ++s_State.frames;
  s_State.rescalable = true;
}
void ResetScreenLoad() { s_State.sinceLoad = 0; }
void ZeroFrameDelta() {
  s_State.delta = 0;
  s_State.unscaledDelta = 0;
  s_State.rescalable = false;
}
void EndFrame() { s_State.rescalable = false; }
void Reset() { s_State = State{}; }
}  // namespace Detail

}  // namespace Velmora::Ossward::Engine::Time
