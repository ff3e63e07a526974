// Writes every sound of the game as a short WAV (22050 Hz, 16-bit mono)
// into the folder named on the command line. Everything is synthesised from
// fixed recipes and a fixed-seed noise source, so every build writes the
// same bytes and the game needs no recorded audio. Music tracks are whole
// bars that end where they begin, so they loop without a click.
//
//   synth_clips <output folder>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;
constexpr float Pi = 3.14159265358979f;

using Buffer = std::vector<float>;

// A small LCG: the same noise on every platform and library.
struct Noise {
  std::uint32_t state;
  explicit Noise(std::uint32_t seed) : state(seed) {}
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

int Samples(float seconds) { return static_cast<int>(seconds * Rate); }

float NoteHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

enum class Wave { Sine, Square, Saw, Triangle };

float Osc(Wave w, float phase) {
  const float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(2 * Pi * p);
    case Wave::Square:
      return p < 0.5f ? 0.6f : -0.6f;
    case Wave::Saw:
      return (2 * p - 1) * 0.7f;
    case Wave::Triangle:
      return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
  }
  return 0;
}

// Attack then exponential-ish decay to silence at the end.
float Envelope(float t, float length, float attack) {
  if (t < 0 || t >= length) return 0;
  if (t < attack) return t / attack;
  const float rest = (t - attack) / (length - attack);
  return (1 - rest) * (1 - rest);
}

// A tone whose pitch slides from `from` to `to` Hz over its length.
void Tone(Buffer& b, float start, float length, float from, float to, Wave w, float gain, float attack = 0.005f) {
  const int first = Samples(start);
  const int n = Samples(length);
  if (static_cast<int>(b.size()) < first + n) b.resize(static_cast<std::size_t>(first + n), 0);
  float phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / Rate;
    const float hz = from + (to - from) * (t / length);
    phase += hz / Rate;
    b[static_cast<std::size_t>(first + i)] += gain * Envelope(t, length, attack) * Osc(w, phase);
  }
}

// Noise through a one-pole low-pass; `brightness` 0..1.
void Hiss(Buffer& b, float start, float length, float brightness, float gain, std::uint32_t seed, float attack = 0.002f) {
  const int first = Samples(start);
  const int n = Samples(length);
  if (static_cast<int>(b.size()) < first + n) b.resize(static_cast<std::size_t>(first + n), 0);
  Noise noise(seed);
  float low = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / Rate;
    low += brightness * (noise.Next() - low);
    b[static_cast<std::size_t>(first + i)] += gain * Envelope(t, length, attack) * low;
  }
}

void Arpeggio(Buffer& b, float start, const std::vector<int>& notes, float step, Wave w, float gain) {
  for (std::size_t i = 0; i < notes.size(); ++i)
    Tone(b, start + step * static_cast<float>(i), step * 1.8f, NoteHz(notes[i]), NoteHz(notes[i]), w, gain);
}

// A loop of `bars` bars of four beats over a chord progression (root notes
// as MIDI numbers, minor or major triads), with bass, arpeggio and drums.
Buffer Music(float bpm, int bars, const std::vector<int>& roots, bool minor, float drive, std::uint32_t seed) {
  const float beat = 60.0f / bpm;
  const float length = beat * 4 * static_cast<float>(bars);
  Buffer b(static_cast<std::size_t>(Samples(length)), 0);
  const int third = minor ? 3 : 4;
  for (int bar = 0; bar < bars; ++bar) {
    const int root = roots[static_cast<std::size_t>(bar) % roots.size()];
    const float t0 = beat * 4 * static_cast<float>(bar);
    // Pad: the triad held for the bar.
    for (int interval : {0, third, 7}) Tone(b, t0, beat * 4, NoteHz(root + interval), NoteHz(root + interval), Wave::Triangle, 0.07f, 0.3f);
    // Bass on every beat.
    for (int q = 0; q < 4; ++q)
      Tone(b, t0 + beat * static_cast<float>(q), beat * 0.9f, NoteHz(root - 12), NoteHz(root - 12), Wave::Saw, 0.12f * drive);
    // Arpeggio in eighths.
    std::vector<int> arp;
    for (int k = 0; k < 8; ++k) arp.push_back(root + 12 + std::vector<int>{0, third, 7, 12}[static_cast<std::size_t>(k % 4)]);
    Arpeggio(b, t0, arp, beat / 2, Wave::Square, 0.035f);
    // Drums: a kick on 1 and 3, a snare-ish hiss on 2 and 4, hats in eighths.
    for (int q = 0; q < 4; ++q) {
      const float tq = t0 + beat * static_cast<float>(q);
      if (q % 2 == 0) Tone(b, tq, 0.18f, 120, 45, Wave::Sine, 0.35f * drive, 0.001f);
      if (q % 2 == 1) Hiss(b, tq, 0.16f, 0.5f, 0.18f * drive, seed + static_cast<std::uint32_t>(bar * 4 + q));
      for (int e = 0; e < 2; ++e)
        Hiss(b, tq + beat / 2 * static_cast<float>(e), 0.04f, 0.95f, 0.05f, seed * 7 + static_cast<std::uint32_t>(bar * 8 + q * 2 + e));
    }
  }
  // Every note started inside the loop; anything that rang past its end is
  // cut, and the last few milliseconds are faded so the seam is silent.
  b.resize(static_cast<std::size_t>(Samples(length)));
  const int fade = Samples(0.01f);
  for (int i = 0; i < fade; ++i) b[b.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / fade;
  return b;
}

bool WriteWav(const std::filesystem::path& path, Buffer b) {
  float peak = 0;
  for (float s : b) peak = std::fabs(s) > peak ? std::fabs(s) : peak;
  const float scale = peak > 0.95f ? 0.95f / peak : 1.0f;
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
  const auto data = static_cast<std::uint32_t>(b.size() * 2);
  tag("RIFF");
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(Rate);
  u32(Rate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(data);
  for (float s : b) {
    const float v = s * scale * 32767.0f;
    const long q = std::lround(v < -32767.0f ? -32767.0f : (v > 32767.0f ? 32767.0f : v));
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

struct Recipe {
  const char* id;
  std::function<Buffer()> make;
};

Buffer Make(const std::function<void(Buffer&)>& build) {
  Buffer b;
  build(b);
  return b;
}

std::vector<Recipe> Recipes() {
  using W = Wave;
  return {
      // Music: home is calm and major, battle driving and minor, the boss heavier and faster.
      {"bgm_home", [] { return Music(84, 8, {60, 57, 53, 55}, false, 0.6f, 11); }},     // ~22.9 s
      {"bgm_battle", [] { return Music(120, 10, {57, 53, 55, 52}, true, 1.0f, 23); }},  // 20 s
      {"bgm_boss", [] { return Music(138, 12, {52, 53, 52, 50}, true, 1.3f, 37); }},    // ~20.9 s
      // Jingles.
      {"jingle_victory", [] { return Make([](Buffer& b) { Arpeggio(b, 0, {60, 64, 67, 72, 76, 79, 84}, 0.11f, W::Square, 0.25f); Tone(b, 0.77f, 0.9f, NoteHz(84), NoteHz(84), W::Triangle, 0.3f, 0.01f); }); }},
      {"jingle_defeat", [] { return Make([](Buffer& b) { Arpeggio(b, 0, {67, 63, 60, 55}, 0.22f, W::Triangle, 0.3f); Tone(b, 0.88f, 1.0f, NoteHz(48), NoteHz(46), W::Saw, 0.2f, 0.02f); }); }},
      // Interface.
      {"ui_tap", [] { return Make([](Buffer& b) { Tone(b, 0, 0.06f, 1400, 1100, W::Sine, 0.5f, 0.002f); }); }},
      {"ui_tab", [] { return Make([](Buffer& b) { Tone(b, 0, 0.05f, 900, 900, W::Triangle, 0.45f); Tone(b, 0.045f, 0.07f, 1350, 1350, W::Triangle, 0.4f); }); }},
      {"ui_close", [] { return Make([](Buffer& b) { Tone(b, 0, 0.1f, 900, 500, W::Sine, 0.5f); }); }},
      {"ui_buy", [] { return Make([](Buffer& b) { Tone(b, 0, 0.08f, NoteHz(76), NoteHz(76), W::Square, 0.25f); Tone(b, 0.07f, 0.2f, NoteHz(83), NoteHz(83), W::Square, 0.25f); Hiss(b, 0, 0.05f, 0.9f, 0.15f, 5); }); }},
      {"ui_claim", [] { return Make([](Buffer& b) { Arpeggio(b, 0, {72, 76, 79, 84}, 0.07f, W::Triangle, 0.35f); }); }},
      {"ui_error", [] { return Make([](Buffer& b) { Tone(b, 0, 0.12f, 180, 170, W::Square, 0.35f); Tone(b, 0.14f, 0.16f, 160, 150, W::Square, 0.35f); }); }},
      {"mana_deny", [] { return Make([](Buffer& b) { Tone(b, 0, 0.25f, 600, 250, W::Triangle, 0.4f); Hiss(b, 0, 0.2f, 0.3f, 0.15f, 9); }); }},
      {"unlock", [] { return Make([](Buffer& b) { Arpeggio(b, 0, {67, 71, 74, 79}, 0.06f, W::Square, 0.2f); Tone(b, 0.24f, 0.4f, NoteHz(86), NoteHz(86), W::Sine, 0.3f); }); }},
      {"coin", [] { return Make([](Buffer& b) { Tone(b, 0, 0.06f, NoteHz(83), NoteHz(83), W::Square, 0.22f); Tone(b, 0.05f, 0.25f, NoteHz(88), NoteHz(88), W::Square, 0.22f); }); }},
      {"gem", [] { return Make([](Buffer& b) { for (int i = 0; i < 5; ++i) Tone(b, 0.04f * i, 0.3f, NoteHz(84 + 3 * i), NoteHz(84 + 3 * i), W::Sine, 0.18f); }); }},
      {"stamp", [] { return Make([](Buffer& b) { Tone(b, 0, 0.12f, 160, 60, W::Sine, 0.6f, 0.001f); Hiss(b, 0, 0.08f, 0.4f, 0.3f, 13); }); }},
      {"gacha_open", [] { return Make([](Buffer& b) { Hiss(b, 0, 0.5f, 0.2f, 0.3f, 17, 0.2f); Tone(b, 0.1f, 0.5f, 200, 800, W::Saw, 0.15f, 0.1f); }); }},
      {"gacha_card", [] { return Make([](Buffer& b) { Hiss(b, 0, 0.07f, 0.8f, 0.35f, 19); Tone(b, 0.02f, 0.08f, 1800, 1500, W::Sine, 0.2f); }); }},
      {"gacha_new", [] { return Make([](Buffer& b) { Arpeggio(b, 0, {72, 79, 84, 88, 91}, 0.06f, W::Triangle, 0.3f); Hiss(b, 0.25f, 0.4f, 0.9f, 0.08f, 23, 0.05f); }); }},
      {"star", [] { return Make([](Buffer& b) { Tone(b, 0, 0.35f, NoteHz(88), NoteHz(88), W::Sine, 0.35f, 0.003f); Tone(b, 0, 0.35f, NoteHz(95), NoteHz(95), W::Sine, 0.15f, 0.003f); }); }},
      {"level_up", [] { return Make([](Buffer& b) { Arpeggio(b, 0, {60, 64, 67, 72, 67, 72, 76}, 0.08f, W::Square, 0.22f); }); }},
      {"ad_gem", [] { return Make([](Buffer& b) { Tone(b, 0, 0.4f, 600, 1600, W::Sine, 0.3f, 0.05f); Tone(b, 0.3f, 0.3f, NoteHz(91), NoteHz(91), W::Sine, 0.25f); }); }},
      {"boss_appear", [] { return Make([](Buffer& b) { Tone(b, 0, 1.4f, 70, 40, W::Saw, 0.4f, 0.05f); Hiss(b, 0, 1.2f, 0.05f, 0.5f, 29, 0.1f); Tone(b, 0.2f, 1.0f, NoteHz(40), NoteHz(41), W::Square, 0.15f, 0.2f); }); }},
      // Battle.
      {"summon", [] { return Make([](Buffer& b) { Tone(b, 0, 0.35f, 150, 500, W::Triangle, 0.35f, 0.02f); Hiss(b, 0, 0.3f, 0.3f, 0.2f, 31, 0.05f); }); }},
      {"hit_melee", [] { return Make([](Buffer& b) { Hiss(b, 0, 0.08f, 0.35f, 0.6f, 37, 0.001f); Tone(b, 0, 0.06f, 220, 90, W::Sine, 0.4f, 0.001f); }); }},
      {"hit_blade", [] { return Make([](Buffer& b) { Hiss(b, 0, 0.1f, 0.9f, 0.45f, 41, 0.001f); Tone(b, 0, 0.12f, 2400, 1800, W::Sine, 0.12f, 0.001f); }); }},
      {"hero_hurt", [] { return Make([](Buffer& b) { Tone(b, 0, 0.25f, 300, 140, W::Saw, 0.35f, 0.005f); Hiss(b, 0, 0.1f, 0.4f, 0.3f, 43); }); }},
      {"base_hit", [] { return Make([](Buffer& b) { Tone(b, 0, 0.3f, 90, 40, W::Sine, 0.7f, 0.001f); Hiss(b, 0, 0.25f, 0.15f, 0.4f, 47); }); }},
      {"enemy_die", [] { return Make([](Buffer& b) { Tone(b, 0, 0.3f, 400, 120, W::Square, 0.25f); Hiss(b, 0.05f, 0.2f, 0.3f, 0.2f, 53); }); }},
      {"skeleton_die", [] { return Make([](Buffer& b) { for (int i = 0; i < 4; ++i) Hiss(b, 0.05f * i, 0.05f, 0.85f, 0.4f, 59 + i); Tone(b, 0, 0.2f, 700, 300, W::Triangle, 0.15f); }); }},
      {"arrow_shot", [] { return Make([](Buffer& b) { Hiss(b, 0, 0.15f, 0.7f, 0.35f, 61, 0.01f); Tone(b, 0, 0.12f, 900, 1300, W::Sine, 0.12f); }); }},
      {"arrow_hit", [] { return Make([](Buffer& b) { Tone(b, 0, 0.06f, 500, 200, W::Triangle, 0.4f, 0.001f); Hiss(b, 0, 0.04f, 0.6f, 0.3f, 67); }); }},
      {"splash", [] { return Make([](Buffer& b) { Hiss(b, 0, 0.45f, 0.25f, 0.5f, 71, 0.01f); Tone(b, 0, 0.3f, 300, 120, W::Sine, 0.25f); }); }},
      {"wail", [] { return Make([](Buffer& b) { Tone(b, 0, 0.9f, 500, 700, W::Sine, 0.3f, 0.15f); Tone(b, 0, 0.9f, 505, 690, W::Triangle, 0.15f, 0.2f); Hiss(b, 0, 0.8f, 0.1f, 0.1f, 73, 0.3f); }); }},
      {"soul_bolt", [] { return Make([](Buffer& b) { Tone(b, 0, 0.3f, 1200, 300, W::Saw, 0.25f, 0.002f); Tone(b, 0, 0.3f, 1210, 310, W::Sine, 0.2f, 0.002f); }); }},
      {"heal", [] { return Make([](Buffer& b) { Arpeggio(b, 0, {72, 76, 79, 83}, 0.08f, W::Sine, 0.3f); Hiss(b, 0, 0.5f, 0.9f, 0.05f, 79, 0.1f); }); }},
      {"spell_big", [] { return Make([](Buffer& b) { Tone(b, 0, 1.0f, 60, 35, W::Saw, 0.45f, 0.01f); Hiss(b, 0, 1.0f, 0.2f, 0.5f, 83, 0.01f); Tone(b, 0.05f, 0.6f, 1500, 200, W::Sine, 0.2f); }); }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: synth_clips <output folder>\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "synth_clips: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }
  int failed = 0;
  for (const auto& recipe : Recipes()) {
    const auto path = out / (std::string(recipe.id) + ".wav");
    if (!WriteWav(path, recipe.make())) {
      std::fprintf(stderr, "synth_clips: cannot write %s\n", path.string().c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
