#pragma once
// Reading, writing and measuring the game's sound clips: 16-bit PCM WAV and
// Ogg Vorbis in, the same out, and loudness by EBU R 128 (libebur128). The
// build's renderers, the loudness table and the audio tests share it, so all
// of them read a clip the same way.

#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Ossward::ClipIo {

// Interleaved float samples in -1..1.
struct Pcm {
  int rate = 44100;
  int channels = 2;
  std::vector<float> samples;

  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0; }
};

// By the file's first bytes ("RIFF" or "OggS"); false with a reason otherwise.
bool Read(const std::string& path, Pcm& out, std::string& error);

// 16-bit PCM, rounded to nearest and clamped.
bool WriteWav(const std::string& path, const Pcm& pcm);

// Vorbis at the given quality (-0.1..1). The stream's serial number is the
// caller's, so the same samples always give the same bytes.
bool WriteOgg(const std::string& path, const Pcm& pcm, float quality, std::uint32_t serial);

// A stream serial number from a clip's file name (FNV-1a): fixed per clip.
std::uint32_t SerialFor(const std::string& fileName);

// Writes Vorbis, reads it back and, while the decoded clip peaks above
// `ceilingDb` (sample or true peak), lowers it and writes it again: the
// encoder's ringing can lift a peak a little.
bool WriteOggUnder(const std::string& path, Pcm pcm, float quality, double ceilingDb);

// Peaks above `knee` times the ceiling bend smoothly (tanh) towards the
// ceiling, a linear amplitude. It has no memory, so a loop's two ends are
// treated alike.
void SoftLimit(Pcm& pcm, float ceiling, float knee);

struct Loudness {
  double integrated = -200;    // LUFS; -200 when the clip is too short to gate
  double maxMomentary = -200;  // LUFS, the loudest 400 ms (the clip padded with silence to that)
  double peak = -200;          // dBFS, sample peak over every channel
  double truePeak = -200;      // dBFS, 4x oversampled
};

Loudness Measure(const Pcm& pcm);

double ToDb(double linear);
double FromDb(double db);

}  // namespace Velmora::Ossward::ClipIo
