/*
 * Keeps the parent and child links, the sibling order and the local placement of each transform,
 * and derives world placement from them on demand. Setters store local values, mark the subtree
 * dirty and call a hook; LocalToWorld later rebuilds the cached matrix, parents first. Roots have
 * no parent, so their order lives in the World's root list, which SiblingList picks when m_Parent
 * is null. Relinking goes through SetParent, which also hands activation and destruction changes
 * to the World before any hierarchy hook runs.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Velmora::Ossward::Engine {

Transform& Component::GetTransform() const { return m_Owner->GetTransform(); }

// Destroyed children still hold their index until the World's flush compacts the list.
Transform* Transform::Child(int i) const {
  if (i < 0 || i >= ChildCount()) return nullptr;
  return m_Children[static_cast<std::size_t>(i)];
}

std::vector<Transform*>& Transform::SiblingList() const {
  return m_Parent ? m_Parent->m_Children : World::Get().m_Roots;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // The walk starts at this transform, so SetParent refuses an object as its own parent too. A
  // null ancestor gives false.
  for (const Transform* t = this; t; t = t->m_Parent)
    if (t == ancestor) return true;
  return false;
}

void Transform::NotifyChildrenChanged() {
  // A throwing hook is logged and swallowed, so the notifications after it still go out.
  World::Guard("OnChildrenChanged", this, [this] { OnChildrenChanged(); });
}
void Transform::NotifyParentChanged() {
  World::Guard("OnParentChanged", this, [this] { OnParentChanged(); });
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_Parent) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Warning("SetParent refused: \"" + Owner().Name() + "\" cannot move under its own child \"" +
                 parent->Owner().Name() + "\"");
    return;
  }
  if (parent == nullptr && Owner().m_KeepAcrossLoads) {
    // Stays kept: it is a root again.
  }
  Vector3 worldPos{};
  float worldRot = 0;
  Vector2 worldScale{};
  if (worldPositionStays) {
    // World values are read before relinking, because they depend on the old parent chain.
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }

  Transform* old = m_Parent;
  // SiblingList follows m_Parent, so the removal must come before the pointer changes and the
  // insertion after it. The moved transform ends up last among its new siblings.
  auto& from = SiblingList();
  from.erase(std::find(from.begin(), from.end(), this));
  m_Parent = parent;
  SiblingList().push_back(this);
  // Kept objects are roots only: moving under a parent ends the keep.
  if (parent) Owner().m_KeepAcrossLoads = false;

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Divides out the parent's scale per axis: world 6 under a parent scale of 2 gives local 3. A
    // zero parent scale cannot be divided out, so the world value is stored as it is.
    const Vector2 ps = parent ? parent->LossyScale() : Vector2{1, 1};
    m_LocalScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                    m_LocalScale.z};
  }
  MarkWorldDirty();

  auto& world = World::Get();
  if (parent && parent->Owner().IsDestroyed() && !Owner().IsDestroyed()) {
    // A child moved under a dying object dies with it.
    world.Destroy(&Owner());
  }
  // A root counts as having an active parent. This may run Awake, OnEnable or OnDisable, with the
  // new links already in place.
  world.PropagateActive(Owner(), parent ? parent->Owner().ActiveInHierarchy() : true);
  if (old) old->NotifyChildrenChanged();
  if (parent) parent->NotifyChildrenChanged();
  NotifyParentChanged();
}

int Transform::SiblingIndex() const {
  const auto& list = SiblingList();
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  const int count = static_cast<int>(list.size());
  // Clamps into the list: with four siblings, 9 becomes 3 and -2 becomes 0.
  index = index < 0 ? 0 : (index >= count ? count - 1 : index);
  const int current = SiblingIndex();
  if (current == index) return;
  // The index is the final position, counted after the removal: moving A to 2 in A B C D gives B C
  // A D.
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, this);
  if (m_Parent) m_Parent->NotifyChildrenChanged();
  NotifyParentChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty segments are skipped, so "a//b" and "/a/b" both mean "a/b".
    if (segment.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : at->m_Children) {
      if (!c->Owner().IsDestroyed() && c->Owner().Name() == segment) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

void Transform::MarkWorldDirty() {
  // This shortcut holds because LocalToWorld cleans the parent before the child, so a clean
  // transform never sits below a dirty one.
  if (m_WorldDirty) return;  // a dirty transform's subtree is dirty already
  m_WorldDirty = true;
  for (Transform* c : m_Children) c->MarkWorldDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
  m_LocalPosition = p;
  MarkWorldDirty();
  OnLocalChanged();
}
void Transform::SetLocalRotation(float degrees) {
  m_LocalRotation = degrees;
  MarkWorldDirty();
  OnLocalChanged();
}
void Transform::SetLocalScale(Vector3 s) {
  m_LocalScale = s;
  MarkWorldDirty();
  OnLocalChanged();
}

const Affine2D& Transform::LocalToWorld() const {
  if (m_WorldDirty) {
    const Affine2D local = Affine2D::Trs(m_LocalPosition.XY(), m_LocalRotation, {m_LocalScale.x, m_LocalScale.y});
    if (m_Parent) {
      // The parent's call must come first: it also refreshes the parent's m_WorldZ read on the
      // next line. Depth simply adds up, untouched by scale or rotation.
      m_World = m_Parent->LocalToWorld() * local;
      m_WorldZ = m_Parent->m_WorldZ + m_LocalPosition.z;
    } else {
      m_World = local;
      m_WorldZ = m_LocalPosition.z;
    }
    m_WorldDirty = false;
  }
  return m_World;
}

Vector3 Transform::Position() const {
  const auto& m = LocalToWorld();
  return {m.tx, m.ty, m_WorldZ};
}

void Transform::SetPosition(Vector3 world) {
  if (!m_Parent) {
    SetLocalPosition(world);
    return;
  }
  // Maps the world point into the parent's space. The same call brings the parent's m_WorldZ up to
  // date, so world z 5 under a parent at 3 gives local z 2.
  const Vector2 local = m_Parent->LocalToWorld().Inverse().Apply(world.XY());
  (void)m_Parent->LocalToWorld();
  SetLocalPosition({local.x, local.y, world.z - m_Parent->m_WorldZ});
}

float Transform::Rotation() const {
  // A plain sum without wrapping: 350 under a parent at 20 reads as 370.
  float r = m_LocalRotation;
  for (const Transform* t = m_Parent; t; t = t->m_Parent) r += t->m_LocalRotation;
  return r;
}

void Transform::SetRotation(float degrees) {
  const float parent = m_Parent ? m_Parent->Rotation() : 0.0f;
  SetLocalRotation(degrees - parent);
}

Vector2 Transform::LossyScale() const {
  // Multiplies the scales per axis up the chain and ignores rotation, so it is only approximate
  // when a rotated child sits under an unevenly scaled parent.
  Vector2 s{m_LocalScale.x, m_LocalScale.y};
  for (const Transform* t = m_Parent; t; t = t->m_Parent) s = Vector2::Scale(s, {t->m_LocalScale.x, t->m_LocalScale.y});
  return s;
}

}  // namespace Velmora::Ossward::Engine
