/*
 * Appends one "tag.Callback" string to a shared list for an engine callback, then runs the test's
 * own action for it if one is set. The entry goes in first, so whatever the action sets off is
 * logged after it. Update and LateUpdate are counted on every call but logged only while
 * logUpdates is true.
 */
#pragma once
// A behaviour that writes every callback it gets into a shared journal, so
// tests can compare whole callback sequences.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace EngineTest {

using namespace Velmora::Ossward::Engine;

// One list serves the whole program and nothing here empties it, so a test that compares the full
// journal must start from a cleared one.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Behaviour {
 public:
  std::string tag;
  // Optional actions, run inside the matching callback after it is logged.
  std::function<void(Recorder&)> onAwake, onStart, onUpdate, onLateUpdate, onDestroy, onEnable, onDisable;
  bool logUpdates = false;
  int updates = 0;
  int lateUpdates = 0;

  const std::string& Tag() const { return tag.empty() ? Owner().Name() : tag; }

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void Update() override {
    ++updates;
    if (logUpdates) Journal().push_back(Tag() + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    ++lateUpdates;
    if (logUpdates) Journal().push_back(Tag() + ".LateUpdate");
    if (onLateUpdate) onLateUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override { Journal().push_back(Tag() + (paused ? ".Pause" : ".Resume")); }

 private:
  void Note(const char* what, const std::function<void(Recorder&)>& action) {
    Journal().push_back(Tag() + "." + what);
    if (action) action(*this);
  }
};

// The lambda moves from the local tag by reference, so it must run once and before this function
// returns.
inline Recorder* AddRecorder(GameObject* go, std::string tag = {}) {
  return go->AddComponent<Recorder>([&](Recorder& r) { r.tag = std::move(tag); });
}

}  // namespace EngineTest
