#pragma once
// The last stage of the mix: a look-ahead true-peak limiter that keeps the
// summed music and effects under a ceiling (-1 dBFS true peak), so that a
// crowded moment is turned down smoothly instead of clipping. The game's
// audio thread and the offline mix tool run this same code.
//
// Peaks are found between samples too (4x oversampling); the gain bends in
// over a soft knee below the ceiling, reaches its target before the peak
// leaves the look-ahead delay, and recovers slowly afterwards. The signal
// comes out LookAheadFrames + InterpolatorDelay frames late.

#include <array>
#include <cstddef>
#include <vector>

namespace Velmora::Ossward::Engine {

class PeakLimiter {
 public:
  static constexpr int Channels = 2;
  static constexpr float CeilingDb = -1.0f;
  // The target sits a little under the ceiling: the detector's short
  // interpolator can miss a true peak by a fraction of a dB.
  static constexpr float TargetDb = -1.3f;
  static constexpr float KneeDb = 3.0f;
  static constexpr int LookAheadFrames = 96;  // 2.2 ms at 44.1 kHz
  static constexpr float ReleaseSeconds = 0.12f;
  static constexpr int Oversampling = 4;
  static constexpr int Taps = 8;  // per phase of the interpolator
  static constexpr int InterpolatorDelay = Taps / 2;

  explicit PeakLimiter(int sampleRate = 44100);

  // In place, interleaved stereo.
  void Process(float* samples, std::size_t frames);
  void Reset();

  // The gain the curve asks for a peak of this level (linear, 1 at or under
  // the knee).
  static float CurveGain(float peak);
  // The largest true-peak estimate of the frames, from the same detector.
  static float TruePeak(const float* samples, std::size_t frames);
  // Lowest gain applied since the last call (1: nothing was limited).
  float TakeLowestGain();

 private:
  struct Detector {
    std::array<std::array<float, Taps>, Channels> history{};
    int at = 0;
    // The true-peak estimate over the newest frame and the span before it.
    float Push(const float* frame);
  };

  int m_Rate;
  float m_ReleaseStep;
  Detector m_Detector;
  // Audio waiting out the look-ahead, as a ring.
  std::vector<float> m_Delay;
  std::size_t m_DelayAt = 0;
  // Gain demands over the look-ahead (for the running minimum) and the
  // held-and-released gains (for the running mean).
  std::vector<float> m_Demands;
  std::vector<float> m_Held;
  std::size_t m_WindowAt = 0;
  double m_HeldSum = 0;
  float m_Release = 1;
  float m_Lowest = 1;
};

}  // namespace Velmora::Ossward::Engine
