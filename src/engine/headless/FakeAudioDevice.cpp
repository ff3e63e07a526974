/*
 * Playback is computed on demand: Start records a start time and length, and IsPlaying compares
 * them with the clock when asked. Playing and ForgetFinished both rely on that test, while the
 * start log is kept apart from the voice table.
 */
#include "engine/headless/FakeAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace Velmora::Ossward::Engine {

FakeAudioDevice::FakeAudioDevice() { AudioDevice::Set(this); }

FakeAudioDevice::~FakeAudioDevice() {
  // A device installed later stays current when this one goes away.
  if (&AudioDevice::Current() == this) AudioDevice::Set(nullptr);
}

double FakeAudioDevice::Now() const { return Time::RealtimeSinceStartup(); }

VoiceId FakeAudioDevice::Start(const AudioClip& clip, bool loop, float volume, bool muted) {
  const VoiceId id = m_Next++;
  Voice v;
  v.clip = clip.Name();
  v.volume = volume;
  v.loop = loop;
  v.mute = muted;
  v.started = Now();
  // A clip reporting 0 seconds gets the default, so its voice still plays for a while.
  v.length = clip.LengthSeconds() > 0 ? clip.LengthSeconds() : m_DefaultLength;
  m_Voices[id] = v;
  m_Log.push_back({clip.Name(), volume, loop, muted, v.started, id});
  return id;
}

void FakeAudioDevice::Preload(const AudioClip& clip) { m_Preloaded.push_back(clip.Name()); }

void FakeAudioDevice::SetVolume(VoiceId voice, float volume, bool muted) {
  if (auto it = m_Voices.find(voice); it != m_Voices.end()) {
    it->second.volume = volume;
    it->second.mute = muted;
  }
}

void FakeAudioDevice::Stop(VoiceId voice) {
  // The entry stays, so Find still returns it until ForgetFinished.
  if (auto it = m_Voices.find(voice); it != m_Voices.end()) it->second.stopped = true;
}

bool FakeAudioDevice::IsPlaying(VoiceId voice) {
  auto it = m_Voices.find(voice);
  if (it == m_Voices.end()) return false;
  const Voice& v = it->second;
  // A 2-second voice started at 10 plays at 11.9 but not at 12; a looping one ends only through
  // Stop.
  return !v.stopped && (v.loop || Now() - v.started < v.length);
}

const FakeAudioDevice::Voice* FakeAudioDevice::Find(VoiceId voice) const {
  auto it = m_Voices.find(voice);
  return it == m_Voices.end() ? nullptr : &it->second;
}

void FakeAudioDevice::ForgetFinished() {
  // Pointers from Find or Playing to the erased voices dangle afterwards.
  std::erase_if(m_Voices, [this](const auto& entry) { return !IsPlaying(entry.first); });
}

std::vector<const FakeAudioDevice::Voice*> FakeAudioDevice::Playing() {
  std::vector<const Voice*> out;
  // Ids count up and the map sorts by id, which gives start order.
  for (auto& [id, v] : m_Voices)
    if (IsPlaying(id)) out.push_back(&v);
  return out;
}

}  // namespace Velmora::Ossward::Engine
