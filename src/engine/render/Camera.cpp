/*
 * Keeps a registry of enabled cameras and converts between world units and screen pixels for an
 * orthographic view. OnEnable and OnDisable maintain the registry, and Main picks from it. The
 * projections share m_Size, half the visible height in world units, and the overloads without a
 * screen argument use the application's current size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace Velmora::Ossward::Engine {
namespace {
struct Entry {
  Camera* camera;
  std::weak_ptr<const void> life;  // a World reset frees cameras without OnDisable
};
std::vector<Entry>& Registry() {
  static std::vector<Entry> s_Cameras;
  return s_Cameras;
}

Vector2 CurrentScreen() {
  const Vector2Int s = Application::ScreenSize();
  return {static_cast<float>(s.x), static_cast<float>(s.y)};
}
}  // namespace

Camera* Camera::Main() {
  auto& reg = Registry();
  // Expired entries must go before the loop, since their camera pointers refer to freed objects.
  std::erase_if(reg, [](const Entry& e) { return e.life.expired(); });
  Camera* best = nullptr;
  for (const Entry& e : reg) {
    if (e.camera->IsDestroyed() || !e.camera->IsActiveAndEnabled()) continue;
    // The lowest owner serial wins, so the result does not depend on the order in which cameras
    // were enabled.
    if (!best || e.camera->Owner().Serial() < best->Owner().Serial()) best = e.camera;
  }
  return best;
}

void Camera::OnEnable() { Registry().push_back({this, LifeToken()}); }

void Camera::OnDisable() {
  std::erase_if(Registry(), [this](const Entry& e) { return e.camera == this || e.life.expired(); });
}

void Camera::SetOrthographicSize(float halfHeight) {
  // A zero or negative size would divide by zero in every projection.
  m_Size = std::isfinite(halfHeight) && halfHeight > 0 ? halfHeight : m_Size;
}

float Camera::Aspect() const { return Aspect(CurrentScreen()); }
float Camera::Aspect(Vector2 screen) const { return screen.y > 0 ? screen.x / screen.y : 1.0f; }

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPx) const { return ScreenToWorldPoint(screenPx, CurrentScreen()); }

Vector3 Camera::ScreenToWorldPoint(Vector3 p, Vector2 screen) const {
  const Vector3 cam = GetTransform().Position();
  // A zero screen dimension is replaced by 1 to keep the divisions defined. With m_Size 5 on a
  // 1920x1080 screen, the top right pixel corner lies about 8.89 units right of the camera and 5
  // above it.
  const float w = screen.x > 0 ? screen.x : 1.0f, h = screen.y > 0 ? screen.y : 1.0f;
  const float aspect = Aspect(screen);
  return {cam.x + (p.x / w - 0.5f) * 2.0f * m_Size * aspect, cam.y + (p.y / h - 0.5f) * 2.0f * m_Size, cam.z + p.z};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const { return WorldToScreenPoint(world, CurrentScreen()); }

Vector2 Camera::WorldToScreenPoint(Vector3 world, Vector2 screen) const {
  const Vector3 cam = GetTransform().Position();
  const float k = PixelsPerUnit(screen);
  return {screen.x * 0.5f + (world.x - cam.x) * k, screen.y * 0.5f + (world.y - cam.y) * k};
}

float Camera::PixelsPerUnit(Vector2 screen) const { return screen.y / (2.0f * m_Size); }

Affine2D Camera::WorldToOutput(Vector2 screen) const {
  const Vector3 cam = GetTransform().Position();
  const float k = PixelsPerUnit(screen);
  Affine2D m;
  m.a = k;
  m.b = 0;
  m.c = 0;
  // The negative scale flips y, unlike WorldToScreenPoint: with the camera at y 0, m_Size 5 and
  // height 1080, k is 108, so world y 5 maps to 540 - 540 = 0 here but to 1080 there.
  m.d = -k;
  m.tx = screen.x * 0.5f - cam.x * k;
  m.ty = screen.y * 0.5f + cam.y * k;
  return m;
}

}  // namespace Velmora::Ossward::Engine
