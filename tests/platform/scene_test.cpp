#include <gmock/gmock.h>

#include "platform/backend/frame_stats.h"
#include "engine_fixture.h"

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;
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

// [SECTION] frame statistics

std::size_t g_heap = 0;
std::size_t FakeHeap() {
  return g_heap;
}

class FrameStatsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FrameStats::SetAllocationCounter(&FakeHeap);
    FrameStats::Start();
  }
  void TearDown() override {
    FrameStats::SetAllocationCounter(nullptr);
    EngineTest::TearDown();
  }
};

// A slow frame and an allocating frame among quiet ones: the percentiles, the count of slow frames and the heap
// figures, overall and for each scene (the frames after a load count for the new scene, its load frame first).
TEST_F(FrameStatsTest, PercentilesSlowFramesAndAllocationsOverallAndPerScene) {
  for (int i = 0; i < 97; ++i) FrameStats::Record(100, 0);
  FrameStats::Record(16'800, 5);    // over 16.7 ms
  FrameStats::Record(1'500, 2500);  // above the finest allocation bucket

  SceneManager::SetLoader([](int, Scene& scene) {
    scene.SetName("Second");
    return true;
  });
  SceneManager::LoadScene(1);
  Frames();
  FrameStats::Record(9'000, 1);
  FrameStats::Record(40, 0);

  const auto r = FrameStats::Report();
  EXPECT_EQ(r["frames"], 101);
  EXPECT_NEAR(r["cpu_ms"]["p50"].get<double>(), 0.1, 0.0011);
  EXPECT_NEAR(r["cpu_ms"]["p99"].get<double>(), 9.0, 0.11);  // the 100th of 101 frames
  EXPECT_EQ(r["cpu_ms"]["max"], 16.8);
  EXPECT_EQ(r["frames_over_16_7ms"], 1);
  EXPECT_EQ(r["allocations"]["total"], 2506);
  EXPECT_EQ(r["allocations"]["per_frame_p50"], 0);
  EXPECT_EQ(r["allocations"]["per_frame_p99"], 5);  // the 100th of 101 frames
  EXPECT_EQ(r["allocations"]["per_frame_max"], 2500);
  EXPECT_EQ(r["allocations"]["frames_with_any"], 3);

  ASSERT_EQ(r["scenes"].size(), 2u);
  const auto& first = r["scenes"][0];
  EXPECT_EQ(first["scene"], "Untitled");
  EXPECT_EQ(first["frames"], 99);
  EXPECT_EQ(first["allocations"]["per_frame_p99"], 2500);  // the 99th of 99: read as the maximum
  const auto& second = r["scenes"][1];
  EXPECT_EQ(second["scene"], "Second");
  EXPECT_EQ(second["frames"], 2);
  EXPECT_EQ(second["first_frame_ms"], 9.0);
  EXPECT_EQ(second["frames_over_16_7ms"], 0);
  EXPECT_THAT(FrameStats::Text(), HasSubstr("Second"));

  // Starting again forgets everything; without a heap counter the allocation figures are left out.
  FrameStats::SetAllocationCounter(nullptr);
  FrameStats::Start();
  FrameStats::Record(200, 7);
  const auto again = FrameStats::Report();
  EXPECT_EQ(again["frames"], 1);
  EXPECT_EQ(again["cpu_ms"]["p99"], 0.2);
  EXPECT_FALSE(again.contains("allocations"));
  EXPECT_EQ(again["scenes"].size(), 1u);
}

// Bracketed frames read the counter before and after: only what the frame itself allocated counts.
TEST_F(FrameStatsTest, BracketedFramesCountOnlyTheirOwnAllocations) {
  g_heap = 1000;
  FrameStats::BeginFrame();
  g_heap += 3;
  FrameStats::EndFrame();
  g_heap += 50;  // between frames: not counted
  FrameStats::BeginFrame();
  FrameStats::EndFrame();
  const auto r = FrameStats::Report();
  EXPECT_EQ(r["frames"], 2);
  EXPECT_EQ(r["allocations"]["total"], 3);
  EXPECT_EQ(r["allocations"]["frames_with_any"], 1);
  EXPECT_GE(r["cpu_ms"]["max"].get<double>(), 0.0);
}

}  // namespace
