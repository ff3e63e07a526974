#pragma once
// Playback through SDL2_mixer: one mixer channel per live source. Music is
// an ordinary looping chunk on its own channel too, because the mixer's
// single music stream cannot cross-fade. WAV and OGG.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace Velmora::Ossward::Engine {

class SdlMixerDevice final : public IAudioDevice {
 public:
  static constexpr int Channels = 16;

  // The mixer device, or a silent one (with one log line) when no audio
  // output opens. Either way the result is installed as the current device;
  // keep it alive while the game runs.
  static std::unique_ptr<IAudioDevice> OpenOrSilent();

  ~SdlMixerDevice() override;
  SdlMixerDevice(const SdlMixerDevice&) = delete;
  SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

  VoiceId Start(const AudioClip& clip, bool loop, float volume, bool muted) override;
  void SetVolume(VoiceId voice, float volume, bool muted) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) override;

 private:
  SdlMixerDevice() = default;
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int ChannelOf(VoiceId voice) const;

  std::map<std::string, Mix_Chunk*> m_Chunks;  // by file; null: failed, not retried
  std::vector<VoiceId> m_ChannelVoice = std::vector<VoiceId>(Channels, 0);
  VoiceId m_Next = 1;
};

}  // namespace Velmora::Ossward::Engine
