#pragma once
// The World owns every object, in creation order, and runs the phases.
//
// Destruction is deferred. Destroy() marks the whole subtree at once: from
// then on it is skipped by Update, LateUpdate, routines, Find and
// FindAnyOfType, and Ref<T> reads it as null. At the end of the frame the
// batch is torn down: each object (children before parents) gets OnDisable
// for its enabled components, then OnDestroy. Memory is freed only after
// every callback of the batch ran, so a teardown handler may still touch
// any object of its own batch. Objects created or destroyed during a
// teardown join the same batch.
//
// Every callback runs behind a guard: an exception is logged as a warning
// and the frame carries on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace Velmora::Ossward::Engine {

class World {
 public:
  static World& Get();

  // Frees every object without calling anything (a new test host starts
  // from nothing; objects of an earlier host must not call into its test).
  void Reset();

  const std::vector<Transform*>& Roots() const { return m_Roots; }
  GameObject* FindRoot(std::string_view name) const;  // destroyed excluded
  // "Root/child/grandchild"; the first segment names a root object.
  GameObject* FindPath(std::string_view path) const;
  // First object with this name in hierarchy order (roots in order, depth first).
  GameObject* FindDeep(std::string_view name) const;

  void Destroy(Object* obj);
  void Destroy(Object* obj, float scaledSeconds);
  void KeepAcrossLoads(GameObject* root);
  template <class T>
  T* FindAnyOfType() const {
    for (const auto& go : m_Objects) {
      if (go->IsDestroyed() || !go->ActiveInHierarchy()) continue;
      if (auto* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  std::size_t ObjectCount() const { return m_Objects.size(); }
  std::size_t BehaviourCount() const { return m_Behaviours.size(); }

  // Screen recipes: callbacks of components created while held wait for
  // the matching release. Holds nest.
  void HoldLifecycle() { ++m_HoldDepth; }
  void ReleaseLifecycle();
  bool LifecycleHeld() const { return m_HoldDepth > 0; }

  // Frame phases, in the order the loop calls them.
  void RunStartPhase();
  void SendApplicationPause(bool paused);
  void RunUpdatePhase();
  void RunDelayedDestroys();
  void RunLateUpdatePhase();
  void FlushDestroyed();
  // Update, LateUpdate and the destroy flush for the behaviours registered
  // at `firstIndex` and later (a screen that has just loaded).
  void RunSettlePhase(std::size_t firstIndex);
  void EndFrame();  // compacts the behaviour registry

  // Every root not kept across loads goes into one teardown batch, flushed now.
  void TearDownForLoad();
  // Every object, kept ones included (quit, host shutdown).
  void TearDownAll();

  // Runs a callback behind the exception guard.
  template <class F>
  static void Guard(const char* what, const Object* subject, F&& fn) {
    try {
      fn();
    } catch (...) {
      ReportException(what, subject);
    }
  }
  // Logs the exception in flight as a warning naming the callback and object.
  static void ReportException(const char* what, const Object* subject);

 private:
  friend class GameObject;
  friend class Transform;
  friend class Behaviour;

  void Register(std::unique_ptr<GameObject> go);
  void RegisterComponent(GameObject& go, Component& c);
  void MarkDestroyed(GameObject& go);
  void Activate(GameObject& go);    // the subtree just became active in hierarchy
  void Deactivate(GameObject& go);  // the subtree just became inactive
  void PropagateActive(GameObject& go, bool parentActive);
  void WakeAndEnable(Behaviour& b);
  void Disable(Behaviour& b);
  void QueueStart(Behaviour& b);
  void TearDownCallbacks(GameObject& go);
  void TearDownCallbacks(Component& c);
  void FreeDestroyed(const std::vector<Object*>& batch);
  void Unregister(Behaviour& b);

  std::vector<std::unique_ptr<GameObject>> m_Objects;  // creation order
  std::vector<Transform*> m_Roots;
  std::vector<Behaviour*> m_Behaviours;  // creation order; freed entries become null
  bool m_RegistryHoles = false;
  std::vector<Behaviour*> m_StartQueue;
  std::vector<Behaviour*> m_HeldList;
  bool m_QueuesHaveDead = false;
  int m_HoldDepth = 0;
  std::vector<Object*> m_Pending;  // destroyed, awaiting teardown
  bool m_Flushing = false;
  struct Delayed {
    Object* obj;
    std::weak_ptr<const void> life;
    double due;
  };
  std::vector<Delayed> m_Delayed;
  std::uint64_t m_NextSerial = 1;
};

namespace Objects {
// Deferred to the end of this frame, with the whole subtree.
inline void Destroy(Object* obj) { World::Get().Destroy(obj); }
// After `seconds` of scaled time (freezes while paused).
inline void Destroy(Object* obj, float seconds) { World::Get().Destroy(obj, seconds); }
// Root objects only.
inline void KeepAcrossLoads(GameObject* root) { World::Get().KeepAcrossLoads(root); }
// Active, not destroyed, in creation order.
template <class T>
T* FindAnyOfType() {
  return World::Get().FindAnyOfType<T>();
}
}  // namespace Objects

}  // namespace Velmora::Ossward::Engine
