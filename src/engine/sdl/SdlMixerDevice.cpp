/*
 * Plays clips on SDL_mixer channels and falls back to a silent device when audio cannot open.
 * Start gives each playback a fresh voice id and writes it into the channel's slot; SetVolume,
 * Stop and IsPlaying look that id up again, so an id whose channel has been taken over has no
 * effect. Decoded files stay cached by path until the destructor.
 */
#include "engine/sdl/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Engine {
namespace {

// Scales 0..1 to the mixer's 0..128, so 0.5 gives 64; the negated comparison also turns NaN into
// 0.
int MixVolume(float volume, bool muted) {
  if (muted || !(volume > 0)) return 0;
  return volume >= 1 ? MIX_MAX_VOLUME : static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<IAudioDevice> SdlMixerDevice::OpenOrSilent() {
  std::unique_ptr<IAudioDevice> device;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); the game runs silent");
  } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("Audio: the mixer did not open (") + Mix_GetError() + "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    // OGG support is optional: without it OGG clips fail to load one by one.
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(Channels);
    device.reset(new SdlMixerDevice());
  }
  if (!device) device = std::make_unique<SilentAudioDevice>();
  AudioDevice::Set(device.get());
  return device;
}

SdlMixerDevice::~SdlMixerDevice() {
  // Uninstalled only if still current, so a device set later stays in place.
  if (&AudioDevice::Current() == this) AudioDevice::Set(nullptr);
  // Channels stop before the chunks they read from are freed.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : m_Chunks)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerDevice::ChunkFor(const AudioClip& clip) {
  if (clip.Path().empty()) return nullptr;
  auto it = m_Chunks.find(clip.Path());
  if (it != m_Chunks.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(clip.Path().c_str());
  if (!chunk) Log::Warning("Audio: cannot decode " + clip.Path() + " (" + Mix_GetError() + ")");
  m_Chunks.emplace(clip.Path(), chunk);
  return chunk;
}

int SdlMixerDevice::ChannelOf(VoiceId voice) const {
  // 0 marks a channel without a voice, so searching for it would match an idle channel.
  if (voice == 0) return -1;
  for (int c = 0; c < Channels; ++c)
    if (m_ChannelVoice[static_cast<std::size_t>(c)] == voice) return c;
  return -1;
}

VoiceId SdlMixerDevice::Start(const AudioClip& clip, bool loop, float volume, bool muted) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  // The channel gets its volume before it starts: set afterwards, the
  // mixer may already have mixed a buffer at the channel's old volume.
  const int free = Mix_GroupAvailable(-1);
  // With no channel free the sound is dropped; 0 is the id that the other methods ignore.
  if (free < 0 || free >= Channels) return 0;
  Mix_Volume(free, MixVolume(volume, muted));
  const int channel = Mix_PlayChannel(free, chunk, loop ? -1 : 0);
  if (channel != free) {
    if (channel >= 0) Mix_HaltChannel(channel);
    return 0;
  }
  const VoiceId id = m_Next++;
  // A channel that finished on its own is taken over; the old voice id no
  // longer controls it.
  m_ChannelVoice[static_cast<std::size_t>(channel)] = id;
  return id;
}

void SdlMixerDevice::SetVolume(VoiceId voice, float volume, bool muted) {
  if (const int c = ChannelOf(voice); c >= 0) Mix_Volume(c, MixVolume(volume, muted));
}

void SdlMixerDevice::Stop(VoiceId voice) {
  if (const int c = ChannelOf(voice); c >= 0) {
    Mix_HaltChannel(c);
    m_ChannelVoice[static_cast<std::size_t>(c)] = 0;
  }
}

bool SdlMixerDevice::IsPlaying(VoiceId voice) {
  // A voice that ended on its own keeps its slot until Start reuses the channel, so the mixer is
  // asked as well.
  const int c = ChannelOf(voice);
  return c >= 0 && Mix_Playing(c) != 0;
}

}  // namespace Velmora::Ossward::Engine
