/*
 * Follows the mean square of the effects bus frame by frame and derives one gain per block from
 * it, ramped over the block and applied to both channels alike. Envelope and gain carry over
 * between calls, so Process needs the audio in playing order.
 */
#include "engine/audio/BusLeveler.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Ossward::Engine {
namespace {

// The gain is worked out once per this many frames and ramped between.
constexpr std::size_t Block = 32;

}  // namespace

BusLeveler::BusLeveler(int sampleRate) {
  const double rate = sampleRate > 0 ? sampleRate : 44100;
  // After one attack time at a steady level the envelope has gone about 63% of the way.
  m_Attack = static_cast<float>(1 - std::exp(-1.0 / (AttackSeconds * rate)));
  m_Release = static_cast<float>(1 - std::exp(-1.0 / (ReleaseSeconds * rate)));
}

// 12 dB over the threshold gives -8 dB, leaving 4 dB over. Right at the threshold the knee gives
// -0.5 dB.
float BusLeveler::CurveGain(float levelDb) {
  const float over = levelDb - ThresholdDb;
  constexpr float slope = 1 / Ratio - 1;
  float gainDb = 0;
  if (over >= KneeDb / 2) {
    gainDb = slope * over;
  } else if (over > -KneeDb / 2) {
    const float into = over + KneeDb / 2;
    gainDb = slope * into * into / (2 * KneeDb);
  }
  return std::pow(10.0f, gainDb / 20);
}

void BusLeveler::Process(float* samples, std::size_t frames) {
  for (std::size_t start = 0; start < frames; start += Block) {
    const std::size_t end = std::min(frames, start + Block);
    for (std::size_t i = start; i < end; ++i) {
      const double l = samples[i * 2], r = samples[i * 2 + 1];
      const double ms = (l * l + r * r) / 2;
      m_Envelope += (ms - m_Envelope) * (ms > m_Envelope ? m_Attack : m_Release);
    }
    // A long silence would otherwise creep into denormal numbers, which are slow.
    if (m_Envelope < 1e-20) m_Envelope = 0;
    // The small addend keeps the logarithm finite in silence.
    const float target = CurveGain(static_cast<float>(10 * std::log10(m_Envelope + 1e-12)));
    const float step = (target - m_Gain) / static_cast<float>(end - start);
    for (std::size_t i = start; i < end; ++i) {
      m_Gain += step;
      samples[i * 2] *= m_Gain;
      samples[i * 2 + 1] *= m_Gain;
    }
    m_Gain = target;
  }
}

}  // namespace Velmora::Ossward::Engine
