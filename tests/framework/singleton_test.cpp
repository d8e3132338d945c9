/*
 * Checks three ways of getting a single shared instance. Singleton adopts a component already in
 * the scene or makes one, SingletonMono makes its own object in the kept scene, and
 * SingletonNormal holds a plain object without a component. Instance creates on first use in each
 * of them, and a restart drops what was held. The shared counter gMade records how often the plain
 * one was constructed.
 */
#include "framework/singleton.h"

#include <thread>
#include <vector>

#include "framework_fixture.h"

using framework_testing::FrameworkTest;

// Named, so the full dotted name is predictable.
namespace singleton_cases {

// The using-declaration makes RemoveInstance public here, so the tests can call it directly.
class SceneManagerLike : public YX::Singleton<SceneManagerLike> {
 public:
  using Singleton::RemoveInstance;
};
class KeptManager : public YX::SingletonMono<KeptManager> {};

// Counts Registry constructions. Restart leaves it alone, so the counts add up within a test;
// SetUp clears it between tests.
int gMade = 0;
class Registry : public YX::SingletonNormal<Registry> {
 public:
  Registry() { ++gMade; }
  int Value = 0;
};

class SingletonTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    gMade = 0;
  }
};

TEST_F(SingletonTest, SingletonAdoptsTheComponentInTheSceneElseMakesOneNamedAfterTheFullName) {
  platform::Object* placed = platform::Object::Create("Placed");
  auto* inScene = placed->AddComponent<SceneManagerLike>();
  // Adoption happens on the first Instance call, not when the component is added, so exists is
  // still false with one in the scene.
  EXPECT_FALSE(SceneManagerLike::exists());
  EXPECT_EQ(SceneManagerLike::Instance(), inScene);
  EXPECT_TRUE(SceneManagerLike::exists());
  EXPECT_EQ(platform::FindObjectsOfType<SceneManagerLike>().size(), 1u);

  SceneManagerLike::RemoveInstance();
  Frames();  // the destroy takes effect at the end of the frame
  EXPECT_FALSE(SceneManagerLike::exists());
  SceneManagerLike* made = SceneManagerLike::Instance();
  ASSERT_NE(made, nullptr);
  // The placed component was removed with RemoveInstance, so nothing is left to adopt and a new
  // object has to be made.
  EXPECT_NE(made->GetObject(), placed);
  EXPECT_EQ(made->GetObject()->Name(), "singleton_cases.SceneManagerLike");
  EXPECT_EQ(SceneManagerLike::Instance(), made);
}

TEST_F(SingletonTest, SingletonMonoMakesItsOwnKeptObjectEvenWithOneInTheScene) {
  auto* placed = platform::Object::Create("Placed")->AddComponent<KeptManager>();
  KeptManager* instance = KeptManager::Instance();
  EXPECT_NE(instance, placed);
  // The object carries the bare class name here, unlike Singleton above, which uses the full
  // dotted name.
  EXPECT_EQ(instance->GetObject()->Name(), "KeptManager");
  EXPECT_EQ(instance->GetObject()->GetScene(), &platform::Engine::KeptScene());
  EXPECT_EQ(KeptManager::Instance(), instance);

  // Destroying the object from outside must not leave a dead instance behind: the next Instance
  // call notices and makes another.
  platform::Destroy(instance->GetObject());
  Frames();
  KeptManager* again = KeptManager::Instance();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(platform::FindObjectsOfType<KeptManager>().size(), 2u);  // the placed one and the new singleton
}

TEST_F(SingletonTest, ComponentSingletonsAreMadeAfreshInANewProcess) {
  SceneManagerLike::Instance();
  KeptManager::Instance();
  Restart();
  EXPECT_FALSE(SceneManagerLike::exists());
  EXPECT_NE(SceneManagerLike::Instance(), nullptr);
  EXPECT_NE(KeptManager::Instance(), nullptr);
  // Only one is found, so the instance from before the restart is gone and was not kept beside the
  // new one.
  EXPECT_EQ(platform::FindObjectsOfType<KeptManager>().size(), 1u);
}

TEST_F(SingletonTest, SingletonNormalMakesOneInstanceUntilForgottenOrNewProcess) {
  Registry* first = Registry::Instance();
  first->Value = 5;
  EXPECT_EQ(Registry::Instance(), first);
  EXPECT_EQ(gMade, 1);

  Registry::Des();
  Registry* second = Registry::Instance();
  EXPECT_EQ(gMade, 2);
  EXPECT_EQ(second->Value, 0);
  EXPECT_EQ(first->Value, 5);  // a forgotten instance stays usable by whoever still holds it

  Restart();
  EXPECT_EQ(Registry::Instance()->Value, 0);
  // The total runs on through the test: 1 for the first, 2 after Des, 3 after the restart.
  EXPECT_EQ(gMade, 3);
}

TEST_F(SingletonTest, ThreadsAskingAtOnceGetOneInstance) {
  constexpr int kThreads = 8;
  // Sized up front so that each thread writes its own element and the vector never grows while
  // they run. The results are read only after the joins.
  std::vector<Registry*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int i = 0; i < kThreads; ++i) threads.emplace_back([&seen, i] { seen[i] = Registry::Instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(gMade, 1);
  for (Registry* r : seen) EXPECT_EQ(r, seen[0]);
}

}  // namespace singleton_cases
