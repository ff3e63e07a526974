#pragma once
// Where sources play: the engine's mixer on SDL's output in the game (and
// offline in the mix tool), a fake on the virtual clock in tests, a silent
// device when no audio output opens.

#include <cstdint>

namespace Velmora::Ossward::Engine {

class AudioClip;

using VoiceId = std::uint64_t;  // 0: none

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  // A muted voice plays on at volume 0. Returns 0 when nothing could start.
  virtual VoiceId Start(const AudioClip& clip, bool loop, float volume, bool muted) = 0;
  virtual void SetVolume(VoiceId voice, float volume, bool muted) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) = 0;
  // Gets the clip ready ahead of its first play, off the caller's thread
  // where the device decodes at all.
  virtual void Preload(const AudioClip&) {}
};

// Plays nothing; every voice reads as stopped.
class SilentAudioDevice final : public IAudioDevice {
 public:
  VoiceId Start(const AudioClip&, bool, float, bool) override { return 0; }
  void SetVolume(VoiceId, float, bool) override {}
  void Stop(VoiceId) override {}
  bool IsPlaying(VoiceId) override { return false; }
};

namespace AudioDevice {

// The silent device until one is set. The caller keeps ownership and must
// set another (or null, for silence) before destroying it.
IAudioDevice& Current();
void Set(IAudioDevice* device);
// Changes with every Set, so that sources drop voices of an earlier device.
std::uint64_t Generation();

}  // namespace AudioDevice
}  // namespace Velmora::Ossward::Engine
