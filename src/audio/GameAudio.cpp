/*
 * Plays sound effects through a fixed pool of sources and cross-fades music between two more, all
 * on one object that is made on first use and kept across screen loads. The static calls reach it
 * through Instance() and do nothing when that gives null. Effect ids are looked up in the sound
 * catalog, and an unknown one is silent. Setup must finish before the object is used, since it
 * creates the sources and subscribes to the settings. Each frame then preloads clips if the audio
 * device changed, moves the fade on and voices the latest button press.
 */
#include "audio/GameAudio.h"

#include "audio/GameSettings.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace Velmora::Ossward::Audio {

using Engine::AudioSource;

// The least number of seconds between two starts of the same effect; ids not listed here use
// DefaultGap.
const std::vector<std::pair<std::string, float>>& GameAudio::Gaps() {
  static const std::vector<std::pair<std::string, float>> gaps = {
      {"hit_melee", 0.08f}, {"hit_blade", 0.08f},    {"arrow_shot", 0.1f}, {"arrow_hit", 0.1f},
      {"enemy_die", 0.12f}, {"skeleton_die", 0.12f}, {"base_hit", 0.5f},   {"hero_hurt", 0.4f},
      {"wail", 0.5f},       {"splash", 0.15f},       {"mana_deny", 0.3f},  {"ui_error", 0.3f},
  };
  return gaps;
}

float GameAudio::GapFor(std::string_view id) {
  for (const auto& [name, gap] : Gaps())
    if (name == id) return gap;
  return DefaultGap;
}

GameAudio* GameAudio::Instance() {
  if (GameAudio* live = s_Instance.Get()) return live;
  // No new object is made once the game is quitting, so callers must accept null.
  if (Engine::Application::QuitRequested()) return nullptr;
  auto* go = Engine::GameObject::Create(ObjectName);
  Engine::Objects::KeepAcrossLoads(go);
  auto* player = go->AddComponent<GameAudio>();
  // Set up here rather than in Awake, which waits while a screen is being
  // built: the caller gets a player that can play at once.
  player->Setup();
  s_Instance = player;
  return player;
}

void GameAudio::Play(std::string_view id, float volume) {
  if (GameAudio* p = Instance()) p->PlayEffect(id, volume);
}

void GameAudio::Music(std::optional<std::string_view> id) {
  if (GameAudio* p = Instance()) p->SwitchMusic(id);
}

void GameAudio::Jingle(std::string_view id) {
  if (GameAudio* p = Instance()) {
    p->SwitchMusic(std::nullopt);
    p->PlayEffect(id, 1);
  }
}

// Chooses by the button's object name, so renaming a button can change its sound. Tab_Shop gives
// ui_tab, while CloseButton must match in full: CloseButton2 gives ui_tap.
std::string_view GameAudio::ClickSound(std::string_view name) {
  if (name.starts_with("Tab_") || name.starts_with("Page_") || name.ends_with("Tab") || name.ends_with("Page"))
    return "ui_tab";
  if (name == "CloseButton") return "ui_close";
  return "ui_tap";
}

void GameAudio::Setup() {
  m_Catalog = SoundCatalog::Resource();
  auto& owner = Owner();
  for (int i = 0; i < Voices; ++i) m_Voices.push_back(owner.AddComponent<AudioSource>());
  for (AudioSource** music : {&m_Music, &m_Fading}) {
    *music = owner.AddComponent<AudioSource>();
    (*music)->SetLoop(true);
    (*music)->SetVolume(0);
  }
  // The handler captures this, so OnDestroy has to disconnect it before the object goes away.
  m_SettingsConnection = GameSettings::Changed.Connect([this] { ApplySettings(); });
  ApplySettings();
  PreloadClips();
}

void GameAudio::PreloadClips() {
  // Called every frame, but goes further only when the device generation differs from the one last
  // preloaded for.
  if (!m_Catalog || m_PreloadedFor == Engine::AudioDevice::Generation()) return;
  m_PreloadedFor = Engine::AudioDevice::Generation();
  auto& device = Engine::AudioDevice::Current();
  for (const auto& entry : m_Catalog->sounds)
    if (entry.clip) device.Preload(*entry.clip);
}

// Mutes instead of stopping or changing volume, so a fade in progress keeps its levels while the
// sound is off.
void GameAudio::ApplySettings() {
  const bool musicOn = GameSettings::MusicOn();
  const bool soundOn = GameSettings::SoundOn();
  if (m_Music) m_Music->SetMute(!musicOn);
  if (m_Fading) m_Fading->SetMute(!musicOn);
  for (AudioSource* v : m_Voices) v->SetMute(!soundOn);
}

void GameAudio::PlayEffect(std::string_view id, float volume) {
  if (!m_Catalog || m_Voices.empty()) return;
  const SoundCatalog::Entry* entry = m_Catalog->Find(id);
  if (!entry) return;
  const double now = Engine::Time::UnscaledTime();
  auto last = m_LastPlayed.find(id);
  // A refused request leaves the stored time alone, so a steady stream still sounds. With a gap of
  // 0.08 and requests at 0, 0.05 and 0.10 seconds, the first and third play.
  if (last != m_LastPlayed.end() && now - last->second < GapFor(id)) return;
  if (last == m_LastPlayed.end()) {
    m_LastPlayed.emplace(std::string(id), now);
  } else {
    last->second = now;
  }
  // The first idle voice, else the least recently started one is cut off.
  std::size_t pick = 0;
  // The list is kept in order of starting, oldest first, so pick = 0 is the right voice to cut
  // when none is idle.
  for (std::size_t i = 0; i < m_Voices.size(); ++i) {
    if (!m_Voices[i]->IsPlaying()) {
      pick = i;
      break;
    }
  }
  AudioSource* voice = m_Voices[pick];
  // Moving the chosen voice to the back is what keeps that order.
  m_Voices.erase(m_Voices.begin() + static_cast<std::ptrdiff_t>(pick));
  m_Voices.push_back(voice);
  voice->SetClip(entry->clip);
  voice->SetVolume(entry->volume * volume);
  voice->SetPitch(1);
  voice->Play();
}

void GameAudio::SwitchMusic(std::optional<std::string_view> id) {
  if (!m_Music || !m_Fading) return;
  // True when both are empty or both name the same track, so asking again for the current music
  // does not restart it.
  const bool same = id.has_value() == m_MusicId.has_value() && (!id || *id == *m_MusicId);
  if (same) return;
  m_MusicId = id ? std::optional<std::string>(std::string(*id)) : std::nullopt;
  // The playing source becomes the one fading out. The other may still be fading from an earlier
  // switch; it is stopped and reused for the new track.
  std::swap(m_Music, m_Fading);
  m_Fade = 0;
  m_Music->Stop();
  m_Music->SetClip(nullptr);
  // With no id the new source stays empty, but m_Fade was reset, so the old track still fades out.
  if (!id || !m_Catalog) return;
  if (const SoundCatalog::Entry* entry = m_Catalog->Find(*id)) {
    m_Music->SetClip(entry->clip);
    m_Music->SetVolume(0);
    m_Music->SetLoop(true);
    m_Music->Play();
  }
}

void GameAudio::Update() {
  PreloadClips();
  StepFade(Engine::Time::UnscaledDeltaTime());
  PlayClickSound();
}

// At m_Fade = 0.25 the new track is at a quarter of its target and the old one is held to at most
// 0.75 of MusicVolume. An old track already at half of MusicVolume therefore starts to drop only
// once m_Fade passes 0.5.
void GameAudio::StepFade(float unscaledDelta) {
  if (m_Fade >= 1 || !m_Music || !m_Fading) return;
  m_Fade += unscaledDelta / FadeSeconds;
  if (m_Fade > 1) m_Fade = 1;
  float target = MusicVolume;
  if (m_Catalog && m_MusicId)
    if (const SoundCatalog::Entry* entry = m_Catalog->Find(*m_MusicId)) target = MusicVolume * entry->volume;
  m_Music->SetVolume(target * m_Fade);
  const float down = MusicVolume * (1 - m_Fade);
  // Never up: a half-faded source keeps fading from where it is.
  m_Fading->SetVolume(m_Fading->Volume() < down ? m_Fading->Volume() : down);
  if (m_Fade >= 1) m_Fading->Stop();
}

void GameAudio::PlayClickSound() {
  // Read from the record of the selection, not the object: a tap whose press
  // and release came in one frame may already have destroyed or disabled
  // its button (a popup's close button, a claim that rebuilds its window).
  auto& events = Engine::EventSystem::Current();
  const auto made = events.TakeSelectionMade();
  // Runs every frame, whether or not the press leads to a sound.
  events.SetSelected(nullptr);
  if (made && made->interactableButton) PlayEffect(ClickSound(made->name), 1);
}

void GameAudio::OnDestroy() { m_SettingsConnection.Disconnect(); }

}  // namespace Velmora::Ossward::Audio
