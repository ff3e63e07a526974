/*
 * Shows the short-lived feedback of a battle: floating numbers, particles and a shake offset. The
 * calls that add something set it up and return, and Update then ages it once per frame until it
 * expires. Numbers stay in m_Popups and their slots are reused in place. Particles share one
 * update that switches on their motion, and a finished one hands its renderer to m_FreeSprites for
 * the next Spawn. Shake feeds a decaying trauma value, from which Update works out m_ShakeOffset;
 * nothing here moves the camera.
 */
#include "battle_screen/BattleEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "battle_screen/PlaceholderLook.h"
#include "common/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/core/GlobalRandom.h"
#include "engine/core/Noise.h"
#include "engine/core/Time.h"

namespace Velmora::Ossward::Battle {
namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
namespace Rnd = Engine::GlobalRandom;

Vector3 LerpPoint(Vector3 a, Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The arc term is zero at both ends and peaks at p.arc halfway: with an arc of 2, t = 0.25 lifts
// the point by 4 * 2 * 0.25 * 0.75 = 1.5. Only the straight part is clamped, so a t just past 1
// stays over the target but dips below it.
Vector3 ArcPoint(const BattleEffects::Particle& p, float t) {
  Vector3 at = LerpPoint(p.from, p.to, Clamp01(t));
  at.y += 4 * p.arc * t * (1 - t);
  return at;
}

}  // namespace

BattleEffects* BattleEffects::Create(Engine::Transform* parent, const Engine::FontAsset* font,
                                     std::optional<Engine::TextOutline> numberMaterial, float groundY) {
  auto* go = Engine::GameObject::Create("Effects", parent);
  auto* fx = go->AddComponent<BattleEffects>();
  fx->m_Font = font;
  fx->m_NumberMaterial = numberMaterial;
  fx->m_GroundY = groundY;
  // A random place in the noise, so that two instances don't shake in step.
  fx->m_NoiseSeed = 100 * Rnd::Value();
  return fx;
}

Engine::WorldText* BattleEffects::MakeNumberText() {
  auto* go = Engine::GameObject::Create("Number", &GetTransform());
  auto* text = go->AddComponent<Engine::WorldText>();
  text->SetFont(m_Font);
  if (m_NumberMaterial) text->SetOutline(m_NumberMaterial);
  text->SetFontSize(NumberFontSize);
  text->SetBold(true);
  text->SetAlignment(Engine::TextAlign::Bottom);
  text->SetWordWrap(false);
  text->SetRectSize({3, 1});
  // The pivot is the bottom centre, so a popup's position is the foot of its number and scaling
  // grows it upward and to both sides.
  text->SetPivot({0.5f, 0});
  text->SetSortingOrder(NumberOrder);
  go->SetActive(false);
  return text;
}

void BattleEffects::Number(Vector3 position, float value, Color color, float scale, bool heal) {
  // Saturating: a hit beyond the integer range (or an infinite one) shows
  // the largest number instead of converting out of range.
  const std::int64_t n = RoundToEven64(value);
  // Rounding goes to the even neighbour, so a hit of 0.5 becomes 0 and shows nothing, while 1.5
  // shows as 2.
  if (n <= 0) return;
  // Many hits on one body in a moment (a crowd at the enemy base) would
  // heap their numbers on one spot: one of the same colour still fresh
  // there takes the hit into its sum.
  for (Popup& p : m_Popups)
    if (p.age < NumberMergeSeconds && p.heal == heal && p.text->GetColor().r == color.r &&
        p.text->GetColor().g == color.g && p.text->GetColor().b == color.b &&
        std::fabs(p.origin.x - position.x) < NumberSameSpot && std::fabs(p.origin.y - position.y) < NumberSameSpot) {
      // The room left is compared before adding, because the signed sum itself must not overflow.
      // The match above ignores alpha, which fades with age, and uses origin, since start carries
      // the random spread and any lift.
      p.value = n > std::numeric_limits<std::int64_t>::max() - p.value ? std::numeric_limits<std::int64_t>::max()
                                                                       : p.value + n;
      p.scale = std::max(p.scale, scale);
      const std::string digits = std::to_string(p.value);
      p.text->SetText(heal ? "+" + digits : digits);
      // A step of zero applies the new scale without restarting the age, so a merged number still
      // expires on its first hit's schedule and a long stream of hits goes on to open fresh
      // numbers.
      UpdatePopup(p, 0);
      return;
    }
  float x = position.x + Rnd::Range(-NumberSpread, NumberSpread);
  float y = position.y;
  // A number landing on one still showing climbs a line at a time, up to a
  // limit; the ones showing are judged where they have risen to by now.
  for (int lines = 0; lines < MaxNumberLines; ++lines) {
    bool overlaps = false;
    for (const Popup& p : m_Popups)
      if (p.age < NumberSeconds && std::fabs(p.start.x - x) < NumberOverlapWidth &&
          std::fabs(p.text->GetTransform().Position().y - y) < NumberHeight) {
        overlaps = true;
        break;
      }
    if (!overlaps) break;
    y += NumberLine;
  }
  // An expired slot is taken first, then the list grows up to MaxNumbers, and after that live
  // numbers are overwritten in rotation, so a crowd of hits can't add text objects without limit.
  Popup* popup = nullptr;
  for (Popup& p : m_Popups)
    if (p.age >= NumberSeconds) {
      popup = &p;
      break;
    }
  if (!popup) {
    if (static_cast<int>(m_Popups.size()) >= MaxNumbers) {
      popup = &m_Popups[static_cast<std::size_t>(m_NextPopup)];
      m_NextPopup = (m_NextPopup + 1) % MaxNumbers;
    } else {
      m_Popups.push_back({MakeNumberText(), {}, NumberSeconds, 1});
      popup = &m_Popups.back();
    }
  }
  popup->start = {x, y, position.z};
  // The hit point before spread and climbing, kept for the merge test of later hits.
  popup->origin = position;
  popup->age = 0;
  popup->scale = scale;
  popup->value = n;
  popup->heal = heal;
  popup->text->SetColor(color);
  const std::string digits = std::to_string(n);
  popup->text->SetText(heal ? "+" + digits : digits);
  popup->text->Owner().SetActive(true);
  UpdatePopup(*popup, 0);
}

void BattleEffects::SeparateNumbers() {
  // A younger number rises faster than the older one above it and would
  // catch it up: the lower of two that meet holds its place and the upper
  // is lifted clear, so a stack at one body grows upward and stays readable.
  m_NumberOrder.clear();
  for (std::size_t i = 0; i < m_Popups.size(); ++i)
    if (m_Popups[i].age < NumberSeconds) m_NumberOrder.push_back(i);
  auto height = [this](std::size_t i) { return m_Popups[i].text->GetTransform().Position().y; };
  std::sort(m_NumberOrder.begin(), m_NumberOrder.end(),
            [&](std::size_t a, std::size_t b) { return height(a) < height(b); });
  // Goes from the lowest up, so the numbers below are already settled when one is placed. With h
  // for NumberHeight, three in one column at 0, 0.5h and 0.8h end at 0, h and 2h. The gap is
  // signed, so a number that was itself lifted past this one still pushes it higher.
  for (std::size_t k = 1; k < m_NumberOrder.size(); ++k) {
    Popup& p = m_Popups[m_NumberOrder[k]];
    const float here = height(m_NumberOrder[k]);
    float clear = here;
    for (std::size_t j = 0; j < k; ++j) {
      const float below = height(m_NumberOrder[j]);
      if (std::fabs(m_Popups[m_NumberOrder[j]].start.x - p.start.x) < NumberOverlapWidth &&
          clear - below < NumberHeight)
        clear = below + NumberHeight;
    }
    if (clear <= here) continue;
    // The lift goes into start, because UpdatePopup rebuilds the position from it and would
    // discard a change made to the transform alone. The zero step moves the text now, so that the
    // next number measures against the new height.
    p.start.y += clear - here;
    UpdatePopup(p, 0);
  }
}

// The rise is fast at first and then slows: at half the life it has covered 0.875 of NumberRise.
// Alpha stays at 1 until then and falls evenly, to 0.5 at three quarters, replacing whatever alpha
// the caller's colour had.
void BattleEffects::UpdatePopup(Popup& p, float dt) {
  p.age += dt;
  const float a = Clamp01(p.age / NumberSeconds);
  const float rise = 1 - (1 - a) * (1 - a) * (1 - a);
  Engine::Transform& t = p.text->GetTransform();
  t.SetPosition({p.start.x, p.start.y + NumberRise * rise, p.start.z});
  const float s = (NumberPopScale - 0.6f * Clamp01(p.age / NumberPopSeconds)) * p.scale;
  t.SetLocalScale({s, s, s});
  Color c = p.text->GetColor();
  c.a = a < 0.5f ? 1 : 1 - 2 * (a - 0.5f);
  p.text->SetColor(c);
  if (p.age >= NumberSeconds) p.text->Owner().SetActive(false);
}

// Shakes add up but stop at 1, which bounds the offset however many hits land together.
void BattleEffects::Shake(float amount) { m_Trauma = std::min(1.0f, m_Trauma + amount); }

// A reused renderer still carries its last particle's look, so sprite, colour, flip, rotation and
// scale are all set again. Callers change rotation or flip after this call for that reason. The
// returned reference points into m_Particles, so finish with it before the next Spawn or Update.
BattleEffects::Particle& BattleEffects::Spawn(Motion motion, Vector3 position, Vector2 size, Color color,
                                              Vector2 velocity, float spin, float life, const Engine::Sprite* sprite) {
  Engine::SpriteRenderer* r = nullptr;
  if (!m_FreeSprites.empty()) {
    r = m_FreeSprites.top();
    m_FreeSprites.pop();
  } else {
    auto* go = Engine::GameObject::Create("Fx", &GetTransform());
    r = go->AddComponent<Engine::SpriteRenderer>();
    r->SetSortingOrder(EffectOrder);
  }
  r->SetSprite(sprite);
  r->SetColor(color);
  r->SetFlipX(false);
  Engine::Transform& t = r->GetTransform();
  t.SetPosition(position);
  t.SetRotation(0);
  t.SetLocalScale({size.x, size.y, 1});
  r->Owner().SetActive(true);
  Particle p;
  p.sprite = r;
  p.motion = motion;
  p.color = color;
  p.size = size;
  p.velocity = velocity;
  p.spin = spin;
  p.life = life;
  m_Particles.push_back(p);
  return m_Particles.back();
}

void BattleEffects::Burst(Vector3 position, float diameter, Color color) {
  Spawn(Motion::Burst, position, {diameter, diameter}, color, {}, 0, BurstSeconds, PlaceholderLook::Circle());
}

void BattleEffects::Streak(Vector3 from, Vector3 to, float thickness, Color color) {
  const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  Particle& p = Spawn(Motion::Streak, LerpPoint(from, to, 0.5f), {length, thickness}, color, {}, 0, StreakSeconds,
                      PlaceholderLook::Square());
  // Set once, as the streak motion changes only scale and alpha. The square is centred on the
  // midpoint and stretched along this angle.
  p.sprite->GetTransform().SetRotation(std::atan2(dy, dx) * Engine::Mathf::Rad2Deg);
}

// Pieces fly upward to either side, between 30 and 150 degrees, and bounce at the given ground or,
// without one, at m_GroundY.
void BattleEffects::Debris(Vector3 position, Color color, int count, float size, std::optional<float> ground) {
  for (int i = 0; i < count; ++i) {
    const float theta = Rnd::Range(30, 150) * Engine::Mathf::Deg2Rad;
    const float speed = Rnd::Range(2.5f, 5);
    const float s = Rnd::Range(0.6f, 1.2f);
    const float spin = Rnd::Range(-720, 720);
    Particle& p =
        Spawn(Motion::Debris, position, {s * size, s * size}, color, {speed * std::cos(theta), speed * std::sin(theta)},
              spin, DebrisSeconds, PlaceholderLook::Square());
    p.ground = ground.value_or(m_GroundY);
  }
}

void BattleEffects::Shards(std::span<const Engine::Sprite* const> sprites, Vector3 position, int count,
                           std::optional<float> ground) {
  if (sprites.empty() || count <= 0) return;
  for (int i = 0; i < count; ++i) {
    const float theta = Rnd::Range(40, 140) * Engine::Mathf::Deg2Rad;
    const float speed = Rnd::Range(2.5f, 4.5f);
    const float s = Rnd::Range(0.8f, 1.1f);
    const float spin = Rnd::Range(-540, 540);
    // Shares the debris motion, so shards fall and bounce too. Sprites are dealt in turn: three
    // sprites and five shards give 0, 1, 2, 0, 1.
    Particle& p =
        Spawn(Motion::Debris, position, {s, s}, Color::White(), {speed * std::cos(theta), speed * std::sin(theta)},
              spin, ShardSeconds, sprites[static_cast<std::size_t>(i) % sprites.size()]);
    p.ground = ground.value_or(m_GroundY);
  }
}

void BattleEffects::Sprite(const Engine::Sprite* sprite, Vector3 position, float life, float scale, Vector2 velocity,
                           float spin, bool flip, float grow, float angle) {
  if (!sprite) return;
  Particle& p = Spawn(Motion::Sprite, position, {scale, scale}, Color::White(), velocity, spin, life, sprite);
  p.grow = grow;
  p.sprite->SetFlipX(flip);
  p.sprite->GetTransform().SetRotation(angle);
  // Applies the first pose at once; otherwise the sprite would stand at full scale until the next
  // update instead of popping in from 0.6.
  UpdateParticle(p, 0);
}

void BattleEffects::Projectile(const Engine::Sprite* sprite, Vector3 from, Vector3 to, float seconds, float arc,
                               float spin) {
  if (!sprite) return;
  Particle& p = Spawn(Motion::Projectile, from, {1, 1}, Color::White(), {}, spin, seconds, sprite);
  p.from = from;
  p.to = to;
  p.arc = arc;
  UpdateParticle(p, 0);
}

void BattleEffects::Area(const Engine::Sprite* sprite, Vector3 position, Vector2 size, Color color, float life,
                         Vector2 velocity, float grow) {
  if (!sprite) return;
  const Vector2 natural = sprite->WorldSize();
  // Written as a negated test so that a NaN size is turned away along with zero, before the
  // division below.
  if (!(natural.x > 0 && natural.y > 0)) return;
  // Scales the sprite to cover the requested size whatever its own: a 2 by 1 sprite asked to fill
  // 6 by 3 gets a scale of 3 by 3. The pop-in and grow then multiply that.
  Particle& p =
      Spawn(Motion::Sprite, position, {size.x / natural.x, size.y / natural.y}, color, velocity, 0, life, sprite);
  p.grow = grow;
  UpdateParticle(p, 0);
}

// Age is advanced by the caller; dt here only moves and turns the particle. A life of zero counts
// as finished, which avoids dividing by it.
void BattleEffects::UpdateParticle(Particle& p, float dt) {
  const float pr = p.life > 0 ? p.age / p.life : 1;
  const float q = 1 - pr;
  float alpha = p.color.a;
  Engine::Transform& t = p.sprite->GetTransform();
  switch (p.motion) {
    case Motion::Burst: {
      // Opens quickly from 0.3 of its size: halfway through it is at 0.3 + 0.7 * 0.75 = 0.825,
      // with half its alpha.
      const float k = 0.3f + 0.7f * Clamp01(1 - q * q);
      t.SetLocalScale({k * p.size.x, k * p.size.y, k});
      alpha *= q;
      break;
    }
    case Motion::Streak:
      t.SetLocalScale({p.size.x, q * p.size.y, 1});
      alpha *= 1 - pr * pr;
      break;
    case Motion::Debris: {
      Vector3 at = t.Position();
      p.velocity.y += Gravity * dt;
      float y = at.y + p.velocity.y * dt;
      const float x = at.x + p.velocity.x * dt;
      // Only a falling piece bounces, so one thrown from below the ground can still rise. Landing
      // at 4 units per second sends it back up at 1.4, with sideways speed and spin halved.
      if (p.velocity.y < 0 && y < p.ground) {
        p.spin *= 0.5f;
        p.velocity = {0.5f * p.velocity.x, -0.35f * p.velocity.y};
        y = p.ground;
      }
      t.SetPosition({x, y, at.z});
      t.SetRotation(t.Rotation() + p.spin * dt);
      if (pr > 0.6f) alpha *= 1 - (pr - 0.6f) / 0.4f;
      break;
    }
    case Motion::Sprite: {
      const float s = (0.6f + 0.4f * Clamp01(p.age / PopSeconds)) * (1 + pr * p.grow);
      t.SetLocalScale({s * p.size.x, s * p.size.y, 1});
      const Vector3 at = t.Position();
      t.SetPosition({at.x + p.velocity.x * dt, at.y + p.velocity.y * dt, at.z});
      t.SetRotation(t.Rotation() + p.spin * dt);
      if (pr > 0.5f) alpha *= 1 - 2 * (pr - 0.5f);
      break;
    }
    case Motion::Projectile: {
      t.SetPosition(ArcPoint(p, pr));
      // A spinning shot tumbles freely; one without spin points along its path, judged from a spot
      // 2% of the flight ahead. When the two points nearly coincide there is no direction to read,
      // so the last angle is kept.
      if (p.spin != 0) {
        t.SetRotation(t.Rotation() + p.spin * dt);
      } else {
        const Vector3 here = ArcPoint(p, pr), ahead = ArcPoint(p, pr + 0.02f);
        const float dx = ahead.x - here.x, dy = ahead.y - here.y;
        if (dx * dx + dy * dy > 1e-8f) t.SetRotation(std::atan2(dy, dx) * Engine::Mathf::Rad2Deg);
      }
      break;
    }
  }
  // Alpha is worked out afresh from p.color, which keeps its starting value, so fades don't
  // compound from frame to frame.
  p.sprite->SetColor({p.color.r, p.color.g, p.color.b, alpha});
}

void BattleEffects::Update() {
  const float dt = Engine::Time::DeltaTime();
  for (Popup& p : m_Popups)
    if (p.age < NumberSeconds) UpdatePopup(p, dt);
  // Must follow the ageing above, since it compares the heights the numbers have just risen to.
  SeparateNumbers();
  // Runs backward because removal moves the last particle into the gap; that one has already been
  // updated this frame, so none is skipped or aged twice.
  for (std::size_t i = m_Particles.size(); i-- > 0;) {
    Particle& p = m_Particles[i];
    p.age += dt;
    if (p.age >= p.life) {
      p.sprite->Owner().SetActive(false);
      m_FreeSprites.push(p.sprite);
      // Order among particles means nothing: the last one fills the gap.
      if (i + 1 != m_Particles.size()) m_Particles[i] = m_Particles.back();
      m_Particles.pop_back();
    } else {
      UpdateParticle(p, dt);
    }
  }
  m_Trauma = std::max(0.0f, m_Trauma - ShakeDecay * dt);
  // Squaring makes small shakes gentle and lets big ones fade smoothly: a trauma of 0.5 gives a
  // quarter of MaxShake.
  const float amplitude = MaxShake * m_Trauma * m_Trauma;
  const float t = ShakeFrequency * static_cast<float>(Engine::Time::TimeSinceStart());
  // Noise between 0 and 1 is mapped to -1 to 1, with a separate row for each axis so that they
  // don't move together. The offset is replaced, not added to, and returns to zero with the
  // trauma.
  m_ShakeOffset = {(2 * Engine::Noise::Perlin(m_NoiseSeed, t) - 1) * amplitude,
                   (2 * Engine::Noise::Perlin(m_NoiseSeed + 1, t) - 1) * amplitude, 0};
}

}  // namespace Velmora::Ossward::Battle
