#include "engine/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Velmora::Ossward::Engine {
namespace {

// The window the gain demands are held over: long enough that both ends of
// a span between two samples are turned down before either leaves the delay.
constexpr int HoldFrames = PeakLimiter::LookAheadFrames + 2;

using Phases = std::array<std::array<float, PeakLimiter::Taps>, PeakLimiter::Oversampling>;

// Lanczos kernels for the points a quarter, half and three quarters of the
// way between the two middle samples of the history; each phase sums to 1
// so a steady level reads as itself.
const Phases& Kernels() {
  static const Phases kernels = [] {
    Phases k{};
    constexpr double a = PeakLimiter::InterpolatorDelay;
    for (int p = 1; p < PeakLimiter::Oversampling; ++p) {
      const double f = static_cast<double>(p) / PeakLimiter::Oversampling;
      double sum = 0;
      for (int t = 0; t < PeakLimiter::Taps; ++t) {
        const double x = t - PeakLimiter::InterpolatorDelay + f;
        const double px = std::numbers::pi * x;
        const double v = std::fabs(x) < 1e-9 ? 1.0 : a * std::sin(px) * std::sin(px / a) / (px * px);
        k[static_cast<std::size_t>(p)][static_cast<std::size_t>(t)] = static_cast<float>(v);
        sum += v;
      }
      for (float& v : k[static_cast<std::size_t>(p)]) v = static_cast<float>(v / sum);
    }
    return k;
  }();
  return kernels;
}

}  // namespace

PeakLimiter::PeakLimiter(int sampleRate)
    : m_Rate(sampleRate > 0 ? sampleRate : 44100),
      m_ReleaseStep(static_cast<float>(std::exp(-1.0 / (static_cast<double>(ReleaseSeconds) * m_Rate)))) {
  Reset();
}

void PeakLimiter::Reset() {
  m_Detector = Detector{};
  m_Delay.assign(static_cast<std::size_t>(LookAheadFrames + InterpolatorDelay) * Channels, 0.0f);
  m_DelayAt = 0;
  m_Demands.assign(HoldFrames, 1.0f);
  m_Held.assign(LookAheadFrames, 1.0f);
  m_WindowAt = 0;
  m_HeldSum = LookAheadFrames;
  m_Release = 1;
  m_Lowest = 1;
}

float PeakLimiter::CurveGain(float peak) {
  constexpr float kneeStart = TargetDb - KneeDb / 2;
  static const float kneeStartLinear = std::pow(10.0f, kneeStart / 20);
  if (!(peak > kneeStartLinear)) return 1;
  const float level = 20 * std::log10(peak);
  float gainDb = 0;
  if (level >= TargetDb + KneeDb / 2) {
    gainDb = TargetDb - level;
  } else {
    const float over = level - kneeStart;
    gainDb = -over * over / (2 * KneeDb);
  }
  return std::pow(10.0f, gainDb / 20);
}

float PeakLimiter::Detector::Push(const float* frame) {
  const Phases& kernels = Kernels();
  float peak = 0;
  at = (at + Taps - 1) % Taps;  // the newest sample goes in front of the others
  for (std::size_t c = 0; c < Channels; ++c) {
    auto& h = history[c];
    h[static_cast<std::size_t>(at)] = frame[c];
    // The sample at the middle of the history, then the points after it.
    peak = std::max(peak, std::fabs(h[static_cast<std::size_t>((at + InterpolatorDelay) % Taps)]));
    for (std::size_t p = 1; p < Oversampling; ++p) {
      float v = 0;
      for (int t = 0; t < Taps; ++t)
        v += kernels[p][static_cast<std::size_t>(t)] * h[static_cast<std::size_t>((at + t) % Taps)];
      peak = std::max(peak, std::fabs(v));
    }
  }
  return peak;
}

void PeakLimiter::Process(float* samples, std::size_t frames) {
  static const float ceiling = std::pow(10.0f, CeilingDb / 20);
  for (std::size_t i = 0; i < frames; ++i) {
    float* frame = samples + i * Channels;
    for (std::size_t c = 0; c < Channels; ++c)
      if (!std::isfinite(frame[c])) frame[c] = 0;
    const float demand = CurveGain(m_Detector.Push(frame));

    m_Demands[m_WindowAt % HoldFrames] = demand;
    const float hold = *std::min_element(m_Demands.begin(), m_Demands.end());
    m_Release = std::min(hold, 1 - (1 - m_Release) * m_ReleaseStep);
    float& oldest = m_Held[m_WindowAt % LookAheadFrames];
    m_HeldSum += static_cast<double>(m_Release) - oldest;
    oldest = m_Release;
    ++m_WindowAt;
    if (m_WindowAt % (static_cast<std::size_t>(HoldFrames) * LookAheadFrames) == 0) {
      // The running sum is rebuilt now and then so that rounding never builds up.
      m_HeldSum = 0;
      for (float g : m_Held) m_HeldSum += g;
    }
    const float gain = std::min(1.0f, static_cast<float>(m_HeldSum / LookAheadFrames));
    m_Lowest = std::min(m_Lowest, gain);

    float* delayed = m_Delay.data() + m_DelayAt * Channels;
    for (std::size_t c = 0; c < Channels; ++c) {
      const float out = std::clamp(delayed[c] * gain, -ceiling, ceiling);
      delayed[c] = frame[c];
      frame[c] = out;
    }
    m_DelayAt = (m_DelayAt + 1) % static_cast<std::size_t>(LookAheadFrames + InterpolatorDelay);
  }
}

float PeakLimiter::TruePeak(const float* samples, std::size_t frames) {
  Detector d;
  float peak = 0;
  for (std::size_t i = 0; i < frames; ++i) peak = std::max(peak, d.Push(samples + i * Channels));
  // The last few frames are still in the history: flush them with silence.
  const float silence[Channels] = {};
  for (int i = 0; i < Taps; ++i) peak = std::max(peak, d.Push(silence));
  return peak;
}

float PeakLimiter::TakeLowestGain() {
  const float lowest = m_Lowest;
  m_Lowest = 1;
  return lowest;
}

}  // namespace Velmora::Ossward::Engine
