/*
 * Turns started clips into one limited stereo mix. Start gives a voice its cached samples, a
 * pending decode or a stream to open. Decoded voices go to m_Incoming at once, streamed ones when
 * OpenStream has opened them. Render moves them into m_Active, adds each to its bus and drops
 * those that have ended. The caller, worker and audio threads meet in the atomics of Shared and in
 * the queue, cache and job lists. Each list has its own mutex, and no method takes one of the
 * three while it holds another.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Engine {
namespace {

// An amplitude factor, hence 20 and not 10: 0 dB gives 1, -3 dB about 0.708.
float FromDb(float db) { return std::pow(10.0f, db / 20); }

// Goes by the name alone, in any letter case; ClipStream::Open looks at the content later.
bool EndsWithOgg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char of a non-ASCII path can have.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ogg";
}

}  // namespace

// What the caller's thread and the audio thread both see of a voice.
struct AudioMixer::Shared {
  std::string path;
  bool loop = false;
  // Kept as asked; MixVoice clamps it to 0..1 when it reads it.
  std::atomic<float> volume{1};
  std::atomic<bool> muted{false};
  std::atomic<bool> stopped{false};   // asked to stop
  // Set by Stop, by a failed OpenStream, and by Render when the sound runs out. Start uses it to
  // clear m_Live.
  std::atomic<bool> finished{false};  // nothing more will sound
};

// A voice as the audio thread plays it.
struct AudioMixer::Playing {
  std::shared_ptr<Shared> shared;
  // While both pcm and stream are null the voice waits for its decode, and Render asks ReadyPcm
  // again in every block.
  std::shared_ptr<const PcmData> pcm;  // a decoded clip, or
  std::unique_ptr<ClipStream> stream;  // a streamed one
  bool streamed = false;
  std::size_t at = 0;  // next frame of pcm
  float gain = -1;     // applied at the end of the last block; < 0 before the first
};

AudioMixer::AudioMixer() : AudioMixer(Options{}) {}

AudioMixer::AudioMixer(Options options) : m_Options(options), m_Leveler(MixRate), m_Limiter(MixRate) {
  // Started in the body, when every member is constructed, since WorkerLoop uses the mutexes and
  // the job list straight away.
  if (m_Options.worker) m_Worker = std::thread([this] { WorkerLoop(); });
}

AudioMixer::~AudioMixer() {
  if (m_Worker.joinable()) {
    {
      const std::lock_guard lock(m_JobMutex);
      // Set under the mutex so that the worker cannot test its wait condition, miss the change and
      // then sleep through the notification.
      m_Quit = true;
    }
    m_JobReady.notify_all();
    // A job in hand is finished first; jobs still queued are dropped.
    m_Worker.join();
  }
}

bool AudioMixer::Streams(const AudioClip& clip, bool loop) const {
  // A 2 s Ogg streams when looped and is decoded whole when played once; a 20 s Ogg streams either
  // way; a WAV never streams.
  return (loop || clip.LengthSeconds() > StreamAboveSeconds) && EndsWithOgg(clip.Path());
}

VoiceId AudioMixer::Start(const AudioClip& clip, bool loop, float volume, bool muted) {
  FlushWarnings();
  if (clip.Path().empty()) return 0;
  auto voice = std::make_shared<Playing>();
  voice->streamed = Streams(clip, loop);
  if (!voice->streamed) {
    bool claimed = false;
    {
      const std::lock_guard lock(m_CacheMutex);
      // Inserting the entry, which begins as Loading, claims the decode. Whoever finds it there
      // already must not queue a second one for the same path.
      auto [it, added] = m_Cache.try_emplace(clip.Path());
      claimed = added;
      if (it->second.state == CacheEntry::State::Failed) return 0;
      if (it->second.state == CacheEntry::State::Ready) {
        voice->pcm = it->second.pcm;
        it->second.lastUse = ++m_UseClock;
      }
    }
    if (!voice->pcm) {
      if (claimed)
        Enqueue(Job{clip.Path(), nullptr}, true);
      else
        Expedite(clip.Path());
      // Without a worker, Enqueue has already decoded the clip on this thread, so samples missing
      // now mean that it failed.
      if (!m_Options.worker) {
        bool failed = false;
        voice->pcm = ReadyPcm(clip.Path(), failed);
        if (!voice->pcm) {
          FlushWarnings();
          return 0;
        }
      }
    }
  }
  // Voices that ended by themselves leave m_Live here, before the count, so they take no place
  // from new ones.
  std::erase_if(m_Live, [](const auto& entry) { return entry.second->finished.load(); });
  // The audio thread's work stays bounded whatever the callers ask.
  if (m_Live.size() >= MaxVoices) return 0;
  auto shared = std::make_shared<Shared>();
  shared->path = clip.Path();
  shared->loop = loop;
  shared->volume = volume;
  shared->muted = muted;
  voice->shared = shared;
  if (voice->streamed) {
    // Needs voice->shared set above, because OpenStream reads the path and loop flag from it.
    Enqueue(Job{{}, voice}, true);
    // Without a worker a failed open is known at this point, and the start is refused without
    // being counted.
    if (shared->finished) {
      FlushWarnings();
      return 0;
    }
  } else {
    const std::lock_guard lock(m_QueueMutex);
    // Queued even without samples; Render keeps it silent until the decode is ready.
    m_Incoming.push_back(voice);
  }
  if (!loop) ++m_Stats.plays;
  // Ids count up and are not reused, so an old id finds nothing in m_Live and does no harm to a
  // later voice.
  const VoiceId id = m_Next++;
  m_Live.emplace(id, std::move(shared));
  return id;
}

// Only stores the wish: MixVoice picks it up in its next block and ramps to it. An id no longer in
// m_Live is ignored.
void AudioMixer::SetVolume(VoiceId voice, float volume, bool muted) {
  if (auto it = m_Live.find(voice); it != m_Live.end()) {
    it->second->volume = volume;
    it->second->muted = muted;
  }
}

void AudioMixer::Stop(VoiceId voice) {
  FlushWarnings();
  auto it = m_Live.find(voice);
  if (it == m_Live.end()) return;
  Shared& s = *it->second;
  // Must come before finished is set below, or no stop would count as a steal.
  if (!s.loop && !s.finished) ++m_Stats.steals;
  s.stopped = true;
  s.finished = true;
  // The Playing object holds its own reference to Shared, so the audio thread can still read the
  // flags after this.
  m_Live.erase(it);
}

// True also for a voice that still waits for its decode or its stream.
bool AudioMixer::IsPlaying(VoiceId voice) {
  FlushWarnings();
  auto it = m_Live.find(voice);
  return it != m_Live.end() && !it->second->finished;
}

void AudioMixer::Preload(const AudioClip& clip) {
  if (clip.Path().empty() || Streams(clip, false)) return;
  {
    const std::lock_guard lock(m_CacheMutex);
    // An entry in any state is enough to leave: the clip is loading, ready or known to fail.
    if (!m_Cache.try_emplace(clip.Path()).second) return;
  }
  Enqueue(Job{clip.Path(), nullptr}, false);
}

// Urgent jobs go to the front: with preloads A and B waiting, a start of C makes the order C, A,
// B. Without a worker the job runs here, before the call returns.
void AudioMixer::Enqueue(Job job, bool urgent) {
  if (!m_Options.worker) {
    if (job.opening)
      OpenStream(job.opening);
    else
      DecodeInto(job.path);
    return;
  }
  {
    const std::lock_guard lock(m_JobMutex);
    if (urgent)
      m_Jobs.push_front(std::move(job));
    else
      m_Jobs.push_back(std::move(job));
  }
  m_JobReady.notify_one();
}

void AudioMixer::Expedite(const std::string& path) {
  const std::lock_guard lock(m_JobMutex);
  auto queued = std::find_if(m_Jobs.begin(), m_Jobs.end(), [&](const Job& j) { return !j.opening && j.path == path; });
  // Not queued: the worker has it in hand already.
  if (queued == m_Jobs.end() || queued == m_Jobs.begin()) return;
  // Moved out before the erase, which invalidates the iterator.
  Job job = std::move(*queued);
  m_Jobs.erase(queued);
  m_Jobs.push_front(std::move(job));
}

void AudioMixer::WorkerLoop() {
  std::unique_lock lock(m_JobMutex);
  for (;;) {
    m_JobReady.wait(lock, [this] { return m_Quit || !m_Jobs.empty(); });
    if (m_Quit) return;
    Job job = std::move(m_Jobs.front());
    m_Jobs.pop_front();
    // Counts the job that has left the queue but is not done, so WaitForLoads does not return in
    // the middle of a decode.
    ++m_Busy;
    // The work runs unlocked, so callers can queue further jobs meanwhile.
    lock.unlock();
    if (job.opening)
      OpenStream(job.opening);
    else
      DecodeInto(job.path);
    // Lets go of the voice before locking again; if this was the last reference, its stream is
    // closed outside the mutex.
    job = Job{};
    lock.lock();
    --m_Busy;
    if (m_Jobs.empty() && m_Busy == 0) m_JobsDone.notify_all();
  }
}

void AudioMixer::WaitForLoads() {
  if (!m_Options.worker) return;
  std::unique_lock lock(m_JobMutex);
  m_JobsDone.wait(lock, [this] { return m_Jobs.empty() && m_Busy == 0; });
}

// Decodes without holding m_CacheMutex, so the audio thread's ReadyPcm does not wait for a whole
// decode. The state is therefore looked at both before and after.
void AudioMixer::DecodeInto(const std::string& path) {
  {
    const std::lock_guard lock(m_CacheMutex);
    auto it = m_Cache.find(path);
    if (it != m_Cache.end() && it->second.state != CacheEntry::State::Loading) return;
  }
  auto pcm = std::make_shared<PcmData>();
  std::string error;
  const bool ok = DecodeClip(path, *pcm, error);
  {
    const std::lock_guard lock(m_CacheMutex);
    CacheEntry& entry = m_Cache[path];
    entry.lastUse = ++m_UseClock;
    // Samples already filed stay, and their bytes are not counted twice.
    if (entry.state == CacheEntry::State::Ready) return;
    if (ok) {
      entry.state = CacheEntry::State::Ready;
      // Must precede the move below, which leaves pcm null.
      m_CacheBytes += pcm->Bytes();
      entry.pcm = std::move(pcm);
      EvictOverBudget();
    } else {
      // A failed entry is never evicted, so the clip is not decoded again and later starts return
      // 0.
      entry.state = CacheEntry::State::Failed;
    }
  }
  if (!ok) Warn(path, error);
}

// The caller holds m_CacheMutex. With a budget of 16 MB and clips of 8, 6 and a new 5 MB, the
// total of 19 drops the 8 MB clip if it was used longest ago, leaving 11. Loading and failed
// entries are passed over, as they hold no samples.
void AudioMixer::EvictOverBudget() {
  while (m_CacheBytes > m_Options.cacheBytes) {
    auto oldest = m_Cache.end();
    std::uint64_t newest = 0;
    for (auto it = m_Cache.begin(); it != m_Cache.end(); ++it) {
      if (it->second.state != CacheEntry::State::Ready) continue;
      newest = std::max(newest, it->second.lastUse);
      if (oldest == m_Cache.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    // The clip just decoded stays even when it alone is over the budget.
    if (oldest == m_Cache.end() || oldest->second.lastUse == newest) return;
    m_CacheBytes -= oldest->second.pcm->Bytes();
    m_Cache.erase(oldest);
  }
}

// Null with failed false means still loading, ask again; null with failed true means the samples
// will not come to this voice.
std::shared_ptr<const PcmData> AudioMixer::ReadyPcm(const std::string& path, bool& failed) {
  const std::lock_guard lock(m_CacheMutex);
  auto it = m_Cache.find(path);
  // Gone from the cache while the voice waited: it stays silent.
  failed = it == m_Cache.end() || it->second.state == CacheEntry::State::Failed;
  if (failed || it->second.state != CacheEntry::State::Ready) return nullptr;
  it->second.lastUse = ++m_UseClock;
  return it->second.pcm;
}

void AudioMixer::OpenStream(const std::shared_ptr<Playing>& voice) {
  // Stopped while it waited in the queue: the file need not be opened.
  if (voice->shared->stopped) return;
  std::string error;
  voice->stream = ClipStream::Open(voice->shared->path, voice->shared->loop, error);
  if (!voice->stream) {
    voice->shared->finished = true;
    Warn(voice->shared->path, error);
    return;
  }
  const std::lock_guard lock(m_QueueMutex);
  // A streamed voice is queued only with its stream set, so Render never takes it for one waiting
  // on the cache.
  m_Incoming.push_back(voice);
}

void AudioMixer::Warn(const std::string& path, const std::string& reason) {
  const std::lock_guard lock(m_QueueMutex);
  m_Warnings.push_back(path + "\n" + reason);
  m_HaveWarnings = true;
}

void AudioMixer::FlushWarnings() {
  // Only a cheap hint, so relaxed order is enough: the texts are read under the mutex, and a
  // warning missed now is found by a later call.
  if (!m_HaveWarnings.load(std::memory_order_relaxed)) return;
  std::vector<std::string> warnings;
  {
    const std::lock_guard lock(m_QueueMutex);
    // Swapped out so that the log is written without the mutex the audio thread needs.
    warnings.swap(m_Warnings);
    m_HaveWarnings = false;
  }
  for (const std::string& w : warnings) {
    const auto cut = w.find('\n');
    const std::string path = w.substr(0, cut);
    // One warning for a path, even if a later one gives another reason.
    if (m_Warned.insert(path).second) Log::Warning("Audio: " + path + " " + w.substr(cut + 1) + "; it stays silent");
  }
}

AudioMixer::Stats AudioMixer::GetStats() const { return m_Stats; }

std::size_t AudioMixer::CachedBytes() const {
  const std::lock_guard lock(m_CacheMutex);
  return m_CacheBytes;
}

void AudioMixer::KeepBuses(std::vector<float>* music, std::vector<float>* effects) {
  m_KeepMusic = music;
  m_KeepEffects = effects;
}

// Adds the voice to the bus and returns the frames it gave. Fewer than asked tells Render that the
// sound has ended.
std::size_t AudioMixer::MixVoice(Playing& v, float* bus, std::size_t frames) {
  const Shared& s = *v.shared;
  // A stopped voice goes quiet over a few milliseconds instead of at once:
  // a sound cut off in full swing would click.
  const bool stopping = s.stopped;
  if (stopping) frames = std::min<std::size_t>(frames, StopFadeFrames);
  const float target = s.muted || stopping ? 0.0f : std::clamp(s.volume.load(), 0.0f, 1.0f);
  // The first block starts at the voice's volume; later changes ramp over a
  // block, so a fade never steps audibly.
  const float from = v.gain < 0 ? target : v.gain;
  // The gain this block ends on is where the next block's ramp begins.
  v.gain = target;
  if (v.stream) return v.stream->MixInto(bus, frames, from, target);
  const PcmData& pcm = *v.pcm;
  const std::size_t total = pcm.Frames();
  if (total == 0) return 0;
  const float slope = (target - from) / static_cast<float>(frames);
  constexpr float scale = 1.0f / 32768.0f;
  std::size_t done = 0;
  while (done < frames) {
    if (v.at >= total) {
      if (!s.loop) break;
      // A loop wraps inside the block, so there is no gap at the seam.
      v.at = 0;
    }
    // As far as the block or the clip goes, whichever ends first: at frame 900 of 1000 with 256
    // wanted, a loop takes 100 frames and then 156 from the start.
    const std::size_t run = std::min(frames - done, total - v.at);
    const std::int16_t* src = pcm.samples.data() + v.at * MixChannels;
    float* dst = bus + done * MixChannels;
    for (std::size_t i = 0; i < run; ++i) {
      // Counted from the start of the block, not of the run, so the ramp goes on smoothly across a
      // loop's seam.
      const float g = (from + slope * static_cast<float>(done + i)) * scale;
      dst[i * 2] += static_cast<float>(src[i * 2]) * g;
      dst[i * 2 + 1] += static_cast<float>(src[i * 2 + 1]) * g;
    }
    done += run;
    v.at += run;
  }
  return done;
}

void AudioMixer::Render(float* out, std::size_t frames) {
  {
    const std::lock_guard lock(m_QueueMutex);
    // Taken over in one short lock; the mixing below runs without it.
    for (auto& v : m_Incoming) m_Active.push_back(std::move(v));
    m_Incoming.clear();
  }
  const std::size_t samples = frames * MixChannels;
  m_Music.assign(samples, 0.0f);
  m_Effects.assign(samples, 0.0f);
  for (auto& v : m_Active) {
    Shared& s = *v->shared;
    if (s.stopped) {
      // Only a voice that was sounding needs its fade-out.
      if (v->gain > 0 && (v->stream || v->pcm)) MixVoice(*v, s.loop ? m_Music.data() : m_Effects.data(), frames);
      continue;
    }
    if (!v->stream && !v->pcm) {
      bool failed = false;
      v->pcm = ReadyPcm(s.path, failed);
      if (failed) s.finished = true;
      // A waiting voice keeps its position and its unset gain, so it starts from its first frame
      // at full volume, not part way in.
      if (!v->pcm) continue;
    }
    const std::size_t mixed = MixVoice(*v, s.loop ? m_Music.data() : m_Effects.data(), frames);
    if (mixed < frames) {
      if (v->stream && v->stream->Failed()) Warn(s.path, v->stream->Error());
      s.finished = true;
    }
  }
  std::erase_if(m_Active, [](const std::shared_ptr<Playing>& v) { return v->shared->stopped || v->shared->finished; });

  static const float musicGain = FromDb(MusicBusDb);
  static const float effectsGain = FromDb(EffectsBusDb);
  for (std::size_t i = 0; i < samples; ++i) {
    m_Music[i] *= musicGain;
    m_Effects[i] *= effectsGain;
  }
  // After the bus gain, so the leveler's threshold applies to the effects as already lowered. The
  // copies for KeepBuses below include its work.
  m_Leveler.Process(m_Effects.data(), frames);
  for (std::size_t i = 0; i < samples; ++i) out[i] = m_Music[i] + m_Effects[i];
  if (m_KeepMusic) m_KeepMusic->insert(m_KeepMusic->end(), m_Music.begin(), m_Music.end());
  if (m_KeepEffects) m_KeepEffects->insert(m_KeepEffects->end(), m_Effects.begin(), m_Effects.end());
  m_Limiter.Process(out, frames);
}

}  // namespace Velmora::Ossward::Engine
