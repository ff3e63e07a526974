/*
 * Declares a view that lives in two phases: Create and repeated Sync calls while the combatant
 * fights, then Die, after which Update ends with the object destroying itself. Once Create
 * returns, exactly one of m_Rig and m_Body is set, and that choice decides which branch the
 * drawing code takes. The combatant and the catalogue are borrowed through const pointers.
 */
#pragma once
// The drawn body of one combatant: a rig from the art catalogue or, without
// one, a flat-coloured rectangle; with pop-in, hit flash, squash or shake,
// lunge, status tints and overlays, the hidden transparency, a health bar,
// the enemy base's damage stages and a death fade. It follows the
// simulation and never changes it.

#include <string_view>

#include "battle/Combatant.h"
#include "battle_screen/CharacterRig.h"
#include "data/ArtCatalog.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace Velmora::Ossward::Battle {

class CombatantView final : public Engine::Behaviour {
 public:
  // Simulation X is divided by this to get world units: 250 becomes 2.5.
  static constexpr float PixelsPerUnit = 100;
  static constexpr float BarHeight = 0.08f;
  static constexpr float BarGap = 0.15f;
  static constexpr float HiddenAlpha = 0.3f;
  static constexpr float PopSeconds = 0.18f;
  static constexpr float FlashSeconds = 0.1f;
  // Also the length of the shake, which shares the countdown.
  static constexpr float SquashSeconds = 0.14f;
  static constexpr float SquashAmount = 0.18f;
  static constexpr float ShakeDistance = 0.06f;
  static constexpr float LungeSeconds = 0.16f;
  static constexpr float LungeDistance = 0.18f;
  static constexpr float DeathSeconds = 0.35f;
  // A rigged body falls over backwards about its feet, then fades where it lies.
  static constexpr float FallSeconds = 0.6f;
  static constexpr float FallAngle = 82;
  static constexpr float BarOutline = 0.025f;
  // Added to m_Order, so a Kingdom overlay reaches 2949 at most and stays under the health bar.
  static constexpr int OverlayOrder = 50;

  static constexpr Engine::Color BarBack{0.16f, 0.12f, 0.18f, 1};
  static constexpr Engine::Color BarFrame{0.07f, 0.05f, 0.09f, 1};
  static constexpr Engine::Color BarShine{1, 1, 1, 0.35f};
  static constexpr Engine::Color UndeadBar{0.45f, 0.90f, 0.55f, 1};
  static constexpr Engine::Color KingdomBar{0.95f, 0.35f, 0.30f, 1};
  static constexpr Engine::Color FrozenTint{0.55f, 0.80f, 1.00f, 1};
  static constexpr Engine::Color StunnedTint{1.00f, 0.95f, 0.45f, 1};
  static constexpr Engine::Color PoisonTint{0.55f, 0.95f, 0.35f, 1};
  static constexpr Engine::Color FlowerTint{1.00f, 0.60f, 0.85f, 1};
  static constexpr Engine::Color HitTint{1.00f, 0.55f, 0.50f, 1};
  // Indexed by damage stage: above half health, above a quarter, and the rest.
  static constexpr std::string_view BaseStages[3] = {"enemy_base_100", "enemy_base_50", "enemy_base_25"};

  static CombatantView* Create(const Combatant& combatant, Engine::Transform* parent, float groundY,
                               const Data::ArtCatalog* art);

  // Advances the timers by the frame's delta time, so a second call in one frame would play the
  // effects twice as fast.
  void Sync();
  void Hit();
  void Lunge();
  void Cast();
  void Die();

  const Combatant& GetCombatant() const { return *m_Combatant; }
  Engine::Color BaseColor() const { return m_BaseColor; }
  // Full size in world units, without the momentary squash or pop-in.
  Engine::Vector2 Size() const { return m_Size; }
  bool HasArt() const { return m_Rig != nullptr; }
  Engine::Vector3 Top() const;
  Engine::Vector3 Center() const;

  // Read-outs for tests and the benchmark.
  CharacterRig* Rig() const { return m_Rig; }
  Engine::SpriteRenderer* Body() const { return m_Body; }
  Engine::Transform* HpBack() const { return m_HpBack; }
  Engine::Transform* HpFill() const { return m_HpFill; }
  Engine::Transform* HpFrame() const { return m_HpFrame; }
  Engine::Transform* HpShine() const { return m_HpShine; }
  int Order() const { return m_Order; }
  int BaseStage() const { return m_BaseStage; }
  bool ShakesOnHit() const { return m_ShakeOnHit; }
  // True from Die onwards, as the clock is negative only before it.
  bool Dying() const { return m_DeathAge >= 0; }

  static Engine::Color Lerp(Engine::Color a, Engine::Color b, float t);
  static float EaseOutBack(float u);

 protected:
  void Update() override;

 private:
  CharacterRig* BuildRig(int stage);
  void Animate(float dt);
  void RefreshStatus();
  void ShowOverlay(Engine::SpriteRenderer*& overlay, std::string_view sprite, bool shown, Engine::Vector3 position,
                   float scale, float angle);
  // Adds a child rectangle and returns its transform; pass renderer to get the sprite renderer as
  // well, for recolouring later.
  Engine::Transform* Quad(std::string_view name, Engine::Vector3 position, Engine::Vector2 size, Engine::Color color,
                          int order, Engine::SpriteRenderer** renderer = nullptr);

  // Not owned; it is read on every Sync and still needed for the side during a rig's fall.
  const Combatant* m_Combatant = nullptr;
  const Data::ArtCatalog* m_Art = nullptr;
  Engine::SpriteRenderer* m_Body = nullptr;
  CharacterRig* m_Rig = nullptr;
  int m_Order = 0;
  // Changes only when the new stage's rig was really built, so a failed swap is noticed and
  // retried.
  int m_BaseStage = 0;
  // Tints the rectangle only; with a rig it is a lightened colour handed out by BaseColor().
  Engine::Color m_BaseColor;
  Engine::Vector2 m_Size;
  // The four bar parts are created together, so they are either all set or all null.
  Engine::Transform* m_HpBack = nullptr;
  Engine::Transform* m_HpFill = nullptr;
  Engine::Transform* m_HpFrame = nullptr;
  Engine::Transform* m_HpShine = nullptr;
  float m_BarWidth = 0;
  float m_GroundY = 0;
  // X at the last Animate, from which the walked distance is taken.
  float m_LastX = 0;
  bool m_ShakeOnHit = false;
  // Seconds since creation, counting up; pop-in is over once it reaches PopSeconds.
  float m_Age = 0;
  // This and the next two hold seconds left, stopping at 0, which means no effect.
  float m_Flash = 0;
  float m_Squash = 0;
  float m_Lunge = 0;
  // Negative while alive, otherwise seconds since Die.
  float m_DeathAge = -1;
  // The overlays stay null until their status is first shown, and only a rigged view uses them.
  Engine::SpriteRenderer* m_Stars = nullptr;
  Engine::SpriteRenderer* m_Ice = nullptr;
  Engine::SpriteRenderer* m_Bubbles = nullptr;
  Engine::SpriteRenderer* m_Flower = nullptr;
};

}  // namespace Velmora::Ossward::Battle
