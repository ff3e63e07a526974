#pragma once
// Components and behaviours. Include "engine/core/GameObject.h" to use the
// templates (GetComponent and friends).

#include <cstddef>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Velmora::Ossward::Engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() : Object(Kind::Component) {}
  GameObject& Owner() const { return *m_Owner; }
  bool IsBehaviour() const { return ObjectKind() == Kind::Behaviour; }
  Transform& GetTransform() const;
  template <class T>
  T* GetComponent() const;

 protected:
  // Runs inside AddComponent, before Awake and before the creator's init:
  // required companions are added here.
  virtual void OnAttached() {}

 private:
  friend class GameObject;
  friend class World;
  friend class Transform;
  friend class Behaviour;
  explicit Component(Kind kind) : Object(kind) {}
  GameObject* m_Owner = nullptr;
  std::uint64_t m_Serial = 0;  // creation order across the World
};

class Behaviour : public Component {
 public:
  Behaviour() : Component(Kind::Behaviour) {}
  bool Enabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  RoutineHandle StartRoutine(Routine routine) { return Routines::Start(*this, std::move(routine)); }
  void StopRoutine(RoutineHandle h) { Routines::Stop(h); }
  void StopAllRoutines() { Routines::StopAll(*this); }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class World;
  friend class GameObject;
  friend RoutineHandle Routines::Start(Behaviour&, Routine);
  friend void Routines::StopAll(const Behaviour&);
  friend void Routines::Stop(RoutineHandle);
  friend void Routines::RunPhase();
  friend void Routines::Clear();

  bool m_Enabled = true;
  bool m_Awoken = false;
  bool m_EnableDelivered = false;  // OnEnable ran and OnDisable has not yet
  bool m_Started = false;
  bool m_StartQueued = false;
  bool m_Held = false;      // created while a screen recipe holds callbacks
  bool m_TornDown = false;  // teardown callbacks ran
  int m_RoutineCount = 0;
  std::size_t m_RegistryIndex = 0;
};

}  // namespace Velmora::Ossward::Engine
