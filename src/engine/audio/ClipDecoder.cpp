/*
 * Reads WAV and Ogg Vorbis files into the mixer's stereo format in two ways. DecodeClip takes a
 * whole file, chooses the decoder by its first bytes and leaves 16-bit samples at MixRate.
 * ClipStream keeps an Ogg open and decodes it piece by piece as MixInto uses it up, carrying its
 * position from call to call. Errors are phrases that read on from a file's path, which is how the
 * mixer logs them.
 */
#include "engine/audio/ClipDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"

namespace Velmora::Ossward::Engine {
namespace {

// Nothing the game ships comes near this; a larger file is a mistake, not a clip.
constexpr std::uintmax_t MaxClipFileBytes = 64u << 20;
// Rates and channel counts a real clip has; anything else is a damaged header,
// which must not become a resampling into gigabytes.
constexpr int MinRate = 4000;
constexpr int MaxRate = 192000;
constexpr int MaxChannels = 8;
// A clip decoded whole is short; past this it is not a clip to keep in memory.
constexpr std::size_t MaxDecodedSeconds = 120;

// Asked before buffers are sized or divided by these numbers; ToMix could not work with 0
// channels.
bool Playable(int channels, long rate) {
  return channels > 0 && channels <= MaxChannels && rate >= MinRate && rate <= MaxRate;
}

// Put together byte by byte, so neither the machine's byte order nor the alignment of p matters.
// The casts keep the top byte from being shifted into the sign of an int.
std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Interleaved float frames of any rate and channel count into the mix
// format: the first two channels (a mono clip on both), resampled linearly.
void ToMix(const std::vector<float>& in, int channels, int rate, PcmData& out) {
  const std::size_t ch = static_cast<std::size_t>(channels);
  const std::size_t frames = in.size() / ch;
  const auto at = [&](std::size_t frame, std::size_t c) { return in[frame * ch + std::min(c, ch - 1)]; };
  out.samples.clear();
  if (frames == 0) return;
  if (rate == MixRate) {
    out.samples.resize(frames * MixChannels);
    for (std::size_t f = 0; f < frames; ++f)
      for (std::size_t c = 0; c < MixChannels; ++c) out.samples[f * MixChannels + c] = ToInt16(at(f, c));
    return;
  }
  // Input frames per output frame. At half of MixRate it is 0.5, and 100 frames become 99 / 0.5 +
  // 1 = 199.
  const double step = static_cast<double>(rate) / MixRate;
  const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames - 1) / step) + 1;
  out.samples.resize(outFrames * MixChannels);
  for (std::size_t f = 0; f < outFrames; ++f) {
    const double pos = static_cast<double>(f) * step;
    const auto i = std::min(static_cast<std::size_t>(pos), frames - 1);
    // The last frame is interpolated with itself instead of reading past the end.
    const auto j = std::min(i + 1, frames - 1);
    const auto t = static_cast<float>(pos - static_cast<double>(i));
    for (std::size_t c = 0; c < MixChannels; ++c)
      out.samples[f * MixChannels + c] = ToInt16(at(i, c) + (at(j, c) - at(i, c)) * t);
  }
}

bool DecodeWav(const std::vector<unsigned char>& bytes, PcmData& out, std::string& error) {
  // Past the RIFF size and WAVE tag that DecodeClip has checked; chunks start here.
  std::size_t at = 12;
  int bits = 0, channels = 0, rate = 0;
  while (at + 8 <= bytes.size()) {
    const std::string_view id(reinterpret_cast<const char*>(&bytes[at]), 4);
    const std::uint32_t size = Le32(&bytes[at + 4]);
    const std::size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
      if (Le16(&bytes[body]) != 1) {
        error = "is a WAV file but not PCM";
        return false;
      }
      channels = Le16(&bytes[body + 2]);
      rate = static_cast<int>(Le32(&bytes[body + 4]));
      bits = Le16(&bytes[body + 14]);
    } else if (id == "data") {
      // A data chunk ahead of any format chunk ends here too, as channels and rate are still 0.
      if (!Playable(channels, rate) || (bits != 8 && bits != 16)) {
        error = "is a WAV file of a kind not played (8- or 16-bit PCM, 1 to 8 channels, 4 to 192 kHz)";
        return false;
      }
      // A data chunk longer than the file is read as far as the file goes.
      const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
      const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
      // Compares frames with frames, before the sample buffer is allocated: at 44100 Hz the limit
      // is 5,292,000.
      if (available / bytesPerSample / static_cast<std::size_t>(channels) >
          static_cast<std::size_t>(rate) * MaxDecodedSeconds) {
        error = "is too long to be kept decoded";
        return false;
      }
      // The division drops a last sample that is cut off.
      std::vector<float> samples(available / bytesPerSample);
      for (std::size_t i = 0; i < samples.size(); ++i) {
        const unsigned char* p = &bytes[body + i * bytesPerSample];
        // 8-bit WAV is unsigned around 128: 0 becomes -1, 128 becomes 0. 16-bit is signed.
        samples[i] = bits == 8 ? (static_cast<float>(*p) - 128.0f) / 128.0f
                               : static_cast<float>(static_cast<std::int16_t>(Le16(p))) / 32768.0f;
      }
      ToMix(samples, channels, rate, out);
      return true;
    }
    // Chunks are padded to an even length: one of 5 bytes takes 6. Unknown chunks are skipped this
    // way.
    at = body + size + (size & 1);
  }
  error = "is a WAV file with no sound in it";
  return false;
}

bool DecodeOgg(const std::string& path, PcmData& out, std::string& error) {
  if (AudioClip::ReadOggLength(path) <= 0) {
    error = "is damaged or cut short";
    return false;
  }
  OggVorbis_File file;
  // From here on each way out has to call ov_clear.
  if (ov_fopen(path.c_str(), &file) != 0) {
    error = "is not an Ogg Vorbis stream";
    return false;
  }
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info && info->channels > 0 ? info->channels : 0;
  const int rate = info ? static_cast<int>(info->rate) : 0;
  if (!Playable(channels, rate)) {
    ov_clear(&file);
    error = "has no playable Vorbis stream";
    return false;
  }
  std::vector<float> samples;
  const ogg_int64_t total = ov_pcm_total(&file, -1);
  // Only saves reallocations. A total beyond the limit is not reserved, and the loop below does
  // its own counting.
  if (total > 0 && static_cast<std::size_t>(total) <= static_cast<std::size_t>(rate) * MaxDecodedSeconds)
    samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(channels));
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&file, &pcm, 4096, &section);
    // A gap in the data; decoding goes on after it.
    if (n == OV_HOLE) continue;
    if (n < 0) {
      ov_clear(&file);
      error = "has damaged Vorbis data";
      return false;
    }
    if (n == 0) break;
    // Checked for each piece, so memory grows past the limit by one read at most.
    if (samples.size() / static_cast<std::size_t>(channels) > static_cast<std::size_t>(rate) * MaxDecodedSeconds) {
      ov_clear(&file);
      error = "is too long to be kept decoded";
      return false;
    }
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) samples.push_back(pcm[c][i]);
  }
  ov_clear(&file);
  ToMix(samples, channels, rate, out);
  return true;
}

}  // namespace

// Clamping first keeps loud input from wrapping round. The scale is symmetric: 1 gives 32767, -1
// gives -32767, and 0.5 rounds to 16384.
std::int16_t ToInt16(float v) {
  const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return static_cast<std::int16_t>(std::lrint(scaled));
}

bool IsOggFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  // A file shorter than four bytes fails the read and counts as no Ogg.
  return in.read(magic, 4) && std::memcmp(magic, "OggS", 4) == 0;
}

bool DecodeClip(const std::string& path, PcmData& out, std::string& error) {
  std::error_code ec;
  // The size is asked before anything is read; with ec a missing file gives an error text, not an
  // exception.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot be read";
    return false;
  }
  if (size > MaxClipFileBytes) {
    error = "is too large for a clip";
    return false;
  }
  if (IsOggFile(path)) return DecodeOgg(path, out, error);
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The length test comes first, as the comparisons read up to byte 12.
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(&bytes[8], "WAVE", 4) == 0)
    return DecodeWav(bytes, out, error);
  error = "is neither WAV nor Ogg Vorbis";
  return false;
}

struct ClipStream::File {
  OggVorbis_File vf{};
  // Set only after ov_fopen succeeds, so the destructor clears just what was opened, including on
  // the early returns in Open.
  bool open = false;
  ~File() {
    if (open) ov_clear(&vf);
  }
};

std::unique_ptr<ClipStream> ClipStream::Open(const std::string& path, bool loop, std::string& error) {
  if (!IsOggFile(path)) {
    error = "is not an Ogg Vorbis stream";
    return nullptr;
  }
  if (AudioClip::ReadOggLength(path) <= 0) {
    error = "is damaged or cut short";
    return nullptr;
  }
  std::unique_ptr<ClipStream> stream(new ClipStream());
  stream->m_File = std::make_unique<File>();
  if (ov_fopen(path.c_str(), &stream->m_File->vf) != 0) {
    error = "is not an Ogg Vorbis stream";
    return nullptr;
  }
  stream->m_File->open = true;
  const vorbis_info* info = ov_info(&stream->m_File->vf, -1);
  if (!info || !Playable(info->channels, info->rate)) {
    error = "has no playable Vorbis stream";
    return nullptr;
  }
  stream->m_Loop = loop;
  stream->m_Channels = info->channels;
  // Source frames per output frame: 2 for a file at twice MixRate.
  stream->m_Step = static_cast<double>(info->rate) / MixRate;
  return stream;
}

// Defined here because destroying m_File needs the complete File type.
ClipStream::~ClipStream() = default;

// Adds one decoded piece to m_Source. False means that nothing more comes: with m_Error set the
// stream failed, without it a one-shot reached its end.
bool ClipStream::Refill() {
  if (Failed()) return false;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&m_File->vf, &pcm, 1024, &section);
    if (n == OV_HOLE) continue;  // a gap in the data; the stream goes on after it
    if (n < 0) {
      m_Error = "has damaged Vorbis data";
      return false;
    }
    if (n > 0) {
      m_EmptyPasses = 0;
      const auto ch = static_cast<std::size_t>(m_Channels);
      const std::size_t before = m_Source.size();
      m_Source.resize(before + static_cast<std::size_t>(n) * ch);
      for (long i = 0; i < n; ++i)
        for (std::size_t c = 0; c < ch; ++c) m_Source[before + static_cast<std::size_t>(i) * ch + c] = pcm[c][i];
      return true;
    }
    if (!m_Loop) return false;
    // Round again; a file that gives nothing twice over has gone away under us.
    if (++m_EmptyPasses > 2 || ov_pcm_seek(&m_File->vf, 0) != 0) {
      m_Error = "stopped giving sound while playing";
      return false;
    }
  }
}

// Adds to out, and returns fewer frames than asked only when Refill has nothing more.
std::size_t ClipStream::MixInto(float* out, std::size_t frames, float gain, float gainEnd) {
  const auto ch = static_cast<std::size_t>(m_Channels);
  const float slope = frames > 0 ? (gainEnd - gain) / static_cast<float>(frames) : 0;
  std::size_t done = 0;
  while (done < frames) {
    // Interpolation needs this frame and the next. At frame 1023 of 1024, the 1023 before it are
    // dropped, it becomes frame 0, and Refill appends after it; in a loop that is the file's
    // beginning, so the seam is interpolated too.
    if ((m_SourceAt + 2) * ch > m_Source.size()) {
      // Keep the frame still being interpolated from, drop the ones before it.
      const std::size_t drop = std::min(m_SourceAt, m_Source.size() / ch);
      m_Source.erase(m_Source.begin(), m_Source.begin() + static_cast<std::ptrdiff_t>(drop * ch));
      m_SourceAt -= drop;
      if (!Refill()) break;
      continue;
    }
    // Taken anew for each frame, since Refill may move the buffer.
    const float* a = &m_Source[m_SourceAt * ch];
    const float* b = a + ch;
    const auto t = static_cast<float>(m_Frac);
    const float g = gain + slope * static_cast<float>(done);
    const float left = a[0] + (b[0] - a[0]) * t;
    const float right = ch > 1 ? a[1] + (b[1] - a[1]) * t : left;
    out[done * MixChannels] += left * g;
    out[done * MixChannels + 1] += right * g;
    ++done;
    m_Frac += m_Step;
    // Whole steps move the position and only the fraction stays: 0.5 plus a step of 1.5 advances
    // by 2 and leaves 0.
    const auto whole = static_cast<std::size_t>(m_Frac);
    m_SourceAt += whole;
    m_Frac -= static_cast<double>(whole);
  }
  return done;
}

}  // namespace Velmora::Ossward::Engine
