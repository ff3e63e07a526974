// Makes the game's sound effects as short stereo 44.1 kHz Ogg Vorbis clips. Each recipe
// mixes notes of the General MIDI soundfont (instruments and the percussion
// kit, rendered offline with FluidSynth) with synthesised layers (pitched
// tones, filtered noise, metal, thumps) from fixed-seed noise, so every
// build writes the same bytes and nothing recorded elsewhere is used. Each
// clip is levelled to its own loudness (the loudest 400 ms) and never peaks
// above -1.1 dBFS, true peak included.
//
//   synth_clips <soundfont.sf2> <output folder> [id...]
//
// Without ids it makes every effect.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ClipAnalysis.h"
#include "ClipIo.h"
#include "FluidRender.h"

namespace {

namespace ClipIo = Velmora::Ossward::ClipIo;
using ClipIo::FluidRender;
using ClipIo::MidiMessage;
using ClipIo::Pcm;

constexpr int Rate = FluidRender::Rate;
constexpr float Pi = 3.14159265358979f;
constexpr double CeilingDb = -1.5;     // sample peak of the levelled clip
constexpr double OggCeilingDb = -1.1;  // sample and true peak once encoded
constexpr float Quality = 0.5f;        // about 160 kbit/s stereo: blows keep their edge

using Buffer = std::vector<float>;

// A small LCG: the same noise on every platform and library.
struct Noise {
  std::uint32_t state;
  // The multiplication spreads neighbouring seeds far apart. Unsigned arithmetic wraps at 32 bits,
  // which is the generator's modulus.
  explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator are its least random, so they are dropped. The upper 24 fit
    // a float exactly and map 0..16777215 to -1 up to just below 1.
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// Truncates, so 0.035 s (1543.5 samples) becomes 1543.
int Samples(float seconds) { return static_cast<int>(seconds * Rate); }

// A quick attack, then an exponential fall to -60 dB at the end, with the
// last 5 ms faded to nothing.
float Envelope(float t, float length, float attack) {
  if (t < 0 || t >= length) return 0;
  // exp(-6.9) is about 0.001, which is the -60 dB. The attack branch is taken only while t <
  // attack, so an attack of 0 never divides by zero, and the 1 ms floor does the same for an
  // attack as long as the note.
  float e = t < attack ? t / attack : std::exp(-6.9f * (t - attack) / std::max(1e-3f, length - attack));
  const float tail = length - t;
  if (tail < 0.005f) e *= tail / 0.005f;
  return e;
}

enum class Wave { Sine, Square, Saw, Triangle };

float Osc(Wave w, float phase) {
  // Phase counts whole cycles, not radians, and only its fraction matters, so callers may let it
  // grow.
  const float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(2 * Pi * p);
    // Square and saw stay below full scale (0.6 and 0.7), since at equal peak they are louder than
    // a sine.
    case Wave::Square: return p < 0.5f ? 0.6f : -0.6f;
    case Wave::Saw: return (2 * p - 1) * 0.7f;
    case Wave::Triangle: return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
  }
  return 0;
}

// Times are in seconds from the start of the effect. Nothing sounds when a note is added; Messages
// turns the list into MIDI when the effect is rendered.
struct Note {
  float start, length;
  int program;  // -1: the percussion kit
  int key, velocity;
  float pan;               // -1 left .. 1 right
  float bendFrom, bendTo;  // semitones over the note
  int reverb;              // send 0..127
};

// One effect being made: soundfont notes and a stereo synthesised mix.
class Effect {
 public:
  // Adding layers does not use this. Finish applies it to the whole mix, so the gains inside a
  // recipe only set the balance between its layers.
  double level = -14;  // LUFS of the loudest 400 ms

  void Instrument(float start, float length, int program, int key, int velocity, float pan = 0, float bendFrom = 0,
                  float bendTo = 0, int reverb = 40) {
    m_Notes.push_back({start, length, program, key, velocity, pan, bendFrom, bendTo, reverb});
  }
  // Length sets when the note-off is sent and how long the clip must at least run; a percussion
  // sample may ring on past it.
  void Drum(float start, int key, int velocity, float pan = 0, float length = 0.6f, int reverb = 30) {
    m_Notes.push_back({start, length, -1, key, velocity, pan, 0, 0, reverb});
  }

  // A tone sliding from `from` to `to` Hz; `smooth` 0..1 low-passes it (1: none).
  void Tone(float start, float length, float from, float to, Wave w, float gain, float attack = 0.003f, float pan = 0,
            float smooth = 1, float vibratoHz = 0, float vibratoDepth = 0) {
    Buffer b(static_cast<std::size_t>(Samples(length)), 0);
    float phase = 0, low = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      const float t = static_cast<float>(i) / Rate;
      // Equal times give equal musical intervals: 600 to 1600 Hz passes about 980 Hz halfway, not
      // 1100. Both ends must be above zero.
      float hz = from * std::pow(to / from, t / length);
      if (vibratoHz > 0) hz *= 1 + vibratoDepth * std::sin(2 * Pi * vibratoHz * t);
      // Adding up the phase step by step keeps the wave continuous while the pitch moves.
      // Computing sin(hz * t) from the current pitch would bend it wrongly.
      phase += hz / Rate;
      // With smooth at 1 the filter output equals the oscillator. At 0.25 it moves a quarter of
      // the way each sample, which dulls the edges of a square wave.
      low += smooth * (Osc(w, phase) - low);
      b[i] = gain * Envelope(t, length, attack) * low;
    }
    Mix(start, b, pan);
  }

  // Noise through a one-pole low-pass; `brightness` 0..1.
  void Hiss(float start, float length, float brightness, float gain, std::uint32_t seed, float attack = 0.002f,
            float pan = 0) {
    Buffer b(static_cast<std::size_t>(Samples(length)), 0);
    Noise noise(seed);
    float low = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      const float t = static_cast<float>(i) / Rate;
      // Lower brightness removes treble and also level, so dark noise needs a higher gain to be
      // heard as well as bright noise.
      low += brightness * (noise.Next() - low);
      b[i] = gain * Envelope(t, length, attack) * low;
    }
    Mix(start, b, pan);
  }

  // Noise through a resonant band-pass whose centre slides: whooshes and slashes.
  void Whoosh(float start, float length, float fromHz, float toHz, float q, float gain, std::uint32_t seed,
              float attack, float panFrom = 0, float panTo = 0) {
    Buffer l(static_cast<std::size_t>(Samples(length)), 0), r = l;
    Noise noise(seed);
    float low = 0, band = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
      const float t = static_cast<float>(i) / Rate;
      const float hz = fromHz * std::pow(toHz / fromHz, t / length);
      // The filter's tuning coefficient. The centre is held at a sixth of the rate, 7350 Hz, where
      // 2 * sin(pi / 6) is exactly 1; larger values bring this kind of filter close to running
      // away.
      const float f = 2 * std::sin(Pi * std::min(hz, Rate / 6.0f) / Rate);
      // A state-variable filter: high, band and low are computed in this order from the previous
      // sample's state, and band is the output. A larger q damps less, so the band is narrower and
      // rings more.
      const float high = noise.Next() - low - band / q;
      band += f * high;
      low += f * band;
      // A swell up to the middle and down again, over the attack shape.
      const float shape = std::sin(Pi * std::min(1.0f, t / length));
      // The half sine is zero at both ends, so the sound needs no separate fade-out.
      const float e = gain * shape * (t < attack ? t / attack : 1) * band;
      const float pan = panFrom + (panTo - panFrom) * t / length;
      // Equal-power panning: left and right squared always add up to 1, so the sweep keeps its
      // loudness. Pan must stay within -1..1 or the root is of a negative number. A centred whoosh
      // gets 0.707 per side, where Mix gives 1.
      l[i] = e * std::sqrt(0.5f * (1 - pan));
      r[i] = e * std::sqrt(0.5f * (1 + pan));
    }
    MixStereo(start, l, r);
  }

  // Inharmonic partials of a struck metal bar or plate.
  void Metal(float start, float length, float hz, float gain, float pan = 0) {
    // The order sets the decay as well as the pitch: the fifth partial, at 1.52, is low but dies
    // fastest.
    static const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f, 1.52f};
    static const float gains[] = {1.0f, 0.6f, 0.35f, 0.2f, 0.45f};
    Buffer b(static_cast<std::size_t>(Samples(length)), 0);
    for (int p = 0; p < 5; ++p) {
      const float f = hz * ratios[p];
      // Partials near or above half the sample rate would fold back as false tones. At 5274 Hz the
      // third and fourth are left out but the fifth, about 8016 Hz, still plays, so the loop must
      // continue and not break.
      if (f > Rate / 2.2f) continue;
      // Later partials ring for less time: the second lasts length / 1.6 and the fifth length /
      // 3.4.
      const float decay = length / (1 + 0.6f * static_cast<float>(p));
      for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        b[i] += gain * gains[p] * Envelope(t, decay, 0.0005f) * std::sin(2 * Pi * f * t);
      }
    }
    Mix(start, b, pan);
  }

  // A sine whose pitch drops fast: the body of a blow. A `drive` bends it
  // towards a square, whose overtones let a small speaker suggest the pitch
  // it cannot play.
  void Thump(float start, float length, float fromHz, float toHz, float gain, float drive = 0) {
    Buffer b(static_cast<std::size_t>(Samples(length)), 0);
    float phase = 0;
    const float norm = drive > 0 ? std::tanh(drive) : 1;
    for (std::size_t i = 0; i < b.size(); ++i) {
      const float t = static_cast<float>(i) / Rate;
      const float hz = toHz + (fromHz - toHz) * std::exp(-t * 30);
      phase += hz / Rate;
      const float wave = std::sin(2 * Pi * phase);
      b[i] = gain * Envelope(t, length, 0.001f) * (drive > 0 ? std::tanh(drive * wave) / norm : wave);
    }
    Mix(start, b, 0);
  }

  // A detuned pair of saws through a steep resonant low-pass (two
  // state-variable stages) whose corner slides: a nasal buzz with nothing
  // bright above the corner. It holds and sags rather than dying at once,
  // as a buzzer does. `tremoloHz` chops it into a sputter.
  void Buzz(float start, float length, float fromHz, float toHz, float fromCorner, float toCorner, float q, float gain,
            float pan = 0, float tremoloHz = 0) {
    Buffer b(static_cast<std::size_t>(Samples(length)), 0);
    float phaseA = 0, phaseB = 0;
    float low[2] = {0, 0}, band[2] = {0, 0};
    for (std::size_t i = 0; i < b.size(); ++i) {
      const float t = static_cast<float>(i) / Rate;
      const float hz = fromHz * std::pow(toHz / fromHz, t / length);
      const float corner = fromCorner * std::pow(toCorner / fromCorner, t / length);
      phaseA += hz / Rate;
      phaseB += hz * 1.013f / Rate;
      float x = 0.5f * (Osc(Wave::Saw, phaseA) + Osc(Wave::Saw, phaseB));
      const float f = 2 * std::sin(Pi * std::min(corner, Rate / 6.0f) / Rate);
      for (int stage = 0; stage < 2; ++stage) {
        const float high = x - low[stage] - band[stage] / q;
        band[stage] += f * high;
        low[stage] += f * band[stage];
        x = low[stage];
      }
      const float chop = tremoloHz > 0 ? 0.7f + 0.3f * std::sin(2 * Pi * tremoloHz * t) : 1;
      const float sag = std::pow(1 - t / length, 1.5f) * std::min(1.0f, t / 0.004f);
      b[i] = gain * sag * chop * x;
    }
    Mix(start, b, pan);
  }

  // Noise struck through a resonant band-pass and dying away: the crack,
  // smack or crunch of a blow, placed where a phone speaker plays it.
  void Burst(float start, float length, float hz, float q, float gain, std::uint32_t seed, float pan = 0) {
    Buffer b(static_cast<std::size_t>(Samples(length)), 0);
    Noise noise(seed);
    float low = 0, band = 0;
    const float f = 2 * std::sin(Pi * std::min(hz, Rate / 6.0f) / Rate);
    for (std::size_t i = 0; i < b.size(); ++i) {
      const float t = static_cast<float>(i) / Rate;
      const float high = noise.Next() - low - band / q;
      band += f * high;
      low += f * band;
      b[i] = gain * Envelope(t, length, 0.0005f) * band;
    }
    Mix(start, b, pan);
  }

  // Plays the notes first and adds the synthesised layers on top. It leaves the effect unchanged
  // but does change the synth. Levels are not limited here and the sum may pass 1; Finish brings
  // it down.
  Pcm Render(FluidRender* synth) const {
    Pcm out;
    float end = static_cast<float>(m_Left.size()) / Rate;
    for (const auto& n : m_Notes) end = std::max(end, n.start + n.length);
    // Notes get 1.2 s more for their release and reverb. This is deliberately generous, as Finish
    // cuts the quiet end off.
    const long frames = Samples(end + (m_Notes.empty() ? 0.02f : 1.2f));
    if (!m_Notes.empty() && synth) {
      out = synth->Render(Messages(*synth), frames);
    } else {
      // Pcm already defaults to two channels at 44.1 kHz, so only the silence has to be filled in.
      out.samples.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    }
    for (std::size_t i = 0; i < m_Left.size() && 2 * i + 1 < out.samples.size(); ++i) {
      out.samples[2 * i] += m_Left[i];
      out.samples[2 * i + 1] += m_Right[i];
    }
    return out;
  }

  bool UsesSoundfont() const { return !m_Notes.empty(); }

 private:
  // Pans a mono layer by equal power. The factor of root two makes a centred layer keep its gain
  // on both sides (0.707 * 1.414 = 1), while one panned fully to a side reaches 1.414 there.
  void Mix(float start, const Buffer& b, float pan) {
    Buffer l(b.size()), r(b.size());
    const float gl = std::sqrt(0.5f * (1 - pan)), gr = std::sqrt(0.5f * (1 + pan));
    for (std::size_t i = 0; i < b.size(); ++i) {
      l[i] = b[i] * gl * 1.41421356f;
      r[i] = b[i] * gr * 1.41421356f;
    }
    MixStereo(start, l, r);
  }
  // Adds to what is already there, so layers may overlap and come in any order. The start must not
  // be negative, because it becomes an unsigned index. Both sides grow together and always have
  // the same length, which Render relies on.
  void MixStereo(float start, const Buffer& l, const Buffer& r) {
    const std::size_t first = static_cast<std::size_t>(Samples(start));
    if (m_Left.size() < first + l.size()) {
      m_Left.resize(first + l.size(), 0);
      m_Right.resize(first + l.size(), 0);
    }
    for (std::size_t i = 0; i < l.size(); ++i) {
      m_Left[first + i] += l[i];
      m_Right[first + i] += r[i];
    }
  }

  // Turns the notes into channel messages. Besides filling the list it sets bend ranges directly
  // on the synth, so it must be given the synth that will play the result.
  std::vector<MidiMessage> Messages(FluidRender& synth) const {
    std::vector<MidiMessage> out;
    int next = 0, order = 0;
    // Channel 9 is General MIDI's percussion channel and is left out. Melodic notes take the other
    // 15 in turn, so each can have its own program, pan and bend; a sixteenth note comes back to
    // channel 0.
    static const int channels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
    for (const auto& n : m_Notes) {
      const int ch = n.program < 0 ? 9 : channels[next++ % 15];
      const long on = Samples(n.start), off = Samples(n.start + n.length);
      auto add = [&](long frame, int rank, unsigned char status, int a, int b) {
        // Within one frame the rank decides: 0 for note-offs, programs and controllers, 1 for
        // bends, 2 for note-ons. A note thus starts with its settings already in place. The
        // counter keeps messages of equal rank in the order they were added and must stay below a
        // million.
        out.push_back(
            {frame, rank * 1000000 + order++, status, static_cast<unsigned char>(a), static_cast<unsigned char>(b)});
      };
      if (n.program >= 0) add(on, 0, static_cast<unsigned char>(0xC0 | ch), n.program, 0);
      // Controller 10 is pan: -1, 0 and 1 become 1, 64 and 127. Controller 91 below is the reverb
      // send.
      add(on, 0, static_cast<unsigned char>(0xB0 | ch), 10, std::clamp(static_cast<int>(64 + n.pan * 63), 0, 127));
      add(on, 0, static_cast<unsigned char>(0xB0 | ch), 91, n.reverb);
      if (n.program >= 0) {
        // The bend formula below divides by the same 12. Changing one without the other would put
        // every slide out of tune.
        synth.BendRange(ch, 12);
        // About one step every 5 ms: a slide of 0.5 s takes 100. A note without a bend takes none.
        const int steps = (n.bendFrom != 0 || n.bendTo != 0) ? std::max(1, static_cast<int>(n.length * 200)) : 0;
        auto bend = [&](long frame, float semitones) {
          // Scales semitones to the 14-bit wheel. A fall of 7 gives 8192 - 4778 = 3414, sent as 86
          // and 26, which Send joins again.
          const int v = std::clamp(8192 + static_cast<int>(semitones / 12 * 8191), 0, 16383);
          add(frame, 1, static_cast<unsigned char>(0xE0 | ch), v & 0x7F, v >> 7);
        };
        // Sent for unbent notes too, since a reused channel may still hold the bend of its earlier
        // note.
        bend(on, n.bendFrom);
        for (int s = 1; s <= steps; ++s)
          bend(on + (off - on) * s / steps, n.bendFrom + (n.bendTo - n.bendFrom) * static_cast<float>(s) / steps);
      }
      // The velocity is kept at 1 or more because 0 would be taken as a note-off.
      add(on, 2, static_cast<unsigned char>(0x90 | ch), n.key, std::clamp(n.velocity, 1, 127));
      // Rank 0 puts this before any note-on in the same frame, so a note that repeats the key
      // right away is not cut off by the end of the one before.
      add(off, 0, static_cast<unsigned char>(0x80 | ch), n.key, 0);
    }
    return out;
  }

  std::vector<Note> m_Notes;
  Buffer m_Left, m_Right;
};

// General MIDI programs and percussion keys the recipes use.
enum Program {
  // Program numbers count from 0, as they are sent; printed General MIDI lists often count from 1.
  Celesta = 8,
  Glockenspiel = 9,
  MusicBox = 10,
  TubularBells = 14,
  Pizzicato = 45,
  Harp = 46,
  Timpani = 47,
  Strings = 48,
  Choir = 52,
  Oohs = 53,
  SynthVoice = 54,
  OrchestraHit = 55,
  Trombone = 57,
  Tuba = 58,
  Horn = 60,
  Brass = 61,
  Crystal = 98,
  ReverseCymbal = 119
};
enum Kit {
  // These are key numbers on the percussion channel, where the key picks the instrument and not a
  // pitch.
  BassDrum = 35,
  Kick = 36,
  SideStick = 37,
  LowFloorTom = 41,
  LowTom = 45,
  Crash = 49,
  ChinaCymbal = 52,
  RideBell = 53,
  Tambourine = 54,
  Splash = 55,
  Crash2 = 57,
  Maracas = 70,
  Claves = 75,
  HighBlock = 76,
  LowBlock = 77,
  OpenTriangle = 81
};

using W = Wave;

// Each note starts `step` after the last but lasts `hold`, so with a hold longer than the step
// they ring together. Six keys 0.035 s apart start their last note at 0.175 s.
void Arpeggio(Effect& e, float start, int program, std::initializer_list<int> keys, float step, int velocity,
              float hold = 0.6f, float pan = 0) {
  float t = start;
  for (int key : keys) {
    e.Instrument(t, hold, program, key, velocity, pan);
    t += step;
  }
}

const std::map<std::string, std::function<void(Effect&)>>& Recipes() {
  static const std::map<std::string, std::function<void(Effect&)>> recipes = {
      // Interface: small wooden clicks, told apart by their steps.
      {"ui_tap",
       [](Effect& e) {
         e.level = -17;
         e.Drum(0, HighBlock, 64, 0, 0.2f, 10);
         e.Tone(0, 0.03f, 1900, 1500, W::Sine, 0.15f);
       }},
      {"ui_tab",
       [](Effect& e) {
         e.level = -17;
         e.Drum(0, LowBlock, 66, -0.2f, 0.2f, 10);
         e.Drum(0.055f, HighBlock, 58, 0.2f, 0.2f, 10);
       }},
      {"ui_close",
       [](Effect& e) {
         e.level = -17;
         e.Drum(0, HighBlock, 58, 0.2f, 0.2f, 10);
         e.Drum(0.06f, LowBlock, 54, -0.2f, 0.2f, 10);
         e.Tone(0, 0.09f, 900, 480, W::Sine, 0.12f);
       }},
      {"ui_buy",
       [](Effect& e) {
         e.level = -14;
         e.Drum(0, Tambourine, 76, 0.3f, 0.4f);
         e.Instrument(0, 0.15f, Glockenspiel, 95, 92, -0.2f);
         e.Instrument(0.07f, 0.6f, Glockenspiel, 100, 100, 0.2f);
         e.Metal(0.07f, 0.35f, 2637, 0.12f, 0.1f);
       }},
      {"ui_claim",
       [](Effect& e) {
         e.level = -14;
         Arpeggio(e, 0, Harp, {62, 66, 69, 74, 78, 81}, 0.035f, 96, 0.8f);
         e.Instrument(0.22f, 1.0f, Glockenspiel, 86, 90);
         e.Instrument(0.27f, 0.6f, Glockenspiel, 93, 80, 0.3f);
         e.Drum(0.22f, OpenTriangle, 70, 0.3f, 0.6f);
       }},
      // Refusals: a dull low buzz for soul, a fizzle for mana.
      {"ui_error",
       [](Effect& e) {
         e.level = -14;
         // Two dull buzzes stepping down ("uh-uh"): nasal, beating, with
         // nothing bright above them and nothing in tune with the music.
         e.Buzz(0, 0.12f, 262, 258, 800, 700, 2.5f, 0.9f, -0.1f);
         e.Buzz(0.15f, 0.14f, 247, 240, 750, 620, 2.5f, 0.9f, 0.1f);
         e.Burst(0, 0.03f, 600, 2, 0.3f, 7);
       }},
      {"mana_deny",
       [](Effect& e) {
         e.level = -15.5;
         // A spell that will not catch: a buzz sagging as its filter closes,
         // sputtering out with no sparkle at the top.
         e.Buzz(0, 0.45f, 440, 280, 1100, 420, 3, 0.9f, 0, 20);
         e.Thump(0, 0.2f, 110, 60, 0.12f);  // the dull pop of the spark going out
       }},
      // Menus.
      {"unlock",
       [](Effect& e) {
         e.level = -13;
         e.Drum(0, Claves, 96, -0.2f, 0.2f);
         e.Drum(0.03f, RideBell, 72, 0.2f, 0.5f);
         Arpeggio(e, 0.09f, Harp, {67, 71, 74, 79, 83}, 0.04f, 94, 0.9f);
         e.Instrument(0.3f, 1.0f, Glockenspiel, 91, 86);
         e.Whoosh(0.25f, 0.45f, 7000, 10000, 4, 0.03f, 91, 0.05f, 0.4f, -0.4f);
       }},
      {"coin",
       [](Effect& e) {
         e.level = -14;
         e.Instrument(0, 0.08f, Celesta, 95, 100);
         e.Instrument(0.06f, 0.5f, Celesta, 100, 108);
         e.Metal(0, 0.06f, 3951, 0.14f);
         e.Metal(0.06f, 0.4f, 5274, 0.14f);
       }},
      {"gem",
       [](Effect& e) {
         e.level = -14;
         e.Instrument(0, 1.0f, Crystal, 84, 100);
         Arpeggio(e, 0.02f, Celesta, {84, 88, 91, 96}, 0.05f, 84, 0.5f, 0.3f);
         e.Metal(0.2f, 0.6f, 4186, 0.06f, -0.4f);
       }},
      {"stamp",
       [](Effect& e) {
         e.level = -14;
         e.Drum(0, BassDrum, 112, 0, 0.4f, 10);
         e.Drum(0, LowBlock, 90, 0, 0.3f, 10);
         e.Whoosh(0, 0.06f, 1500, 900, 1.5f, 0.4f, 13, 0.002f);
       }},
      {"gacha_open",
       [](Effect& e) {
         e.level = -12;
         // The grave's lid lifts on a swell and bursts open while it stands
         // open; the cards' own sound comes after.
         e.Hiss(0, 0.6f, 0.5f, 0.35f, 17, 0.42f);
         e.Whoosh(0, 0.45f, 500, 5000, 2, 0.35f, 18, 0.3f);
         e.Instrument(0.05f, 0.4f, Choir, 62, 70, -0.3f);
         e.Instrument(0.05f, 0.4f, Choir, 69, 70, 0.3f);
         e.Tone(0.05f, 0.4f, 147, 220, W::Saw, 0.05f, 0.3f, 0, 0.2f);
         e.Drum(0.42f, Crash2, 100, 0, 0.6f, 20);
         e.Instrument(0.42f, 0.5f, TubularBells, 74, 110, 0, 0, 0, 20);
         e.Burst(0.42f, 0.12f, 700, 1.2f, 0.3f, 16);
         e.Thump(0.42f, 0.25f, 180, 90, 0.25f, 3);
       }},
      {"gacha_card",
       [](Effect& e) {
         e.level = -16;
         e.Whoosh(0, 0.05f, 3200, 2400, 1.2f, 0.8f, 19, 0.002f);
         e.Drum(0.02f, SideStick, 50, 0, 0.2f, 10);
         e.Tone(0.02f, 0.05f, 2300, 2000, W::Sine, 0.08f);
       }},
      {"gacha_new",
       [](Effect& e) {
         e.level = -12;
         Arpeggio(e, 0, Glockenspiel, {74, 78, 81, 86, 90}, 0.05f, 96, 0.8f, 0.2f);
         Arpeggio(e, 0, Celesta, {62, 66, 69, 74, 78}, 0.05f, 80, 0.8f, -0.2f);
         for (int key : {62, 66, 69, 74}) e.Instrument(0.2f, 1.0f, Choir, key, 78);
         e.Drum(0.2f, OpenTriangle, 90, 0.3f, 1.0f);
         e.Drum(0.2f, Splash, 80, -0.3f, 1.0f);
       }},
      {"star",
       [](Effect& e) {
         e.level = -13;
         // D and the A above: the victory jingle's tonic, whichever way its chord turns.
         e.Instrument(0, 0.6f, TubularBells, 74, 110, 0, 0, 0, 20);
         e.Instrument(0, 0.5f, Celesta, 86, 96, 0.3f, 0, 0, 20);
         e.Instrument(0.04f, 0.5f, Glockenspiel, 93, 80, -0.3f, 0, 0, 20);
         e.Drum(0.02f, OpenTriangle, 76, 0.4f, 0.5f, 20);
       }},
      {"level_up",
       [](Effect& e) {
         e.level = -12;
         // The victory jingle's own rising figure, D F A, landing on the D minor chord.
         Arpeggio(e, 0, Brass, {62, 65, 69}, 0.08f, 104, 0.12f);
         for (int key : {74, 77, 81}) e.Instrument(0.24f, 0.6f, Brass, key, 112, 0, 0, 0, 20);
         e.Drum(0.24f, Crash, 100, 0, 0.6f, 20);
         e.Instrument(0.24f, 0.4f, Timpani, 50, 110, 0, 0, 0, 20);
         e.Instrument(0.24f, 0.5f, Glockenspiel, 86, 90, 0.3f, 0, 0, 20);
         e.Whoosh(0.24f, 0.5f, 7000, 11000, 4, 0.04f, 89, 0.02f, -0.4f, 0.4f);
       }},
      {"ad_gem",
       [](Effect& e) {
         e.level = -13;
         e.Tone(0, 0.35f, 600, 1600, W::Sine, 0.25f, 0.05f, -0.3f);
         e.Instrument(0.25f, 0.8f, Glockenspiel, 91, 96, 0.2f);
         e.Instrument(0.33f, 0.8f, Glockenspiel, 96, 90, 0.3f);
         e.Drum(0.25f, OpenTriangle, 80, 0.4f, 1.0f);
       }},
      {"boss_appear",
       [](Effect& e) {
         e.level = -10;
         // A low brass cluster over a timpani roll that breaks on a crash: the
         // brass is voiced high enough that a phone still plays the threat.
         e.Instrument(0, 1.5f, Tuba, 36, 50);
         e.Instrument(0.05f, 1.45f, Trombone, 54, 108, -0.3f);
         e.Instrument(0.05f, 1.45f, Trombone, 55, 104, 0.3f);
         e.Instrument(0.05f, 1.45f, Brass, 61, 96);
         e.Instrument(0.1f, 1.4f, Choir, 60, 90);
         e.Instrument(0.1f, 1.4f, Choir, 63, 86);
         for (int i = 0; i < 10; ++i) e.Instrument(0.1f * static_cast<float>(i), 0.2f, Timpani, 50, 60 + 6 * i);
         e.Drum(1.0f, ChinaCymbal, 110, 0, 0.8f, 20);
         e.Instrument(1.0f, 0.6f, Timpani, 50, 127);
         e.Burst(1.0f, 0.2f, 600, 1.5f, 0.5f, 31);
         e.Thump(1.0f, 0.6f, 180, 90, 0.3f, 3);
       }},
      // Battle: summons rise out of the grave.
      {"summon",
       [](Effect& e) {
         e.level = -11;
         // The grave cracks open at the tap, then the soul rises out of it.
         e.Drum(0, Claves, 110, 0, 0.1f, 10);
         e.Burst(0, 0.06f, 1400, 1.5f, 0.7f, 43);
         e.Burst(0, 0.09f, 520, 2, 0.6f, 44);
         e.Thump(0, 0.09f, 240, 110, 0.5f, 3);
         e.Thump(0, 0.2f, 90, 50, 0.15f);  // the ground's boom, for those who can hear it
         e.Whoosh(0.04f, 0.4f, 350, 2600, 3, 0.5f, 45, 0.2f, -0.3f, 0.3f);
         e.Instrument(0.06f, 0.34f, Choir, 57, 86, -0.3f, -4, 0);
         e.Instrument(0.06f, 0.34f, Choir, 64, 82, 0.3f, -4, 0);
         e.Instrument(0.34f, 0.3f, Celesta, 81, 70, 0.3f, 0, 0, 20);
         e.Whoosh(0.2f, 0.3f, 6000, 10000, 4, 0.04f, 46, 0.05f, 0.3f, -0.3f);
       }},
      // Blows by weapon kind: the undead's clubs and bones thud, the kingdom's blades ring.
      {"hit_melee",
       [](Effect& e) {
         e.level = -11;
         // A club on a body: the smack and the knock carry it, the thump under them only rounds it.
         e.Drum(0, Kick, 40, 0, 0.15f, 0);
         e.Drum(0, LowTom, 50, 0, 0.2f, 10);
         e.Burst(0, 0.05f, 1400, 1.2f, 1.0f, 37);
         e.Burst(0, 0.03f, 2400, 1.5f, 0.5f, 39);
         e.Burst(0, 0.14f, 800, 3, 0.7f, 38);
         e.Thump(0, 0.16f, 480, 260, 0.35f, 3);
       }},
      {"hit_blade",
       [](Effect& e) {
         e.level = -11;
         e.Whoosh(0, 0.05f, 6500, 4000, 1.5f, 1.0f, 41, 0.001f, -0.3f, 0.3f);
         e.Metal(0.01f, 0.7f, 1760, 0.3f, 0.2f);
         e.Metal(0.012f, 0.5f, 2489, 0.18f, -0.2f);
         e.Drum(0.01f, RideBell, 80, 0.2f, 0.6f);
       }},
      {"hero_hurt",
       [](Effect& e) {
         e.level = -10;
         e.Drum(0, BassDrum, 110, 0, 0.4f, 10);
         e.Drum(0, LowFloorTom, 96, 0, 0.4f, 10);
         e.Metal(0, 0.25f, 690, 0.25f, -0.2f);
         e.Instrument(0.02f, 0.38f, Oohs, 45, 110, 0, 0, -3, 20);
         e.Instrument(0.02f, 0.38f, SynthVoice, 40, 90, 0, 0, -3, 20);
       }},
      {"base_hit",
       [](Effect& e) {
         e.level = -11;
         // A ram on the gate: the timber booms and rings where a phone plays
         // it, and grit rattles down after; a blow on a body has neither.
         e.Drum(0, BassDrum, 45, 0, 0.2f, 0);
         e.Drum(0.005f, LowBlock, 110, 0, 0.2f, 10);
         e.Burst(0, 0.24f, 560, 2.5f, 0.9f, 47);
         e.Burst(0, 0.06f, 1300, 1.2f, 0.7f, 48);
         e.Thump(0, 0.24f, 260, 130, 0.3f, 4);
         e.Tone(0, 0.3f, 340, 325, W::Triangle, 0.25f, 0.002f, 0, 0.6f);
         Noise rnd(50);
         for (int i = 0; i < 5; ++i)
           e.Burst(0.05f + 0.03f * static_cast<float>(i) + 0.01f * rnd.Next(), 0.015f, 3000 + 600 * rnd.Next(), 3,
                   0.25f - 0.03f * static_cast<float>(i), 51 + static_cast<std::uint32_t>(i), 0.5f * rnd.Next());
       }},
      // Deaths: a falling cry for the kingdom's soldiers, a clatter of bones for the undead.
      {"enemy_die",
       [](Effect& e) {
         e.level = -11;
         e.Instrument(0, 0.45f, Oohs, 69, 104, 0, 0, -7, 20);
         e.Instrument(0, 0.45f, Oohs, 64, 88, 0, 0, -7, 20);
         e.Drum(0.18f, LowTom, 70, 0, 0.3f, 10);
         e.Burst(0.18f, 0.08f, 600, 2, 0.3f, 52);
         e.Hiss(0.18f, 0.12f, 0.35f, 0.25f, 53);
       }},
      {"skeleton_die",
       [](Effect& e) {
         e.level = -11;
         Noise rnd(59);
         const int keys[] = {Claves, HighBlock, LowBlock};
         for (int i = 0; i < 9; ++i) {
           const float t = 0.035f * static_cast<float>(i) + 0.01f * rnd.Next();
           e.Drum(std::max(0.0f, t), keys[i % 3], 100 - 5 * i, 0.5f * rnd.Next(), 0.2f, 15);
         }
         e.Drum(0, Maracas, 90, 0, 0.3f);
         e.Hiss(0, 0.3f, 0.8f, 0.12f, 61);
       }},
      {"arrow_shot",
       [](Effect& e) {
         e.level = -13;
         e.Instrument(0, 0.12f, Pizzicato, 40, 118, -0.2f);
         e.Whoosh(0.01f, 0.16f, 1800, 5200, 2.5f, 0.9f, 61, 0.02f, -0.3f, 0.5f);
       }},
      {"arrow_hit",
       [](Effect& e) {
         e.level = -13;
         e.Drum(0, LowBlock, 110, 0, 0.2f, 10);
         e.Hiss(0, 0.04f, 0.6f, 0.3f, 67);
         e.Thump(0, 0.08f, 420, 160, 0.3f);
       }},
      // Thrown flasks break and slosh.
      {"splash",
       [](Effect& e) {
         e.level = -11;
         e.Metal(0, 0.12f, 3100, 0.12f, 0.3f);
         e.Metal(0.01f, 0.1f, 4300, 0.08f, -0.3f);
         e.Whoosh(0, 0.45f, 900, 280, 1.2f, 0.9f, 71, 0.01f);
         Noise rnd(73);
         for (int i = 0; i < 7; ++i) {
           const float hz = 500 + 250 * rnd.Next();
           e.Tone(0.08f + 0.045f * static_cast<float>(i), 0.03f, hz, hz * 1.8f, W::Sine, 0.12f, 0.002f,
                  0.6f * rnd.Next());
         }
       }},
      // Spells and the banshee's cry.
      {"wail",
       [](Effect& e) {
         e.level = -11;
         e.Instrument(0, 0.9f, Oohs, 76, 110, -0.2f, 0, -5, 70);
         e.Instrument(0, 0.9f, SynthVoice, 69, 96, 0.2f, 1, -4, 70);
         e.Tone(0, 0.9f, 660, 520, W::Sine, 0.08f, 0.15f, 0, 1, 6, 0.015f);
       }},
      {"soul_bolt",
       [](Effect& e) {
         e.level = -11;
         e.Whoosh(0, 0.35f, 4000, 700, 4, 0.9f, 79, 0.01f, -0.5f, 0.5f);
         e.Tone(0, 0.3f, 900, 300, W::Sine, 0.2f, 0.002f);
         e.Instrument(0, 0.4f, Oohs, 72, 90, 0, 0, -2, 60);
         e.Instrument(0.25f, 0.4f, Celesta, 84, 84, 0.4f);
       }},
      {"heal",
       [](Effect& e) {
         e.level = -13;
         Arpeggio(e, 0, Harp, {60, 64, 67, 72, 76, 79}, 0.05f, 92, 0.8f, -0.2f);
         for (int key : {60, 64, 67}) e.Instrument(0.05f, 0.8f, Choir, key, 70, 0.2f);
         e.Instrument(0.3f, 0.8f, Celesta, 84, 86, 0.3f);
         // A shimmer of light over the chord: mending sparkles.
         e.Whoosh(0.05f, 0.6f, 6000, 9000, 4, 0.03f, 87, 0.1f, 0.4f, -0.4f);
         e.Metal(0.3f, 0.4f, 4186, 0.05f, -0.3f);
       }},
      {"spell_big",
       [](Effect& e) {
         e.level = -10;
         // The whole orchestra on D minor, with the blast's crunch in the middle of the range.
         for (int key : {50, 62, 65, 69}) e.Instrument(0, 0.5f, OrchestraHit, key, 118);
         e.Instrument(0, 0.5f, Timpani, 50, 85);
         e.Drum(0, Crash, 110, 0, 0.8f, 20);
         e.Burst(0, 0.3f, 620, 1.5f, 0.7f, 82);
         e.Thump(0, 0.5f, 220, 110, 0.2f, 3);
         e.Hiss(0, 0.5f, 0.3f, 0.3f, 83, 0.01f);
       }},
  };
  return recipes;
}

// The clip ends once its energy is spent (its last 100 ms still hold a share
// of what it keeps, with a margin for the encoder), damped over its last
// 60 ms; then it is levelled: raised or lowered to its loudness, peaks at most
// 6 dB over the ceiling before the limiter.
void Finish(Pcm& pcm, double level) {
  float peak = 0;
  for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  constexpr double Damp = 0.06;
  pcm.samples.resize(ClipIo::TailCutFrames(pcm, ClipIo::TailShare * 1.3, Damp) * 2);
  ClipIo::DampEnd(pcm, Damp);
  const float ceiling = static_cast<float>(ClipIo::FromDb(CeilingDb));
  for (int pass = 0; pass < 3; ++pass) {
    const auto l = ClipIo::Measure(pcm);
    peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
    const double gain = std::min(ClipIo::FromDb(level - l.maxMomentary), 2.0 * ceiling / peak);
    for (float& s : pcm.samples) s = static_cast<float>(s * gain);
    ClipIo::SoftLimit(pcm, ceiling, 0.6f);  // a blow can be as loud as a chime without clipping
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: synth_clips <soundfont.sf2> <output folder> [id...]\n");
    return 2;
  }
  const std::filesystem::path out = argv[2];
  std::error_code ec;
  // An existing folder is not an error here, so repeated builds write into the same one.
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "synth_clips: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<std::string> ids;
  for (int i = 3; i < argc; ++i) ids.emplace_back(argv[i]);
  if (ids.empty())
    for (const auto& [id, recipe] : Recipes()) ids.push_back(id);
  int failed = 0;
  for (const auto& id : ids) {
    const auto recipe = Recipes().find(id);
    if (recipe == Recipes().end()) {
      std::fprintf(stderr, "synth_clips: no recipe for %s\n", id.c_str());
      // A wrong id or a failed write is counted and the remaining clips are still made; the exit
      // code reports it at the end.
      ++failed;
      continue;
    }
    Effect effect;
    recipe->second(effect);
    // A fresh synth for every clip, so a clip made alone and one made among
    // others are the same bytes.
    std::unique_ptr<FluidRender> synth;
    // Recipes made only of synthesised layers, such as splash, skip loading the soundfont, and
    // Render accepts the null synth.
    if (effect.UsesSoundfont()) {
      synth = std::make_unique<FluidRender>(argv[1]);
      if (!synth->Ok()) {
        std::fprintf(stderr, "synth_clips: cannot load the soundfont %s\n", argv[1]);
        // Stops the whole run, unlike a single bad id, because the other clips with notes need the
        // same soundfont.
        return 1;
      }
    }
    Pcm pcm = effect.Render(synth.get());
    Finish(pcm, effect.level);
    const auto path = out / (id + ".ogg");
    // Encoding can lift peaks again, so the ceiling here is 0.4 dB higher than the one Finish
    // used. That leaves room for a small overshoot before the clip has to be lowered and encoded
    // again.
    if (!ClipIo::WriteOggUnder(path.string(), pcm, Quality, OggCeilingDb)) {
      std::fprintf(stderr, "synth_clips: cannot write %s\n", path.string().c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
