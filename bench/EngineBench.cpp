// One frame of the engine loop: with many idle behaviours, and with objects
// destroyed and created every frame (which must scale linearly).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"

namespace {
using namespace Velmora::Ossward::Engine;

class Idle : public Behaviour {
 protected:
  void Update() override {}
};

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  TestHost host;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) GameObject::Create("Idle")->AddComponent<Idle>();
  host.Step();  // Start phase out of the way
  for (auto _ : state) host.Step();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Destroys every object it made last frame and makes as many new ones.
class Churner : public Behaviour {
 public:
  int count = 0;

 protected:
  void Update() override {
    for (GameObject* go : m_Made) Objects::Destroy(go);
    m_Made.clear();
    for (int i = 0; i < count; ++i) {
      auto* go = GameObject::Create("Churned");
      go->AddComponent<Idle>();
      m_Made.push_back(go);
    }
  }

 private:
  std::vector<GameObject*> m_Made;
};

void BM_FrameWithChurn(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  TestHost host;
  const int count = static_cast<int>(state.range(0));
  GameObject::Create("Churner")->AddComponent<Churner>([count](Churner& c) { c.count = count; });
  host.Step(2);
  for (auto _ : state) host.Step();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithChurn)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
