#pragma once
// Listening by numbers: the measures the effects are cut to and checked by. The
// effect renderer cuts each clip's tail by them, the analysis table prints them
// and the audio tests hold the rendered clips to them, so all three agree.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "ClipIo.h"

namespace Velmora::Ossward::ClipIo {

// The share of a clip's energy that may lie further than `TailSeconds` from its end.
constexpr double TailShare = 0.01;
constexpr double TailSeconds = 0.1;

// A phone speaker's low end: a 12 dB/octave roll-off below this.
constexpr double PhoneHighPassHz = 400;

// The channels summed (their mean), one value a frame.
std::vector<float> Mono(const Pcm& pcm);

// Seconds from the start by which `share` (0..1) of the clip's energy has sounded.
double EnergyReached(const Pcm& pcm, double share);

// Seconds from the point where all but `TailShare` of the energy has sounded to
// the clip's end.
double TailAfterEnergy(const Pcm& pcm);

// The most frames the clip can keep so that its last `TailSeconds` still hold
// at least `share` of the energy of what is kept, counting a fade that takes the
// last `fadeSeconds` down to nothing as part of the cut.
std::size_t TailCutFrames(const Pcm& pcm, double share, double fadeSeconds);

// Takes the last `fadeSeconds` of the clip down to silence: a damping that
// speeds up to the end, so a ringing tail stops like a hand on a bell.
void DampEnd(Pcm& pcm, double fadeSeconds);

// Second-order Butterworth high-pass on every channel.
Pcm HighPass(const Pcm& pcm, double hz);

// How many dB the loudest 400 ms (LUFS) drops through `PhoneHighPassHz`.
double PhoneLossDb(const Pcm& pcm);

// RMS level (dBFS) of each `window`-second step of the clip's mono sum.
std::vector<double> EnvelopeDb(const Pcm& pcm, double window);

// Octave bands centred on 63 Hz .. 16 kHz: each band's share of the clip's
// energy in dB, floored at `BandFloorDb`.
constexpr int BandCount = 9;
constexpr double BandFloorDb = -50;
using Bands = std::array<double, BandCount>;
Bands OctaveBands(const Pcm& pcm);
double BandCentreHz(int band);

// The mean absolute difference of two clips' band shares (dB).
double BandDistance(const Bands& a, const Bands& b);

// The effects that refuse an action, and those that answer one that worked:
// no refusal may be mistaken for a success.
const std::vector<std::string>& Refusals();
const std::vector<std::string>& Successes();

// The middle value (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);

// The energy of each semitone (MIDI key 36..107) in the clip: the spectrum
// within a quarter tone of the key's frequency.
constexpr int LowKey = 36;
constexpr int KeyCount = 72;
std::array<double, KeyCount> KeyEnergy(const Pcm& pcm);

// The pitch class (0 = C) of the strongest note, and the share of the notes'
// energy (keys within 20 dB of the strongest) on the given pitch classes.
struct KeyFit {
  int strongestClass = -1;
  double shareInScale = 0;
};
KeyFit FitKey(const Pcm& pcm, const std::vector<int>& scaleClasses);

}  // namespace Velmora::Ossward::ClipIo
