#pragma once
// Turning clip files into the mixer's samples: 44.1 kHz stereo, whatever
// rate and channel count the file has. Short clips are decoded whole into
// 16-bit samples (half the memory of floats, and as exact as the files);
// music is read a little at a time from its Ogg as it plays. Failures are
// values with a reason that names nothing but the problem; the caller adds
// the file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Ossward::Engine {

inline constexpr int MixRate = 44100;
inline constexpr int MixChannels = 2;

// A float sample (full scale at 1) as a 16-bit one, clamped and rounded.
std::int16_t ToInt16(float v);

// A clip decoded whole: interleaved stereo at MixRate.
struct PcmData {
  std::vector<std::int16_t> samples;
  std::size_t Frames() const { return samples.size() / MixChannels; }
  std::size_t Bytes() const { return samples.size() * sizeof(std::int16_t); }
};

// A WAV (8- or 16-bit PCM) or an Ogg Vorbis file, by its first bytes. An Ogg
// that ends before its last page (a file cut short) is refused too.
bool DecodeClip(const std::string& path, PcmData& out, std::string& error);

// Whether the file is an Ogg stream, by its first bytes (false when unreadable).
bool IsOggFile(const std::string& path);

// An Ogg Vorbis file read as it plays, optionally round and round.
class ClipStream {
 public:
  // Null with a reason when the file cannot be opened as Vorbis or was cut
  // short.
  static std::unique_ptr<ClipStream> Open(const std::string& path, bool loop, std::string& error);
  ~ClipStream();
  ClipStream(const ClipStream&) = delete;
  ClipStream& operator=(const ClipStream&) = delete;

  // Adds up to `frames` stereo frames at MixRate, times `gain` ramping to
  // `gainEnd` over the frames, into `out`. Returns the frames added: fewer
  // at the end of a stream that does not loop, or when reading failed
  // (Failed() then holds, with Error()).
  std::size_t MixInto(float* out, std::size_t frames, float gain, float gainEnd);
  bool Failed() const { return !m_Error.empty(); }
  const std::string& Error() const { return m_Error; }

 private:
  ClipStream() = default;
  // Refills m_Source from the file; false at the end or on a failure.
  bool Refill();

  struct File;
  std::unique_ptr<File> m_File;
  bool m_Loop = false;
  int m_Channels = 2;
  double m_Step = 1;  // source frames per output frame
  // Decoded source frames not yet mixed (interleaved, source channels).
  std::vector<float> m_Source;
  std::size_t m_SourceAt = 0;  // in frames
  double m_Frac = 0;           // between m_SourceAt and the next frame
  int m_EmptyPasses = 0;       // loop restarts in a row that gave nothing
  std::string m_Error;
};

}  // namespace Velmora::Ossward::Engine
