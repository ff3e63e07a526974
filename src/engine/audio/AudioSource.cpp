/*
 * Forwards settings to the current device only while its voice belongs to that device; VoiceLive
 * compares generations, so an id from an earlier device is never sent to a new one.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

namespace Velmora::Ossward::Engine {

AudioSource::~AudioSource() { Stop(); }

bool AudioSource::VoiceLive() const { return m_Voice != 0 && m_Generation == AudioDevice::Generation(); }

void AudioSource::SetVolume(float volume) {
  // NaN would pass both comparisons below unchanged, so it is turned into 0 first.
  if (std::isnan(volume)) volume = 0;
  m_Volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  if (VoiceLive()) AudioDevice::Current().SetVolume(m_Voice, m_Volume, m_Mute);
}

void AudioSource::SetMute(bool mute) {
  m_Mute = mute;
  if (VoiceLive()) AudioDevice::Current().SetVolume(m_Voice, m_Volume, m_Mute);
}

void AudioSource::Play() {
  Stop();
  if (!m_Clip) return;
  m_Voice = AudioDevice::Current().Start(*m_Clip, m_Loop, m_Volume, m_Mute);
  m_Generation = AudioDevice::Generation();
}

void AudioSource::Stop() {
  if (VoiceLive()) AudioDevice::Current().Stop(m_Voice);
  m_Voice = 0;
}

bool AudioSource::IsPlaying() const { return VoiceLive() && AudioDevice::Current().IsPlaying(m_Voice); }

}  // namespace Velmora::Ossward::Engine
