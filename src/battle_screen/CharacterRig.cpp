/*
 * Turns art records into a tree of sprite joints and works out a fresh pose for them on each Tick.
 * Create builds the joints and keeps pointers to the arms that Tick swaps. After that Attack and
 * Cast only set a timer, and Tick advances the timers, moves the pose node and gives each joint
 * its angle from RotationFor. Angles come from clocks and blends, not from the joint's last angle,
 * so they cannot drift; only the wheel's angle is accumulated.
 */
#include "battle_screen/CharacterRig.h"

#include <algorithm>
#include <cmath>

#include "battle_screen/BattleArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/GlobalRandom.h"

namespace Velmora::Ossward::Battle {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// Smoothstep: the slope is zero at both ends, so the phases of StrikeCurve meet without a jerk.
// Input outside 0 to 1 is clamped.
float Smooth(float x) {
  x = x < 0 ? 0 : (x > 1 ? 1 : x);
  return x * x * (3 - 2 * x);
}

Engine::Rect Union(const Engine::Rect& a, const Engine::Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

CharacterRig* CharacterRig::Create(Engine::Transform* parent, float facing, int sortingOrder,
                                   const std::vector<const Data::ArtCatalog::Rig*>& rigs, const Data::ArtCatalog* art) {
  auto* go = Engine::GameObject::Create("Rig", parent);
  auto* rig = go->AddComponent<CharacterRig>();
  rig->m_Facing = facing;
  rig->m_Seed = 10 * Engine::GlobalRandom::Value();
  rig->m_Group = go->AddComponent<Engine::SortingGroup>();
  rig->m_Group->SetSortingOrder(sortingOrder);
  rig->m_Pose = &Engine::GameObject::Create("Pose", &go->GetTransform())->GetTransform();
  bool first = true;
  for (std::size_t i = 0; i < rigs.size(); ++i) {
    const Data::ArtCatalog::Rig* record = rigs[i];
    if (!record) continue;
    const Engine::Rect b{record->bounds.x, record->bounds.y, record->bounds.width, record->bounds.height};
    // The first record's bounds are taken as they stand; a union with the default rectangle could
    // stretch them to take in the origin.
    rig->m_Bounds = first ? b : Union(rig->m_Bounds, b);
    first = false;
    // The index sets the depth: a part of order 3 in the second record lands at 23, above the
    // first record's parts as long as those stay below 20. A null record is skipped but still uses
    // up its index.
    for (const auto& part : record->parts) rig->AddJoint(part, 20 * static_cast<int>(i), art);
  }
  // Find looks at joints, not records, so an aura whose sprite did not resolve gives no hovering.
  rig->m_Floats = rig->Find("aura") != nullptr;
  rig->m_ArmFront = rig->Find("arm_front");
  rig->m_ArmCast = rig->Find(CastArm);
  if (rig->m_ArmCast) rig->m_ArmCast->node->Owner().SetActive(false);
  return rig;
}

void CharacterRig::AddJoint(const Data::ArtCatalog::Part& part, int orderOffset, const Data::ArtCatalog* art) {
  const Engine::Sprite* sprite = BattleArt::Sprite(art, part.sprite);
  // A part without a sprite is left out and the rest of the figure is still built, so Find can
  // return null for a name the record lists.
  if (!sprite) return;
  // The shadow stays on the ground: it hangs off the rig, not the pose.
  Engine::Transform* parent = part.name == "shadow" ? &GetTransform() : m_Pose;
  auto* go = Engine::GameObject::Create(part.name, parent);
  go->GetTransform().SetLocalPosition({part.position.x, part.position.y, 0});
  auto* renderer = go->AddComponent<Engine::SpriteRenderer>();
  renderer->SetSprite(sprite);
  renderer->SetSortingOrder(orderOffset + part.order);
  // Pointers into the list stay valid: every joint is added before any is kept.
  m_Joints.push_back({part.name, &go->GetTransform(), renderer, MotionFor(part.name)});
}

const CharacterRig::Joint* CharacterRig::Find(std::string_view partName) const {
  for (const Joint& j : m_Joints)
    if (j.name == partName) return &j;
  return nullptr;
}

// The angle eases from 0 to -55 at t = 0.35, swings to 45 at t = 0.55 and returns to 0 at t = 1.
// With AttackSeconds at 0.34 the wind-up takes about 0.12 s and the swing about 0.07 s.
float CharacterRig::StrikeCurve(float t) {
  if (t >= 1) return 0;
  if (t < 0.35f) return -55 * Smooth(t / 0.35f);
  if (t < 0.55f) return -55 + 100 * Smooth((t - 0.35f) / 0.2f);
  return 45 - 45 * Smooth((t - 0.55f) / 0.45f);
}

// Names must match exactly; an unlisted one stays still. The pony's legs are paired diagonally,
// front near with back far, which gives a trot.
CharacterRig::Motion CharacterRig::MotionFor(std::string_view n) {
  struct Row {
    std::string_view name;
    Motion motion;
  };
  static constexpr Row Rows[] = {
      {"legs", Motion::Legs},
      {"leg_front", Motion::LegFront},
      {"leg_back", Motion::LegBack},
      {"horse_front", Motion::HorseFront},
      {"horse_back", Motion::HorseBack},
      {"pony_leg_front_near", Motion::PonyLegA},
      {"pony_leg_back_far", Motion::PonyLegA},
      {"pony_leg_back_near", Motion::PonyLegB},
      {"pony_leg_front_far", Motion::PonyLegB},
      {"arm_front", Motion::ArmFront},
      {"arm_back", Motion::ArmBack},
      {CastArm, Motion::CastArm},
      {"head", Motion::Head},
      {"neck", Motion::Neck},
      {"body", Motion::Body},
      {"rider", Motion::Body},
      {"horse_head", Motion::HorseHead},
      {"pony_head", Motion::HorseHead},
      {"tail", Motion::Tail},
      {"pony_tail", Motion::PonyTail},
      {"cape", Motion::Cloth},
      {"scarf", Motion::Cloth},
      {"wing_front", Motion::WingFront},
      {"wing_back", Motion::WingBack},
      {"flag", Motion::Flag},
      {"wheel_front", Motion::Wheel},
      {"aura", Motion::Aura},
  };
  for (const Row& r : Rows)
    if (r.name == n) return r.motion;
  return Motion::Still;
}

// g is the sine of the walk phase. Gait terms are scaled by W and the arms' idle sway by 1 - W, so
// walking and standing cross-fade. F appears only where a motion has a direction, such as the
// strike or cloth trailing behind.
float CharacterRig::RotationFor(const Joint& joint, float g, float strike, float lean) const {
  const float T = m_Time + m_Seed, W = m_Walk, F = m_Facing;
  switch (joint.motion) {
    case Motion::Legs: return 5 * g * W;
    case Motion::LegFront: return 10 * g * W;
    case Motion::LegBack: return -10 * g * W;
    case Motion::HorseFront: return 16 * g * W;
    case Motion::HorseBack: return -16 * g * W;
    case Motion::PonyLegA: return 16 * g * W;
    case Motion::PonyLegB: return -16 * g * W;
    case Motion::ArmFront: return 12 * g * W - 2 * std::sin(2 * T) * (1 - W) + strike * F;
    case Motion::ArmBack: return 2 * std::sin(2 * T) * (1 - W) - 12 * g * W;
    case Motion::CastArm: return 4 * std::sin(8 * T);
    case Motion::Head: return 1.5f * lean + 1.5f * std::sin(1.7f * T);
    case Motion::Neck: return lean + 3 * std::sin(2.5f * T);
    case Motion::Body: return lean;
    case Motion::HorseHead: return 2 * std::sin(1.5f * T) + 5 * W * std::sin(m_WalkPhase / 2);
    case Motion::Tail: return 7 * std::sin(3 * T);
    case Motion::PonyTail: return 7 * std::sin(3 * T) - 4 * F * W;
    case Motion::Cloth: return 4 * std::sin(3 * T) - 6 * F * W;
    case Motion::WingFront: return 14 * std::sin(7 * T);
    case Motion::WingBack: return 14 * std::sin(7 * T + 0.6f);
    case Motion::Flag: return 5 * std::sin(4 * T);
    case Motion::Wheel: return m_Wheel;
    case Motion::Aura:
    case Motion::Still: return 0;
  }
  return 0;
}

void CharacterRig::Tick(float dt, float moved, Vector2 offset, Vector2 scale) {
  m_Time += dt;
  const bool walking = std::fabs(moved) > 0.0001f;
  const float target = walking ? 1.0f : 0.0f;
  // The walk blend changes by 6 per second, so a full change between standing and walking takes a
  // sixth of a second; min and max stop it at the target.
  const float step = 6 * dt;
  if (m_Walk < target)
    m_Walk = std::min(target, m_Walk + step);
  else if (m_Walk > target)
    m_Walk = std::max(target, m_Walk - step);
  // The phase freezes when walking stops, and the falling blend then eases the legs back to rest
  // from wherever they were.
  if (walking) m_WalkPhase += WalkRate * dt;
  m_Attack = std::min(1.0f, m_Attack + dt / AttackSeconds);
  m_Cast = std::max(0.0f, m_Cast - dt);
  // Rolling to the right turns the wheel clockwise, which is negative.
  m_Wheel += (moved / -WheelRadius) * (180 / Engine::Mathf::Pi);
  const float g = std::sin(m_WalkPhase);
  // The absolute value gives two bounces per leg cycle, one for each step.
  float bob = m_Walk * std::fabs(g) * WalkBob + (1 - m_Walk) * std::sin(2.4f * m_Time + m_Seed) * BreathBob;
  // Adding 1 to the sine keeps the hover between 0 and 0.1 units, so it never pushes the body
  // below its normal height.
  if (m_Floats) bob += (std::sin(2 * m_Time + m_Seed) + 1) * FloatBob;
  m_Pose->SetLocalPosition({offset.x, offset.y + bob, 0});
  m_Pose->SetLocalScale({scale.x, scale.y, 1});
  const float strike = StrikeCurve(m_Attack);
  // Only the forward swing leans the body: a strike of 45 facing right gives -6 degrees, and the
  // negative wind-up is cut to 0.
  const float lean = m_Facing * -6 * std::max(strike, 0.0f) / 45;
  // The casting arm replaces the front arm while the cast timer runs, so the two are not shown
  // together.
  if (m_ArmCast) {
    const bool casting = m_Cast > 0;
    m_ArmCast->node->Owner().SetActive(casting);
    if (m_ArmFront) m_ArmFront->node->Owner().SetActive(!casting);
  }
  const float T = m_Time + m_Seed;
  for (const Joint& j : m_Joints) {
    j.node->SetLocalRotation(RotationFor(j, g, strike, lean));
    if (j.motion == Motion::Aura) {
      const float s = 1 + 0.06f * std::sin(3 * T);
      j.node->SetLocalScale({s, s, s});
    }
  }
}

void CharacterRig::SetColor(Engine::Color color) {
  for (const Joint& j : m_Joints) j.renderer->SetColor(color);
}

// Joints under the pose vanish with it and are not switched one by one, which leaves the choice
// between front and casting arm intact. Joints outside the pose, such as the shadow, need their
// own switch.
void CharacterRig::SetVisible(bool visible) {
  m_Pose->Owner().SetActive(visible);
  for (const Joint& j : m_Joints)
    if (j.node->Parent() != m_Pose) j.node->Owner().SetActive(visible);
}

}  // namespace Velmora::Ossward::Battle
