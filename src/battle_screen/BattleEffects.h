#pragma once
// The battle's floating numbers, short-lived sprite particles and camera
// shake. Everything is pooled: number texts and particle renderers are
// reused, never destroyed during a battle. All timing is scaled, so a pause
// freezes numbers, particles and the shake.

#include <cstdint>
#include <optional>
#include <span>
#include <stack>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/text/FontAsset.h"

namespace Velmora::Ossward::Battle {

class BattleEffects final : public Engine::Behaviour {
 public:
  // Selects the branch of UpdateParticle that moves, scales and fades the particle.
  enum class Motion { Burst = 0, Streak = 1, Debris = 2, Sprite = 3, Projectile = 4 };

  struct Popup {
    Engine::WorldText* text = nullptr;
    Engine::Vector3 start;
    float age = 0.75f;
    float scale = 1;
    Engine::Vector3 origin;  // the spot it was asked for, before the spread and the climb
    std::int64_t value = 0;
    bool heal = false;
  };
  // One record serves each motion: velocity is read by Debris and Sprite, ground by Debris, grow
  // by Sprite, and from, to and arc by Projectile. The others leave those fields at their
  // defaults.
  struct Particle {
    Engine::SpriteRenderer* sprite = nullptr;
    Motion motion = Motion::Burst;
    Engine::Color color;
    Engine::Vector2 size;
    Engine::Vector2 velocity;
    // Degrees per second. For a projectile, zero makes it follow its path.
    float spin = 0;
    float age = 0;
    float life = 0;
    float ground = 0;
    float grow = 0;
    Engine::Vector3 from;
    Engine::Vector3 to;
    float arc = 0;
  };

  static constexpr int MaxNumbers = 40;
  static constexpr float NumberSeconds = 0.75f;
  static constexpr float NumberRise = 0.7f;
  static constexpr float NumberFontSize = 4;
  static constexpr float NumberSpread = 0.15f;
  static constexpr float NumberLine = 0.4f;
  static constexpr float NumberOverlapWidth = 0.6f;
  // How far apart two numbers' lines must be to be read apart.
  static constexpr float NumberHeight = 0.36f;
  static constexpr float NumberFreshSeconds = 0.25f;
  static constexpr int MaxNumberLines = 4;
  // A number of the same colour at the same spot within this long of a
  // showing one adds to it, so a body hit by many at once shows one sum.
  static constexpr float NumberMergeSeconds = 0.25f;
  static constexpr float NumberSameSpot = 0.05f;
  static constexpr float NumberPopScale = 1.6f;
  static constexpr float NumberPopSeconds = 0.12f;
  // Above EffectOrder, so numbers are drawn over particles.
  static constexpr int NumberOrder = 4100;
  static constexpr int EffectOrder = 4000;
  static constexpr float BurstSeconds = 0.25f;
  static constexpr float StreakSeconds = 0.18f;
  static constexpr float DebrisSeconds = 0.6f;
  static constexpr float ShardSeconds = 0.84f;
  static constexpr float Gravity = -14;
  static constexpr float MaxShake = 0.3f;
  static constexpr float ShakeDecay = 1.8f;
  static constexpr float ShakeFrequency = 22;
  static constexpr float PopSeconds = 0.08f;

  // `numberMaterial` is the numbers' outline, when given.
  static BattleEffects* Create(Engine::Transform* parent, const Engine::FontAsset* font,
                               std::optional<Engine::TextOutline> numberMaterial, float groundY);

  void Number(Engine::Vector3 position, float value, Engine::Color color, float scale, bool heal);
  void Shake(float amount);
  Engine::Vector3 ShakeOffset() const { return m_ShakeOffset; }
  void Burst(Engine::Vector3 position, float diameter, Engine::Color color);
  void Streak(Engine::Vector3 from, Engine::Vector3 to, float thickness, Engine::Color color);
  void Debris(Engine::Vector3 position, Engine::Color color, int count, float size, std::optional<float> ground);
  void Shards(std::span<const Engine::Sprite* const> sprites, Engine::Vector3 position, int count,
              std::optional<float> ground);
  void Sprite(const Engine::Sprite* sprite, Engine::Vector3 position, float life, float scale, Engine::Vector2 velocity,
              float spin, bool flip, float grow, float angle);
  void Projectile(const Engine::Sprite* sprite, Engine::Vector3 from, Engine::Vector3 to, float seconds, float arc,
                  float spin);
  // A sprite stretched to cover `size` world units (a spell's stretch of field),
  // tinted, with the motion of `Sprite`.
  void Area(const Engine::Sprite* sprite, Engine::Vector3 position, Engine::Vector2 size, Engine::Color color,
            float life, Engine::Vector2 velocity, float grow);

  // Read-outs for tests.
  const std::vector<Popup>& Popups() const { return m_Popups; }
  // The order is not stable: an expired particle's place is filled by the last one.
  const std::vector<Particle>& Particles() const { return m_Particles; }
  std::size_t FreeSprites() const { return m_FreeSprites.size(); }
  float Trauma() const { return m_Trauma; }
  float GroundY() const { return m_GroundY; }

 protected:
  void Update() override;

 private:
  Particle& Spawn(Motion motion, Engine::Vector3 position, Engine::Vector2 size, Engine::Color color,
                  Engine::Vector2 velocity, float spin, float life, const Engine::Sprite* sprite);
  void UpdatePopup(Popup& popup, float dt);
  void UpdateParticle(Particle& particle, float dt);
  Engine::WorldText* MakeNumberText();
  void SeparateNumbers();

  std::vector<Popup> m_Popups;
  std::vector<std::size_t> m_NumberOrder;  // reused: the showing numbers, lowest first
  std::vector<Particle> m_Particles;
  // Holds inactive renderers only; a renderer is either here or in one live particle.
  std::stack<Engine::SpriteRenderer*, std::vector<Engine::SpriteRenderer*>> m_FreeSprites;
  const Engine::FontAsset* m_Font = nullptr;
  std::optional<Engine::TextOutline> m_NumberMaterial;
  float m_GroundY = 0;
  // Moves only once MaxNumbers popups exist and none has expired.
  int m_NextPopup = 0;
  // Kept within 0 and 1 by the cap in Shake and the floor in Update.
  float m_Trauma = 0;
  float m_NoiseSeed = 0;
  Engine::Vector3 m_ShakeOffset;
};

}  // namespace Velmora::Ossward::Battle
