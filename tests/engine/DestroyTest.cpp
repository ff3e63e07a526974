/*
 * Fixes the order in which objects and components die. Objects::Destroy marks its target at once,
 * so lookups, updates and Ref treat it as gone, while the teardown calls and the freeing wait for
 * a flush, which a host step runs. Recorders write their lifecycle calls to one shared journal,
 * and the tests compare it with the exact sequence expected. Screen loads go through the same
 * teardown: a request waits for the running frame to finish, then objects not marked as kept are
 * torn down and the new screen is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/Screens.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"

namespace {
using namespace EngineTest;
using Strings = std::vector<std::string>;

class DestroyTest : public ::testing::Test {
 protected:
  // The journal is shared by all recorders and outlives a test, so entries from the previous one
  // have to be dropped.
  void SetUp() override { Journal().clear(); }
  TestHost host;
};

TEST_F(DestroyTest, DestroyFromAnotherUpdateSkipsTheVictimAtOnce) {
  // The killer is created first and so updates first. In the second frame the victim is destroyed
  // before its own turn comes, which leaves both of its counts at 1.
  auto* killer = AddRecorder(GameObject::Create("killer"));
  auto* victim = AddRecorder(GameObject::Create("victim"));
  int victimUpdates = 0, victimLateUpdates = 0;
  victim->onUpdate = [&](Recorder&) { ++victimUpdates; };
  victim->onLateUpdate = [&](Recorder&) { ++victimLateUpdates; };
  host.Step();
  killer->onUpdate = [&](Recorder&) { Objects::Destroy(&victim->Owner()); };
  host.Step();
  EXPECT_EQ(victimUpdates, 1);  // only the frame before the destroy
  EXPECT_EQ(victimLateUpdates, 1);
  EXPECT_EQ(World::Get().FindRoot("victim"), nullptr);
}

TEST_F(DestroyTest, RefReadsNullFromTheMomentOfDestroyAndAfterTheFree) {
  auto* go = GameObject::Create("target");
  auto* r = AddRecorder(go);
  Ref<GameObject> obj(go);
  Ref<Recorder> comp(r);
  ASSERT_TRUE(obj);
  ASSERT_EQ(comp.Get(), r);
  Objects::Destroy(go);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);  // components die with their object
  host.Step();
  // Freed by now, so Get() must find out that the target is gone without reading the object
  // itself.
  EXPECT_EQ(obj.Get(), nullptr);
  EXPECT_EQ(comp.Get(), nullptr);
}

TEST_F(DestroyTest, TeardownHandlerMayTouchObjectsOfItsOwnBatch) {
  // A popup whose close handler reads its sibling during the same teardown
  // must still find it in memory (ASan turns a violation into a failure).
  auto* a = AddRecorder(GameObject::Create("a"));
  auto* b = AddRecorder(GameObject::Create("b"));
  std::string seen;
  // By the time this runs, b has had its own OnDestroy, yet its name and count are still read.
  // Memory may therefore be released only after the handlers of the whole batch have run. The
  // count is 3 because a destroyed recorder gets no further updates.
  a->onDestroy = [&](Recorder&) { seen += "a saw " + b->Owner().Name() + ":" + std::to_string(b->updates) + ";"; };
  b->onDestroy = [&](Recorder&) { seen += "b saw " + a->Owner().Name() + ";"; };
  host.Step(3);
  Objects::Destroy(&b->Owner());
  Objects::Destroy(&a->Owner());
  host.Step();
  // The batch runs in the order of the Destroy calls.
  EXPECT_EQ(seen, "b saw a;a saw b:3;");
}

TEST_F(DestroyTest, ObjectsCreatedOrDestroyedDuringTeardownJoinTheBatch) {
  auto* a = AddRecorder(GameObject::Create("a"));
  auto* other = AddRecorder(GameObject::Create("other"));
  a->onDestroy = [&](Recorder&) {
    GameObject::Create("spawned");
    Objects::Destroy(&other->Owner());
  };
  host.Step();
  Journal().clear();
  Objects::Destroy(&a->Owner());
  host.Step();
  EXPECT_EQ(Journal(), (Strings{"a.OnDisable", "a.OnDestroy", "other.OnDisable", "other.OnDestroy"}));
  // The object spawned in the handler is gone too, although nobody destroyed it by name; it has no
  // recorder and so leaves no trace in the journal.
  EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(DestroyTest, AnObjectDestroyedByADestructorGetsItsOwnTeardown) {
  // A handle whose destructor releases what it holds, as a pooled voice does.
  struct Holder : Behaviour {
    GameObject* held = nullptr;
    // Runs while the holder is being freed, after the handlers of that batch are done. The flush
    // has to look for newly destroyed objects again after freeing, or held would outlast the step.
    ~Holder() override { Objects::Destroy(held); }
  };
  auto* held = GameObject::Create("held");
  AddRecorder(held);
  GameObject::Create("holder")->AddComponent<Holder>([&](Holder& h) { h.held = held; });
  host.Step();
  Journal().clear();
  Objects::Destroy(World::Get().FindRoot("holder"));
  host.Step();
  EXPECT_EQ(Journal(), (Strings{"held.OnDisable", "held.OnDestroy"}));
  EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
  auto* go = GameObject::Create("a");
  auto* r = AddRecorder(go);
  host.Step();
  Journal().clear();
  Objects::Destroy(r);
  // Checked before the step: a destroyed component is hidden from lookup at once, though its
  // teardown calls come later.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  host.Step();
  EXPECT_EQ(Journal(), (Strings{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(World::Get().FindRoot("a"), go);
  EXPECT_EQ(go->Components().size(), 1u);  // the transform
}

TEST_F(DestroyTest, DelayedDestroyCountsScaledTimeAndFreezesWhilePaused) {
  auto* go = GameObject::Create("flash");
  Ref<GameObject> ref(go);
  Objects::Destroy(go, 0.15f);
  host.Step(5);  // 0.083 s
  EXPECT_TRUE(ref);
  Time::SetTimeScale(0);
  // A full second of frames at time scale 0 adds nothing to the delay; counted in real time, the
  // 0.15 s would have run out here.
  host.Step(60);
  EXPECT_TRUE(ref);
  Time::SetTimeScale(1);
  // Ten unpaused frames make 0.167 s in total, just past the delay.
  host.Step(5);
  EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, ChildMovedUnderADyingParentDiesWithIt) {
  auto* parent = GameObject::Create("parent");
  auto* loner = GameObject::Create("loner");
  Objects::Destroy(parent);
  // Attaching to a destroyed parent destroys the child within the call, so it is already marked
  // before the step.
  loner->GetTransform().SetParent(&parent->GetTransform());
  EXPECT_TRUE(loner->IsDestroyed());
  host.Step();
  EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(DestroyTest, KeptObjectSurvivesALoadAndEveryOtherIsTornDownOnce) {
  Screens::Register("DestroyTestA", [] {
    auto* kept = GameObject::Create("Kept");
    AddRecorder(kept);
    Objects::KeepAcrossLoads(kept);
    auto* panel = GameObject::Create("Panel");
    AddRecorder(panel);
    // Being a child of Panel, Row is torn down before it.
    AddRecorder(GameObject::Create("Row", &panel->GetTransform()));
    auto* hidden = GameObject::Create("Hidden");
    AddRecorder(hidden);
    hidden->SetActive(false);
  });
  Screens::Register("DestroyTestB", [] { AddRecorder(GameObject::Create("Fresh")); });
  host.Boot("DestroyTestA");
  auto* kept = World::Get().FindRoot("Kept");
  ASSERT_NE(kept, nullptr);
  // Drops the calls made while the first screen was built, so that the journal holds the load
  // alone.
  Journal().clear();
  Screens::Load("DestroyTestB");
  host.Step();
  // Hidden never woke, so it gets neither call.
  EXPECT_EQ(Journal(), (Strings{"Row.OnDisable", "Row.OnDestroy", "Panel.OnDisable", "Panel.OnDestroy", "Fresh.Awake",
                                "Fresh.OnEnable", "Fresh.Start"}));
  EXPECT_EQ(World::Get().FindRoot("Kept"), kept);
  EXPECT_EQ(host.CurrentScreen(), "DestroyTestB");
  // Kept and Fresh remain.
  EXPECT_EQ(World::Get().ObjectCount(), 2u);
}

TEST_F(DestroyTest, LoadIsDeferredAndTheLastRequestWins) {
  Screens::Register("DestroyTestA", [] { GameObject::Create("A"); });
  Screens::Register("DestroyTestB", [] { GameObject::Create("B"); });
  Screens::Register("DestroyTestC", [] { GameObject::Create("C"); });
  host.Boot("DestroyTestA");
  auto* r = AddRecorder(GameObject::Create("Requester"));
  bool sawOldScreenAfterRequest = false;
  // Both requests are made in the middle of a frame. The old screen must stay whole until that
  // frame ends, and the second request replaces the first, so B is not left in the world.
  r->onUpdate = [&](Recorder&) {
    Screens::Load("DestroyTestB");
    Screens::Load("DestroyTestC");
    sawOldScreenAfterRequest = World::Get().FindRoot("A") != nullptr && host.CurrentScreen() == "DestroyTestA";
  };
  r->onLateUpdate = [&](Recorder&) { Journal().push_back("late update still runs"); };
  // Awake and OnEnable ran when the recorder was added and are cleared here; Start waits for the
  // first frame, so it still shows up below.
  Journal().clear();
  // The second step shows that the requester is really gone: its late update appears in the
  // journal once, not twice.
  host.Step(2);
  EXPECT_TRUE(sawOldScreenAfterRequest);
  EXPECT_EQ(host.CurrentScreen(), "DestroyTestC");
  EXPECT_NE(host.Find("C"), nullptr);
  EXPECT_EQ(host.Find("B"), nullptr);
  EXPECT_EQ(Journal(),
            (Strings{"Requester.Start", "late update still runs", "Requester.OnDisable", "Requester.OnDestroy"}));
}

TEST_F(DestroyTest, LoadingTheCurrentScreenReloadsIt) {
  int built = 0;
  Screens::Register("DestroyTestA", [&] {
    ++built;
    GameObject::Create("A");
  });
  host.Boot("DestroyTestA");
  auto* first = host.Find("A");
  Screens::Load("DestroyTestA");
  host.Step();
  // The build count proves the reload. Comparing object pointers would not, since a new object may
  // be given the address of a freed one.
  EXPECT_EQ(built, 2);
  EXPECT_NE(host.Find("A"), nullptr);
  EXPECT_EQ(World::Get().ObjectCount(), 1u);
  (void)first;
}

TEST_F(DestroyTest, UnknownScreenIsRefusedAndTheCurrentOneStays) {
  Screens::Register("DestroyTestA", [] { GameObject::Create("A"); });
  host.Boot("DestroyTestA");
  Screens::Load("NoSuchScreen");
  host.Step();
  EXPECT_EQ(host.CurrentScreen(), "DestroyTestA");
  EXPECT_NE(host.Find("A"), nullptr);
  // The refusal is reported once, not again on each frame.
  EXPECT_EQ(host.CountWarnings("NoSuchScreen"), 1);
}

TEST_F(DestroyTest, FindAnyOfTypeSkipsInactiveAndDestroyed) {
  auto* dead = AddRecorder(GameObject::Create("dead"));
  auto* hidden = GameObject::Create("hidden");
  AddRecorder(hidden);
  // The hidden recorder stands between the other two in creation order, so a search that ignored
  // the active flag would return it once the first is destroyed.
  hidden->SetActive(false);
  auto* live = AddRecorder(GameObject::Create("live"));
  EXPECT_EQ(Objects::FindAnyOfType<Recorder>(), dead);
  Objects::Destroy(&dead->Owner());
  // No step has run since the destroy, so the dead recorder is still in memory and has to be
  // skipped by its mark.
  EXPECT_EQ(Objects::FindAnyOfType<Recorder>(), live);
}

}  // namespace

TEST_F(DestroyTest, AComponentDestroyedAloneBeforeItsStartLeavesNothingBehindInTheQueue) {
  // Runs clean under AddressSanitizer only if the freed behaviour left the
  // start queue in the flush that freed it.
  GameObject* keeper = GameObject::Create("keeper");
  auto* early = AddRecorder(keeper);
  int starts = 0;
  early->onStart = [&](Recorder&) { ++starts; };
  // Its Start is still queued at this point, because Start waits for the next frame.
  Objects::Destroy(early);
  World::Get().FlushDestroyed();  // freed before any frame ran its Start
  host.Step();
  host.Step();
  // A component added afterwards to the same object must still get its Start, so cleaning the
  // queue may not disturb later entries.
  auto* later = AddRecorder(keeper);
  later->onStart = [&](Recorder&) { ++starts; };
  host.Step();
  EXPECT_EQ(starts, 1);  // the later one only
  EXPECT_NE(World::Get().FindRoot("keeper"), nullptr);
}
