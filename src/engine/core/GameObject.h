#pragma once
// Named objects with components. The World owns every object; components
// belong to their object. Lifecycle (see World.h for the full order):
// - AddComponent on an active object: OnAttached, the creator's init, Awake,
//   OnEnable, then it returns;
// - on an inactive object: OnAttached and init now, Awake and OnEnable at
//   the first activation;
// - inside a screen recipe every Awake/OnEnable waits until the recipe
//   returns, so all authored objects exist before any of them wakes.

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Velmora::Ossward::Engine {

class GameObject final : public Object {
 public:
  using TransformFactory = std::unique_ptr<Transform> (*)();

  // withRect gives the object a rect transform (the UI toolkit installs the
  // factory for it; without one a plain transform is used and logged).
  static GameObject* Create(std::string name, Transform* parent = nullptr, bool withRect = false);
  template <class TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return CreateWithTransform(std::move(name), parent, std::make_unique<TTransform>());
  }
  static void SetRectTransformFactory(TransformFactory factory);
  static TransformFactory RectTransformFactory();

  ~GameObject() override;

  const std::string& Name() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }

  Transform& GetTransform() const { return *m_Transform; }
  RectTransform* Rect() const { return m_Transform->AsRect(); }

  bool ActiveSelf() const { return m_ActiveSelf; }
  bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
  void SetActive(bool active);

  // Creation order across the World.
  std::uint64_t Serial() const { return m_Serial; }

  // Transforms come with the object (Create / CreateWith), never added.
  template <class T, class... A>
  requires std::is_base_of_v<Component, T> &&
      (!std::is_base_of_v<Transform, T>)&&std::is_constructible_v<T, A&&...> T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c), {});
    return raw;
  }
  // `init` runs after OnAttached and before Awake: the screen recipes use it
  // to set a component's authored references.
  template <class T, class F>
  requires std::is_base_of_v<Component, T> &&(!std::is_base_of_v<Transform, T>)&&std::is_invocable_v<F, T&> &&
      (!std::is_constructible_v<T, F&&>)T* AddComponent(F&& init) {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c), [&init](Component& comp) { init(static_cast<T&>(comp)); });
    return raw;
  }

  // First of the type on this object, enabled or not, destroyed excluded.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_Components)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : m_Components)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (IsDestroyed() || (!includeInactive && !m_ActiveInHierarchy)) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : m_Transform->Children())
      if (auto* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (IsDestroyed() || (!includeInactive && !m_ActiveInHierarchy)) return;
    GetComponents<T>(out);
    for (Transform* child : m_Transform->Children()) child->Owner().GetComponentsInChildren<T>(out, includeInactive);
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = m_Transform; t; t = t->Parent())
      if (auto* c = t->Owner().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

  // The enabled components the renderer's per-frame walk draws from, each
  // with the role the renderer gave it, kept by the renderer on enable and
  // disable: the walk reads them here instead of looking the object up and
  // asking every component its type.
  struct DrawMark {
    Component* component = nullptr;
    std::uint8_t role = 0;
  };
  const std::vector<DrawMark>& DrawMarks() const { return m_DrawMarks; }
  std::vector<DrawMark>& EditDrawMarks() { return m_DrawMarks; }

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(std::string name);
  static Behaviour* AsBehaviour(Component* c) { return c->IsBehaviour() ? static_cast<Behaviour*>(c) : nullptr; }
  static GameObject* CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t);
  void Attach(std::unique_ptr<Component> c, const std::function<void(Component&)>& init);

  std::string m_Name;
  Transform* m_Transform = nullptr;
  std::vector<std::unique_ptr<Component>> m_Components;  // the transform is first
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = true;
  bool m_KeepAcrossLoads = false;
  std::uint64_t m_Serial = 0;
  std::vector<DrawMark> m_DrawMarks;
};

template <class T>
T* Component::GetComponent() const {
  return m_Owner->GetComponent<T>();
}

}  // namespace Velmora::Ossward::Engine
