/*
 * Creates objects, attaches components and starts changes of active state. Objects and components
 * are handed to the World before they are linked or receive callbacks. Components are held by
 * pointer, so their addresses stay valid while the list grows.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Velmora::Ossward::Engine {
namespace {
GameObject::TransformFactory s_RectFactory = nullptr;
}

GameObject::GameObject(std::string name) : Object(Kind::GameObject), m_Name(std::move(name)) {}
GameObject::~GameObject() {
  // Last added first, the transform last: a component may still read its
  // placement in its destructor.
  while (!m_Components.empty()) m_Components.pop_back();
}

void GameObject::SetRectTransformFactory(TransformFactory factory) { s_RectFactory = factory; }
GameObject::TransformFactory GameObject::RectTransformFactory() { return s_RectFactory; }

GameObject* GameObject::Create(std::string name, Transform* parent, bool withRect) {
  std::unique_ptr<Transform> t;
  if (withRect) {
    if (s_RectFactory) {
      t = s_RectFactory();
    } else {
      Log::Error("\"" + name + "\" asked for a rect transform, but the UI toolkit is not installed");
    }
  }
  // Covers a plain request, a missing factory and a factory that returned nothing, so the object
  // always has a transform.
  if (!t) t = std::make_unique<Transform>();
  return CreateWithTransform(std::move(name), parent, std::move(t));
}

GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
  auto& world = World::Get();
  std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  // Taken before the transform is moved into the list, which then owns it.
  raw->m_Transform = t.get();
  t->m_Owner = raw;
  raw->m_Components.push_back(std::move(t));
  world.Register(std::move(go));
  Transform& tr = raw->GetTransform();
  if (parent) {
    tr.m_Parent = parent;
    parent->m_Children.push_back(&tr);
    // Set directly, with no propagation: the new object has only its transform, so no behaviour
    // needs to hear of it.
    raw->m_ActiveInHierarchy = parent->Owner().ActiveInHierarchy();
    if (parent->Owner().IsDestroyed()) world.Destroy(raw);
    parent->NotifyChildrenChanged();
  } else {
    world.m_Roots.push_back(&tr);
  }
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c, const std::function<void(Component&)>& init) {
  Component& comp = *c;
  comp.m_Owner = this;
  m_Components.push_back(std::move(c));
  World::Get().RegisterComponent(*this, comp);
  World::Guard("OnAttached", &comp, [&comp] { comp.OnAttached(); });
  if (init) World::Guard("component set-up", &comp, [&] { init(comp); });
  if (auto* b = AsBehaviour(&comp)) {
    auto& world = World::Get();
    // A behaviour added to a destroyed object is marked destroyed too and is not woken.
    if (IsDestroyed()) {
      b->m_Destroyed = true;
    } else if (world.LifecycleHeld()) {
      b->m_Held = true;
      world.m_HeldList.push_back(b);
    } else if (m_ActiveInHierarchy) {
      world.WakeAndEnable(*b);
    }
  }
}

void GameObject::SetActive(bool active) {
  if (m_ActiveSelf == active) return;
  m_ActiveSelf = active;
  const Transform* parent = m_Transform->Parent();
  // A root counts as having an active parent. Switching an object on beneath an inactive parent
  // passes false, so it stays inactive in the hierarchy.
  World::Get().PropagateActive(*this, parent ? parent->Owner().ActiveInHierarchy() : true);
}

}  // namespace Velmora::Ossward::Engine
