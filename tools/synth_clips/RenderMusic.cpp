// Renders one score (a standard MIDI file written by
// tools/music_score/compose.py) with a General MIDI soundfont into an Ogg
// Vorbis clip normalised to a loudness target.
//
//   render_music <soundfont.sf2> <score.mid> <out.ogg> loop|once
//
// "loop": the score is played twice back to back and one loop's length is
// kept from the second pass, so the notes and the reverb ringing past the loop's end are already
// sounding under its start and the clip flows from its last sample into its
// first. "once": the score and its ring-out, trimmed where it falls silent.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ClipIo.h"
#include "FluidRender.h"

namespace {

using Velmora::Ossward::ClipIo::FluidRender;
using Velmora::Ossward::ClipIo::MidiMessage;
using Velmora::Ossward::ClipIo::Pcm;
namespace ClipIo = Velmora::Ossward::ClipIo;

constexpr double TargetLufs = -16.0;
constexpr double CeilingDb = -1.5;  // before encoding; Vorbis adds a little overshoot
constexpr float Quality = 0.2f;     // about 80 kbit/s stereo
constexpr long Lead = 512;          // samples of a loop before its first beat
constexpr long Blend = 22050;       // samples over which a loop's end meets its start

struct Score {
  std::vector<std::pair<double, MidiMessage>> messages;  // seconds, message (frame unset)
  double length = 0;                                     // seconds, the latest end of track
};

struct Reader {
  const std::vector<unsigned char>& b;
  std::size_t at;
  bool ok = true;
  unsigned Byte() {
    if (at >= b.size()) {
      ok = false;
      return 0;
    }
    return b[at++];
  }
  std::uint32_t Be(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | Byte();
    return v;
  }
  std::uint32_t Vlq() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const unsigned c = Byte();
      v = v << 7 | (c & 0x7F);
      if (!(c & 0x80)) break;
    }
    return v;
  }
};

bool ReadScore(const std::string& path, Score& score, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reader r{bytes, 0};
  if (r.Be(4) != 0x4D546864 || r.Be(4) != 6) {
    error = "not a standard MIDI file";
    return false;
  }
  r.Be(2);
  const unsigned tracks = r.Be(2);
  const unsigned division = r.Be(2);
  if (division == 0 || (division & 0x8000)) {
    error = "only ticks per beat are read";
    return false;
  }
  struct Timed {
    std::uint64_t tick;
    int order;
    MidiMessage m;
  };
  std::vector<Timed> events;
  std::map<std::uint64_t, std::uint32_t> tempos{{0, 500000}};
  std::uint64_t endTick = 0;
  int order = 0;
  for (unsigned t = 0; t < tracks && r.ok; ++t) {
    if (r.Be(4) != 0x4D54726B) {
      error = "bad track chunk";
      return false;
    }
    const std::uint32_t size = r.Be(4);
    const std::size_t end = r.at + size;
    std::uint64_t tick = 0;
    unsigned running = 0;
    while (r.ok && r.at < end) {
      tick += r.Vlq();
      unsigned status = r.Byte();
      if (status == 0xFF) {
        const unsigned type = r.Byte();
        const std::uint32_t len = r.Vlq();
        if (type == 0x51 && len == 3) {
          tempos[tick] = r.Be(3);
        } else {
          r.at += len;
        }
        if (type == 0x2F) {
          endTick = std::max(endTick, tick);
          break;
        }
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        r.at += r.Vlq();
        continue;
      }
      unsigned first;
      if (status & 0x80) {
        running = status;
        first = r.Byte();
      } else {
        first = status;
        status = running;
      }
      const unsigned kind = status & 0xF0;
      const unsigned second = (kind == 0xC0 || kind == 0xD0) ? 0 : r.Byte();
      MidiMessage m;
      m.status = static_cast<unsigned char>(status);
      m.data1 = static_cast<unsigned char>(first);
      m.data2 = static_cast<unsigned char>(second);
      // Notes off before controllers before notes on at one instant.
      m.order = kind == 0x80 || (kind == 0x90 && second == 0) ? 0 : (kind == 0x90 ? 2 : 1);
      events.push_back({tick, order++, m});
    }
    r.at = end;
  }
  if (!r.ok) {
    error = "truncated";
    return false;
  }
  auto seconds = [&](std::uint64_t tick) {
    double s = 0;
    std::uint64_t from = 0;
    std::uint32_t tempo = 500000;
    for (const auto& [at, us] : tempos) {
      if (at >= tick) break;
      s += static_cast<double>(at - from) * tempo / 1e6 / division;
      from = at;
      tempo = us;
    }
    return s + static_cast<double>(tick - from) * tempo / 1e6 / division;
  };
  for (const auto& e : events) score.messages.push_back({seconds(e.tick), e.m});
  score.length = seconds(endTick);
  return true;
}

// FluidSynth applies messages at the start of its 64-sample blocks; on that
// grid a message a whole loop later lands exactly one loop later in the
// output, so the two passes of a loop sound the same.
long OnBlock(double seconds) { return 64 * std::lround(seconds * FluidRender::Rate / 64); }

std::vector<MidiMessage> Place(const Score& score, long offsetFrames) {
  std::vector<MidiMessage> out;
  out.reserve(score.messages.size());
  int serial = 0;
  for (const auto& [s, m] : score.messages) {
    MidiMessage placed = m;
    placed.frame = offsetFrames + OnBlock(s);
    placed.order = m.order * 1000000 + serial++;
    out.push_back(placed);
  }
  return out;
}

void Normalise(Pcm& pcm) {
  for (int pass = 0; pass < 4; ++pass) {
    const auto l = ClipIo::Measure(pcm);
    if (l.integrated <= -150) return;
    const float gain = static_cast<float>(ClipIo::FromDb(TargetLufs - l.integrated));
    for (float& s : pcm.samples) s *= gain;
    ClipIo::SoftLimit(pcm, static_cast<float>(ClipIo::FromDb(CeilingDb)), 0.7f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::string(argv[4]) != "loop" && std::string(argv[4]) != "once")) {
    std::fprintf(stderr, "usage: render_music <soundfont.sf2> <score.mid> <out.ogg> loop|once\n");
    return 2;
  }
  const bool loop = std::string(argv[4]) == "loop";
  Score score;
  std::string error;
  if (!ReadScore(argv[2], score, error)) {
    std::fprintf(stderr, "render_music: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  FluidRender synth(argv[1]);
  if (!synth.Ok()) {
    std::fprintf(stderr, "render_music: cannot load the soundfont %s\n", argv[1]);
    return 1;
  }
  const long length = OnBlock(score.length);
  Pcm pcm;
  if (loop) {
    auto messages = Place(score, 0);
    auto second = Place(score, length);
    messages.insert(messages.end(), second.begin(), second.end());
    Pcm both = synth.Render(std::move(messages), 2 * length);
    // The window starts a moment before the second pass's first beat, so the
    // seam falls in the ring of the loop's last bar rather than on the
    // attack of its first notes.
    const long start = length - Lead;
    pcm.samples.assign(both.samples.begin() + 2 * start, both.samples.begin() + 2 * (start + length));
    // The reverb's delay lines are modulated by a free-running oscillator, so
    // the second pass's end differs a little from the first's. The window's
    // last moments blend into the first pass's end, which is what really
    // led into the window's first sample.
    for (long i = 0; i < Blend; ++i) {
      const float w = static_cast<float>(i + 1) / static_cast<float>(Blend);
      for (long c = 0; c < 2; ++c) {
        float& out = pcm.samples[static_cast<std::size_t>(2 * (length - Blend + i) + c)];
        const float first = both.samples[static_cast<std::size_t>(2 * (start - Blend + i) + c)];
        out = out * (1 - w) + first * w;
      }
    }
  } else {
    pcm = synth.Render(Place(score, 0), length + 5 * FluidRender::Rate);
    // Ends where the ring-out has fallen 60 dB below the loudest sample, faded over its last 50 ms.
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
    std::size_t last = 0;
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
      if (std::fabs(pcm.samples[i]) > peak * 1e-3f) last = i;
    const std::size_t frames = std::max<std::size_t>(last / 2 + 1, static_cast<std::size_t>(length));
    pcm.samples.resize(frames * 2);
    const std::size_t fade = FluidRender::Rate / 20;
    for (std::size_t i = 0; i < fade && i < frames; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fade);
      pcm.samples[(frames - 1 - i) * 2] *= g;
      pcm.samples[(frames - 1 - i) * 2 + 1] *= g;
    }
  }
  Normalise(pcm);
  if (!ClipIo::WriteOggUnder(argv[3], pcm, Quality, CeilingDb + 0.5)) {
    std::fprintf(stderr, "render_music: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
