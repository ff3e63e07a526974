// The game's sound where a player would feel it, on the real SDL device
// (SDL's "dummy" output, whose audio thread pulls the mix at the real pace)
// with the shipped catalogue and the clips the build rendered:
// - the main thread's longest frame at the first play of each track and
//   effect (the call and the frame it falls in), against what decoding the
//   clip whole there would cost;
// - the audio's resident memory once every screen was visited and every
//   clip played;
// - the audio thread's work for one 1024-frame buffer (23 ms of sound) in a
//   crowded moment: two music streams cross-fading and ten effects.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/GameAudio.h"
#include "audio/SoundCatalog.h"
#include "battle_screen/BattleScreen.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipDecoder.h"
#include "engine/core/Log.h"
#include "engine/headless/TestHost.h"
#include "engine/sdl/ResidentMemory.h"
#include "engine/sdl/SdlMixerDevice.h"
#include "progress/ProfileStore.h"
#include "progress/StageSelection.h"
#include "screens/RegisterScreens.h"
#include "screens/TitleMenu.h"

namespace {

using namespace Velmora::Ossward;
using Audio::GameAudio;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool IsMusic(const std::string& id) { return id.rfind("bgm_", 0) == 0; }

Engine::TestHost::Options QuietOptions() {
  Engine::Log::SetEchoToStderr(false);
  Progress::ProfileStore::Unload();
  Engine::TestHost::Options options;
  options.content = OSSWARD_CONTENT_DIR;
  return options;
}

std::unique_ptr<Engine::IAudioDevice> OpenDummyOutput() {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  return Engine::SdlMixerDevice::OpenOrSilent();
}

// Plays the id as the game would: music by switching to it, the rest as effects.
void PlayAsTheGame(const std::string& id) {
  if (IsMusic(id))
    GameAudio::Music(id);
  else
    GameAudio::Play(id, 1);
}

void BM_AudioFirstPlayHitch(benchmark::State& state) {
  double longest = 0, longestMusic = 0, creation = 0, wholeEffect = 0, wholeMusic = 0;
  for (auto _ : state) {
    Engine::TestHost host(QuietOptions());
    Engine::AudioClips::SetSearchFolders({});
    auto device = OpenDummyOutput();
    if (!dynamic_cast<Engine::SdlMixerDevice*>(device.get())) {
      state.SkipWithError("no SDL audio output");
      return;
    }
    // The player is made by the first screen; its clips go to the worker.
    auto start = Clock::now();
    GameAudio* player = GameAudio::Instance();
    creation = MsSince(start);
    if (!player || !player->Catalog()) {
      state.SkipWithError("no sound catalogue");
      return;
    }
    // At once, before the worker can have decoded much: a first play never
    // waits for its decode, whether it is done yet or not.
    for (const auto& entry : player->Catalog()->sounds) {
      start = Clock::now();
      PlayAsTheGame(entry.id);
      host.Step(1);
      const double ms = MsSince(start);
      longest = std::max(longest, ms);
      if (IsMusic(entry.id)) longestMusic = std::max(longestMusic, ms);
    }
    static_cast<Engine::SdlMixerDevice*>(device.get())->WaitForLoads();
    // What each first play cost when the clip was decoded whole right there.
    for (const auto& entry : player->Catalog()->sounds) {
      if (!entry.clip) continue;
      Engine::PcmData pcm;
      std::string error;
      start = Clock::now();
      Engine::DecodeClip(entry.clip->Path(), pcm, error);
      double& worst = IsMusic(entry.id) ? wholeMusic : wholeEffect;
      worst = std::max(worst, MsSince(start));
    }
    Engine::AudioDevice::Set(nullptr);
  }
  ::unsetenv("SDL_AUDIODRIVER");
  state.counters["longest_first_play_frame_ms"] = longest;
  state.counters["longest_first_music_frame_ms"] = longestMusic;
  state.counters["player_creation_ms"] = creation;
  state.counters["decode_whole_effect_ms"] = wholeEffect;
  state.counters["decode_whole_music_ms"] = wholeMusic;
}
BENCHMARK(BM_AudioFirstPlayHitch)->Iterations(1)->Unit(benchmark::kMillisecond);

// Bytes the allocator has handed out and not had back, in every arena; unlike
// the resident size it does not depend on what earlier benchmarks freed.
double HeapInUseMb() {
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMb() {
  ::malloc_trim(0);
  return static_cast<double>(Engine::ResidentKb()) / 1024.0;
}

void VisitEveryScreen(Engine::TestHost& host, const std::vector<std::string>& ids) {
  using UI::TitleMenu;
  for (std::string_view screen :
       {TitleMenu::TitleScene, TitleMenu::StageSelectScene, TitleMenu::ArmyScene, TitleMenu::HeroScene,
        TitleMenu::EquipmentScene, TitleMenu::ShopScene, TitleMenu::BattleScene}) {
    Progress::StageSelection::SetNumber(12);
    host.Boot(screen);
    // Every clip, ten at a time as the voices allow, each given a moment to sound.
    for (std::size_t i = 0; i < ids.size(); ++i) {
      PlayAsTheGame(ids[i]);
      if (i % 10 == 9) host.Step(3);
    }
    host.Step(30);
  }
}

void BM_AudioResidentMemory(benchmark::State& state) {
  double audioMb = 0, heapMb = 0, cacheMb = 0, totalMb = 0;
  for (auto _ : state) {
    Engine::TestHost host(QuietOptions());
    UI::RegisterAllScreens();
    Battle::RegisterBattleScreen();
    Engine::AudioClips::SetSearchFolders({});
    GameAudio* player = GameAudio::Instance();
    if (!player || !player->Catalog()) {
      state.SkipWithError("no sound catalogue");
      return;
    }
    std::vector<std::string> ids;
    for (const auto& entry : player->Catalog()->sounds) ids.push_back(entry.id);
    // Once silent, so that what the screens themselves keep is counted out.
    VisitEveryScreen(host, ids);
    const double before = ResidentMb();
    const double heapBefore = HeapInUseMb();
    auto device = OpenDummyOutput();
    auto* mixer = dynamic_cast<Engine::SdlMixerDevice*>(device.get());
    if (!mixer) {
      state.SkipWithError("no SDL audio output");
      return;
    }
    for (int round = 0; round < 2; ++round) {
      VisitEveryScreen(host, ids);
      mixer->WaitForLoads();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the streams under way
    }
    totalMb = ResidentMb();
    audioMb = totalMb - before;
    heapMb = HeapInUseMb() - heapBefore;
    cacheMb = static_cast<double>(mixer->CachedBytes()) / (1024.0 * 1024.0);
    Engine::AudioDevice::Set(nullptr);
    device.reset();
    Progress::ProfileStore::Unload();
  }
  ::unsetenv("SDL_AUDIODRIVER");
  // The resident growth reads true when this benchmark runs alone
  // (--benchmark_filter=AudioResident); the heap figure in any company.
  state.counters["audio_resident_MB"] = audioMb;
  state.counters["audio_heap_MB"] = heapMb;
  state.counters["decoded_cache_MB"] = cacheMb;
  state.counters["process_resident_MB"] = totalMb;
}
BENCHMARK(BM_AudioResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AudioMixBuffer(benchmark::State& state) {
  Engine::TestHost host(QuietOptions());
  Engine::AudioClips::SetSearchFolders({});
  const Engine::AudioClip* musicA = Engine::AudioClips::Load("bgm_battle.ogg");
  const Engine::AudioClip* musicB = Engine::AudioClips::Load("bgm_boss.ogg");
  std::vector<const Engine::AudioClip*> effects;
  for (const char* name : {"hit_melee.ogg", "hit_blade.ogg", "base_hit.ogg", "summon.ogg", "enemy_die.ogg",
                           "skeleton_die.ogg", "arrow_shot.ogg", "spell_big.ogg", "soul_bolt.ogg", "splash.ogg"})
    if (const auto* clip = Engine::AudioClips::Load(name)) effects.push_back(clip);
  if (!musicA || !musicB || effects.size() != 10) {
    state.SkipWithError("the rendered clips are missing");
    return;
  }
  Engine::AudioMixer mixer(Engine::AudioMixer::Options{.worker = false});
  mixer.Start(*musicA, true, 0.4f, false);
  mixer.Start(*musicB, true, 0.2f, false);
  std::vector<Engine::VoiceId> voices(effects.size(), 0);
  std::vector<float> out(Engine::SdlMixerDevice::BufferFrames * Engine::MixChannels);
  for (auto _ : state) {
    for (std::size_t i = 0; i < effects.size(); ++i)
      if (!mixer.IsPlaying(voices[i])) voices[i] = mixer.Start(*effects[i], false, 0.8f, false);
    mixer.Render(out.data(), Engine::SdlMixerDevice::BufferFrames);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_AudioMixBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
