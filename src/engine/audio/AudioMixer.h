#pragma once
// The engine's own mixing stage, under every real audio output: voices are
// summed on two buses (music: the looping voices; effects: the rest), each
// bus at its own gain, the effects through the bus leveler, and the sum
// goes through the true-peak limiter. The
// SDL device runs Render on SDL's audio thread; the offline mix tool calls
// it itself, so both hear exactly the same mix.
//
// Nothing here decodes on the caller's thread. Effects are decoded whole on
// a worker thread, as soon as they are preloaded, into a cache bounded by
// bytes (least recently used go first; a playing voice keeps its samples).
// Music and other long clips are streamed from their Ogg on the audio
// thread, opened on the worker. A voice asked for before its samples are
// ready starts when they are. A clip that cannot be decoded gives one
// warning naming its file and stays silent; a stream that fails while
// playing stops that voice alone.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/BusLeveler.h"
#include "engine/audio/ClipDecoder.h"
#include "engine/audio/PeakLimiter.h"

namespace Velmora::Ossward::Engine {

class AudioMixer : public IAudioDevice {
 public:
  // The buses' levels: music as authored, effects lower and then levelled,
  // so that the two sum with headroom and the limiter only shaves the rare
  // crowded peak.
  static constexpr float MusicBusDb = 0.0f;
  static constexpr float EffectsBusDb = -3.0f;
  // Decoded effects kept at most (16-bit stereo: about 95 s of sound).
  static constexpr std::size_t DefaultCacheBytes = 16u << 20;
  // Clips longer than this are streamed even when they play once.
  static constexpr float StreamAboveSeconds = 15.0f;
  // Voices sounding at once at most; a start beyond them is refused (0).
  static constexpr std::size_t MaxVoices = 32;
  // A voice stopped while it sounds fades out over this (3 ms).
  static constexpr std::size_t StopFadeFrames = 128;

  struct Options {
    // False: decode and open streams on the calling thread (the offline
    // tool, whose mix must not depend on a worker's timing).
    bool worker = true;
    std::size_t cacheBytes = DefaultCacheBytes;
  };
  struct Stats {
    int plays = 0;   // one-shot voices started
    int steals = 0;  // one-shot voices stopped while still sounding
  };

  AudioMixer();
  explicit AudioMixer(Options options);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  VoiceId Start(const AudioClip& clip, bool loop, float volume, bool muted) override;
  void SetVolume(VoiceId voice, float volume, bool muted) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) override;
  void Preload(const AudioClip& clip) override;

  // The next frames of the mix, interleaved stereo at MixRate, limited.
  // Called from one thread at a time (the audio thread).
  void Render(float* out, std::size_t frames);
  // Where Render also copies each bus before the limiter (at bus gain), for
  // measuring; null stops it.
  void KeepBuses(std::vector<float>* music, std::vector<float>* effects);

  Stats GetStats() const;
  // Bytes of decoded samples held by the cache now.
  std::size_t CachedBytes() const;
  // Blocks until the worker has nothing left to do (tests, benchmarks).
  void WaitForLoads();
  // Warnings from the worker and audio threads go to the log here, on the
  // caller's thread; every other call does it too.
  void FlushWarnings();

 private:
  struct Shared;
  struct Playing;
  struct CacheEntry {
    enum class State { Loading, Ready, Failed } state = State::Loading;
    std::shared_ptr<const PcmData> pcm;
    std::uint64_t lastUse = 0;
  };
  struct Job {
    std::string path;                  // a decode, or
    std::shared_ptr<Playing> opening;  // a stream to open for this voice
  };

  bool Streams(const AudioClip& clip, bool loop) const;
  // Decodes (unless already done) and files the result; any thread.
  void DecodeInto(const std::string& path);
  void OpenStream(const std::shared_ptr<Playing>& voice);
  void Enqueue(Job job, bool urgent);
  // Moves a queued decode to the front.
  void Expedite(const std::string& path);
  void WorkerLoop();
  void Warn(const std::string& path, const std::string& reason);
  // The cache entry of a path, under m_CacheMutex.
  std::shared_ptr<const PcmData> ReadyPcm(const std::string& path, bool& failed);
  void EvictOverBudget();
  std::size_t MixVoice(Playing& v, float* bus, std::size_t frames);

  Options m_Options;

  // Caller's thread only.
  std::unordered_map<VoiceId, std::shared_ptr<Shared>> m_Live;
  VoiceId m_Next = 1;
  std::set<std::string> m_Warned;

  // Voices handed from the caller (and the worker) to the audio thread.
  mutable std::mutex m_QueueMutex;
  std::vector<std::shared_ptr<Playing>> m_Incoming;
  std::vector<std::string> m_Warnings;  // "path\nreason"
  std::atomic<bool> m_HaveWarnings{false};
  Stats m_Stats;

  // Audio thread only.
  std::vector<std::shared_ptr<Playing>> m_Active;
  std::vector<float> m_Music, m_Effects;
  std::vector<float>* m_KeepMusic = nullptr;
  std::vector<float>* m_KeepEffects = nullptr;
  BusLeveler m_Leveler;
  PeakLimiter m_Limiter;

  mutable std::mutex m_CacheMutex;
  std::map<std::string, CacheEntry> m_Cache;
  std::size_t m_CacheBytes = 0;
  std::uint64_t m_UseClock = 0;

  std::mutex m_JobMutex;
  std::condition_variable m_JobReady;
  std::condition_variable m_JobsDone;
  std::deque<Job> m_Jobs;
  int m_Busy = 0;
  bool m_Quit = false;
  std::thread m_Worker;
};

}  // namespace Velmora::Ossward::Engine
