/*
 * Pins down when components receive their callbacks as objects are created, activated, disabled,
 * destroyed or built by a screen recipe. A table of cases drives one parameterised test: each case
 * acts on a new host while recorders append "name.Callback" lines to the global journal, which
 * must then equal the expected list. The single tests after it use the same recorders for what the
 * table does not show, such as update order, pausing and callbacks that throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/Screens.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"

namespace {
using namespace EngineTest;
using Strings = std::vector<std::string>;

// The expected list is compared as a whole, so an extra callback fails a case just as a missing
// one does.
struct LifecycleCase {
  const char* name;
  std::function<void(TestHost&)> run;
  Strings expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of a dump of its bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, CallbacksComeInTheDocumentedOrder) {
  TestHost host;
  // Cleared after the host is built and before the case acts, so entries from earlier tests cannot
  // leak into the comparison.
  Journal().clear();
  GetParam().run(host);
  EXPECT_EQ(Journal(), GetParam().expected);
}

// The "--" entries are pushed by the cases themselves to split the journal, so that a list shows
// which callbacks ran inside a call and which waited for a later step.
const LifecycleCase kCases[] = {
    {"AddToActiveObjectWakesAtOnceStartsNextFrame",
     [](TestHost& host) {
       AddRecorder(GameObject::Create("a"));
       Journal().push_back("--");
       host.Step();
     },
     {"a.Awake", "a.OnEnable", "--", "a.Start"}},
    {"AddToInactiveObjectWaitsForActivation",
     [](TestHost& host) {
       auto* go = GameObject::Create("a");
       go->SetActive(false);
       AddRecorder(go);
       host.Step();
       Journal().push_back("--");
       go->SetActive(true);
       host.Step();
     },
     {"--", "a.Awake", "a.OnEnable", "a.Start"}},
    {"InactiveParentHidesActiveChild",
     [](TestHost& host) {
       auto* parent = GameObject::Create("p");
       parent->SetActive(false);
       AddRecorder(GameObject::Create("c", &parent->GetTransform()));
       host.Step();
       Journal().push_back("--");
       parent->SetActive(true);
       // Shown and hidden again with no frame in between, so the child wakes, is enabled and is
       // disabled, but never reaches Start.
       parent->SetActive(false);
     },
     {"--", "c.Awake", "c.OnEnable", "c.OnDisable"}},
    {"ActivationIsPreOrderParentFirst",
     [](TestHost&) {
       auto* parent = GameObject::Create("p");
       // Hiding the parent first holds back the whole tree while it is built, so one SetActive
       // wakes it. Each object finishes Awake and OnEnable before the next begins.
       parent->SetActive(false);
       AddRecorder(parent);
       auto* child = GameObject::Create("c", &parent->GetTransform());
       AddRecorder(child);
       auto* sibling = GameObject::Create("s", &parent->GetTransform());
       AddRecorder(sibling);
       parent->SetActive(true);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "s.Awake", "s.OnEnable"}},
    {"DisabledComponentWakesButIsNotEnabled",
     [](TestHost& host) {
       auto* go = GameObject::Create("a");
       go->SetActive(false);
       auto* r = AddRecorder(go);
       // Disabled before it ever woke. Activation then gives it Awake alone, and both OnEnable and
       // Start wait until the component itself is enabled.
       r->SetEnabled(false);
       go->SetActive(true);
       host.Step();
       Journal().push_back("--");
       r->SetEnabled(true);
       host.Step();
       r->SetEnabled(false);
     },
     {"a.Awake", "--", "a.OnEnable", "a.Start", "a.OnDisable"}},
    {"StartRunsOnceAcrossReenable",
     [](TestHost& host) {
       auto* go = GameObject::Create("a");
       AddRecorder(go);
       host.Step();
       // Switching off and on brings OnDisable and OnEnable at once, but Awake and Start have had
       // their one run and do not come back.
       go->SetActive(false);
       go->SetActive(true);
       host.Step();
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}},
    {"DestroyRunsDisableThenDestroyAtFrameEndChildrenFirst",
     [](TestHost& host) {
       auto* parent = GameObject::Create("p");
       AddRecorder(parent);
       AddRecorder(GameObject::Create("c", &parent->GetTransform()));
       host.Step();
       Journal().clear();
       // Destroy only marks the object here. The callbacks land after the marker, during the step,
       // with the child's pair ahead of the parent's.
       Objects::Destroy(parent);
       Journal().push_back("--");
       host.Step();
     },
     {"--", "c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}},
    {"NeverAwokenComponentGetsNoDestroy",
     [](TestHost& host) {
       // OnDestroy pairs with Awake. An object hidden since before it had a component never woke,
       // so it leaves no entries at all.
       auto* go = GameObject::Create("a");
       go->SetActive(false);
       AddRecorder(go);
       Objects::Destroy(go);
       host.Step();
     },
     {}},
    {"StartCreatingComponentsStartsThemInTheSameLoop",
     [](TestHost& host) {
       auto* r = AddRecorder(GameObject::Create("a"));
       // The new object wakes at once inside the running Start, and the start phase goes on to
       // reach it before the same step ends.
       r->onStart = [](Recorder&) { AddRecorder(GameObject::Create("b")); };
       host.Step();
     },
     {"a.Awake", "a.OnEnable", "a.Start", "b.Awake", "b.OnEnable", "b.Start"}},
    {"RecipeAwakeThatHidesALaterObjectDefersItsAwake",
     [](TestHost& host) {
       Screens::Register("LifecycleHide", [] {
         auto* first = AddRecorder(GameObject::Create("first"));
         auto* later = GameObject::Create("later");
         AddRecorder(later);
         // Setting the handler after AddRecorder works because Awake is held back until the recipe
         // returns. For the same reason "later" is captured by value: the recipe's locals are gone
         // when this runs.
         first->onAwake = [later](Recorder&) { later->SetActive(false); };
       });
       host.Boot("LifecycleHide");
       Journal().push_back("--");
       // Without a step after it, activation brings Awake and OnEnable but no Start. The Start of
       // "first" stands before the marker because Boot has already run the start phase.
       host.Find("later")->SetActive(true);
     },
     {"first.Awake", "first.OnEnable", "first.Start", "--", "later.Awake", "later.OnEnable"}},
    {"RecipeDisabledComponentWakesWithoutEnable",
     [](TestHost& host) {
       Screens::Register("LifecycleDisabled", [] {
         // The component is disabled before the recipe's objects wake, so it gets Awake without
         // OnEnable or Start, while the hidden object gets nothing.
         AddRecorder(GameObject::Create("off"))->SetEnabled(false);
         auto* hidden = GameObject::Create("hidden");
         hidden->SetActive(false);
         AddRecorder(hidden);
       });
       host.Boot("LifecycleDisabled");
     },
     {"off.Awake"}},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, InitRunsAfterOnAttachedAndBeforeAwake) {
  TestHost host;
  Journal().clear();
  struct Probe : Behaviour {
    void OnAttached() override { Journal().push_back("OnAttached"); }
    void Awake() override { Journal().push_back("Awake"); }
  };
  // The callback passed to AddComponent runs before Awake, so it is the place to set fields that
  // Awake relies on.
  GameObject::Create("a")->AddComponent<Probe>([](Probe&) { Journal().push_back("init"); });
  EXPECT_EQ(Journal(), (Strings{"OnAttached", "init", "Awake"}));
}

TEST(Lifecycle, ScreenRecipeObjectsAllExistBeforeAnyAwake) {
  TestHost host;
  Journal().clear();
  std::vector<bool> sawLaterObject;
  Screens::Register("LifecycleRecipe", [&] {
    auto* first = AddRecorder(GameObject::Create("First"));
    first->onAwake = [&](Recorder&) { sawLaterObject.push_back(World::Get().FindRoot("Second") != nullptr); };
    AddRecorder(GameObject::Create("Second"));
    Journal().push_back("recipe done");
  });
  host.Boot("LifecycleRecipe");
  // A single true says both that Awake of First ran once and that Second could already be found by
  // then.
  EXPECT_EQ(sawLaterObject, (std::vector<bool>{true}));
  // The two Starts come after every Awake and OnEnable, so Start may rely on other objects of the
  // recipe having woken.
  EXPECT_EQ(Journal(), (Strings{"recipe done", "First.Awake", "First.OnEnable", "Second.Awake", "Second.OnEnable",
                                "First.Start", "Second.Start"}));
  EXPECT_EQ(host.CurrentScreen(), "LifecycleRecipe");
}

TEST(Lifecycle, UpdatesFollowCreationOrderAndSkipNewcomersThisFrame) {
  TestHost host;
  auto* a = AddRecorder(GameObject::Create("a"));
  auto* b = AddRecorder(GameObject::Create("b"));
  a->logUpdates = b->logUpdates = true;
  Recorder* late = nullptr;
  a->onUpdate = [&](Recorder&) {
    // The object must be created once; without the check each later Update of "a" would add
    // another and change the expected list.
    if (!late) {
      late = AddRecorder(GameObject::Create("late"));
      late->logUpdates = true;
    }
  };
  host.Step();
  Journal().clear();
  host.Step();
  // The newcomer starts in the next frame's start phase and then updates.
  EXPECT_EQ(Journal(), (Strings{"late.Start", "a.Update", "b.Update", "late.Update", "a.LateUpdate", "b.LateUpdate",
                                "late.LateUpdate"}));
}

TEST(Lifecycle, ApplicationPauseGoesToActiveEnabledBehavioursInOrder) {
  TestHost host;
  AddRecorder(GameObject::Create("a"));
  AddRecorder(GameObject::Create("off"))->SetEnabled(false);
  auto* hidden = GameObject::Create("hidden");
  AddRecorder(hidden);
  // Hidden after it woke, so being awake is not enough to hear the pause. The "off" object is
  // active but its component is disabled, and it must stay silent too.
  hidden->SetActive(false);
  AddRecorder(GameObject::Create("b"));
  host.Step();
  Journal().clear();
  host.SendApplicationPause(true);
  host.SendApplicationPause(false);
  EXPECT_EQ(Journal(), (Strings{"a.Pause", "b.Pause", "a.Resume", "b.Resume"}));
}

TEST(Lifecycle, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  TestHost host;
  auto* bad = AddRecorder(GameObject::Create("bad"));
  auto* good = AddRecorder(GameObject::Create("good"));
  // "bad" was created first and so updates first. Two updates of "good" show that the exception
  // did not end the loop, and two warnings show that "bad" is still called after failing.
  bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  host.Step(2);
  EXPECT_EQ(good->updates, 2);
  EXPECT_EQ(host.CountWarnings("Update of \"bad\" failed: boom"), 2);
}

}  // namespace
