/*
 * Builds small object trees, mostly under one Root, and checks how local and world values combine,
 * how parenting and sibling order change, and how objects and components are looked up. The
 * TestHost is declared before root because members are initialised in order, so the host is up
 * when the first object is created. It also answers the path lookups and counts the warnings that
 * refused operations leave.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/TestHost.h"

namespace {
using namespace Velmora::Ossward::Engine;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
 protected:
  TestHost host;
  GameObject* root = GameObject::Create("Root");
  Transform& R() { return root->GetTransform(); }
};

TEST_F(TransformTest, WorldPositionComposesParentRotationAndScale) {
  R().SetLocalPosition({10, 0, 0});
  R().SetLocalRotation(90);
  R().SetLocalScale({2, 2, 1});
  auto* child = GameObject::Create("Child", &R());
  child->GetTransform().SetLocalPosition({1, 0, 0});
  // The scale turns (1, 0) into (2, 0), the 90 degree rotation turns that into (0, 2), and the
  // parent's (10, 0) is added last. Another order would give another point.
  ExpectNear(child->GetTransform().Position(), {10, 2, 0});
  EXPECT_FLOAT_EQ(child->GetTransform().Rotation(), 90);
  // Moving the parent moves the cached world position of the child.
  R().SetLocalPosition({0, 0, 0});
  ExpectNear(child->GetTransform().Position(), {0, 2, 0});
}

TEST_F(TransformTest, SetPositionAndRotationInWorldSpaceUnderAParent) {
  R().SetLocalPosition({5, 5, 0});
  R().SetLocalRotation(30);
  auto& child = GameObject::Create("Child", &R())->GetTransform();
  child.SetPosition({1, 2, 0});
  ExpectNear(child.Position(), {1, 2, 0});
  child.SetRotation(45);
  EXPECT_NEAR(child.Rotation(), 45, 1e-4f);
  // 45 in the world less the parent's 30 leaves 15.
  EXPECT_NEAR(child.LocalRotation(), 15, 1e-4f);
}

TEST_F(TransformTest, SetParentKeepsLocalByDefaultOrWorldOnRequest) {
  R().SetLocalPosition({100, 0, 0});
  auto& a = GameObject::Create("A")->GetTransform();
  a.SetLocalPosition({1, 1, 0});
  // By default the local (1, 1) is kept, so the world position jumps to (101, 1). With true, as
  // for b below, the world position is kept instead.
  a.SetParent(&R());
  ExpectNear(a.LocalPosition(), {1, 1, 0});
  ExpectNear(a.Position(), {101, 1, 0});
  auto& b = GameObject::Create("B")->GetTransform();
  b.SetLocalPosition({1, 1, 0});
  b.SetParent(&R(), true);
  ExpectNear(b.Position(), {1, 1, 0});
}

TEST_F(TransformTest, SiblingOrderAndFindByPath) {
  auto* box = GameObject::Create("Box", &R());
  auto* a = GameObject::Create("A", &box->GetTransform());
  auto* b = GameObject::Create("B", &box->GetTransform());
  auto* c = GameObject::Create("C", &box->GetTransform());
  EXPECT_EQ(c->GetTransform().SiblingIndex(), 2);
  // The children go from A B C to C A B here, then to C B A when B takes A's index 1, and end as B
  // A C.
  c->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(box->GetTransform().Child(0), &c->GetTransform());
  // Taking another's index puts it there and shifts the other along.
  b->GetTransform().SetSiblingIndex(a->GetTransform().SiblingIndex());
  EXPECT_EQ(box->GetTransform().Child(1), &b->GetTransform());
  EXPECT_EQ(box->GetTransform().Child(2), &a->GetTransform());
  c->GetTransform().SetAsLastSibling();
  EXPECT_EQ(box->GetTransform().Child(0), &b->GetTransform());
  EXPECT_EQ(box->GetTransform().Child(2), &c->GetTransform());

  auto* close = GameObject::Create("CloseButton", &b->GetTransform());
  b->SetActive(false);
  // Inactive objects are found; destroyed ones are not.
  EXPECT_EQ(host.Find("Root/Box/B/CloseButton"), close);
  EXPECT_EQ(R().Find("Box/B/CloseButton"), &close->GetTransform());
  EXPECT_EQ(host.Find("Root/Box/Nope"), nullptr);
  // No frame is stepped between this and the lookup, so a destroyed object drops out of searches
  // at once.
  Objects::Destroy(close);
  EXPECT_EQ(host.Find("Root/Box/B/CloseButton"), nullptr);
  // FindDeep is given a bare name, not a path, and finds C two levels below Root.
  EXPECT_EQ(host.FindDeep("C"), c);
}

TEST_F(TransformTest, FindTakesTheFirstOfDuplicateNames) {
  auto* first = GameObject::Create("Row", &R());
  GameObject::Create("Row", &R());
  EXPECT_EQ(host.Find("Root/Row"), first);
  Objects::Destroy(first);
  // Once the first is destroyed, the path leads to the second Row without a step in between.
  EXPECT_NE(host.Find("Root/Row"), nullptr);
  EXPECT_NE(host.Find("Root/Row"), first);
}

TEST_F(TransformTest, RequireNamesTheMissingSegment) {
  GameObject::Create("Box", &R());
  try {
    host.Require("Root/Box/Close/Label");
    FAIL() << "Require found a missing object";
  } catch (const std::runtime_error& e) {
    // The message must name the first segment that fails and the path that was still found. Label
    // lies further down and is never reached.
    EXPECT_NE(std::string(e.what()).find("\"Close\" under \"Root/Box\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(&host.Require("Root/Box"), host.Find("Root/Box"));
}

TEST_F(TransformTest, ParentingUnderOwnChildIsRefused) {
  auto& child = GameObject::Create("Child", &R())->GetTransform();
  // Accepting this would make a loop of parents. Both links must stay as they were.
  R().SetParent(&child);
  EXPECT_EQ(R().Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &R());
  EXPECT_EQ(host.CountWarnings("SetParent refused"), 1);
}

TEST_F(TransformTest, ComponentsAreFoundOnTheObjectBelowAndAbove) {
  struct Marker : Behaviour {};
  auto* mid = GameObject::Create("Mid", &R());
  auto* leaf = GameObject::Create("Leaf", &mid->GetTransform());
  auto* m = leaf->AddComponent<Marker>();
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), m);
  leaf->SetActive(false);
  // An inactive object is skipped unless the search is told to include it with true.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
  auto* top = root->AddComponent<Marker>();
  // The upward search starts at the object itself, even an inactive one, so leaf finds its own
  // marker. Mid has none and goes on to root's.
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), m);
  EXPECT_EQ(mid->GetComponentInParent<Marker>(), top);
  EXPECT_EQ(leaf->GetComponent<Transform>(), &leaf->GetTransform());
}

TEST_F(TransformTest, CreateWithGivesTheRequestedTransformClass) {
  struct Tagged : Transform {};
  auto* go = GameObject::CreateWith<Tagged>("Tagged", &R());
  // The object is held as a Transform reference, so the dynamic_cast is what shows its real class.
  EXPECT_NE(dynamic_cast<Tagged*>(&go->GetTransform()), nullptr);
  EXPECT_EQ(go->GetComponent<Tagged>(), &go->GetTransform());
  EXPECT_EQ(go->GetTransform().Parent(), &R());
}

TEST_F(TransformTest, RectRequestWithoutTheToolkitFallsBackToAPlainTransform) {
  // The factory is shared by the whole program, so it is put back right after the one Create that
  // has to run without it, before any check.
  const auto installed = GameObject::RectTransformFactory();
  GameObject::SetRectTransformFactory(nullptr);
  auto* go = GameObject::Create("Panel", nullptr, true);
  GameObject::SetRectTransformFactory(installed);
  EXPECT_EQ(go->Rect(), nullptr);
  EXPECT_EQ(host.CountWarnings("rect transform"), 1);
}

}  // namespace
