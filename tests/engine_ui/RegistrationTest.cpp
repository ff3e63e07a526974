// The UI system's registration lists on a screen of many canvases: every
// enabled canvas is listed exactly once through enables, disables, destroys
// and the list's compaction, and a component freed without its callbacks
// (a World reset) never stands in for a new one at the same address.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine {
namespace {

std::vector<Canvas*> Listed() {
  std::vector<Canvas*> out;
  UiSystem::CanvasesInDrawOrder(out);
  return out;
}

TEST(UiRegistration, EveryEnabledCanvasIsListedOnceThroughManyChanges) {
  TestHost host;
  std::vector<Canvas*> canvases;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 300; ++i) {
    GameObject* go = GameObject::Create("Canvas_" + std::to_string(i), nullptr, true);
    canvases.push_back(go->AddComponent<Canvas>());
    canvases.back()->SetSortingOrder(i);
    objects.push_back(go);
  }
  EXPECT_EQ(Listed(), canvases);
  // Off and on again, in patterns that leave holes and then fill the list past
  // its compaction points.
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 300; ++i)
      if ((i + round) % 3 != 0) objects[static_cast<std::size_t>(i)]->SetActive(false);
    std::vector<Canvas*> expected;
    for (int i = 0; i < 300; ++i)
      if ((i + round) % 3 == 0) expected.push_back(canvases[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Listed(), expected) << "round " << round;
    for (GameObject* go : objects) go->SetActive(true);
    EXPECT_EQ(Listed(), canvases) << "round " << round;
  }
  for (int i = 0; i < 300; i += 2) World::Get().Destroy(objects[static_cast<std::size_t>(i)]);
  host.Step();
  std::vector<Canvas*> left;
  for (int i = 1; i < 300; i += 2) left.push_back(canvases[static_cast<std::size_t>(i)]);
  EXPECT_EQ(Listed(), left);
}

TEST(UiRegistration, AComponentFreedWithoutCallbacksIsNeverListed) {
  TestHost host;
  for (int i = 0; i < 100; ++i) GameObject::Create("Old_" + std::to_string(i), nullptr, true)->AddComponent<Canvas>();
  ASSERT_EQ(Listed().size(), 100u);
  World::Get().Reset();  // frees every object without OnDisable
  EXPECT_TRUE(Listed().empty());
  // New canvases, some of them at the freed ones' addresses.
  std::vector<Canvas*> fresh;
  for (int i = 0; i < 100; ++i)
    fresh.push_back(GameObject::Create("New_" + std::to_string(i), nullptr, true)->AddComponent<Canvas>());
  std::vector<Canvas*> listed = Listed();
  std::sort(listed.begin(), listed.end());
  std::sort(fresh.begin(), fresh.end());
  EXPECT_EQ(listed, fresh);
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
