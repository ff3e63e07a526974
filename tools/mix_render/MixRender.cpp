/*
 * Plays a scripted session through the game's audio code and measures the mix one game frame at a
 * time. Render loads the content, installs a mixer as the audio device, then drives a Recorder
 * through the Menu, Battle and Tail phases in that order. For each frame the Recorder steps the
 * host, renders 1/60 s of sound and feeds it to three loudness meters: the whole mix, the music
 * bus and the effects bus. Its Fill turns the readings into a Result, and Table prints the results
 * as Markdown. The mixer has to outlive the Recorder, whose buffers it writes into.
 */
#include "MixRender.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "ClipIo.h"
#include "audio/GameAudio.h"
#include "battle_screen/BattleSounds.h"
#include "data/ContentLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/headless/TestHost.h"

namespace Velmora::Ossward::MixRender {
namespace {

using Audio::GameAudio;
using Engine::AudioMixer;
using Engine::MixChannels;
using Engine::MixRate;

constexpr float Frame = 1.0f / 60.0f;
// Integer division: sound and game time stay in step only if MixRate is a multiple of 60, as 48000
// / 60 = 800 would be.
constexpr std::size_t FramesPerFrame = MixRate / 60;
// How often the 3 s loudness is read, in game frames (half a second).
constexpr int ReadEvery = 30;
// Below this a bus counts as silent in a window.
constexpr double SilentLufs = -70;
constexpr float JingleSeconds = 13;

// Sole owner of a libebur128 state. Copying is deleted because two destructors would free the same
// state.
struct Meter {
  ebur128_state* state;
  explicit Meter(int mode) : state(ebur128_init(MixChannels, MixRate, mode)) {}
  ~Meter() {
    if (state) ebur128_destroy(&state);
  }
  Meter(const Meter&) = delete;
  Meter& operator=(const Meter&) = delete;
  // The library counts frames, not samples, so the interleaved length is divided by the channel
  // count.
  void Add(const std::vector<float>& samples) const {
    ebur128_add_frames_float(state, samples.data(), samples.size() / MixChannels);
  }
  // Silence measures as minus infinity; the finite -200 keeps later comparisons, subtractions and
  // printing well defined.
  double ShortTerm() const {
    double v = -HUGE_VAL;
    if (ebur128_loudness_shortterm(state, &v) != EBUR128_SUCCESS || !std::isfinite(v)) return -200;
    return v;
  }
};

// Takes a copy because nth_element reorders it. An even count yields the upper middle value, not a
// mean: {1, 2, 3, 4} gives 3.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), mid, values.end());
  return *mid;
}

enum class Phase { Menu, Battle, Tail };

// One frame of the game's sound: the audio player's own frame, then the
// mix of that frame's span, measured.
class Recorder {
 public:
  Recorder(Engine::TestHost& host, AudioMixer& mixer, bool keepWav) : m_Host(host), m_Mixer(mixer), m_KeepWav(keepWav) {
    // The mixer now holds pointers to two members of this object, which is why the destructor
    // withdraws them and copying is deleted.
    m_Mixer.KeepBuses(&m_MusicBus, &m_EffectsBus);
  }
  ~Recorder() { m_Mixer.KeepBuses(nullptr, nullptr); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void Frame(Phase phase) {
    // The qualifier is needed: inside this class plain Frame names the method, not the constant.
    m_Host.Step(1, MixRender::Frame);
    m_Out.assign(FramesPerFrame * MixChannels, 0.0f);
    m_MusicBus.clear();
    m_EffectsBus.clear();
    m_Mixer.Render(m_Out.data(), FramesPerFrame);
    // The largest positive value 16-bit audio can hold. Samples are counted one by one, so a frame
    // that is loud in both channels counts twice.
    constexpr float fullScale = 32767.0f / 32768.0f;
    for (float v : m_Out)
      if (std::fabs(v) >= fullScale) ++m_FullScale;
    m_Total.Add(m_Out);
    m_Music.Add(m_MusicBus);
    m_Effects.Add(m_EffectsBus);
    if (m_KeepWav) m_Wav.insert(m_Wav.end(), m_Out.begin(), m_Out.end());
    // A window counts for a phase once it lies wholly inside it.
    m_InPhase = phase == m_Phase ? m_InPhase + 1 : 1;
    m_Phase = phase;
    // 180 frames are the 3 s a short-term window needs to fill. The counter goes up on every call,
    // so the first reading falls on frame 180 and the next on 210.
    if (++m_Frames % ReadEvery != 0 || m_Frames < 180) return;
    const double total = m_Total.ShortTerm();
    // Taken before the phase check, so windows that straddle two phases and those of the tail
    // count towards the loudest one too.
    m_Loudest = std::max(m_Loudest, total);
    // A new phase restarts the count at 1. After 1200 menu frames the battle's first window is
    // read at frame 1380, when it holds battle sound only.
    if (m_InPhase < 180) return;
    if (phase == Phase::Menu) m_MenuWindows.push_back(total);
    if (phase != Phase::Battle) return;
    m_BattleWindows.push_back(total);
    const double effects = m_Effects.ShortTerm();
    const double music = m_Music.ShortTerm();
    // Both buses must be audible: with music at -200, effects at -30 would enter the median as 170
    // LU.
    if (effects > SilentLufs && music > SilentLufs) m_EffectsOverMusic.push_back(effects - music);
  }

  void Fill(Result& r) const {
    r.fullScaleSamples = m_FullScale;
    double peak = 0;
    for (unsigned c = 0; c < MixChannels; ++c) {
      double p = 0;
      if (ebur128_true_peak(m_Total.state, c, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
    }
    r.truePeakDb = ClipIo::ToDb(peak);
    r.loudest3sLufs = m_Loudest;
    r.medianEffectsOverMusic = Median(m_EffectsOverMusic);
    // Median returns 0 for no values, which would read as extremely loud, so a phase without a
    // full window reports -200 instead.
    r.menuMedianLufs = m_MenuWindows.empty() ? -200 : Median(m_MenuWindows);
    r.battleMedianLufs = m_BattleWindows.empty() ? -200 : Median(m_BattleWindows);
  }
  const std::vector<float>& Wav() const { return m_Wav; }

 private:
  Engine::TestHost& m_Host;
  AudioMixer& m_Mixer;
  bool m_KeepWav;
  // Only the whole mix is asked for its true peak in Fill, so only this meter carries that mode.
  Meter m_Total{EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK};
  Meter m_Music{EBUR128_MODE_S};
  Meter m_Effects{EBUR128_MODE_S};
  std::vector<float> m_Out, m_MusicBus, m_EffectsBus, m_Wav;
  std::int64_t m_FullScale = 0;
  std::int64_t m_Frames = 0;
  std::int64_t m_InPhase = 0;
  Phase m_Phase = Phase::Menu;
  double m_Loudest = -200;
  std::vector<double> m_MenuWindows, m_BattleWindows, m_EffectsOverMusic;
};

// A player looking round the menus: taps, tab changes, now and then a purchase.
void PlayMenus(Recorder& recorder, float seconds) {
  GameAudio::Music("bgm_home");
  const int frames = static_cast<int>(seconds * 60);
  // The offsets spread the sounds out. In 20 s (1200 frames) there are 17 taps, 4 tab changes, 2
  // unlocks and 1 close.
  for (int f = 0; f < frames; ++f) {
    if (f % 72 == 36) GameAudio::Play("ui_tap", 1);
    if (f % 300 == 150) GameAudio::Play("ui_tab", 1);
    if (f % 600 == 420) GameAudio::Play("unlock", 1);
    if (f % 900 == 800) GameAudio::Play("ui_close", 1);
    recorder.Frame(Phase::Menu);
  }
}

}  // namespace

bool Render(const Options& options, Result& result, std::string& error) {
  Engine::TestHost::Options hostOptions;
  hostOptions.content = options.content;
  Engine::TestHost host(hostOptions);
  Engine::Log::SetEchoToStderr(false);
  std::vector<std::filesystem::path> folders(options.audioFolders.begin(), options.audioFolders.end());
  Engine::AudioClips::SetSearchFolders(folders);
  Data::GameContent content;
  std::vector<std::string> problems;
  if (!Data::LoadGameContent(content, problems)) {
    error = "the content in " + options.content + " cannot be loaded" + (problems.empty() ? "" : ": " + problems[0]);
    return false;
  }
  const Data::StageData* stage = content.stages->Find(options.stage);
  if (!stage) {
    error = "no stage " + std::to_string(options.stage);
    return false;
  }
  // Decoded on the spot, so the mix never depends on a worker's timing.
  AudioMixer mixer(AudioMixer::Options{.worker = false});
  Engine::AudioDevice::Set(&mixer);
  // Declared after the mixer and so destroyed before it: on every return the device pointer is
  // cleared while the mixer still exists.
  struct Unset {
    ~Unset() { Engine::AudioDevice::Set(nullptr); }
  } unset;
  if (!GameAudio::Instance() || !GameAudio::Instance()->Catalog()) {
    error = "there is no sound catalogue";
    return false;
  }

  Recorder recorder(host, mixer, !options.wav.empty());
  PlayMenus(recorder, options.menuSeconds);

  // The counters run on from the menus, so the battle's share is the difference of two snapshots.
  // The second is taken before the jingle, which keeps that out as well.
  const auto before = mixer.GetStats();
  Battle::BattleSimulation sim(*content.battle, *stage, options.seed, Battle::HeroBonuses{});
  Tools::ScriptedPlayer player(content, options.strategy, options.level, 0);
  // Nothing below calls this object; it has to be there before the first step and live through the
  // loop for the battle's events to become sounds.
  const Battle::BattleSounds sounds(sim);
  // As the battle screen does when it opens.
  if (stage->HasBoss()) {
    GameAudio::Music("bgm_boss");
    GameAudio::Play("boss_appear", 1);
  } else {
    GameAudio::Music("bgm_battle");
  }
  // Command, step, then record, so each recorded frame follows the simulation step that gave rise
  // to its sounds. The time limit ends a battle nobody wins.
  while (sim.Result() == Battle::BattleResult::InProgress && sim.Elapsed() < options.giveUpSeconds) {
    player.Command(sim);
    sim.Step(Frame);
    recorder.Frame(Phase::Battle);
  }
  const auto after = mixer.GetStats();
  const Battle::BattleResult outcome = sim.Result();
  if (outcome != Battle::BattleResult::InProgress)
    GameAudio::Jingle(outcome == Battle::BattleResult::Victory ? "jingle_victory" : "jingle_defeat");
  // 780 frames, recorded even when an undecided battle plays no jingle. They reach the peaks, the
  // loudest window and the WAV, but not the phase medians.
  for (int f = 0; f < static_cast<int>(JingleSeconds * 60); ++f) recorder.Frame(Phase::Tail);

  // Clears whatever the caller's object held; the failures above leave it untouched.
  result = Result{};
  result.stage = stage->Label();
  result.outcome = outcome == Battle::BattleResult::Victory  ? "Victory"
                   : outcome == Battle::BattleResult::Defeat ? "Defeat"
                                                             : "Undecided";
  result.battleSeconds = sim.Elapsed();
  result.plays = after.plays - before.plays;
  result.steals = after.steals - before.steals;
  recorder.Fill(result);
  if (!options.wav.empty()) {
    ClipIo::Pcm pcm;
    pcm.rate = MixRate;
    pcm.channels = MixChannels;
    pcm.samples = recorder.Wav();
    if (!ClipIo::WriteWav(options.wav, pcm)) {
      error = "cannot write " + options.wav;
      return false;
    }
  }
  Engine::Log::SetEchoToStderr(true);
  return true;
}

std::string Table(const std::vector<Result>& results) {
  std::string out =
      "| stage | outcome | battle s | full-scale samples | true peak dBTP | loudest 3 s LUFS | effects over music LU "
      "| menus LUFS | battle LUFS | battle over menus LU | effects played | voice steals |\n"
      "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const Result& r : results) {
    // snprintf cuts an overlong row short instead of overrunning the buffer. The row's twelve
    // columns must match the header's; 3 steals in 40 plays print as "3 (7.5 %)".
    char row[512];
    std::snprintf(row, sizeof row,
                  "| %s | %s | %.1f | %lld | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %d | %d (%.1f %%) |\n",
                  r.stage.c_str(), r.outcome.c_str(), static_cast<double>(r.battleSeconds),
                  static_cast<long long>(r.fullScaleSamples), r.truePeakDb, r.loudest3sLufs, r.medianEffectsOverMusic,
                  r.menuMedianLufs, r.battleMedianLufs, r.BattleOverMenu(), r.plays, r.steals, r.StealPercent());
    out += row;
  }
  return out;
}

}  // namespace Velmora::Ossward::MixRender
