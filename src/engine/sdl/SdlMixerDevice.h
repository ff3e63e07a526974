#pragma once
// Playback through SDL's audio output: the engine's own mixer (voices on a
// music and an effects bus, then the true-peak limiter) runs on SDL's audio
// thread, which fills each buffer the output asks for. Effects are decoded
// ahead on the mixer's worker and music streams from its Ogg, so starting a
// sound never decodes on the game's thread. WAV and OGG.

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace Velmora::Ossward::Engine {

class SdlMixerDevice final : public AudioMixer {
 public:
  // Frames per buffer: 23 ms at 44.1 kHz.
  static constexpr int BufferFrames = 1024;

  // The mixer on SDL's output, or a silent device (with one log line) when
  // no audio output opens. Either way the result is installed as the
  // current device; keep it alive while the game runs.
  static std::unique_ptr<IAudioDevice> OpenOrSilent();

  ~SdlMixerDevice() override;
  SdlMixerDevice(const SdlMixerDevice&) = delete;
  SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

 private:
  SdlMixerDevice() = default;
  static void Fill(void* self, unsigned char* stream, int bytes);

  unsigned m_Output = 0;     // SDL_AudioDeviceID
  std::vector<float> m_Mix;  // one buffer of the float mix, made 16-bit for SDL
};

}  // namespace Velmora::Ossward::Engine
