/*
 * Exercises Instantiate, type names and world transforms on small object trees. Linker carries one
 * field of each kind a copy has to handle, and its Fields template hands them to whichever visitor
 * walks the component. The copy tests build a tree, instantiate it, and compare the copy's
 * references and values with the source. EngineTest resets the process around a test, so the
 * objects made here need no clean-up.
 */
#include <gmock/gmock.h>

#include "engine_fixture.h"

using namespace platform;
using testing_support::EngineTest;

namespace outer::inner {
// Two namespace levels show that the separators in a type name become dots; GlobalNamed below
// covers a type with no namespace.
struct Named : Component {};
}  // namespace outer::inner
struct GlobalNamed : Component {};

namespace fixtures {

class Linker : public Component {
 public:
  Ref<Object> child;
  Ref<Object> outside;
  Ref<Linker> peer;
  std::vector<Ref<Object>> many;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec3 offset;
  Color tint;
  std::vector<int> values;
  std::string runtimeOnly;  // not registered: a copy starts without it

  // A field takes part in copying by being passed to v here. One left out starts at its default in
  // the copy, as runtimeOnly shows.
  template <class V>
  void Fields(V& v) {
    v("child", child);
    v("outside", outside);
    v("peer", peer);
    v("many", many);
    v("count", count);
    v("speed", speed);
    v("label", label);
    v("offset", offset);
    v("tint", tint);
    v("values", values);
  }
};
PLATFORM_REGISTER_COMPONENT(Linker);

}  // namespace fixtures

namespace {
using fixtures::Linker;

class InstantiateTest : public EngineTest {};

TEST_F(InstantiateTest, InternalReferencesPointIntoTheCopyExternalOnesStay) {
  Object* external = Object::Create("External");
  Object* root = Object::Create("Root");
  Object* kid = Object::Create("Kid", root);
  Object* grandkid = Object::Create("Grand", kid);
  auto* rootLink = root->AddComponent<Linker>();
  auto* kidLink = kid->AddComponent<Linker>();
  rootLink->child = grandkid;
  rootLink->outside = external;
  rootLink->peer = kidLink;
  // The list mixes references inside the tree, one outside it and a null, so remapping has to be
  // decided per element.
  rootLink->many = {root, kid, external, nullptr};
  rootLink->count = 7;
  rootLink->speed = 2.5f;
  rootLink->label = "hi";
  rootLink->offset = {1, 2, 3};
  rootLink->tint = {0.5f, 0.25f, 1, 0.75f};
  rootLink->values = {4, 5};
  rootLink->runtimeOnly = "not copied";
  // The two Linkers now point at each other. One reference must therefore be resolved to a
  // component whose copy may not have existed when the first was made.
  kidLink->peer = rootLink;
  root->SetLocalPosition({3, 4, 0});
  kid->SetLocalRotation(30);
  // An inactive child must still be copied, found by Find and left inactive.
  kid->SetActive(false);

  Object* copy = Instantiate(root);
  auto* c = copy->GetComponent<Linker>();
  Object* copyKid = copy->Find("Kid");
  ASSERT_NE(copyKid, nullptr);
  EXPECT_NE(copyKid, kid);
  // The path is looked up in the copy, so a reference still aimed at the original grandkid would
  // fail here.
  EXPECT_EQ(c->child.Get(), copy->Find("Kid/Grand"));
  EXPECT_EQ(c->outside.Get(), external);
  EXPECT_EQ(c->peer.Get(), copyKid->GetComponent<Linker>());
  EXPECT_EQ(copyKid->GetComponent<Linker>()->peer.Get(), c);
  ASSERT_EQ(c->many.size(), 4u);
  EXPECT_EQ(c->many[0].Get(), copy);
  EXPECT_EQ(c->many[1].Get(), copyKid);
  EXPECT_EQ(c->many[2].Get(), external);
  EXPECT_FALSE(c->many[3]);
  EXPECT_EQ(c->count, 7);
  EXPECT_EQ(c->speed, 2.5f);
  EXPECT_EQ(c->label, "hi");
  EXPECT_EQ(c->offset, Vec3(1, 2, 3));
  EXPECT_EQ(c->tint, (Color{0.5f, 0.25f, 1, 0.75f}));
  EXPECT_EQ(c->values, (std::vector<int>{4, 5}));
  EXPECT_EQ(c->runtimeOnly, "");
  EXPECT_EQ(copy->LocalPosition(), Vec3(3, 4, 0));
  EXPECT_EQ(copyKid->LocalRotation(), 30);
  EXPECT_FALSE(copyKid->ActiveSelf());
  // The original is untouched.
  EXPECT_EQ(rootLink->child.Get(), grandkid);
}

TEST_F(InstantiateTest, ComponentOverloadReturnsTheCopysMatchingComponentUnderParent) {
  Object* root = Object::Create("Root");
  Object* kid = Object::Create("Kid", root);
  kid->AddComponent<Linker>()->count = 1;
  // Two components of the same type sit on one object, so returning the first match would give
  // count 1 instead of 2.
  auto* second = kid->AddComponent<Linker>();
  second->count = 2;
  Object* parent = Object::Create("Parent");
  Linker* copy = Instantiate(second, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->count, 2);
  // The component's own object is what gets copied: it lands directly under parent, without Root
  // above it.
  EXPECT_EQ(copy->GetObject()->Parent(), parent);
  EXPECT_NE(copy, second);
}

TEST_F(InstantiateTest, PositionOverloadPlacesInWorld) {
  Object* parent = Object::Create("P");
  parent->SetLocalPosition({10, 0, 0});
  Object* tpl = Object::Create("T");
  Object* copy = Instantiate(tpl, Vec3{1, 1, 0}, parent);
  EXPECT_EQ(copy->Position(), Vec3(1, 1, 0));
  // The given position is a world position, so under a parent at x = 10 the local x is 1 - 10 =
  // -9.
  EXPECT_EQ(copy->LocalPosition(), Vec3(-9, 1, 0));
}

TEST_F(InstantiateTest, TypeNamesAreDottedAndFixedAtCompileTime) {
  static_assert(TypeNameOf<outer::inner::Named>() == "outer.inner.Named");
  static_assert(TypeNameOf<GlobalNamed>() == "GlobalNamed");
  Object* o = Object::Create("O");
  EXPECT_EQ(o->AddComponent<outer::inner::Named>()->TypeName(), "outer.inner.Named");
  // Lookup by text uses the dotted name with its namespace, and relies on the registration above.
  Component* byName = o->AddComponent("fixtures.Linker");
  ASSERT_NE(byName, nullptr);
  EXPECT_NE(dynamic_cast<Linker*>(byName), nullptr);
  LogCapture log;
  // An unknown name gives null and one logged error rather than a component.
  EXPECT_EQ(o->AddComponent("NoSuchThing"), nullptr);
  EXPECT_EQ(log.Errors("NoSuchThing"), 1);
}

TEST_F(InstantiateTest, WorldTransformComposesRotationAndScale) {
  Object* p = Object::Create("P");
  p->SetLocalPosition({1, 0, 0});
  p->SetLocalRotation(90);
  p->SetLocalScale({2, 2, 1});
  Object* c = Object::Create("C", p);
  c->SetLocalPosition({1, 0, 0});
  // The local point (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2), then moved by the
  // parent's (1, 0) to (1, 2).
  Vec3 w = c->Position();
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_FLOAT_EQ(c->Rotation(), 90);
  // Setting a world position has to undo the parent's move, turn and scale to find the local one.
  c->SetPosition({5, 5, 0});
  EXPECT_NEAR(c->Position().x, 5, 1e-5);
  EXPECT_NEAR(c->Position().y, 5, 1e-5);
  Vec3 back = c->InverseTransformPoint(c->TransformPoint({0.5f, 0.25f, 0}));
  EXPECT_NEAR(back.x, 0.5f, 1e-5);
  EXPECT_NEAR(back.y, 0.25f, 1e-5);
}

}  // namespace
