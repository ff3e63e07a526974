#pragma once
// A slow compressor on the effects bus. How loud the effects are together
// depends on how busy the fight is: a quiet graveyard stage plays two
// sounds a second, a crowded destiny stage six and more. The leveler turns
// a crowded stretch down by part of its excess over the threshold (the
// ratio), over about a second, and lets it back up over a few, so that the effects stand over the music by a like
// amount in every battle while a single hit keeps its full weight. It runs before the buses are summed and the limiter
// catches what is left of a peak.

#include <cstddef>

namespace Velmora::Ossward::Engine {

class BusLeveler {
 public:
  static constexpr float ThresholdDb = -20.0f;  // mean-square level of the bus, dBFS
  static constexpr float Ratio = 3.0f;
  static constexpr float KneeDb = 6.0f;
  // Slow on purpose: it follows how busy the fight is, not each hit.
  static constexpr float AttackSeconds = 1.0f;
  static constexpr float ReleaseSeconds = 3.0f;

  explicit BusLeveler(int sampleRate = 44100);

  // In place, interleaved stereo.
  void Process(float* samples, std::size_t frames);
  // The gain the curve gives a bus at this mean-square level (linear).
  static float CurveGain(float levelDb);
  float Gain() const { return m_Gain; }

 private:
  float m_Attack;
  float m_Release;
  double m_Envelope = 0;  // mean square
  float m_Gain = 1;
};

}  // namespace Velmora::Ossward::Engine
