#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ClipAnalysis.h"
#include "ClipIo.h"
#include "audio/GameAudio.h"
#include "audio/SoundCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"
#include "engine/sdl/SdlMixerDevice.h"
#include "screens/ShopScreen.h"

namespace Velmora::Ossward::Audio {
namespace {

namespace ClipIo = Velmora::Ossward::ClipIo;

bool IsMusic(const std::string& id) { return id.rfind("bgm_", 0) == 0; }
bool IsJingle(const std::string& id) { return id.rfind("jingle_", 0) == 0; }
bool IsEffect(const std::string& id) { return !IsMusic(id) && !IsJingle(id); }

// The clips the build rendered, read through the game's own catalogue, decoded once for every test.
class RenderedClipsTest : public ::testing::Test {
 protected:
  // Holds copies of everything the tests need, so nothing here depends on the host or the
  // catalogue once the suite setup has returned.
  struct Clip {
    std::string path;
    // The length the engine reports for the clip, kept apart from the decoded samples so the two
    // can be compared.
    float headerSeconds = 0;
    float volume = 1;
    ClipIo::Pcm pcm;
    ClipIo::Loudness loudness;
  };

  // The host lives only for this function. An ASSERT returns at the first bad entry, so one
  // missing or unreadable clip ends the loading there.
  static void SetUpTestSuite() {
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    Engine::TestHost host(options);
    // Search folders are global state; emptying them drops any that another test set.
    Engine::AudioClips::SetSearchFolders({});
    const SoundCatalog* catalog = SoundCatalog::Resource();
    ASSERT_NE(catalog, nullptr);
    s_Clips = new std::map<std::string, Clip>();
    // If an id occurs twice, the later entry overwrites the earlier one in the map.
    for (const auto& entry : catalog->sounds) {
      ASSERT_NE(entry.clip, nullptr) << entry.id << " has no clip (were the clips rendered?)";
      Clip c;
      c.path = entry.clip->Path();
      c.headerSeconds = entry.clip->LengthSeconds();
      c.volume = entry.volume;
      std::string error;
      ASSERT_TRUE(ClipIo::Read(c.path, c.pcm, error)) << c.path << ": " << error;
      c.loudness = ClipIo::Measure(c.pcm);
      (*s_Clips)[entry.id] = std::move(c);
    }
  }
  static void TearDownTestSuite() {
    delete s_Clips;
    s_Clips = nullptr;
  }

  static const std::map<std::string, Clip>& Clips() { return *s_Clips; }

  // Music plays at the player's music level (0.55) times its entry's volume.
  static double LoudestMusicAtPlayLevel() {
    // A floor far below any real loudness, so the first music clip replaces it. Gains multiply, so
    // in decibels the volume is simply added to the measured loudness.
    double loudest = -200;
    for (const auto& [id, c] : Clips())
      if (IsMusic(id))
        loudest = std::max(loudest, c.loudness.integrated + ClipIo::ToDb(GameAudio::MusicVolume * c.volume));
    return loudest;
  }

  static std::map<std::string, Clip>* s_Clips;
};

std::map<std::string, RenderedClipsTest::Clip>* RenderedClipsTest::s_Clips = nullptr;

TEST_F(RenderedClipsTest, EveryClipIsStereo44100AndItsHeaderGivesItsDecodedLength) {
  ASSERT_FALSE(Clips().empty());
  for (const auto& [id, c] : Clips()) {
    EXPECT_EQ(c.pcm.channels, 2) << id;
    EXPECT_EQ(c.pcm.rate, 44100) << id;
    // A tolerance of 1 ms is about 44 frames at 44100 Hz.
    EXPECT_NEAR(c.headerSeconds, c.pcm.Seconds(), 1e-3) << id;
    EXPECT_EQ(std::filesystem::path(c.path).extension(), ".ogg") << id;
  }
}

TEST_F(RenderedClipsTest, LengthsByKind) {
  for (const auto& [id, c] : Clips()) {
    const double s = c.pcm.Seconds();
    if (IsMusic(id)) {
      EXPECT_GE(s, 90) << id;
      EXPECT_LE(s, 150) << id;
    } else if (IsJingle(id)) {
      EXPECT_GE(s, 3) << id;
      EXPECT_LE(s, 14) << id;
    } else {
      EXPECT_GE(s, 0.1) << id;
      EXPECT_LE(s, 4) << id;
    }
  }
}

TEST_F(RenderedClipsTest, MusicSitsAtMinus16LufsAndNothingPeaksAboveMinus1Dbfs) {
  for (const auto& [id, c] : Clips()) {
    if (IsMusic(id) || IsJingle(id)) {
      EXPECT_NEAR(c.loudness.integrated, -16, 1) << id;
    }
    // The true peak estimates the waveform between samples, where it can rise above the highest
    // stored sample, so both are held to the limit.
    EXPECT_LE(c.loudness.peak, -1) << id;
    EXPECT_LE(c.loudness.truePeak, -1) << id;
    // Not a silent or nearly silent clip either.
    EXPECT_GE(c.loudness.peak, -12) << id;
  }
}

// Every effect, at the quietest volume the game asks for it, has a loudest
// moment clearly above the music as it plays.
TEST_F(RenderedClipsTest, EffectsSitClearlyAboveTheMusic) {
  // Effects not listed here are taken as played at full volume, a factor of 1.
  const std::map<std::string, float> quietestCall = {{"hit_melee", 0.7f},   {"hit_blade", 0.7f}, {"arrow_shot", 0.8f},
                                                     {"splash", 0.8f},      {"wail", 0.8f},      {"enemy_die", 0.8f},
                                                     {"skeleton_die", 0.8f}};
  const double music = LoudestMusicAtPlayLevel();
  // Guards the reference level itself: if every track were turned far down in the catalogue, the
  // comparison below would become too easy to pass.
  EXPECT_NEAR(music, -16 + ClipIo::ToDb(GameAudio::MusicVolume), 1.5);
  for (const auto& [id, c] : Clips()) {
    if (IsMusic(id) || IsJingle(id)) continue;
    const auto call = quietestCall.find(id);
    // Uses the loudest momentary value, because an average over a short hit and its tail would
    // understate it. A call at 0.7 lowers the level by about 3.1 dB, which the clip has to make up
    // for.
    const double heard =
        c.loudness.maxMomentary + ClipIo::ToDb(c.volume * (call == quietestCall.end() ? 1 : call->second));
    EXPECT_GE(heard, music + 3) << id;
  }
}

// Playing the clip round and round, the step from its last sample to its
// first is no larger than the music's own ordinary steps (the 99.9th
// percentile of every sample-to-sample change).
TEST_F(RenderedClipsTest, EveryMusicLoopSeamIsNoJump) {
  int loops = 0;
  for (const auto& [id, c] : Clips()) {
    if (!IsMusic(id)) continue;
    ++loops;
    const std::size_t frames = c.pcm.Frames();
    ASSERT_GT(frames, 2u) << id;
    for (int ch = 0; ch < c.pcm.channels; ++ch) {
      // Samples are interleaved, so one channel's neighbours lie two apart; the stride relies on
      // the clip being stereo.
      auto at = [&](std::size_t i) { return c.pcm.samples[i * 2 + static_cast<std::size_t>(ch)]; };
      std::vector<float> steps;
      steps.reserve(frames);
      for (std::size_t i = 1; i < frames; ++i) steps.push_back(std::fabs(at(i) - at(i - 1)));
      // The index stays below the size for any non-empty list. A 100 s clip has 4,409,999 steps,
      // giving index 4,405,589, so 4,409 steps rank above the chosen one.
      const auto p999 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
      // Only the element at p999 has to land in its sorted place, which is much cheaper than
      // sorting millions of steps. The iterator stays valid because values move, not storage.
      std::nth_element(steps.begin(), p999, steps.end());
      const float seam = std::fabs(at(0) - at(frames - 1));
      EXPECT_LE(seam, *p999) << id << " channel " << ch;
      // On a constant signal both the seam and the percentile would be zero and the check above
      // would pass without proving anything.
      EXPECT_GT(*p999, 0.0f) << id;
    }
  }
  // Without this count, a catalogue with no music ids would pass the loop untested.
  EXPECT_EQ(loops, 3);
}

// A jingle resolves and rings out: it ends in near silence rather than being cut off.
TEST_F(RenderedClipsTest, JinglesAndEffectsRingOutToSilence) {
  for (const auto& [id, c] : Clips()) {
    if (IsMusic(id)) continue;
    float last = 0;
    // 441 frames of two samples each, 882 in all. The subtraction below needs at least that many;
    // a 0.1 s stereo clip has 8820.
    const std::size_t tail = 441 * 2;  // the last 10 ms
    for (std::size_t i = c.pcm.samples.size() - tail; i < c.pcm.samples.size(); ++i)
      last = std::max(last, std::fabs(c.pcm.samples[i]));
    EXPECT_LT(ClipIo::ToDb(last), -30) << id;
  }
}

// Voices are few: an effect whose energy is spent frees its voice at once
// instead of holding it through a long quiet tail.
TEST_F(RenderedClipsTest, EffectsEndSoonAfterTheirEnergy) {
  for (const auto& [id, c] : Clips()) {
    if (!IsEffect(id)) continue;
    EXPECT_LE(ClipIo::TailAfterEnergy(c.pcm), ClipIo::TailSeconds + 0.005)
        << id << ": 99 % of its energy is in by " << ClipIo::EnergyReached(c.pcm, 1 - ClipIo::TailShare) << " s of "
        << c.pcm.Seconds() << " s";
  }
}

// Most players hear the game through a phone's own speaker, which plays
// next to nothing below 400 Hz: a blow that lives in the bass vanishes there.
TEST_F(RenderedClipsTest, EffectsKeepTheirLoudnessThroughAPhoneSpeaker) {
  for (const auto& [id, c] : Clips()) {
    if (!IsEffect(id)) continue;
    EXPECT_LE(ClipIo::PhoneLossDb(c.pcm), 4) << id;
  }
}

// A summon answers the tap at once: its first 30 ms hold a strike about as
// loud as anything later in it, standing out of what follows.
TEST_F(RenderedClipsTest, SummonOpensWithATransient) {
  const auto& summon = Clips().at("summon");
  const auto env = ClipIo::EnvelopeDb(summon.pcm, 0.005);
  ASSERT_GT(env.size(), 20u);
  const double loudest = *std::max_element(env.begin(), env.end());
  const double opening = *std::max_element(env.begin(), env.begin() + 6);
  EXPECT_GE(opening, loudest - 6);
  const double after = *std::min_element(env.begin() + 6, env.begin() + 20);  // 30..100 ms
  EXPECT_GE(opening, after + 6) << "the opening is no strike but the start of a swell";
}

// The grave's opening has its climax while the grave stands open, before the
// cards come up with their own sound.
TEST_F(RenderedClipsTest, GachaOpenPeaksBeforeTheReveal) {
  const auto env = ClipIo::EnvelopeDb(Clips().at("gacha_open").pcm, 0.01);
  ASSERT_FALSE(env.empty());
  const auto loudest = std::max_element(env.begin(), env.end()) - env.begin();
  EXPECT_LT(static_cast<double>(loudest + 1) * 0.01, UI::ShopScreen::RevealSeconds);
}

// The result chimes ring over the victory jingle, which is in D minor: their
// strongest note is on its tonic chord and their notes are of its scale.
TEST_F(RenderedClipsTest, ResultChimesSitInTheVictoryJinglesKey) {
  const std::vector<int> dMinor = {2, 4, 5, 7, 9, 10, 0};
  for (const char* id : {"star", "level_up"}) {
    const auto fit = ClipIo::FitKey(Clips().at(id).pcm, dMinor);
    EXPECT_TRUE(fit.strongestClass == 2 || fit.strongestClass == 5 || fit.strongestClass == 9)
        << id << ": strongest pitch class " << fit.strongestClass;
    EXPECT_GE(fit.shareInScale, 0.8) << id;
  }
}

// A refusal is told from success by ear alone: each refusal is at least as
// far (mean octave-band difference) from every success sound as the median
// pair of effects is.
TEST_F(RenderedClipsTest, RefusalsSoundUnlikeEverySuccess) {
  std::map<std::string, ClipIo::Bands> bands;
  for (const auto& [id, c] : Clips())
    if (IsEffect(id)) bands[id] = ClipIo::OctaveBands(c.pcm);
  std::vector<double> distances;
  for (auto a = bands.begin(); a != bands.end(); ++a)
    for (auto b = std::next(a); b != bands.end(); ++b) distances.push_back(ClipIo::BandDistance(a->second, b->second));
  ASSERT_GT(distances.size(), 100u);
  const double median = ClipIo::Median(distances);
  for (const auto& refusal : ClipIo::Refusals())
    for (const auto& success : ClipIo::Successes())
      EXPECT_GE(ClipIo::BandDistance(bands.at(refusal), bands.at(success)), median) << refusal << " / " << success;
}

TEST(OggLengthTest, FromTheLastPageAndZeroForWhatIsNotOgg) {
  const auto folder = std::filesystem::temp_directory_path() / "ossward_ogg_length";
  std::filesystem::create_directories(folder);
  ClipIo::Pcm pcm;
  // 132,300 interleaved samples are 66,150 stereo frames, or 1.5 s at 44100 Hz. Halving the index
  // below gives both channels the same value.
  pcm.samples.resize(44100 * 2 * 3 / 2);
  for (std::size_t i = 0; i < pcm.samples.size(); ++i)
    pcm.samples[i] = 0.3f * std::sin(0.05f * static_cast<float>(i / 2));
  const auto ogg = (folder / "tone.ogg").string();
  ASSERT_TRUE(ClipIo::WriteOgg(ogg, pcm, 0.3f, 7));
  EXPECT_NEAR(Engine::AudioClip::ReadOggLength(ogg), 1.5f, 1e-4f);
  EXPECT_NEAR(Engine::AudioClip::ReadLength(ogg), 1.5f, 1e-4f);
  EXPECT_EQ(Engine::AudioClip::ReadWavLength(ogg), 0.f);

  // Cut short: the last page left has no end-of-stream flag.
  const auto size = std::filesystem::file_size(ogg);
  // The folder name is fixed, so an aborted run may have left this file behind, and copy_file
  // would fail on it without the overwrite option.
  std::filesystem::copy_file(ogg, folder / "cut.ogg", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::resize_file(folder / "cut.ogg", size / 2);
  EXPECT_EQ(Engine::AudioClip::ReadOggLength((folder / "cut.ogg").string()), 0.f);

  const auto wav = (folder / "tone.wav").string();
  ASSERT_TRUE(ClipIo::WriteWav(wav, pcm));
  EXPECT_EQ(Engine::AudioClip::ReadOggLength(wav), 0.f);
  EXPECT_NEAR(Engine::AudioClip::ReadLength(wav), 1.5f, 1e-4f);
  EXPECT_EQ(Engine::AudioClip::ReadOggLength((folder / "missing.ogg").string()), 0.f);
  std::filesystem::remove_all(folder);
}

// The game's mixer device over SDL: with a (dummy) output it decodes and
// starts the rendered Ogg clips; with no output the game runs silent.
TEST(MixerDeviceTest, PlaysTheRenderedOggClipsAndFallsBackToSilence) {
  Engine::TestHost::Options options;
  options.content = OSSWARD_CONTENT_DIR;
  Engine::TestHost host(options);
  Engine::AudioClips::SetSearchFolders({});
  const auto* music = Engine::AudioClips::Load("bgm_battle.ogg");
  const auto* hit = Engine::AudioClips::Load("hit_melee.ogg");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(hit, nullptr);
  {
    // SDL reads this variable when it opens audio, so it has to be set before the device is
    // created.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = Engine::SdlMixerDevice::OpenOrSilent();
    ASSERT_NE(dynamic_cast<Engine::SdlMixerDevice*>(device.get()), nullptr) << SDL_GetError();
    const Engine::VoiceId loop = device->Start(*music, true, 0.5f, false);
    const Engine::VoiceId once = device->Start(*hit, false, 1, false);
    EXPECT_NE(loop, 0u);
    EXPECT_NE(once, 0u);
    // Only the looping voice is polled, since a one-shot may finish by itself.
    EXPECT_TRUE(device->IsPlaying(loop));
    device->Stop(loop);
    EXPECT_FALSE(device->IsPlaying(loop));
    // Clears the current device while this one still exists; it is destroyed at the end of the
    // block.
    Engine::AudioDevice::Set(nullptr);
  }
  {
    setenv("SDL_AUDIODRIVER", "no_such_output", 1);
    auto device = Engine::SdlMixerDevice::OpenOrSilent();
    EXPECT_NE(dynamic_cast<Engine::SilentAudioDevice*>(device.get()), nullptr);
    EXPECT_EQ(&Engine::AudioDevice::Current(), device.get());
    // The player carries on over the silent device.
    GameAudio::Music("bgm_battle");
    GameAudio::Play("hit_melee", 1);
    host.Step(2, 0.5f);
    // The silent device answers with voice 0, the value that the block above treats as a failed
    // start.
    EXPECT_EQ(device->Start(*hit, false, 1, false), 0u);
    Engine::AudioDevice::Set(nullptr);
  }
  // The environment belongs to the whole process, so later tests would otherwise inherit the
  // unusable driver name.
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_GE(host.CountWarnings("Audio"), 1);  // the one line saying the game runs silent
}

}  // namespace
}  // namespace Velmora::Ossward::Audio
