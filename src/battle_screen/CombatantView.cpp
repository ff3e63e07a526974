/*
 * Draws one combatant by reading the simulation's state for it afresh each time. Create chooses
 * between a rig and a rectangle, fixes size, sorting order and bar, and ends with a first Sync.
 * Sync then moves the object, swaps a base's damage rig, and runs Animate and RefreshStatus before
 * resizing the bar. Hit and Lunge arm countdowns that Animate spends. Die starts a separate death
 * clock, and from then on Update plays the fall or the shrink and destroys the object.
 */
#include "battle_screen/CombatantView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle_screen/BattleArt.h"
#include "battle_screen/PlaceholderLook.h"
#include "common/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Velmora::Ossward::Battle {
namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// Used for the object's name in Create; a value outside the listed kinds ends up as "Body".
std::string_view KindName(CombatantKind kind) {
  switch (kind) {
    case CombatantKind::Hero: return "Hero";
    case CombatantKind::Unit: return "Unit";
    case CombatantKind::Enemy: return "Enemy";
    case CombatantKind::Base: return "Base";
    case CombatantKind::Cart: return "Cart";
  }
  return "Body";
}

}  // namespace

// Alpha is blended too, and t is not clamped, so callers keep it within 0 to 1.
Color CombatantView::Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Expects u from -1 to 0. At -1 the terms cancel to 0, at -0.5 the result is about 1.09 and at 0
// exactly 1, so a body grows past full size and settles back.
float CombatantView::EaseOutBack(float u) { return 1 + 2.70158f * u * u * u + 1.70158f * u * u; }

// The origin is at the feet, so the top is one full height above it. The height is the one Create
// measured; pop-in, squash and later base stages do not change it.
Vector3 CombatantView::Top() const {
  const Vector3 p = GetTransform().Position();
  return {p.x, p.y + m_Size.y, p.z};
}

Vector3 CombatantView::Center() const {
  const Vector3 p = GetTransform().Position();
  return {p.x, p.y + m_Size.y / 2, p.z};
}

Engine::Transform* CombatantView::Quad(std::string_view name, Vector3 position, Vector2 size, Color color, int order,
                                       Engine::SpriteRenderer** renderer) {
  Engine::SpriteRenderer* r = PlaceholderLook::CreateQuad(&GetTransform(), name, position, size, color, order);
  if (renderer) *renderer = r;
  return &r->GetTransform();
}

CombatantView* CombatantView::Create(const Combatant& c, Engine::Transform* parent, float groundY,
                                     const Data::ArtCatalog* art) {
  auto* go = Engine::GameObject::Create(
      std::string(KindName(c.Kind)) + "_" + c.DefinitionId + "_" + std::to_string(c.Id), parent);
  auto* view = go->AddComponent<CombatantView>();
  // Only the address is kept, so the combatant must stay alive and in place while the view uses
  // it.
  view->m_Combatant = &c;
  view->m_Art = art;
  view->m_GroundY = groundY;
  // Starting from the current X keeps the first Animate from seeing a step from 0.
  view->m_LastX = c.X;
  view->m_BaseColor = PlaceholderLook::ColorFor(c.DefinitionId, c.Team);
  view->m_ShakeOnHit = c.Kind == CombatantKind::Base || c.Kind == CombatantKind::Cart || c.IsBoss();
  // A base begins with its pop-in already over and stands at full size at once.
  view->m_Age = c.Kind == CombatantKind::Base ? PopSeconds : 0;
  // For ids from 0 up, Kingdom gets 2000 to 2899 and the other side 1000 to 1899, all below the
  // bar's 2999; Kingdom id 905 gives 2005. BuildRig hands m_Order to the rig, so it has to be set
  // first.
  if (c.Kind == CombatantKind::Base)
    view->m_Order = 0;
  else
    view->m_Order = (c.Id % 900) + (c.Team == Team::Kingdom ? 2000 : 1000);
  view->m_Rig = view->BuildRig(0);
  if (view->m_Rig) {
    // Height runs from the origin to the top of the bounds, leaving out what lies below the feet:
    // y -0.1 with height 1.0 gives 0.9.
    const Engine::Rect b = view->m_Rig->Bounds();
    view->m_Size = {std::max(b.width, 0.3f), std::max(b.y + b.height, 0.3f)};
    view->m_BaseColor = Lerp(view->m_BaseColor, Color::White(), 0.3f);
  } else {
    view->m_Size = PlaceholderLook::SizeFor(c.DefinitionId);
    const int order = c.Kind == CombatantKind::Base ? 0 : (c.Team == Team::Kingdom ? 11 : 10);
    view->Quad("Body", {0, view->m_Size.y / 2, 0}, view->m_Size, view->m_BaseColor, order, &view->m_Body);
  }
  // Heroes, bases and boss units or enemies get no bar, and their four bar pointers stay null.
  const bool bar = ((c.Kind == CombatantKind::Unit || c.Kind == CombatantKind::Enemy) && !c.IsBoss()) ||
                   c.Kind == CombatantKind::Cart;
  if (bar) {
    view->m_BarWidth = Clamp(view->m_Size.x * 0.7f, 0.5f, 1.2f);
    const Vector3 at{0, view->m_Size.y + BarGap, 0};
    // A dark frame around the track and a light band along the fill's top, so
    // the bar reads as a piece of the interface over any sky.
    view->m_HpFrame =
        view->Quad("HpFrame", at, {view->m_BarWidth + 2 * BarOutline, BarHeight + 2 * BarOutline}, BarFrame, 2999);
    view->m_HpBack = view->Quad("HpBack", at, {view->m_BarWidth, BarHeight}, BarBack, 3000);
    view->m_HpFill =
        view->Quad("HpFill", at, {view->m_BarWidth, BarHeight}, c.Team == Team::Undead ? UndeadBar : KingdomBar, 3001);
    view->m_HpShine = view->Quad("HpShine", at + Vector3{0, BarHeight * 0.25f, 0}, {view->m_BarWidth, BarHeight * 0.3f},
                                 BarShine, 3002);
  }
  // Places and tints the view before the caller gets it.
  view->Sync();
  return view;
}

// Gives null without a catalogue or when a needed part is missing, so a cart lacking its wheel is
// not built half-way. Only a base looks at the stage.
CharacterRig* CombatantView::BuildRig(int stage) {
  if (!m_Art) return nullptr;
  const Combatant& c = *m_Combatant;
  std::vector<const Data::ArtCatalog::Rig*> rigs;
  switch (c.Kind) {
    case CombatantKind::Cart:
      rigs = {m_Art->FindRig("prop_coffin_cart_body"), m_Art->FindRig("prop_coffin_cart_wheel")};
      break;
    case CombatantKind::Base: rigs = {m_Art->FindRig(BaseStages[Clamp(stage, 0, 2)])}; break;
    case CombatantKind::Hero: {
      const auto* mounted = m_Art->FindRig("hero_mounted");
      rigs = {mounted ? mounted : m_Art->FindRig("hero")};
      break;
    }
    default:
      // The prefix follows the side, not the kind.
      rigs = {m_Art->FindRig((c.Team == Team::Undead ? "unit_" : "enemy_") + c.DefinitionId)};
      break;
  }
  for (const auto* r : rigs)
    if (!r) return nullptr;
  return CharacterRig::Create(&GetTransform(), c.Team == Team::Undead ? 1.0f : -1.0f, m_Order, rigs, m_Art);
}

void CombatantView::Sync() {
  const Combatant& c = *m_Combatant;
  GetTransform().SetPosition({c.X / PixelsPerUnit, m_GroundY, 0});
  // Comes before Animate and RefreshStatus so a new rig is posed and tinted in the frame it
  // appears. A dying base keeps its rig, because Update is rotating that one.
  if (c.Kind == CombatantKind::Base && m_Rig && m_DeathAge < 0) {
    const float ratio = c.MaxHp <= 0 ? 0 : c.Hp / c.MaxHp;
    // The bounds are strict: 200 of 400 is stage 1 and 100 of 400 is stage 2. A base whose health
    // rises goes back a stage.
    const int stage = c.MaxHp <= 0 ? 2 : (ratio > 0.5f ? 0 : (ratio > 0.25f ? 1 : 2));
    if (stage != m_BaseStage) {
      // A missing stage rig keeps the current one and is tried again next frame.
      if (CharacterRig* rig = BuildRig(stage)) {
        // The old rig goes only once its replacement exists. m_Size is not measured again.
        Engine::World::Get().Destroy(&m_Rig->Owner());
        m_Rig = rig;
        m_BaseStage = stage;
      }
    }
  }
  Animate(Engine::Time::DeltaTime());
  RefreshStatus();
  if (m_HpFill) {
    const float ratio = c.MaxHp <= 0 ? 0 : Clamp01(c.Hp / c.MaxHp);
    const Vector3 p = m_HpFill->LocalPosition();
    // The quad is centred on its position, so it shifts left as it shrinks to keep the left edge
    // fixed: width 0.8 at a quarter health gives x -0.3 and width 0.2, still starting at -0.4.
    m_HpFill->SetLocalPosition({ratio * m_BarWidth / 2 - m_BarWidth / 2, p.y, 0});
    m_HpFill->SetLocalScale({ratio * m_BarWidth, BarHeight, 1});
    const Vector3 q = m_HpShine->LocalPosition();
    m_HpShine->SetLocalPosition({ratio * m_BarWidth / 2 - m_BarWidth / 2, q.y, 0});
    m_HpShine->SetLocalScale({ratio * m_BarWidth, BarHeight * 0.3f, 1});
  }
}

void CombatantView::Animate(float dt) {
  const Combatant& c = *m_Combatant;
  m_Age += dt;
  m_Lunge = std::max(0.0f, m_Lunge - dt);
  m_Flash = std::max(0.0f, m_Flash - dt);
  m_Squash = std::max(0.0f, m_Squash - dt);
  const float p = m_Age >= PopSeconds ? 1 : EaseOutBack(m_Age / PopSeconds - 1);
  // Width gains what height loses, up to 1.18 by 0.82 at a full countdown. Bodies that shake are
  // not squashed.
  const float s = m_ShakeOnHit ? 0 : (m_Squash / SquashSeconds) * SquashAmount;
  float x = 0;
  // Half a sine wave: no offset at the start, the full distance half-way, and back to none at the
  // end.
  if (m_Lunge > 0)
    x = std::sin((1 - m_Lunge / LungeSeconds) * Engine::Mathf::Pi) *
        (c.Team == Team::Undead ? LungeDistance : -LungeDistance);
  // The swing shrinks with the countdown, so the shake dies out instead of stopping short.
  if (m_ShakeOnHit && m_Squash > 0) x += (m_Squash / SquashSeconds) * std::sin(m_Squash * 120) * ShakeDistance;
  // A shift while IsMoving is false counts as 0, and m_LastX still follows it, so it is not added
  // to the next step. X going from 200 to 206 gives 0.06.
  const float moved = c.IsMoving ? (c.X - m_LastX) / PixelsPerUnit : 0;
  m_LastX = c.X;
  if (m_Rig) {
    m_Rig->Tick(dt, moved, {x, 0}, {p * (1 + s), p * (1 - s)});
  } else if (m_Body) {
    // The centre sits at half the current height, which keeps the feet on the ground while the
    // body is squashed.
    const float h = p * (1 - s) * m_Size.y;
    m_Body->GetTransform().SetLocalPosition({x, h / 2, 0});
    m_Body->GetTransform().SetLocalScale({p * (1 + s) * m_Size.x, h, 1});
  }
}

// Creates the overlay the first time it is shown, then only switches it on and off. The pointer is
// taken by reference so the new renderer lands in the member. If the sprite is missing it stays
// null and is looked up again on the next call.
void CombatantView::ShowOverlay(Engine::SpriteRenderer*& overlay, std::string_view sprite, bool shown, Vector3 position,
                                float scale, float angle) {
  if (!shown) {
    if (overlay) overlay->Owner().SetActive(false);
    return;
  }
  if (!overlay) {
    const Engine::Sprite* s = BattleArt::Sprite(m_Art, sprite);
    if (!s) return;
    auto* go = Engine::GameObject::Create(std::string(sprite), &GetTransform());
    overlay = go->AddComponent<Engine::SpriteRenderer>();
    overlay->SetSprite(s);
    overlay->SetSortingOrder(m_Order + OverlayOrder);
    // Compares addresses of the members, so this holds only when m_Ice itself is passed.
    if (&overlay == &m_Ice) overlay->SetColor({1, 1, 1, 0.85f});
  }
  overlay->Owner().SetActive(true);
  Engine::Transform& t = overlay->GetTransform();
  t.SetLocalPosition(position);
  t.SetLocalScale({scale, scale, scale});
  t.SetLocalRotation(angle);
}

void CombatantView::RefreshStatus() {
  const Combatant& c = *m_Combatant;
  const bool stunned = c.StunTimer > 0, poisoned = c.PoisonTimer > 0, polymorphed = c.PolymorphTimer > 0;
  if (m_Rig) {
    Color tint = Color::White();
    // Ice wins over poison, and a hit is blended over either. A stun without ice adds no tint
    // here; the stars show it.
    if (stunned && c.Frozen)
      tint = Lerp(Color::White(), FrozenTint, 0.5f);
    else if (poisoned)
      tint = Lerp(Color::White(), PoisonTint, 0.3f);
    // A keep tinted whole by every blow reads as a salmon wash, not a hit; it
    // shakes instead and the blow flashes on its wall.
    if (m_Flash > 0 && c.Kind != CombatantKind::Base) tint = Lerp(tint, HitTint, Clamp01(m_Flash / FlashSeconds));
    if (c.IsHidden()) tint.a = HiddenAlpha;
    m_Rig->SetColor(tint);
    const float clock = static_cast<float>(Engine::Time::TimeSinceStart());
    const float bob = 0.04f * std::sin(6 * clock);
    const float h = m_Size.y, w = m_Size.x;
    ShowOverlay(m_Stars, "fx_status_stun_stars", stunned && !c.Frozen, {0, h + 0.12f + bob, 0}, 1, 90 * clock);
    ShowOverlay(m_Ice, "fx_status_frozen", stunned && c.Frozen, {0, h / 2, 0}, Clamp(h / 0.95f, 0.6f, 1.6f), 0);
    ShowOverlay(m_Bubbles, "fx_status_poison_bubbles", poisoned, {0.25f * w, h + 0.1f + bob, 0}, 1, 0);
    ShowOverlay(m_Flower, "fx_status_flower", polymorphed, {0, 0.38f, 0}, 1, 6 * std::sin(4 * clock));
    // Overlays are children of the view, not of the rig, so the flower stays visible when the rig
    // is hidden.
    m_Rig->SetVisible(!polymorphed);
    return;
  }
  if (!m_Body) return;
  Color col = m_BaseColor;
  // Without overlays the colour alone shows the status, so a plain stun has its own tint here.
  if (stunned)
    col = Lerp(col, c.Frozen ? FrozenTint : StunnedTint, 0.6f);
  else if (poisoned)
    col = Lerp(col, PoisonTint, 0.4f);
  if (polymorphed) col = Lerp(col, FlowerTint, 0.7f);
  if (m_Flash > 0) col = Lerp(col, Color::White(), Clamp01(m_Flash / FlashSeconds));
  if (c.IsHidden()) col.a = HiddenAlpha;
  m_Body->SetColor(col);
}

// Refills both countdowns, so quick blows restart the effect rather than add up. The shake runs on
// m_Squash as well.
void CombatantView::Hit() {
  m_Flash = FlashSeconds;
  m_Squash = SquashSeconds;
}

void CombatantView::Lunge() {
  m_Lunge = LungeSeconds;
  if (m_Rig) m_Rig->Attack();
}

void CombatantView::Cast() {
  if (m_Rig) m_Rig->Cast();
}

// Setting the clock to 0 is what lets Update run. Sync writes the same body's pose and colour, so
// whichever runs later in a frame is what shows.
void CombatantView::Die() {
  m_DeathAge = 0;
  for (Engine::Transform* bar : {m_HpFrame, m_HpBack, m_HpFill, m_HpShine})
    if (bar) bar->Owner().SetActive(false);
  // The shadow stays flat on the ground while the body falls away from it.
  if (m_Rig)
    if (const CharacterRig::Joint* shadow = m_Rig->Find("shadow")) shadow->node->Owner().SetActive(false);
  for (Engine::SpriteRenderer* o : {m_Stars, m_Ice, m_Bubbles, m_Flower})
    if (o) o->Owner().SetActive(false);
}

void CombatantView::Update() {
  if (m_DeathAge < 0) return;
  const float dt = Engine::Time::DeltaTime();
  m_DeathAge += dt;
  if (m_Rig) {
    // Backwards, away from where it was walking: gathering speed, then lying
    // still while it fades.
    const float q = Clamp01(m_DeathAge / FallSeconds);
    // Squared, so it speeds up: q 0.3 gives a quarter of the angle, and q 0.6 the whole.
    const float fall = std::min(1.0f, (q / 0.6f) * (q / 0.6f));
    const float facing = m_Combatant->Team == Team::Undead ? 1.0f : -1.0f;
    m_Rig->GetTransform().SetLocalRotation(facing * FallAngle * fall);
    m_Rig->Tick(dt, 0, {0, 0}, {1, 1});
    // Opaque until the fall ends, then fading: q 0.8 gives alpha 0.5.
    m_Rig->SetColor({1, 1, 1, q < 0.6f ? 1 : 1 - (q - 0.6f) / 0.4f});
    if (q >= 1) Engine::World::Get().Destroy(&Owner());
    return;
  }
  const float q = Clamp01(m_DeathAge / DeathSeconds);
  // Flattens while widening: half-way it is 1.15 times as wide and half as high.
  const float sx = 1 + 0.3f * q, sy = 1 - q;
  if (m_Body) {
    m_Body->GetTransform().SetLocalScale({sx * m_Size.x, sy * m_Size.y, 1});
    m_Body->GetTransform().SetLocalPosition({0, sy * m_Size.y / 2, 0});
    const float k = Clamp01(2 * q);
    // White at the moment of death, back to its own colour half-way.
    m_Body->SetColor({1 + (m_BaseColor.r - 1) * k, 1 + (m_BaseColor.g - 1) * k, 1 + (m_BaseColor.b - 1) * k, sy});
  }
  if (q >= 1) Engine::World::Get().Destroy(&Owner());
}

}  // namespace Velmora::Ossward::Battle
