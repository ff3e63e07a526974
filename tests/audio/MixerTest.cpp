// The engine's mixing stage: the true-peak limiter on the final mix, the two
// buses, decoding ahead on the worker into a bounded cache, and what bad
// clip files do (one warning naming the file, silence for that voice only).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "ClipIo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/BusLeveler.h"
#include "engine/audio/PeakLimiter.h"
#include "engine/headless/TestHost.h"

namespace Velmora::Ossward::Engine {
namespace {

constexpr std::size_t Latency = PeakLimiter::LookAheadFrames + PeakLimiter::InterpolatorDelay;

std::vector<float> Stereo(std::size_t frames, const std::function<float(std::size_t)>& wave) {
  std::vector<float> s(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) s[i * 2] = s[i * 2 + 1] = wave(i);
  return s;
}

float SinAt(double hz, double amplitude, std::size_t i, double phase = 0) {
  return static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / MixRate + phase));
}

double TruePeakDb(const std::vector<float>& samples) {
  ClipIo::Pcm pcm;
  pcm.samples = samples;
  return ClipIo::Measure(pcm).truePeak;
}

TEST(PeakLimiterTest, LoudSignalsComeOutUnderTheCeilingMeasuredAsTruePeak) {
  struct Case {
    const char* name;
    std::function<float(std::size_t)> wave;
  } cases[] = {
      {"1 kHz sine 6 dB over full scale", [](std::size_t i) { return SinAt(1000, 2.0, i); }},
      {"150 Hz bass at +3 dB", [](std::size_t i) { return SinAt(150, 1.41, i); }},
      // Every sample at 0.71 of a peak that falls between them.
      {"inter-sample peaks", [](std::size_t i) { return SinAt(MixRate / 4.0, 1.0, i, std::numbers::pi / 4); }},
      {"hard square bursts",
       [](std::size_t i) { return (i / 2000) % 2 == 0 ? ((i / 50) % 2 == 0 ? 1.5f : -1.5f) : 0.0f; }},
      {"a lone click", [](std::size_t i) { return i == 10000 ? 4.0f : 0.0f; }},
  };
  for (const auto& c : cases) {
    auto s = Stereo(MixRate, c.wave);
    PeakLimiter limiter;
    limiter.Process(s.data(), MixRate);
    EXPECT_LE(TruePeakDb(s), PeakLimiter::CeilingDb) << c.name;
    EXPECT_LT(limiter.TakeLowestGain(), 1.0f) << c.name;
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::fabs(v));
    EXPECT_LT(loudest, 1.0f) << c.name;
  }
}

TEST(PeakLimiterTest, AQuietSignalOnlyComesOutLate) {
  const auto in = Stereo(20000, [](std::size_t i) { return SinAt(440, 0.25, i); });
  auto out = in;
  PeakLimiter limiter;
  limiter.Process(out.data(), 20000);
  EXPECT_EQ(limiter.TakeLowestGain(), 1.0f);
  for (std::size_t i = 0; i < Latency * 2; ++i) EXPECT_EQ(out[i], 0.0f) << i;
  for (std::size_t i = Latency * 2; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], in[i - Latency * 2]) << i;
}

// A limiter that only clipped would put the loud wave's level back at once;
// this one turns a burst down smoothly and lets it come back over its release.
TEST(PeakLimiterTest, TheGainBendsBeforeAPeakAndRecoversAfterIt) {
  EXPECT_EQ(PeakLimiter::CurveGain(0.5f), 1.0f);
  EXPECT_LT(PeakLimiter::CurveGain(0.8f), 1.0f);  // inside the soft knee
  EXPECT_GT(PeakLimiter::CurveGain(0.8f), 0.9f);
  EXPECT_NEAR(20 * std::log10(2.0f * PeakLimiter::CurveGain(2.0f)), PeakLimiter::TargetDb, 1e-3);

  // Quiet, one loud 10 ms burst, quiet again.
  auto s = Stereo(MixRate / 2, [](std::size_t i) { return SinAt(500, i >= 8000 && i < 8441 ? 2.0 : 0.2, i); });
  PeakLimiter limiter;
  limiter.Process(s.data(), s.size() / 2);
  auto peakAround = [&](std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from * 2; i < to * 2; ++i) p = std::max(p, std::fabs(s[i]));
    return p;
  };
  // The quiet part straight after the burst is held down, then comes back.
  EXPECT_LT(peakAround(8441 + Latency + 200, 8441 + Latency + 600), 0.2f * 0.9f);
  EXPECT_NEAR(peakAround(20000, 22000), 0.2f, 0.01f);
}

double MeanSquareDb(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from * 2; i < to * 2; ++i) sum += static_cast<double>(s[i]) * s[i];
  return 10 * std::log10(sum / static_cast<double>((to - from) * 2));
}

// A long busy stretch settles at the threshold plus a third of its excess;
// a lone hit after a quiet spell keeps its full level.
TEST(BusLevelerTest, ABusyStretchIsTurnedDownByTheRatioAndALoneHitIsNot) {
  const std::size_t seconds = 10;
  // Sine and cosine: a level that is steady from frame to frame.
  std::vector<float> busy(seconds * MixRate * 2);
  for (std::size_t i = 0; i < seconds * MixRate; ++i) {
    busy[i * 2] = SinAt(700, std::sqrt(2.0) * 0.316, i);
    busy[i * 2 + 1] = SinAt(700, std::sqrt(2.0) * 0.316, i, std::numbers::pi / 2);
  }
  const double in = MeanSquareDb(busy, 0, busy.size() / 2);  // -10 dB
  BusLeveler leveler;
  leveler.Process(busy.data(), busy.size() / 2);
  const double expected = BusLeveler::ThresholdDb + (in - BusLeveler::ThresholdDb) / BusLeveler::Ratio;
  EXPECT_NEAR(MeanSquareDb(busy, (seconds - 1) * MixRate, seconds * MixRate), expected, 0.5);

  BusLeveler fresh;
  auto hit = Stereo(MixRate, [](std::size_t i) { return i < 2205 ? SinAt(700, 0.7, i) : 0.0f; });
  fresh.Process(hit.data(), hit.size() / 2);
  float peak = 0;
  for (float v : hit) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.7f * 0.97f);
  EXPECT_EQ(BusLeveler::CurveGain(BusLeveler::ThresholdDb - BusLeveler::KneeDb), 1.0f);
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("ossward-mixer-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A steady tone, so every frame of it is known.
  AudioClip Tone(const std::string& name, float seconds, float amplitude, bool ogg) {
    ClipIo::Pcm pcm;
    const auto frames = static_cast<std::size_t>(seconds * MixRate);
    pcm.samples = Stereo(frames, [&](std::size_t i) { return SinAt(300, amplitude, i); });
    const auto path = (folder / (name + (ogg ? ".ogg" : ".wav"))).string();
    EXPECT_TRUE(ogg ? ClipIo::WriteOgg(path, pcm, 0.4f, 1) : ClipIo::WriteWav(path, pcm));
    return AudioClip(name, path, AudioClip::ReadLength(path));
  }
  static std::vector<float> Render(AudioMixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * 2);
    for (std::size_t at = 0; at < frames; at += 512)
      mixer.Render(out.data() + at * 2, std::min<std::size_t>(512, frames - at));
    return out;
  }
  static float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from * 2; i < std::min(to * 2, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
  }

  std::filesystem::path folder;
  TestHost host;
};

TEST_F(MixerTest, EffectsAndMusicSitOnTheirBusesAtTheirVolumes) {
  // Quiet enough that the effects' leveler leaves it be.
  const AudioClip effect = Tone("hit", 0.5f, 0.2f, false);
  const AudioClip music = Tone("song", 1.0f, 0.5f, true);
  AudioMixer mixer(AudioMixer::Options{.worker = false});
  const float effectsBus = std::pow(10.0f, AudioMixer::EffectsBusDb / 20);
  const float musicBus = std::pow(10.0f, AudioMixer::MusicBusDb / 20);

  const VoiceId hit = mixer.Start(effect, false, 0.8f, false);
  ASSERT_NE(hit, 0u);
  auto out = Render(mixer, MixRate);
  EXPECT_NEAR(Peak(out, Latency + 1000, Latency + 20000), 0.2f * 0.8f * effectsBus, 0.005f);
  EXPECT_FALSE(mixer.IsPlaying(hit));  // ran out
  EXPECT_LT(Peak(out, Latency + MixRate / 2 + 10, MixRate), 1e-4f);

  const VoiceId song = mixer.Start(music, true, 0.55f, false);
  out = Render(mixer, 2 * MixRate);  // round the loop and on
  EXPECT_TRUE(mixer.IsPlaying(song));
  EXPECT_NEAR(Peak(out, MixRate + 1000, 2 * MixRate), 0.5f * 0.55f * musicBus, 0.02f);
  mixer.SetVolume(song, 0.55f, true);  // muted: silent, still playing
  out = Render(mixer, MixRate / 4);
  EXPECT_LT(Peak(out, Latency + 512, MixRate / 4), 1e-4f);
  EXPECT_TRUE(mixer.IsPlaying(song));

  // Stopping a one-shot while it sounds is a steal; a loop's stop is not.
  const VoiceId cut = mixer.Start(effect, false, 1, false);
  mixer.Stop(cut);
  mixer.Stop(song);
  EXPECT_FALSE(mixer.IsPlaying(song));
  EXPECT_EQ(mixer.GetStats().plays, 2);
  EXPECT_EQ(mixer.GetStats().steals, 1);
}

// A voice cut off in full swing (a steal, a jingle stopping the music)
// fades out over a few milliseconds rather than stepping to silence.
TEST_F(MixerTest, AVoiceStoppedInFullSwingFadesOutWithoutAStep) {
  ClipIo::Pcm pcm;
  pcm.samples.assign(MixRate * 2, 0.2f);
  const auto path = (folder / "level.wav").string();
  ASSERT_TRUE(ClipIo::WriteWav(path, pcm));
  const AudioClip level("level", path, 1);
  AudioMixer mixer(AudioMixer::Options{.worker = false});
  const VoiceId v = mixer.Start(level, false, 1, false);
  auto out = Render(mixer, MixRate / 4);
  mixer.Stop(v);
  const auto after = Render(mixer, MixRate / 4);
  out.insert(out.end(), after.begin(), after.end());
  const std::size_t stop = MixRate / 4 + Latency;
  EXPECT_GT(std::fabs(out[(stop - 10) * 2]), 0.05f);
  EXPECT_EQ(out[(stop + AudioMixer::StopFadeFrames + 10) * 2], 0.0f);
  float largestStep = 0;
  for (std::size_t i = (Latency + 100) * 2; i + 2 < out.size(); ++i)
    largestStep = std::max(largestStep, std::fabs(out[i + 2] - out[i]));
  EXPECT_LT(largestStep, 0.005f);
}

TEST_F(MixerTest, ManyLoudVoicesAtOnceNeverReachFullScaleAndTheirNumberIsBounded) {
  const AudioClip effect = Tone("boom", 0.5f, 0.89f, false);
  AudioMixer mixer(AudioMixer::Options{.worker = false});
  std::size_t started = 0;
  for (int i = 0; i < 40; ++i) started += mixer.Start(effect, false, 1, false) != 0 ? 1 : 0;
  EXPECT_EQ(started, AudioMixer::MaxVoices);  // the rest refused, not queued
  const auto out = Render(mixer, MixRate / 2);
  EXPECT_LE(TruePeakDb(out), PeakLimiter::CeilingDb);
}

TEST_F(MixerTest, TheWorkerDecodesAheadIntoACacheThatStaysInItsBudget) {
  std::vector<AudioClip> clips;
  for (int i = 0; i < 6; ++i) clips.push_back(Tone("clip" + std::to_string(i), 1.0f, 0.3f, true));
  const std::size_t oneClip = MixRate * 2 * sizeof(std::int16_t);
  AudioMixer mixer(AudioMixer::Options{.worker = true, .cacheBytes = oneClip * 3 + oneClip / 2});
  for (const auto& c : clips) mixer.Preload(c);
  mixer.WaitForLoads();
  EXPECT_GE(mixer.CachedBytes(), oneClip * 3);
  EXPECT_LE(mixer.CachedBytes(), oneClip * 3 + oneClip / 2);

  // The newest are kept and start with their samples at hand; an evicted
  // one is decoded again and plays once it is ready.
  for (const auto* c : {&clips[5], &clips[0]}) {
    const VoiceId v = mixer.Start(*c, false, 1, false);
    ASSERT_NE(v, 0u);
    mixer.WaitForLoads();
    const auto out = Render(mixer, MixRate / 4);
    EXPECT_GT(Peak(out, Latency, MixRate / 4), 0.1f) << c->Name();
    EXPECT_TRUE(mixer.IsPlaying(v));
  }
  EXPECT_LE(mixer.CachedBytes(), oneClip * 3 + oneClip / 2);
}

TEST_F(MixerTest, ABadClipWarnsOnceByNameAndStaysSilentWhileTheRestPlays) {
  const AudioClip good = Tone("good", 1.0f, 0.5f, false);
  const AudioClip song = Tone("song", 2.0f, 0.5f, true);
  std::ofstream(folder / "noise.wav") << "not a wave file";
  std::filesystem::copy_file(song.Path(), folder / "cut.ogg");
  std::filesystem::resize_file(folder / "cut.ogg", std::filesystem::file_size(song.Path()) / 2);
  // A header that claims one sample a second: played, it would resample into gigabytes.
  ClipIo::Pcm slow;
  slow.rate = 1;
  slow.samples.assign(2000, 0.1f);
  ASSERT_TRUE(ClipIo::WriteWav((folder / "slow.wav").string(), slow));
  const AudioClip slowClip("slow", (folder / "slow.wav").string(), 0);
  const AudioClip noise("noise", (folder / "noise.wav").string(), 0);
  const AudioClip cut("cut", (folder / "cut.ogg").string(), 0);
  const AudioClip missing("missing", (folder / "missing.ogg").string(), 0);

  for (const bool worker : {false, true}) {
    host.ClearLog();
    AudioMixer mixer(AudioMixer::Options{.worker = worker});
    const VoiceId fine = mixer.Start(good, false, 1, false);
    for (int round = 0; round < 2; ++round) {
      for (const AudioClip* bad : {&noise, &cut, &missing, &slowClip}) {
        for (const bool loop : {false, true}) {
          const VoiceId v = mixer.Start(*bad, loop, 1, false);
          mixer.WaitForLoads();
          Render(mixer, 256);
          EXPECT_FALSE(mixer.IsPlaying(v)) << bad->Name() << (worker ? " on the worker" : "");
        }
      }
    }
    mixer.FlushWarnings();
    EXPECT_TRUE(mixer.IsPlaying(fine));
    for (const char* name : {"noise.wav", "cut.ogg", "missing.ogg", "slow.wav"})
      EXPECT_EQ(host.CountWarnings(name), 1) << name << (worker ? " on the worker" : "");
  }
}

TEST_F(MixerTest, AStreamThatFailsWhilePlayingStopsThatVoiceAlone) {
  const AudioClip first = Tone("first", 1.0f, 0.5f, true);
  const AudioClip second = Tone("second", 1.0f, 0.5f, true);
  AudioMixer mixer(AudioMixer::Options{.worker = false});
  const VoiceId a = mixer.Start(first, true, 1, false);
  const VoiceId b = mixer.Start(second, true, 1, false);
  Render(mixer, MixRate / 2);
  ASSERT_TRUE(mixer.IsPlaying(a));
  // The file goes away under the stream: it ends early, and a loop cannot go round.
  std::filesystem::resize_file(first.Path(), 0);
  Render(mixer, 3 * MixRate);
  mixer.FlushWarnings();
  EXPECT_FALSE(mixer.IsPlaying(a));
  EXPECT_TRUE(mixer.IsPlaying(b));
  const auto out = Render(mixer, MixRate / 2);
  EXPECT_GT(Peak(out, 0, MixRate / 2), 0.3f);
  EXPECT_EQ(host.CountWarnings("first.ogg"), 1);
  EXPECT_EQ(host.CountWarnings("second.ogg"), 0);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
