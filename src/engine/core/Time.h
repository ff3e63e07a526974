#pragma once
// Frame time. The loop advances it once per frame from the platform's real
// delta (scripted in headless runs):
// - unscaled delta = real delta;
// - scaled delta = min(real delta, MaximumDeltaTime) x time scale, 0 while paused.
// A change of the time scale takes effect in the frame it is made: whatever
// reads the frame time after it (the rest of the input phase, Update, the
// routines) sees the new scale, and the scaled clocks move by the new delta.
// A pause asked for in the input phase therefore stops this frame already.

#include <cstdint>

namespace Velmora::Ossward::Engine::Time {

constexpr float MaximumDeltaTime = 1.0f / 3;

float DeltaTime();
float UnscaledDeltaTime();
double TimeSinceStart();        // scaled: the game clock
double UnscaledTime();          // unscaled since start
double TimeSinceScreenLoad();   // scaled
double RealtimeSinceStartup();  // platform monotonic clock (virtual in headless)
float TimeScale();
void SetTimeScale(float scale);  // negative or non-finite scales are refused
std::uint64_t FrameCount();      // frames begun so far

namespace Detail {
void BeginFrame(double realDelta);
void ResetScreenLoad();
// The rest of this frame runs with zero scaled and unscaled frame time; the
// clocks keep what they reached.
void ZeroFrameDelta();
// The frame is over; a scale set from now on waits for the next frame.
void EndFrame();
void Reset();
}  // namespace Detail

}  // namespace Velmora::Ossward::Engine::Time
