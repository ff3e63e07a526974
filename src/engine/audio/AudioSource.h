#pragma once
// A playing voice on an object. The source keeps its own settings and tells
// the device when they change; muting sends volume 0 and never stops the
// voice, so unmuting is heard where the sound has got to. Nothing plays on
// creation. Disabling or destroying the source stops its voice.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace Velmora::Ossward::Engine {

class AudioSource : public Behaviour {
 public:
  ~AudioSource() override;

  void SetClip(const AudioClip* clip) { m_Clip = clip; }
  const AudioClip* Clip() const { return m_Clip; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  float Volume() const { return m_Volume; }
  // Only 1 is honoured; the value is kept for callers that read it back.
  void SetPitch(float pitch) { m_Pitch = pitch; }
  float Pitch() const { return m_Pitch; }
  // Applies from the next Play.
  void SetLoop(bool loop) { m_Loop = loop; }
  bool Loop() const { return m_Loop; }
  void SetMute(bool mute);
  bool Mute() const { return m_Mute; }

  // From the beginning, restarting a voice that is already playing. Without
  // a clip it only stops.
  void Play();
  void Stop();
  bool IsPlaying() const;

 protected:
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  bool VoiceLive() const;

  const AudioClip* m_Clip = nullptr;
  float m_Volume = 1;
  float m_Pitch = 1;
  bool m_Loop = false;
  bool m_Mute = false;
  VoiceId m_Voice = 0;
  std::uint64_t m_Generation = 0;  // of the device the voice started on
};

}  // namespace Velmora::Ossward::Engine
