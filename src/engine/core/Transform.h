#pragma once
// 2D placement and the hierarchy. Local position (z kept but unused),
// rotation about the view axis in degrees, and scale. The UI toolkit
// derives its rect transform from this class and hooks the virtuals below.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Engine {

class RectTransform;

class Transform : public Component {
 public:
  Transform() : Component(Kind::Transform) {}
  Transform* Parent() const { return m_Parent; }
  // A local placement by default: the local values are kept and the world
  // position follows the new parent. Refuses a parent inside its own subtree.
  void SetParent(Transform* parent, bool worldPositionStays = false);

  int ChildCount() const { return static_cast<int>(m_Children.size()); }
  Transform* Child(int i) const;
  const std::vector<Transform*>& Children() const { return m_Children; }

  // Order among the parent's children (or among the roots).
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // "a/b/c": children by exact name, first match; inactive objects are
  // found, destroyed ones are not. An empty path gives this transform.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  Vector3 LocalPosition() const { return m_LocalPosition; }
  void SetLocalPosition(Vector3 p);
  float LocalRotation() const { return m_LocalRotation; }
  void SetLocalRotation(float degrees);
  Vector3 LocalScale() const { return m_LocalScale; }
  void SetLocalScale(Vector3 s);

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  float Rotation() const;
  void SetRotation(float degrees);
  Vector2 LossyScale() const;

  const Affine2D& LocalToWorld() const;
  Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }

  // Null for a plain transform; the UI's rect transform returns itself.
  virtual RectTransform* AsRect() { return nullptr; }
  virtual const RectTransform* AsRect() const { return nullptr; }

 protected:
  // Hooks for derived transforms (layout dirtiness).
  virtual void OnParentChanged() {}
  virtual void OnChildrenChanged() {}
  virtual void OnLocalChanged() {}

 private:
  friend class GameObject;
  friend class World;
  void MarkWorldDirty();
  std::vector<Transform*>& SiblingList() const;
  void NotifyChildrenChanged();
  void NotifyParentChanged();

  Transform* m_Parent = nullptr;
  std::vector<Transform*> m_Children;
  Vector3 m_LocalPosition{};
  float m_LocalRotation = 0;
  Vector3 m_LocalScale{1, 1, 1};
  mutable Affine2D m_World{};
  mutable float m_WorldZ = 0;
  mutable bool m_WorldDirty = true;
  bool m_CompactPending = false;  // the World is removing dead children
};

}  // namespace Velmora::Ossward::Engine
