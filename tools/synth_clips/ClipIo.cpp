/*
 * Moves audio clips between files and interleaved float samples, and measures how loud they are.
 * Read picks the WAV or Ogg path from the first bytes, WriteWav and WriteOgg encode, and Measure
 * feeds the samples to libebur128. WriteOggUnder ties these together: it encodes, reads the file
 * back, measures it and turns the clip down until the decoded peak fits. The functions share no
 * state, and failed reads and writes come back as false.
 */
#include "ClipIo.h"

#include <ebur128.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Velmora::Ossward::ClipIo {
namespace {

// Built byte by byte, so the result depends neither on the host's byte order nor on alignment. The
// caller must know that four bytes are there.
std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Walks the chunks after the 12-byte RIFF header, which Read has already checked. Returns at the
// first data chunk, and a fmt chunk must have come before it.
bool ReadWav(const std::vector<unsigned char>& bytes, Pcm& out, std::string& error) {
  std::size_t at = 12;
  int bits = 0;
  bool haveFormat = false;
  while (at + 8 <= bytes.size()) {
    const std::string id(reinterpret_cast<const char*>(&bytes[at]), 4);
    const std::uint32_t size = Le32(&bytes[at + 4]);
    const std::size_t body = at + 8;
    // A chunk that claims more bytes than the file holds ends the walk, so the reads below stay
    // inside the buffer.
    if (body + size > bytes.size()) break;
    if (id == "fmt " && size >= 16) {
      if (Le16(&bytes[body]) != 1) {
        error = "not PCM";
        return false;
      }
      out.channels = Le16(&bytes[body + 2]);
      out.rate = static_cast<int>(Le32(&bytes[body + 4]));
      bits = Le16(&bytes[body + 14]);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat || bits != 16 || out.channels <= 0) {
        error = "only 16-bit PCM is read";
        return false;
      }
      // Two bytes make a sample, so an odd last byte is dropped.
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<float>(static_cast<std::int16_t>(Le16(&bytes[body + 2 * i]))) / 32768.0f;
      return true;
    }
    // Chunks are padded to an even length: a body of 5 bytes is followed by one filler byte, and
    // the next chunk starts 6 bytes on.
    at = body + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

bool ReadOgg(const std::string& path, Pcm& out, std::string& error) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) {
    error = "not an Ogg Vorbis stream";
    return false;
  }
  const vorbis_info* info = ov_info(&file, -1);
  out.channels = info->channels;
  out.rate = static_cast<int>(info->rate);
  out.samples.clear();
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Gives up to 4096 frames in one array per channel. The arrays belong to the decoder, so they
    // are copied before the next call. 0 is the end of the stream and a negative value an error.
    const long n = ov_read_float(&file, &pcm, 4096, &section);
    if (n < 0) {
      error = "damaged Vorbis data";
      ov_clear(&file);
      return false;
    }
    if (n == 0) break;
    // Turns the separate channels into interleaved order, frame by frame: left, right, left, right
    // for stereo.
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < out.channels; ++c) out.samples.push_back(pcm[c][i]);
  }
  ov_clear(&file);
  return true;
}

}  // namespace

// Zero has no logarithm, so silence is given as -200 dB. 1.0 gives 0 dB and 0.5 about -6 dB.
double ToDb(double linear) { return linear > 0 ? 20 * std::log10(linear) : -200; }
double FromDb(double db) { return std::pow(10.0, db / 20); }

// The kind is decided by content, not by file extension. An Ogg file is opened again by path,
// because ReadOgg lets the library do its own reading.
bool Read(const std::string& path, Pcm& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open";
    return false;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(&bytes[8], "WAVE", 4) == 0)
    return ReadWav(bytes, out, error);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return ReadOgg(path, out, error);
  error = "neither WAV nor Ogg";
  return false;
}

bool WriteWav(const std::string& path, const Pcm& pcm) {
  std::vector<unsigned char> out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(t[i]));
  };
  const auto channels = static_cast<std::uint16_t>(pcm.channels);
  const auto data = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(channels);
  u32(static_cast<std::uint32_t>(pcm.rate));
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
  u32(static_cast<std::uint32_t>(pcm.rate) * channels * 2);
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(data);
  for (float s : pcm.samples) {
    // Clamped before the cast, since a sample such as 1.2 would not fit 16 bits; it becomes 32767.
    const float v = std::clamp(s * 32767.0f, -32767.0f, 32767.0f);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(v))));
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

bool WriteOgg(const std::string& path, const Pcm& pcm, float quality, std::uint32_t serial) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = true;
  // After a failed write ok stays false and later pages are skipped, while the encoder runs on to
  // the shared cleanup.
  auto put = [&](const ogg_page& page) {
    ok = ok && std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), f) ==
                   static_cast<std::size_t>(page.header_len);
    ok = ok && std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), f) ==
                   static_cast<std::size_t>(page.body_len);
  };
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0) {
    vorbis_info_clear(&info);
    std::fclose(f);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));
  {
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushed rather than paged out, so the headers are written at once and the audio starts on a
    // new page, as Ogg Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) put(page);
  }
  const std::size_t frames = pcm.Frames();
  const std::size_t chunk = 4096;
  bool eos = false;
  // 10000 frames go in as 4096, 4096 and 1808; the next pass has n at 0, which tells the encoder
  // that the input has ended. An empty clip starts with that pass.
  for (std::size_t at = 0; !eos;) {
    const std::size_t n = std::min(chunk, frames - at);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < pcm.channels; ++c)
          buffer[c][i] = pcm.samples[(at + i) * static_cast<std::size_t>(pcm.channels) + static_cast<std::size_t>(c)];
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      at += n;
    }
    // Each write can complete several blocks or none, so the encoder is drained before more
    // samples go in.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream, &page) != 0) {
          put(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    // If the last pass brought no page marked as the end, the rest is flushed and the loop is
    // ended here.
    if (n == 0 && !eos) {
      ogg_page page;
      while (ogg_stream_flush(&stream, &page) != 0) put(page);
      eos = true;
    }
  }
  // Taken down in reverse order of setup, because the later objects refer to the earlier ones;
  // info goes last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // fclose stands first so that it runs even after a failed write, and its own failure counts too.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

// Samples up to ceiling * knee stay as they are; louder ones bend towards the ceiling without
// passing it. With ceiling 1 and knee 0.5, 0.4 is kept and 1.0 becomes 0.5 + 0.5 * tanh(1), about
// 0.88. knee must be below 1, or the division is by zero.
void SoftLimit(Pcm& pcm, float ceiling, float knee) {
  const float k = ceiling * knee;
  for (float& s : pcm.samples) {
    const float a = std::fabs(s);
    if (a <= k) continue;
    const float bent = k + (ceiling - k) * std::tanh((a - k) / (ceiling - k));
    s = s < 0 ? -bent : bent;
  }
}

// An FNV-1a hash of the name after the last slash, so the same file name gets the same serial in
// any folder. The top bit is cleared to keep the value positive as an int.
std::uint32_t SerialFor(const std::string& fileName) {
  const auto slash = fileName.find_last_of('/');
  std::uint32_t h = 2166136261u;
  for (char c : fileName.substr(slash == std::string::npos ? 0 : slash + 1))
    h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h & 0x7FFFFFFF;
}

// Lossy coding can raise peaks, so the decoded file is measured and not the input. pcm is a copy,
// which leaves the caller's samples alone. After six encodings that are still too loud it returns
// false, and the last one stays at path.
bool WriteOggUnder(const std::string& path, Pcm pcm, float quality, double ceilingDb) {
  for (int attempt = 0; attempt < 6; ++attempt) {
    if (!WriteOgg(path, pcm, quality, SerialFor(path))) return false;
    Pcm back;
    std::string error;
    if (!Read(path, back, error)) return false;
    const Loudness l = Measure(back);
    const double over = std::max(l.peak, l.truePeak) - ceilingDb;
    if (over <= 0) return true;
    // Takes off the excess and 0.1 dB more. With a ceiling of -1 and a peak of -0.4, over is 0.6
    // and the gain is -0.7 dB, about 0.92.
    const float gain = static_cast<float>(FromDb(-over - 0.1));
    for (float& s : pcm.samples) s *= gain;
  }
  return false;
}

Loudness Measure(const Pcm& pcm) {
  Loudness out;
  if (pcm.channels <= 0 || pcm.rate <= 0) return out;
  ebur128_state* st = ebur128_init(static_cast<unsigned>(pcm.channels), static_cast<unsigned long>(pcm.rate),
                                   EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_TRUE_PEAK);
  if (!st) return out;
  // Fed in 10 ms steps so the loudest 400 ms window is found to within a step.
  const std::size_t step = static_cast<std::size_t>(pcm.rate / 100);
  const std::size_t frames = pcm.Frames();
  // A clip shorter than 400 ms is filled up with silence, so that one full window exists: 4410
  // frames at 44100 Hz become 17640.
  const std::size_t padded = std::max(frames, static_cast<std::size_t>(pcm.rate * 4 / 10));
  std::vector<float> silence(step * static_cast<std::size_t>(pcm.channels), 0.0f);
  for (std::size_t at = 0; at < padded; at += step) {
    const std::size_t n = std::min(step, padded - at);
    if (at + n <= frames) {
      ebur128_add_frames_float(st, &pcm.samples[at * static_cast<std::size_t>(pcm.channels)], n);
    } else if (at < frames) {
      // This step runs past the end of the clip: its frames are copied and the rest stays zero.
      std::vector<float> part(n * static_cast<std::size_t>(pcm.channels), 0.0f);
      std::copy(pcm.samples.begin() + static_cast<std::ptrdiff_t>(at * static_cast<std::size_t>(pcm.channels)),
                pcm.samples.end(), part.begin());
      ebur128_add_frames_float(st, part.data(), n);
    } else {
      ebur128_add_frames_float(st, silence.data(), n);
    }
    // Before 400 ms have been fed the window is not full, so no reading is taken.
    if (at + n >= static_cast<std::size_t>(pcm.rate * 4 / 10)) {
      double m = 0;
      if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS && std::isfinite(m))
        out.maxMomentary = std::max(out.maxMomentary, m);
    }
  }
  double integrated = 0;
  // Silence gives minus infinity here; the default of Loudness is then kept.
  if (ebur128_loudness_global(st, &integrated) == EBUR128_SUCCESS && std::isfinite(integrated))
    out.integrated = integrated;
  double peak = 0, truePeak = 0;
  for (unsigned c = 0; c < static_cast<unsigned>(pcm.channels); ++c) {
    double p = 0;
    if (ebur128_sample_peak(st, c, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
    if (ebur128_true_peak(st, c, &p) == EBUR128_SUCCESS) truePeak = std::max(truePeak, p);
  }
  out.peak = ToDb(peak);
  out.truePeak = ToDb(truePeak);
  ebur128_destroy(&st);
  return out;
}

}  // namespace Velmora::Ossward::ClipIo
