#include "engine/sdl/SdlMixerDevice.h"

#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/audio/ClipDecoder.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Engine {

std::unique_ptr<IAudioDevice> SdlMixerDevice::OpenOrSilent() {
  std::unique_ptr<IAudioDevice> device;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); the game runs silent");
  } else {
    std::unique_ptr<SdlMixerDevice> mixer(new SdlMixerDevice());
    SDL_AudioSpec want{};
    want.freq = MixRate;
    // 16-bit output: what sound cards and the tools that record the game
    // expect; the mix itself is floats, limited under full scale.
    want.format = AUDIO_S16SYS;
    want.channels = MixChannels;
    want.samples = BufferFrames;
    want.callback = &SdlMixerDevice::Fill;
    want.userdata = mixer.get();
    // SDL converts to whatever the output really takes, so the buffers are
    // always 44.1 kHz stereo 16-bit.
    SDL_AudioSpec got{};
    mixer->m_Output = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    mixer->m_Mix.resize(static_cast<std::size_t>(got.samples) * MixChannels);
    if (mixer->m_Output == 0) {
      Log::Warning(std::string("Audio: the output did not open (") + SDL_GetError() + "); the game runs silent");
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      SDL_PauseAudioDevice(mixer->m_Output, 0);
      device = std::move(mixer);
    }
  }
  if (!device) device = std::make_unique<SilentAudioDevice>();
  AudioDevice::Set(device.get());
  return device;
}

SdlMixerDevice::~SdlMixerDevice() {
  if (&AudioDevice::Current() == this) AudioDevice::Set(nullptr);
  // The audio thread must stop calling into the mixer before it goes.
  SDL_CloseAudioDevice(m_Output);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerDevice::Fill(void* self, unsigned char* stream, int bytes) {
  auto& mixer = *static_cast<SdlMixerDevice*>(self);
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * MixChannels);
  // Sized when the output opened; SDL keeps to that buffer size.
  if (mixer.m_Mix.size() < frames * MixChannels) mixer.m_Mix.resize(frames * MixChannels);
  mixer.Render(mixer.m_Mix.data(), frames);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  for (std::size_t i = 0; i < frames * MixChannels; ++i) out[i] = ToInt16(mixer.m_Mix[i]);
}

}  // namespace Velmora::Ossward::Engine
