/*
 * Owns the game objects and drives their behaviours through waking, starting, updating and
 * teardown. Activation changes set flags for a whole subtree and then deliver callbacks, while new
 * behaviours wait in a queue for the start phase. Destroy only marks and queues; FlushDestroyed
 * later runs the teardown callbacks and then frees the memory. Callbacks may change the hierarchy
 * or the lists being walked, so loops go by index or over copies and check the flags again. Freed
 * behaviours leave null slots in the registry until EndFrame closes them.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Velmora::Ossward::Engine {

World& World::Get() {
  // Never destroyed: objects still alive at exit must not run their
  // destructors after the statics they use are gone.
  static World* s_World = new World;
  return *s_World;
}

void World::ReportException(const char* what, const Object* subject) {
  std::string name;
  // A null subject fails both casts and leaves the name empty.
  if (auto* go = dynamic_cast<const GameObject*>(subject)) {
    name = go->Name();
  } else if (auto* c = dynamic_cast<const Component*>(subject)) {
    name = c->Owner().Name();
  }
  std::string why = "an unknown exception";
  try {
    // Rethrows the exception in flight to learn its type, so this function may only be called from
    // inside a catch handler; elsewhere the bare throw ends the program.
    throw;
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
  }
  if (!subject) {
    Log::Warning(std::string(what) + " failed: " + why);
    return;
  }
  Log::Warning(std::string(what) + " of \"" + name + "\" failed: " + why);
}

void World::Reset() {
  Routines::Clear();
  // The objects are moved out first, so destructors that call back find an empty World rather than
  // a list in the middle of being cleared. Serial numbers are not reset and keep rising.
  auto objects = std::move(m_Objects);
  const auto clearAll = [this] {
    m_Objects.clear();
    m_Roots.clear();
    m_Behaviours.clear();
    m_RegistryHoles = false;
    m_StartQueue.clear();
    m_HeldList.clear();
    m_QueuesHaveDead = false;
    m_HoldDepth = 0;
    m_Pending.clear();
    m_Delayed.clear();
    m_Flushing = false;
  };
  clearAll();
  // Destructors may call back into the World; whatever they leave is dropped too.
  objects.clear();
  clearAll();
}

void World::Register(std::unique_ptr<GameObject> go) {
  go->m_Serial = m_NextSerial++;
  GameObject* raw = go.get();
  m_Objects.push_back(std::move(go));
  // Teardown walks m_Pending by index, so an object appended here still gets its turn in the
  // running flush.
  if (m_Flushing) {
    // Created by a teardown callback: it joins the dying batch.
    MarkDestroyed(*raw);
    m_Pending.push_back(raw);
  }
}

void World::RegisterComponent(GameObject& go, Component& c) {
  c.m_Serial = m_NextSerial++;
  // A component added to an object that is already destroyed shares its fate.
  if (go.IsDestroyed()) c.m_Destroyed = true;
  if (auto* b = GameObject::AsBehaviour(&c)) {
    // Remembers the slot so Unregister can clear it without a search.
    b->m_RegistryIndex = m_Behaviours.size();
    m_Behaviours.push_back(b);
  }
}

GameObject* World::FindRoot(std::string_view name) const {
  for (Transform* t : m_Roots)
    if (!t->Owner().IsDestroyed() && t->Owner().Name() == name) return &t->Owner();
  return nullptr;
}

GameObject* World::FindPath(std::string_view path) const {
  const auto slash = path.find('/');
  GameObject* root = FindRoot(path.substr(0, slash));
  // Without a slash the root is the answer. "Root/" leaves an empty rest, for which Find returns
  // the root itself.
  if (!root || slash == std::string_view::npos) return root;
  Transform* t = root->GetTransform().Find(path.substr(slash + 1));
  return t ? &t->Owner() : nullptr;
}

namespace {
GameObject* FindDeepUnder(Transform& t, std::string_view name) {
  // Destruction marks whole subtrees, so nothing below a destroyed object needs searching.
  if (t.Owner().IsDestroyed()) return nullptr;
  if (t.Owner().Name() == name) return &t.Owner();
  for (Transform* c : t.Children())
    if (auto* found = FindDeepUnder(*c, name)) return found;
  return nullptr;
}
}  // namespace

GameObject* World::FindDeep(std::string_view name) const {
  for (Transform* t : m_Roots)
    if (auto* found = FindDeepUnder(*t, name)) return found;
  return nullptr;
}

// ---- activation ------------------------------------------------------------

void World::PropagateActive(GameObject& go, bool parentActive) {
  const bool now = go.m_ActiveSelf && parentActive;
  // The flags below depend on this one, so an unchanged value means the subtree is unchanged as
  // well. Switching on an object under an inactive parent stops here.
  if (now == go.m_ActiveInHierarchy) return;
  // Flags first, for the whole subtree, so that every callback sees the
  // final state.
  struct Flags {
    static void Set(GameObject& g, bool parent) {
      g.m_ActiveInHierarchy = g.m_ActiveSelf && parent;
      for (Transform* c : g.GetTransform().Children()) Set(c->Owner(), g.m_ActiveInHierarchy);
    }
  };
  Flags::Set(go, parentActive);
  if (now)
    Activate(go);
  else
    Deactivate(go);
}

void World::WakeAndEnable(Behaviour& b) {
  if (b.m_Held || b.IsDestroyed()) return;
  GameObject& go = b.Owner();
  if (!go.m_ActiveInHierarchy) return;
  // Awake runs once, on the first activation, even for a behaviour that is disabled.
  if (!b.m_Awoken) {
    b.m_Awoken = true;
    Guard("Awake", &b, [&b] { b.Awake(); });
  }
  // Every condition is read again, because Awake may have disabled, deactivated or destroyed its
  // own object.
  if (b.m_Enabled && !b.m_EnableDelivered && go.m_ActiveInHierarchy && !b.IsDestroyed()) {
    // Set before the callback, so a nested call cannot deliver OnEnable twice and a disable from
    // inside OnEnable still gets its OnDisable.
    b.m_EnableDelivered = true;
    if (!b.m_Started) QueueStart(b);
    Guard("OnEnable", &b, [&b] { b.OnEnable(); });
  }
}

void World::Disable(Behaviour& b) {
  // OnDisable answers only a delivered OnEnable. The flag is cleared before the callback, so
  // nested calls do not repeat it.
  if (!b.m_EnableDelivered) return;
  b.m_EnableDelivered = false;
  Guard("OnDisable", &b, [&b] { b.OnDisable(); });
}

void World::QueueStart(Behaviour& b) {
  if (b.m_StartQueued || b.m_Started) return;
  b.m_StartQueued = true;
  m_StartQueue.push_back(&b);
}

void World::Activate(GameObject& go) {
  if (!go.m_ActiveInHierarchy || go.IsDestroyed()) return;
  // Goes by index because a callback may add components and reallocate the list.
  for (std::size_t i = 0; i < go.m_Components.size(); ++i) {
    if (auto* b = GameObject::AsBehaviour(go.m_Components[i].get())) WakeAndEnable(*b);
    // A callback may have switched the object off again; Deactivate has then already dealt with
    // the subtree.
    if (!go.m_ActiveInHierarchy) return;
  }
  // Walks a copy, since callbacks may reorder or move children. The parent check skips those that
  // have left.
  const auto children = go.GetTransform().Children();
  for (Transform* c : children)
    if (c->Parent() == &go.GetTransform()) Activate(c->Owner());
}

void World::Deactivate(GameObject& go) {
  if (go.m_ActiveInHierarchy) return;
  for (std::size_t i = 0; i < go.m_Components.size(); ++i) {
    if (auto* b = GameObject::AsBehaviour(go.m_Components[i].get())) {
      Disable(*b);
      // Deactivating the object also ends its routines. SetEnabled(false) goes through Disable
      // alone and leaves them running.
      if (b->m_RoutineCount > 0) Routines::StopAll(*b);
    }
  }
  const auto children = go.GetTransform().Children();
  for (Transform* c : children)
    if (c->Parent() == &go.GetTransform()) Deactivate(c->Owner());
}

void World::ReleaseLifecycle() {
  // Only the outermost release goes on: at depth 2 the first call just lowers it to 1. A release
  // without a hold is ignored.
  if (m_HoldDepth == 0 || --m_HoldDepth > 0) return;
  auto held = std::move(m_HeldList);
  m_HeldList.clear();
  // Creation order; each is released only at its turn, so an Awake that
  // activates a later object does not wake it early.
  for (Behaviour* b : held) {
    b->m_Held = false;
    WakeAndEnable(*b);
  }
}

// ---- phases ----------------------------------------------------------------

void World::RunStartPhase() {
  // Repeats until the queue stays empty, so behaviours enabled by a Start get their own Start in
  // this same phase.
  while (!m_StartQueue.empty()) {
    auto batch = std::move(m_StartQueue);
    m_StartQueue.clear();
    // Start follows creation order rather than the order of enabling: serials queued as 7, 3 run
    // as 3, 7.
    std::sort(batch.begin(), batch.end(), [](const Behaviour* a, const Behaviour* b) {
      return static_cast<const Component*>(a)->m_Serial < static_cast<const Component*>(b)->m_Serial;
    });
    for (Behaviour* b : batch) {
      // Cleared before the check below; otherwise a skipped behaviour could never be queued again.
      b->m_StartQueued = false;
      if (b->m_Started || !b->IsActiveAndEnabled()) continue;  // re-queued by its next OnEnable
      b->m_Started = true;
      Guard("Start", b, [b] { b->Start(); });
    }
  }
}

void World::SendApplicationPause(bool paused) {
  const std::size_t n = m_Behaviours.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = m_Behaviours[i];
    // Unlike the update phases, this also reaches behaviours still waiting for their Start.
    if (!b || !b->IsActiveAndEnabled()) continue;
    Guard("OnApplicationPause", b, [b, paused] { b->OnApplicationPause(paused); });
  }
}

void World::RunUpdatePhase() {
  const std::size_t n = m_Behaviours.size();  // behaviours added now wait for the next frame
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = m_Behaviours[i];
    // Null slots belong to behaviours freed since the last EndFrame. The flags are read at each
    // turn, so a behaviour disabled or destroyed earlier in this pass is skipped.
    if (!b || !b->m_Started || !b->m_EnableDelivered || b->IsDestroyed()) continue;
    Guard("Update", b, [b] { b->Update(); });
  }
}

void World::RunLateUpdatePhase() {
  const std::size_t n = m_Behaviours.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = m_Behaviours[i];
    if (!b || !b->m_Started || !b->m_EnableDelivered || b->IsDestroyed()) continue;
    Guard("LateUpdate", b, [b] { b->LateUpdate(); });
  }
}

void World::RunSettlePhase(std::size_t firstIndex) {
  // Both passes share this count, so behaviours added during Update stay out of LateUpdate too.
  // firstIndex is a registry position and goes stale once EndFrame compacts the list.
  const std::size_t n = m_Behaviours.size();
  const auto run = [&](const char* what, void (Behaviour::*phase)()) {
    for (std::size_t i = firstIndex; i < n && i < m_Behaviours.size(); ++i) {
      Behaviour* b = m_Behaviours[i];
      if (!b || !b->m_Started || !b->m_EnableDelivered || b->IsDestroyed()) continue;
      Guard(what, b, [b, phase] { (b->*phase)(); });
    }
  };
  run("Update", &Behaviour::Update);
  run("LateUpdate", &Behaviour::LateUpdate);
  FlushDestroyed();
}

void World::RunDelayedDestroys() {
  if (m_Delayed.empty()) return;
  const double now = Time::TimeSinceStart();
  // Entries still waiting move to the front; due, freed and already destroyed ones go to the back.
  // The life token is tested first because obj may dangle once it has expired.
  auto due = std::partition(m_Delayed.begin(), m_Delayed.end(), [now](const Delayed& d) {
    return !d.life.expired() && !d.obj->IsDestroyed() && now < d.due;
  });
  std::vector<Delayed> fire(due, m_Delayed.end());
  m_Delayed.erase(due, m_Delayed.end());
  for (const Delayed& d : fire)
    if (!d.life.expired()) Destroy(d.obj);
}

void World::EndFrame() {
  if (!m_RegistryHoles) return;
  // Slots are closed only here, since the phases walk by position. In A, null, C the last index
  // drops from 2 to 1 and must be stored again, or Unregister would miss the slot.
  std::erase(m_Behaviours, nullptr);
  for (std::size_t i = 0; i < m_Behaviours.size(); ++i) m_Behaviours[i]->m_RegistryIndex = i;
  m_RegistryHoles = false;
}

// ---- destruction -----------------------------------------------------------

void World::MarkDestroyed(GameObject& go) {
  go.m_Destroyed = true;
  for (auto& c : go.m_Components) c->m_Destroyed = true;
  for (Transform* child : go.GetTransform().Children())
    if (!child->Owner().IsDestroyed()) MarkDestroyed(child->Owner());
}

void World::Destroy(Object* obj) {
  if (!obj || obj->IsDestroyed()) return;
  if (obj->m_Kind == Object::Kind::GameObject) {
    auto* go = static_cast<GameObject*>(obj);
    MarkDestroyed(*go);
    // Only the top of the subtree is queued; teardown reaches the marked children from there.
    m_Pending.push_back(go);
    return;
  }
  if (obj->m_Kind == Object::Kind::Transform) {
    auto* t = static_cast<Transform*>(obj);
    Log::Warning("A transform cannot be destroyed on its own; destroy \"" + t->Owner().Name() + "\" instead");
    return;
  }
  obj->m_Destroyed = true;
  m_Pending.push_back(obj);
}

void World::Destroy(Object* obj, float scaledSeconds) {
  if (!obj || obj->IsDestroyed()) return;
  // Written as a negation so that NaN, like zero and negative delays, destroys at once.
  if (!(scaledSeconds > 0)) {
    Destroy(obj);
    return;
  }
  // The token lets RunDelayedDestroys notice that the object was freed meanwhile. A delay of 2.5
  // set at 10.0 falls due at 12.5.
  m_Delayed.push_back({obj, obj->LifeToken(), Time::TimeSinceStart() + static_cast<double>(scaledSeconds)});
}

void World::KeepAcrossLoads(GameObject* root) {
  if (!root || root->IsDestroyed()) return;
  if (root->GetTransform().Parent()) {
    Log::Warning("Only root objects can be kept across screen loads; \"" + root->Name() + "\" has a parent");
    return;
  }
  // The flag lasts only while the object is a root; SetParent clears it under a new parent.
  root->m_KeepAcrossLoads = true;
}

void World::TearDownCallbacks(Component& c) {
  auto* b = GameObject::AsBehaviour(&c);
  // A component may be reached twice, on its own and through its object, so m_TornDown limits it
  // to one teardown.
  if (!b || b->m_TornDown) return;
  b->m_TornDown = true;
  Disable(*b);
  // A behaviour that never woke gets no OnDestroy.
  if (b->m_Awoken) Guard("OnDestroy", b, [b] { b->OnDestroy(); });
}

void World::TearDownCallbacks(GameObject& go) {
  const auto children = go.GetTransform().Children();
  // Children go last to first, each with its own subtree, before this object.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->Owner().IsDestroyed()) TearDownCallbacks((*it)->Owner());
  // A separate pass, so all components of the object are disabled before the first OnDestroy runs.
  for (std::size_t i = 0; i < go.m_Components.size(); ++i) {
    auto* b = GameObject::AsBehaviour(go.m_Components[i].get());
    if (b && !b->m_TornDown) Disable(*b);
  }
  for (std::size_t i = 0; i < go.m_Components.size(); ++i) TearDownCallbacks(*go.m_Components[i]);
}

void World::FlushDestroyed() {
  // A flush requested from inside a teardown callback returns here; the outer loop picks up what
  // was queued.
  if (m_Pending.empty() || m_Flushing) return;
  // Destructors of freed components may destroy further objects; those
  // form the next batch, with their own callbacks, right away.
  for (int round = 0; round < 16 && !m_Pending.empty(); ++round) {
    m_Flushing = true;
    // The size is read on every turn because callbacks may append to the batch.
    for (std::size_t i = 0; i < m_Pending.size(); ++i) {
      Object* o = m_Pending[i];
      if (o->m_Kind == Object::Kind::GameObject)
        TearDownCallbacks(*static_cast<GameObject*>(o));
      else
        TearDownCallbacks(*static_cast<Component*>(o));
    }
    // Lowered before freeing, so objects created by destructors are not drawn into this batch by
    // Register.
    m_Flushing = false;
    std::vector<Object*> batch = std::move(m_Pending);
    m_Pending.clear();
    FreeDestroyed(batch);
  }
}

void World::Unregister(Behaviour& b) {
  if (b.m_RegistryIndex < m_Behaviours.size() && m_Behaviours[b.m_RegistryIndex] == &b) {
    // The slot is cleared rather than erased, which keeps the other stored indices valid while a
    // phase is walking the list.
    m_Behaviours[b.m_RegistryIndex] = nullptr;
    m_RegistryHoles = true;
  }
  // The queues are compacted once per flush rather than per behaviour.
  if (b.m_StartQueued || b.m_Held) m_QueuesHaveDead = true;
  if (b.m_RoutineCount > 0) Routines::StopAll(b);
}

void World::FreeDestroyed(const std::vector<Object*>& batch) {
  // Unlink first, while every pointer of the batch is still valid. Each
  // sibling list is compacted once, so a large batch stays linear. No
  // destructor runs until the bookkeeping is done.
  std::vector<Transform*> touchedParents;
  bool rootsTouched = false;
  // Scans all objects because the batch names only the tops of destroyed subtrees.
  for (auto& go : m_Objects) {
    if (!go->IsDestroyed()) continue;
    for (auto& c : go->m_Components)
      if (auto* b = GameObject::AsBehaviour(c.get())) Unregister(*b);
    Transform* parent = go->GetTransform().m_Parent;
    if (!parent) {
      rootsTouched = true;
    } else if (!parent->Owner().IsDestroyed() && !parent->m_CompactPending) {
      parent->m_CompactPending = true;
      touchedParents.push_back(parent);
    }
  }
  const auto dead = [](const Transform* t) { return t->Owner().IsDestroyed(); };
  if (rootsTouched) std::erase_if(m_Roots, dead);
  for (Transform* p : touchedParents) {
    std::erase_if(p->m_Children, dead);
    p->m_CompactPending = false;
  }

  std::vector<std::unique_ptr<Component>> doomedComponents;
  for (Object* o : batch) {
    if (o->m_Kind == Object::Kind::GameObject) continue;
    auto* c = static_cast<Component*>(o);
    GameObject& owner = c->Owner();
    if (owner.IsDestroyed()) continue;  // freed with its object
    if (auto* b = GameObject::AsBehaviour(c)) Unregister(*b);
    auto& list = owner.m_Components;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == c) {
        // Ownership moves out here, so erasing the slot runs no destructor yet.
        doomedComponents.push_back(std::move(*it));
        list.erase(it);
        break;
      }
    }
  }
  // After every behaviour of the batch is unregistered, components destroyed
  // on their own included: one still waiting for its Start must not be left
  // in the queue once its memory is gone.
  if (m_QueuesHaveDead) {
    const auto gone = [](const Behaviour* b) { return b->IsDestroyed(); };
    std::erase_if(m_StartQueue, gone);
    std::erase_if(m_HeldList, gone);
    m_QueuesHaveDead = false;
  }
  std::vector<std::unique_ptr<GameObject>> doomedObjects;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_Objects.size(); ++i) {
    if (m_Objects[i]->IsDestroyed())
      doomedObjects.push_back(std::move(m_Objects[i]));
    else
      m_Objects[kept++] = std::move(m_Objects[i]);
  }
  m_Objects.resize(kept);

  // Now the memory goes; destructors see a consistent World.
  doomedComponents.clear();
  doomedObjects.clear();
  // The hooks wait until the memory is gone, and a parent that a destructor has destroyed
  // meanwhile is skipped.
  for (Transform* p : touchedParents)
    if (!p->Owner().IsDestroyed()) p->NotifyChildrenChanged();
}

void World::TearDownForLoad() {
  // A kept root protects its whole subtree, because marking starts only at the roots.
  const auto roots = m_Roots;
  for (Transform* t : roots)
    if (!t->Owner().m_KeepAcrossLoads) Destroy(&t->Owner());
  FlushDestroyed();
}

void World::TearDownAll() {
  // Destructors can create new objects, hence the repeats. Whatever survives eight rounds is
  // dropped by Reset without teardown callbacks.
  for (int round = 0; round < 8 && !m_Objects.empty(); ++round) {
    const auto roots = m_Roots;
    for (Transform* t : roots) Destroy(&t->Owner());
    FlushDestroyed();
  }
  m_Delayed.clear();
  if (!m_Objects.empty()) Reset();
}

// ---- Behaviour -------------------------------------------------------------

void Behaviour::SetEnabled(bool enabled) {
  // On an inactive object only the wish is stored; OnEnable follows when the object becomes
  // active.
  if (m_Enabled == enabled) return;
  m_Enabled = enabled;
  if (enabled)
    World::Get().WakeAndEnable(*this);
  else
    World::Get().Disable(*this);
}

// Reports what was delivered rather than what was asked for: false during Awake, already true
// inside OnEnable and false again inside OnDisable.
bool Behaviour::IsActiveAndEnabled() const { return m_EnableDelivered && !IsDestroyed(); }

}  // namespace Velmora::Ossward::Engine
