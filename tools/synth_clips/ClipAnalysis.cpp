/*
 * Measures clips in two ways: over time, from the energy of each frame, and over frequency, from a
 * power spectrum summed over the channels. The tail and envelope functions build on the first, the
 * octave bands and key functions on the second. TailCutFrames predicts what a clip holds after
 * DampEnd has faded it, so the two share one gain curve and need the same fade length. The
 * functions keep no state between calls, and DampEnd is the public one that changes its argument.
 */
#include "ClipAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

namespace Velmora::Ossward::ClipIo {
namespace {

constexpr double Pi = 3.14159265358979323846;

// At least 1, so no caller divides by zero; a clip with no channels has no frames to loop over
// anyway.
std::size_t Channels(const Pcm& pcm) { return static_cast<std::size_t>(std::max(1, pcm.channels)); }

// Energy of each frame, every channel's square summed.
std::vector<double> FrameEnergy(const Pcm& pcm) {
  const std::size_t ch = Channels(pcm);
  std::vector<double> out(pcm.Frames(), 0.0);
  for (std::size_t i = 0; i < out.size(); ++i)
    for (std::size_t c = 0; c < ch; ++c) {
      const double s = pcm.samples[i * ch + c];
      out[i] += s * s;
    }
  return out;
}

// In place, radix 2; the size is a power of two.
void Fft(std::vector<std::complex<double>>& x) {
  const std::size_t n = x.size();
  // Puts the input in bit-reversed order: j is i with its bits mirrored, so for n = 8 index 1
  // pairs with 4 and 3 with 6. Swapping only when i < j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  // Merges transforms of half the length into ones of length len, doubling until the whole array
  // is one. Both u and v are computed before either slot is overwritten.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * Pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = x[i + k], v = x[i + k + len / 2] * w;
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// The power spectrum of the clip, every channel's summed; bin k is k * rate / size Hz.
struct Spectrum {
  std::vector<double> power;
  double binHz = 1;
};

Spectrum PowerSpectrum(const Pcm& pcm) {
  Spectrum out;
  const std::size_t ch = Channels(pcm), frames = pcm.Frames();
  // Fft needs a power of two, so the clip is padded with zeros: 30000 frames become 32768, which
  // at 44100 Hz puts the bins about 1.35 Hz apart.
  std::size_t n = 1;
  while (n < frames) n <<= 1;
  // Real input has a mirrored spectrum, so the bins up to half the rate are enough.
  out.power.assign(n / 2 + 1, 0.0);
  out.binHz = static_cast<double>(pcm.rate) / static_cast<double>(n);
  std::vector<std::complex<double>> x(n);
  for (std::size_t c = 0; c < ch; ++c) {
    // The array still holds the previous channel's transform, and the samples alone may not cover
    // it. Transforming channels separately also keeps opposite phases from cancelling.
    std::fill(x.begin(), x.end(), std::complex<double>(0, 0));
    for (std::size_t i = 0; i < frames; ++i) x[i] = pcm.samples[i * ch + c];
    Fft(x);
    for (std::size_t k = 0; k < out.power.size(); ++k) out.power[k] += std::norm(x[k]);
  }
  return out;
}

// Both ends are inclusive and the upper one stops at the last bin. A range wholly above half the
// rate leaves first beyond last and sums to 0.
double SpectrumEnergy(const Spectrum& s, double fromHz, double toHz) {
  const auto first = static_cast<std::size_t>(std::max(0.0, std::ceil(fromHz / s.binHz)));
  const auto last = std::min(s.power.size() - 1, static_cast<std::size_t>(toHz / s.binHz));
  double sum = 0;
  for (std::size_t k = first; k <= last; ++k) sum += s.power[k];
  return sum;
}

// The fade curve for x from 0 to 1: 1 at the start, about 0.14 halfway, 0 at the end.
double Gain(double x) { return (1 - x) * std::exp(-5 * x * x); }

}  // namespace

std::vector<float> Mono(const Pcm& pcm) {
  const std::size_t ch = Channels(pcm);
  std::vector<float> out(pcm.Frames(), 0.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (std::size_t c = 0; c < ch; ++c) sum += pcm.samples[i * ch + c];
    out[i] = sum / static_cast<float>(ch);
  }
  return out;
}

double EnergyReached(const Pcm& pcm, double share) {
  const auto e = FrameEnergy(pcm);
  const double total = std::accumulate(e.begin(), e.end(), 0.0);
  // A silent clip is over at once, so TailAfterEnergy reports its whole length as tail.
  if (total <= 0 || pcm.rate <= 0) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < e.size(); ++i) {
    sum += e[i];
    // Frame i has sounded in full at (i + 1) / rate. With frame energies 4, 3, 2, 1 and a share of
    // 0.5, the second frame passes 5 and the answer is 2 / rate.
    if (sum >= share * total) return static_cast<double>(i + 1) / pcm.rate;
  }
  return pcm.Seconds();
}

double TailAfterEnergy(const Pcm& pcm) { return pcm.Seconds() - EnergyReached(pcm, 1 - TailShare); }

std::size_t TailCutFrames(const Pcm& pcm, double share, double fadeSeconds) {
  const auto e = FrameEnergy(pcm);
  std::vector<double> sum(e.size() + 1, 0.0);  // sum[i]: energy of frames before i
  for (std::size_t i = 0; i < e.size(); ++i) sum[i + 1] = sum[i] + e[i];
  const auto window = static_cast<std::size_t>(TailSeconds * pcm.rate);
  // The fade may not exceed the window. As cut stays above window in the loop, neither cut - fade
  // nor cut - window can wrap below zero.
  const auto fade = std::min(window, static_cast<std::size_t>(fadeSeconds * pcm.rate));
  const std::size_t step = std::max<std::size_t>(1, static_cast<std::size_t>(pcm.rate / 1000));
  // Tries lengths from the whole clip downwards, about 1 ms at a time (44 frames at 44100 Hz), so
  // the first that passes is the longest. The conditional keeps the unsigned subtraction from
  // wrapping.
  for (std::size_t cut = e.size(); cut > window; cut = cut > step ? cut - step : 0) {
    double faded = 0;
    for (std::size_t i = 0; i < fade; ++i) {
      const double g = Gain(static_cast<double>(i) / static_cast<double>(fade));
      // The gain applies to amplitude, so energy scales with its square.
      faded += e[cut - fade + i] * g * g;
    }
    // The energy left after cut and fade; last is the part of it inside the final window. For a
    // share of 0.01 and 200 kept, last must reach 2.
    const double kept = sum[cut - fade] + faded;
    const double last = kept - sum[cut - window];
    if (kept > 0 && last >= share * kept) return cut;
  }
  // Reached by silent clips, by clips no longer than the window and when no length passes.
  return std::min(e.size(), window);
}

void DampEnd(Pcm& pcm, double fadeSeconds) {
  const std::size_t ch = Channels(pcm), frames = pcm.Frames();
  // A clip shorter than the fade is damped over its whole length.
  const std::size_t fade = std::min(frames, static_cast<std::size_t>(fadeSeconds * pcm.rate));
  for (std::size_t i = 0; i < fade; ++i) {
    const auto g = static_cast<float>(Gain(static_cast<double>(i) / static_cast<double>(fade)));
    for (std::size_t c = 0; c < ch; ++c) pcm.samples[(frames - fade + i) * ch + c] *= g;
  }
}

Pcm HighPass(const Pcm& pcm, double hz) {
  Pcm out = pcm;
  const std::size_t ch = Channels(pcm), frames = pcm.Frames();
  // The division by 2 * sqrt(0.5) sets the Butterworth Q. The cutoff must lie below half the rate:
  // above it sin(w) turns negative and the filter is no longer stable.
  const double w = 2 * Pi * hz / pcm.rate, alpha = std::sin(w) / (2 * std::sqrt(0.5)), cw = std::cos(w);
  const double a0 = 1 + alpha;
  const double b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, b2 = b0;
  const double a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
  for (std::size_t c = 0; c < ch; ++c) {
    // Each channel starts from its own cleared history; carrying it over would leak one channel's
    // end into the next one's start.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < frames; ++i) {
      const double x = pcm.samples[i * ch + c];
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      // The older value moves first, or x1 would be lost before x2 took it.
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      out.samples[i * ch + c] = static_cast<float>(y);
    }
  }
  return out;
}

double PhoneLossDb(const Pcm& pcm) {
  // Positive when the filter makes the clip quieter: -14 LUFS before and -20 after is a loss of 6
  // dB.
  return Measure(pcm).maxMomentary - Measure(HighPass(pcm, PhoneHighPassHz)).maxMomentary;
}

std::vector<double> EnvelopeDb(const Pcm& pcm, double window) {
  const auto e = FrameEnergy(pcm);
  const auto n = std::max<std::size_t>(1, static_cast<std::size_t>(window * pcm.rate));
  std::vector<double> out;
  for (std::size_t at = 0; at < e.size(); at += n) {
    const std::size_t end = std::min(e.size(), at + n);
    // Squares are averaged over the channels, so opposite phases do not cancel. A short last step
    // is still divided by the full n, as if silence followed.
    const double mean = std::accumulate(e.begin() + static_cast<std::ptrdiff_t>(at),
                                        e.begin() + static_cast<std::ptrdiff_t>(end), 0.0) /
                        static_cast<double>(n * Channels(pcm));
    out.push_back(mean > 0 ? 10 * std::log10(mean) : -200);
  }
  return out;
}

double BandCentreHz(int band) { return 62.5 * std::pow(2.0, band); }

Bands OctaveBands(const Pcm& pcm) {
  const Spectrum s = PowerSpectrum(pcm);
  Bands out{};
  std::array<double, BandCount> energy{};
  for (int b = 0; b < BandCount; ++b)
    energy[static_cast<std::size_t>(b)] =
        SpectrumEnergy(s, BandCentreHz(b) / std::sqrt(2.0), BandCentreHz(b) * std::sqrt(2.0));
  // The shares refer to the nine bands together, so energy below about 44 Hz counts in none of
  // them. A band with half the total reads -3 dB.
  const double total = std::accumulate(energy.begin(), energy.end(), 0.0);
  for (std::size_t b = 0; b < energy.size(); ++b)
    out[b] = total > 0 && energy[b] > 0 ? std::max(BandFloorDb, 10 * std::log10(energy[b] / total)) : BandFloorDb;
  return out;
}

double BandDistance(const Bands& a, const Bands& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

const std::vector<std::string>& Refusals() {
  static const std::vector<std::string> ids = {"mana_deny", "ui_error"};
  return ids;
}

const std::vector<std::string>& Successes() {
  static const std::vector<std::string> ids = {
      "ui_buy",    "ui_claim", "unlock",   "coin",   "gem",    "stamp",     "gacha_open", "gacha_card",
      "gacha_new", "star",     "level_up", "ad_gem", "summon", "soul_bolt", "heal",       "spell_big"};
  return ids;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

std::array<double, KeyCount> KeyEnergy(const Pcm& pcm) {
  const Spectrum s = PowerSpectrum(pcm);
  std::array<double, KeyCount> out{};
  for (int k = 0; k < KeyCount; ++k) {
    // Key 69 is A at 440 Hz. Half a semitone either way makes neighbouring keys meet; in a very
    // short clip the bins can lie so far apart that a low key contains none and reads 0.
    const double hz = 440 * std::pow(2.0, (LowKey + k - 69) / 12.0);
    out[static_cast<std::size_t>(k)] = SpectrumEnergy(s, hz * std::pow(2.0, -0.5 / 12), hz * std::pow(2.0, 0.5 / 12));
  }
  return out;
}

KeyFit FitKey(const Pcm& pcm, const std::vector<int>& scaleClasses) {
  const auto keys = KeyEnergy(pcm);
  KeyFit out;
  const auto strongest = std::max_element(keys.begin(), keys.end());
  if (*strongest <= 0) return out;
  out.strongestClass = (LowKey + static_cast<int>(strongest - keys.begin())) % 12;
  double notes = 0, inScale = 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    // One hundredth of the energy is 20 dB down; weaker keys are left out of both sums. The
    // strongest always stays in, so notes cannot be 0 below.
    if (keys[k] < *strongest * 0.01) continue;
    notes += keys[k];
    const int cls = (LowKey + static_cast<int>(k)) % 12;
    if (std::find(scaleClasses.begin(), scaleClasses.end(), cls) != scaleClasses.end()) inScale += keys[k];
  }
  out.shareInScale = inScale / notes;
  return out;
}

}  // namespace Velmora::Ossward::ClipIo
