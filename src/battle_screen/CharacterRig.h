#pragma once
// A combatant drawn from sprite parts and animated by code alone: walking,
// breathing, hovering, a strike, a casting arm, a rolling wheel and swaying
// cloth, each part's motion chosen by its name. Never mirrored: each side's
// art faces its own direction of travel, and the facing only flips the
// motions that have a direction.

#include <string>
#include <string_view>
#include <vector>

#include "data/ArtCatalog.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

namespace Velmora::Ossward::Battle {

class CharacterRig final : public Engine::Behaviour {
 public:
  // How a part moves, read from its name once when the part is added.
  enum class Motion : unsigned char {
    Still,
    Legs,
    LegFront,
    LegBack,
    HorseFront,
    HorseBack,
    PonyLegA,
    PonyLegB,
    ArmFront,
    ArmBack,
    CastArm,
    Head,
    Neck,
    Body,
    HorseHead,
    Tail,
    PonyTail,
    Cloth,
    WingFront,
    WingBack,
    Flag,
    Wheel,
    Aura
  };
  struct Joint {
    std::string name;
    Engine::Transform* node = nullptr;
    Engine::SpriteRenderer* renderer = nullptr;
    Motion motion = Motion::Still;
  };
  static Motion MotionFor(std::string_view partName);

  static constexpr float WalkRate = 11;
  static constexpr float WalkBob = 0.025f;
  static constexpr float BreathBob = 0.008f;
  static constexpr float FloatBob = 0.05f;
  static constexpr float AttackSeconds = 0.34f;
  static constexpr float CastSeconds = 0.5f;
  static constexpr float WheelRadius = 0.21f;
  static constexpr std::string_view CastArm = "arm_front_cast";

  // `art` resolves the parts' sprite names.
  static CharacterRig* Create(Engine::Transform* parent, float facing, int sortingOrder,
                              const std::vector<const Data::ArtCatalog::Rig*>& rigs, const Data::ArtCatalog* art);

  void Tick(float deltaTime, float moved, Engine::Vector2 offset, Engine::Vector2 scale);
  void Attack() { m_Attack = 0; }
  void Cast() { m_Cast = CastSeconds; }
  void SetColor(Engine::Color color);
  void SetVisible(bool visible);
  Engine::Rect Bounds() const { return m_Bounds; }
  int SortingOrder() const { return m_Group->SortingOrder(); }
  void SetSortingOrder(int order) { m_Group->SetSortingOrder(order); }
  const Joint* Find(std::string_view partName) const;

  // The strike's arm angle for a progress t (0 wind-up start, 1 done).
  static float StrikeCurve(float t);

  const std::vector<Joint>& Joints() const { return m_Joints; }
  Engine::Transform* Pose() const { return m_Pose; }
  bool Floats() const { return m_Floats; }
  float WalkBlend() const { return m_Walk; }
  float WalkPhase() const { return m_WalkPhase; }
  float Seed() const { return m_Seed; }
  // Tests pin the phase so that the breathing and sway are predictable.
  void SetSeed(float seed) { m_Seed = seed; }

 private:
  void AddJoint(const Data::ArtCatalog::Part& part, int orderOffset, const Data::ArtCatalog* art);
  float RotationFor(const Joint& joint, float g, float strike, float lean) const;

  std::vector<Joint> m_Joints;
  Engine::Transform* m_Pose = nullptr;
  Engine::SortingGroup* m_Group = nullptr;
  const Joint* m_ArmFront = nullptr;
  const Joint* m_ArmCast = nullptr;
  bool m_Floats = false;
  float m_Facing = 1;
  float m_Seed = 0;
  float m_Time = 0;
  float m_WalkPhase = 0;
  float m_Walk = 0;
  float m_Attack = 1;
  float m_Cast = 0;
  float m_Wheel = 0;
  Engine::Rect m_Bounds;
};

}  // namespace Velmora::Ossward::Battle
