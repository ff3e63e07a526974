#pragma once
// The one audio player of the game, on its own object "GameAudio" that
// survives screen loads. Effects play by id on a pool of voices with a
// minimum replay gap per id; music cross-fades between two looping sources;
// every interactable button that becomes the interface's selection gets its
// click sound. Gaps and fades run on unscaled time, so a paused battle does
// not freeze them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundCatalog.h"
#include "common/Event.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Velmora::Ossward::Audio {

class GameAudio final : public Engine::Behaviour {
 public:
  static constexpr const char* ObjectName = "GameAudio";
  static constexpr const char* CatalogResource = SoundCatalog::ResourceName;
  static constexpr int Voices = 10;
  static constexpr float MusicVolume = 0.55f;
  static constexpr float FadeSeconds = 0.6f;
  static constexpr float DefaultGap = 0.05f;

  // Minimum replay gap per id, in the order authored.
  static const std::vector<std::pair<std::string, float>>& Gaps();
  static float GapFor(std::string_view id);

  // The player, made when first asked for; null only while the application
  // is quitting, so that nothing re-creates it during the final teardown.
  static GameAudio* Instance();
  static void Ensure() { Instance(); }
  static void Play(std::string_view id, float volume = 1);
  // nullopt: no music (fades the current one out).
  static void Music(std::optional<std::string_view> id);
  // Fades the music out, then plays the jingle as an effect.
  static void Jingle(std::string_view id);
  // The click sound a button gets by its name.
  static std::string_view ClickSound(std::string_view buttonName);

  void PlayEffect(std::string_view id, float volume);
  void SwitchMusic(std::optional<std::string_view> id);
  void ApplySettings();

  // For tests and diagnostics.
  const std::vector<Engine::AudioSource*>& VoiceSources() const { return m_Voices; }
  Engine::AudioSource* MusicSource() const { return m_Music; }
  Engine::AudioSource* FadingSource() const { return m_Fading; }
  const std::optional<std::string>& MusicId() const { return m_MusicId; }
  float FadeProgress() const { return m_Fade; }
  const SoundCatalog* Catalog() const { return m_Catalog; }
  // Tests point the player at a catalogue of their own.
  void SetCatalog(const SoundCatalog* catalog) {
    m_Catalog = catalog;
    m_PreloadedFor = 0;
  }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Setup();
  void StepFade(float unscaledDelta);
  void PlayClickSound();
  // Hands every catalogued clip to the device to decode ahead, once per
  // device, so that no first play waits on a decode.
  void PreloadClips();

  static inline Engine::Ref<GameAudio> s_Instance;

  const SoundCatalog* m_Catalog = nullptr;
  std::vector<Engine::AudioSource*> m_Voices;  // least recently started first
  std::map<std::string, double, std::less<>> m_LastPlayed;
  Engine::AudioSource* m_Music = nullptr;
  Engine::AudioSource* m_Fading = nullptr;
  std::optional<std::string> m_MusicId;
  float m_Fade = 1;
  std::uint64_t m_PreloadedFor = 0;  // the device generation the clips went to
  ScopedConnection m_SettingsConnection;
};

}  // namespace Velmora::Ossward::Audio
