#include <gmock/gmock.h>

#include "engine_fixture.h"

using namespace platform;
using testing::ElementsAre;
using testing_support::Calls;
using testing_support::EngineTest;

namespace {

struct Marker : Component {
  void Awake() override { Calls().push_back(GetObject()->Name() + ":Awake"); }
  void OnDestroy() override { Calls().push_back(GetObject()->Name() + ":OnDestroy"); }
};

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::SetLoader([](int index, Scene& scene) {
      if (index < 0 || index > 1) return false;
      scene.SetName("S" + std::to_string(index));
      Object* root = Object::CreateRootIn(scene, "Root" + std::to_string(index));
      root->AddComponent<Marker>();
      return true;
    });
  }
};

TEST_F(SceneTest, LoadHappensAtEndOfFrameAndKeepsOnlySurvivors) {
  Object* stays = Object::Create("Stays");
  stays->AddComponent<Marker>();
  DontDestroyOnLoad(stays);
  Object* goes = Object::Create("Goes");
  goes->AddComponent<Marker>();
  Ref<Object> goesRef = goes;
  Calls().clear();

  struct Loader : Component {
    void Update() override {
      SceneManager::LoadScene(1);
      Calls().push_back("asked");
      EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), -1);  // not yet
      Destroy(this);
    }
  };
  Object::Create("L")->AddComponent<Loader>();
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("asked", "Goes:OnDestroy", "Root1:Awake"));
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "S1");
  EXPECT_FALSE(goesRef);
  EXPECT_FALSE(stays->IsDestroyed());
  EXPECT_TRUE(stays->ActiveInHierarchy());
  EXPECT_NE(FindObjectByPath("Root1"), nullptr);
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);  // the new root and the survivor
}

TEST_F(SceneTest, FailedLoadKeepsTheCurrentScene) {
  Object* here = Object::Create("Here");
  SceneManager::LoadScene(7);
  LogCapture log;
  Frames();
  EXPECT_EQ(log.Errors("LoadScene(7)"), 1);
  EXPECT_FALSE(here->IsDestroyed());
  EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), -1);
}

}  // namespace
