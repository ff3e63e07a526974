#include "engine/sdl/SdlMixerDevice.h"

#include <SDL.h>

#include <string>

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
    want.format = AUDIO_F32SYS;
    want.channels = MixChannels;
    want.samples = BufferFrames;
    want.callback = &SdlMixerDevice::Fill;
    want.userdata = mixer.get();
    // SDL converts to whatever the output really takes, so the mix is
    // always 44.1 kHz stereo floats.
    SDL_AudioSpec got{};
    mixer->m_Output = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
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
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * MixChannels);
  static_cast<SdlMixerDevice*>(self)->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace Velmora::Ossward::Engine
