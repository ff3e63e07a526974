#pragma once
// Base of everything that lives in the World, and the weak handle that
// notices when it is gone.

#include <memory>
#include <type_traits>

namespace Velmora::Ossward::Engine {

class World;

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // True from the moment Destroy() is called on it or on an ancestor, long
  // before its memory is freed at the end of the frame.
  bool IsDestroyed() const { return m_Destroyed; }
  // Expires when the memory is freed; Ref<T> watches it. Made on first
  // request: most objects are never watched.
  const std::shared_ptr<const void>& LifeToken() const {
    if (!m_Life) m_Life = std::make_shared<char>(0);
    return m_Life;
  }

 protected:
  // What the object is, so that the World's hot loops need no dynamic_cast.
  enum class Kind : unsigned char { Other, GameObject, Component, Transform, Behaviour };
  explicit Object(Kind kind) : m_Kind(kind) {}
  Kind ObjectKind() const { return m_Kind; }

 private:
  friend class World;
  friend class GameObject;
  Kind m_Kind = Kind::Other;
  bool m_Destroyed = false;
  mutable std::shared_ptr<const void> m_Life;
};

// Liveness-checked pointer for anything that can outlive what it points to
// (static instances, pointers into rebuilt pages). Reads as null once the
// target is destroyed, whether its memory is still pending or already freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* obj) { Reset(obj); }  // NOLINT: implicit so that `m_Gem = gem;` reads naturally
  Ref& operator=(T* obj) {
    Reset(obj);
    return *this;
  }

  T* Get() const {
    if (!m_Ptr || m_Life.expired()) return nullptr;
    return static_cast<const Object*>(m_Ptr)->IsDestroyed() ? nullptr : m_Ptr;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset(T* obj = nullptr) {
    m_Ptr = obj;
    m_Life =
        obj ? std::weak_ptr<const void>(static_cast<const Object*>(obj)->LifeToken()) : std::weak_ptr<const void>();
  }

 private:
  T* m_Ptr = nullptr;
  std::weak_ptr<const void> m_Life;
};

}  // namespace Velmora::Ossward::Engine
