/*
 * Steps the engine through whole frames and checks which component hooks run, and in what order.
 * Components append text to the one list behind Calls(), and each test compares that list with the
 * exact sequence it expects. Creating, activating, enabling and copying log their hooks during the
 * call itself, whereas Start, the per-frame hooks and destruction need Frames() to run. Tests
 * therefore clear the list after setup when only the later entries matter.
 */
#include <utility>

#include <gmock/gmock.h>

#include "engine_fixture.h"

using namespace platform;
using testing::ElementsAre;
using testing_support::Calls;
using testing_support::EngineTest;
using testing_support::Recorder;

namespace {

class LifecycleTest : public EngineTest {};

// Recorder without the per-frame hooks, to keep expected sequences short.
class Hooks : public Component {
 public:
  void Awake() override { Calls().push_back(GetObject()->Name() + ":Awake"); }
  void OnEnable() override { Calls().push_back(GetObject()->Name() + ":OnEnable"); }
  void Start() override { Calls().push_back(GetObject()->Name() + ":Start"); }
  void OnDisable() override { Calls().push_back(GetObject()->Name() + ":OnDisable"); }
  void OnDestroy() override { Calls().push_back(GetObject()->Name() + ":OnDestroy"); }
};

TEST_F(LifecycleTest, AddComponentOnActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
  Object* a = Object::Create("A");
  a->AddComponent<Recorder>();
  EXPECT_THAT(Calls(), ElementsAre("A:Awake", "A:OnEnable"));
  // The component woke before any frame ran, but Start waits for the first one and is not repeated
  // in the second.
  Frames(2);
  EXPECT_THAT(Calls(),
              ElementsAre("A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "A:Update", "A:LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivatedAndNeverTwice) {
  Object* a = Object::Create("A");
  a->SetActive(false);
  a->AddComponent<Hooks>();
  // A whole frame passes while the object is inactive, which shows that neither Awake nor Start is
  // merely postponed to the next frame.
  Frames();
  EXPECT_TRUE(Calls().empty());
  a->SetActive(true);
  Frames();
  // Awake and Start are once per component, so this second round adds only OnDisable and OnEnable,
  // and the frame after it adds nothing.
  a->SetActive(false);
  a->SetActive(true);
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("A:Awake", "A:OnEnable", "A:Start", "A:OnDisable", "A:OnEnable"));
}

TEST_F(LifecycleTest, ChildFollowsParentAndOwnFlag) {
  Object* parent = Object::Create("P");
  parent->SetActive(false);
  Object* child = Object::Create("C", parent);
  child->AddComponent<Hooks>();
  Object* off = Object::Create("Off", parent);
  // Its own flag is off as well, so activating the parent below must log nothing for this child,
  // and neither must deactivating the parent again.
  off->SetActive(false);
  off->AddComponent<Hooks>();
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_THAT(Calls(), ElementsAre("C:Awake", "C:OnEnable"));
  Calls().clear();
  parent->SetActive(false);
  EXPECT_THAT(Calls(), ElementsAre("C:OnDisable"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButIsNotEnabledUntilSwitchedOn) {
  Object* a = Object::Create("A");
  a->SetActive(false);
  auto* h = a->AddComponent<Hooks>();
  // Switched off before the object ever becomes active, so activation yields Awake alone. OnEnable
  // and Start stay pending until the component itself is enabled.
  h->SetEnabled(false);
  a->SetActive(true);
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("A:Awake"));
  h->SetEnabled(true);
  Frames();
  h->SetEnabled(false);
  EXPECT_THAT(Calls(), ElementsAre("A:Awake", "A:OnEnable", "A:Start", "A:OnDisable"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithDisableThenDestroy) {
  struct Killer : Component {
    Object* target = nullptr;
    void Update() override {
      if (target) {
        // Only a request: the target is still valid on the next lines, and its hooks run after
        // this Update has returned.
        Destroy(target);
        Calls().push_back("destroy asked");
        EXPECT_FALSE(target->IsDestroyed());  // still there for the rest of the frame
        target = nullptr;
      }
    }
  };
  Object* a = Object::Create("A");
  a->AddComponent<Hooks>();
  Object* child = Object::Create("Child", a);
  child->AddComponent<Hooks>();
  Ref<Object> ref = a;
  Object::Create("K")->AddComponent<Killer>()->target = a;
  Calls().clear();
  Frames();
  // Both Starts come before the Update that asks for the destroy. At the end of the frame the
  // whole subtree is disabled first, parent before child, and only then does OnDestroy run in the
  // same order.
  EXPECT_THAT(Calls(), ElementsAre("A:Start", "Child:Start", "destroy asked", "A:OnDisable", "Child:OnDisable",
                                   "A:OnDestroy", "Child:OnDestroy"));
  EXPECT_FALSE(ref);
}

// Many destroys in one frame: the children and roots left keep their order, hooks that destroy more or make new
// objects while the batch runs are honoured in the same frame, and every handle to a destroyed one reads null.
TEST_F(LifecycleTest, ManyDestroysInOneFrameKeepTheOrderOfWhatIsLeft) {
  struct Spawner : Component {
    Object* parent = nullptr;
    Object* alsoDestroy = nullptr;
    void OnDestroy() override {
      // This is c9, which the test does not destroy itself, so it can only vanish in this frame if
      // a request made during the batch joins that batch.
      Destroy(alsoDestroy);
      Object::Create("late", parent);  // made while the batch runs: it ends up last
      // The bool is promoted to int, so the entry ends in 1 when the parent still reports children
      // in the middle of the batch.
      Calls().push_back("children seen " + std::to_string(parent->ChildCount() > 0));
    }
  };
  Object* parent = Object::Create("P");
  std::vector<Ref<Object>> children;
  for (int i = 0; i < 10; ++i) children.emplace_back(Object::Create("c" + std::to_string(i), parent));
  std::vector<Object*> roots;
  for (int i = 0; i < 5; ++i) roots.push_back(Object::Create("r" + std::to_string(i)));
  auto* spawner = children[0]->AddComponent<Spawner>();
  spawner->parent = parent;
  spawner->alsoDestroy = children[9].Get();
  Frames();
  // Takes c0, c2, c4, c6 and c8. The spawner on c0 then adds c9, which leaves c1, c3, c5 and c7 in
  // front of the late child.
  for (int i = 0; i < 10; i += 2) Destroy(children[static_cast<std::size_t>(i)].Get());
  Destroy(roots[1]);
  Destroy(roots[3]);
  Frames();

  std::vector<std::string> left;
  for (int i = 0; i < parent->ChildCount(); ++i) left.push_back(parent->GetChild(i)->Name());
  EXPECT_THAT(left, ElementsAre("c1", "c3", "c5", "c7", "late"));
  // c7 began at index 7 and now stands at 3, so the stored sibling index has to follow the
  // removals and agree with GetChild.
  EXPECT_EQ(parent->GetChild(3)->GetSiblingIndex(), 3);
  std::vector<std::string> rootNames;
  for (Object* r : SceneManager::GetActiveScene().Roots()) rootNames.push_back(r->Name());
  EXPECT_THAT(rootNames, ElementsAre("P", "r0", "r2", "r4"));
  EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 4);
  // Only the handles to c1, c3, c5 and c7 may still read true: the even ones went in the loop, and
  // c9 went through the spawner.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(static_cast<bool>(children[static_cast<std::size_t>(i)]), i % 2 == 1 && i != 9);
  EXPECT_THAT(Calls(), ElementsAre("children seen 1"));
}

TEST_F(LifecycleTest, DelayedDestroyKeepsRefUntilDelayPassed) {
  Object* a = Object::Create("A");
  Ref<Object> ref = a;
  Destroy(a, 0.5f);
  Frames(29);  // 29/60 s < 0.5 s
  EXPECT_TRUE(ref);
  // The 30th frame brings the elapsed time to 30/60 = 0.5 s, and reaching the delay exactly is
  // enough.
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, NeverWokenComponentGetsNoOnDestroy) {
  Object* a = Object::Create("A");
  a->SetActive(false);
  a->AddComponent<Hooks>();
  // OnDestroy is paired with Awake. This component's object was inactive from before it was added,
  // so it leaves without a single hook.
  Destroy(a);
  Frames();
  EXPECT_TRUE(Calls().empty());
}

TEST_F(LifecycleTest, DestroyComponentOnly) {
  Object* a = Object::Create("A");
  auto* h = a->AddComponent<Hooks>();
  Ref<Hooks> ref = h;
  Destroy(h);
  // The destroy waits for the end of this frame, which is why Start still appears in the sequence
  // before OnDisable and OnDestroy.
  Frames();
  EXPECT_FALSE(ref);
  EXPECT_EQ(a->ComponentCount(), 0);
  EXPECT_FALSE(a->IsDestroyed());
  EXPECT_THAT(Calls(), ElementsAre("A:Awake", "A:OnEnable", "A:Start", "A:OnDisable", "A:OnDestroy"));
}

TEST_F(LifecycleTest, StaleHandleNeverReachesObjectInReusedSlot) {
  Object* a = Object::Create("A");
  Ref<Object> old = a;
  Handle h = old.GetHandle();
  // Read before the destroy, because the raw pointer must not be used once the frame has run.
  const uint64_t oldId = a->InstanceId();
  Destroy(a);
  Frames();
  Object* b = Object::Create("B");  // takes the freed slot
  // Proves that the slot really was reused. Without this, the stale reference reading false would
  // say nothing about slot reuse.
  EXPECT_EQ(b->GetHandle().index, h.index);
  EXPECT_FALSE(old);
  EXPECT_GT(b->InstanceId(), oldId);  // ids are never reused either
}

TEST_F(LifecycleTest, HookOrderWithinOneFrame) {
  // input -> physics -> pointer -> Update -> routines -> invokes -> tweens -> LateUpdate -> draw -> destroys
  std::vector<std::string>& calls = Calls();
  // Registered in an order unlike that of the phases, so the expected sequence can only come from
  // the phase given to each system.
  Engine::AddSystem(FramePhase::Draw, [&] { calls.push_back("draw"); });
  Engine::AddSystem(FramePhase::Tweens, [&] { calls.push_back("tweens"); });
  Engine::AddSystem(FramePhase::Pointer, [&] { calls.push_back("pointer"); });
  Engine::AddSystem(FramePhase::Physics, [&] { calls.push_back("physics"); });
  Engine::AddSystem(FramePhase::Input, [&] { calls.push_back("input"); });
  struct Probe : Component {
    void Start() override {
      // The lambda is a temporary that is gone once this statement ends, while its coroutine
      // resumes in a later frame. It captures nothing, since a capture would be left dangling by
      // then.
      StartRoutine([]() -> Routine {
        co_await NextFrame();
        Calls().push_back("routine");
      }());
      Invoke(
          "i", [] { Calls().push_back("invoke"); }, 0);
      // Asked for in Start, yet Update and LateUpdate of the same frame still run before the
      // object goes.
      Destroy(GetObject());
    }
    void Update() override { Calls().push_back("update"); }
    void LateUpdate() override { Calls().push_back("late"); }
    void OnDestroy() override { Calls().push_back("destroyed"); }
  };
  Object::Create("P")->AddComponent<Probe>();
  Frames();  // the Start frame destroys it at the end, so the routine and invoke never run
  EXPECT_THAT(calls, ElementsAre("input", "physics", "pointer", "update", "tweens", "late", "draw", "destroyed"));
  // The five systems stay registered, so their entries show up again around the hooks of the
  // second probe.
  calls.clear();
  struct Probe2 : Component {
    void Start() override {
      StartRoutine([]() -> Routine {
        co_await NextFrame();
        Calls().push_back("routine");
      }());
      // A delay of zero does not mean this frame: the entry is first seen in the second frame,
      // after the routine and before the tweens.
      Invoke(
          "i", [] { Calls().push_back("invoke"); }, 0);
    }
    void Update() override { Calls().push_back("update"); }
    void LateUpdate() override { Calls().push_back("late"); }
  };
  Object::Create("Q")->AddComponent<Probe2>();
  Frames(2);
  EXPECT_THAT(calls,
              ElementsAre("input", "physics", "pointer", "update", "tweens", "late", "draw",  //
                          "input", "physics", "pointer", "update", "routine", "invoke", "tweens", "late", "draw"));
}

// Each class has only some of the per-frame hooks, yet the calls come in the order the components were enabled;
// one switched off and on again during an Update goes to the end, keeping its LateUpdate that frame, and one
// added during an Update starts next frame, after the rest.
TEST_F(LifecycleTest, UpdateOrderFollowsEnableOrderWhateverHooksEachClassHas) {
  struct Log {
    static void Add(const Component* c, const char* hook) { Calls().push_back(c->GetObject()->Name() + ":" + hook); }
  };
  struct OnlyUpdate : Component {
    void Update() override { Log::Add(this, "U"); }
  };
  struct InheritsUpdate : OnlyUpdate {};  // the override it inherits still runs
  struct OnlyLate : Component {
    void LateUpdate() override { Log::Add(this, "L"); }
  };
  struct Both : Component {
    void Update() override { Log::Add(this, "U"); }
    void LateUpdate() override { Log::Add(this, "L"); }
  };
  struct Neither : Component {};
  struct Switcher : Component {
    Ref<Component> target;
    bool done = false;
    void Update() override {
      Log::Add(this, "U");
      // The exchange returns the old flag, so the switching below happens in the first Update
      // only, while the log line above is written every frame.
      if (std::exchange(done, true)) return;
      // The target c has already had its Update when this runs. Re-enabling must neither give it a
      // second one this frame nor cost it its LateUpdate.
      target->SetEnabled(false);
      target->SetEnabled(true);
      Object::Create("e")->AddComponent<Both>();
    }
  };
  Object::Create("a")->AddComponent<OnlyUpdate>();
  Object::Create("b")->AddComponent<OnlyLate>();
  Component* c = Object::Create("c")->AddComponent<Both>();
  Object::Create("d")->AddComponent<Neither>();
  Object::Create("f")->AddComponent<InheritsUpdate>();
  Object::Create("s")->AddComponent<Switcher>()->target = c;
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("a:U", "c:U", "f:U", "s:U", "b:L", "c:L"));
  Calls().clear();
  Frames();
  // Now c comes behind s, and e, enabled after c was switched back on, is last. LateUpdate follows
  // the same order: b, c, e.
  EXPECT_THAT(Calls(), ElementsAre("a:U", "f:U", "s:U", "c:U", "e:U", "b:L", "c:L", "e:L"));
  // These are a, b, c, d, e, f and s; the component without any per-frame hook counts too.
  EXPECT_EQ(Engine::LiveComponentCount(), 7u);
}

TEST_F(LifecycleTest, InstantiateWakesActiveCopyBeforeReturningAndInactiveCopyNever) {
  Object* tpl = Object::Create("T");
  tpl->AddComponent<Hooks>();
  Object::Create("Kid", tpl)->AddComponent<Hooks>();
  Calls().clear();
  Object* copy = Instantiate(tpl);
  // A copy keeps the names of its source, so these entries come from the copy although they read T
  // and Kid. The parent gets both hooks before the child gets its first.
  EXPECT_THAT(Calls(), ElementsAre("T:Awake", "T:OnEnable", "Kid:Awake", "Kid:OnEnable"));
  EXPECT_NE(copy, tpl);
  EXPECT_EQ(copy->Find("Kid")->GetComponent<Hooks>()->GetObject()->Parent(), copy);

  Calls().clear();
  tpl->SetActive(false);
  // Deactivating the template has just logged its own OnDisable calls, which must not be taken for
  // hooks of the copy.
  Calls().clear();
  Object* inactive = Instantiate(tpl);
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(inactive->ActiveSelf());
  inactive->SetActive(true);
  EXPECT_THAT(Calls(), ElementsAre("T:Awake", "T:OnEnable", "Kid:Awake", "Kid:OnEnable"));
}

TEST_F(LifecycleTest, TemplatesInAnUnloadedSceneNeverWakeAndAreNotFound) {
  Scene templates("Templates", -3);
  Object* tpl = Object::CreateRootIn(templates, "T");
  tpl->AddComponent<Hooks>();
  EXPECT_TRUE(Calls().empty());
  // Passing true also admits inactive objects, and even then the template is not found.
  EXPECT_EQ(FindObjectOfType<Hooks>(true), nullptr);
  Object* copy = Instantiate(tpl);
  EXPECT_THAT(Calls(), ElementsAre("T:Awake", "T:OnEnable"));
  EXPECT_EQ(FindObjectOfType<Hooks>(), copy->GetComponent<Hooks>());
  LogCapture log;
  Destroy(tpl);
  EXPECT_EQ(log.Errors("template"), 1);
}

TEST_F(LifecycleTest, FindByTypeAndTagSkipInactiveUnlessAsked) {
  Object* a = Object::Create("A");
  a->SetTag("Player");
  a->AddComponent<Hooks>();
  Object* b = Object::Create("B");
  b->SetTag("Player");
  b->SetActive(false);
  EXPECT_EQ(FindObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(FindObjectOfType<Hooks>(), a->GetComponent<Hooks>());
  a->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Hooks>(), nullptr);
  // B is inactive as well but carries no Hooks, so A is the only possible answer.
  EXPECT_EQ(FindObjectOfType<Hooks>(true), a->GetComponent<Hooks>());
  EXPECT_EQ(FindObjectByPath("B"), b);
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
  Object* off = Object::Create("Off");
  off->SetActive(false);
  Object* a = Object::Create("A");
  a->SetLocalPosition({1, 2, 0});
  off->SetLocalPosition({10, 0, 0});
  off->SetLocalScale({2, 2, 1});
  a->AddComponent<Hooks>();
  Calls().clear();
  a->SetParent(off);
  EXPECT_THAT(Calls(), ElementsAre("A:OnDisable"));
  EXPECT_EQ(a->Position(), Vec3(1, 2, 0));  // world position kept
  // The world position is turned into the parent's space: (1 - 10) / 2 = -4.5 and (2 - 0) / 2 = 1.
  EXPECT_EQ(a->LocalPosition(), Vec3(-4.5f, 1, 0));
  LogCapture log;
  off->SetParent(a);  // a cycle
  EXPECT_EQ(log.Errors("ancestor"), 1);
  // The cyclic request logs one error and changes nothing, so the object is still a root.
  EXPECT_EQ(off->Parent(), nullptr);
}

}  // namespace

namespace {
TEST_F(LifecycleTest, ApplicationPauseReachesLiveComponentsOnly) {
  struct Pausable : Component {
    void OnApplicationPause(bool paused) override {
      Calls().push_back(GetObject()->Name() + (paused ? ":paused" : ":resumed"));
    }
  };
  Object::Create("On")->AddComponent<Pausable>();
  Object* off = Object::Create("Off");
  off->AddComponent<Pausable>();
  // Deactivated after its component was added to an active object, so having been awake once is
  // not enough to receive the pause.
  off->SetActive(false);
  Engine::SendApplicationPause(true);
  Engine::SendApplicationPause(false);
  EXPECT_THAT(Calls(), ElementsAre("On:paused", "On:resumed"));
}
}  // namespace
