#pragma once
// An audio device for tests: voices "play" on the virtual real clock for
// the clip's length (its WAV length, else DefaultLength) and every start is
// logged. Installs itself as the current device for its lifetime.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Velmora::Ossward::Engine {

class FakeAudioDevice final : public IAudioDevice {
 public:
  struct Start {
    std::string clip;
    float volume;
    bool loop;
    bool mute;
    double realTime;
    VoiceId voice;
  };
  struct Voice {
    std::string clip;
    float volume = 0;
    bool loop = false;
    bool mute = false;
    double started = 0;
    double length = 0;
    bool stopped = false;
  };

  FakeAudioDevice();
  ~FakeAudioDevice() override;
  FakeAudioDevice(const FakeAudioDevice&) = delete;
  FakeAudioDevice& operator=(const FakeAudioDevice&) = delete;

  VoiceId Start(const AudioClip& clip, bool loop, float volume, bool muted) override;
  void SetVolume(VoiceId voice, float volume, bool muted) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) override;
  void Preload(const AudioClip& clip) override;

  // Seconds a clip of unknown length plays.
  void SetDefaultLength(double seconds) { m_DefaultLength = seconds; }
  const std::vector<struct Start>& Log() const { return m_Log; }
  void ClearLog() { m_Log.clear(); }
  // The clips handed over ahead of their first play, in order.
  const std::vector<std::string>& Preloaded() const { return m_Preloaded; }
  // Drops voices that stopped or ran out, which Find then no longer knows: a
  // long run keeps only what still plays.
  void ForgetFinished();
  // Null for an id never started here.
  const Voice* Find(VoiceId voice) const;
  // Voices playing now, in start order.
  std::vector<const Voice*> Playing();

 private:
  double Now() const;

  std::vector<struct Start> m_Log;
  std::vector<std::string> m_Preloaded;
  std::map<VoiceId, Voice> m_Voices;
  VoiceId m_Next = 1;
  double m_DefaultLength = 1;
};

}  // namespace Velmora::Ossward::Engine
