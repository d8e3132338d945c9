// The game manager base: one instance per manager class, the start-up order and its once-per-class framework
// part, the keyed float delegates and the two geometry helpers.
#include "framework/game_mgr.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "feedback_cases.h"

using feedback_cases::FeedbackTest;
using platform::Object;
using platform::Vec3;
using testing::ElementsAre;

// Outside any namespace, so their class names (and object names) read as the games' do: "GmTestMgr".
class GmTestMgr : public YX::GameMgr<GmTestMgr> {
 public:
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  void LoadGame() override { Calls().emplace_back("LoadGame"); }
  void StartGame() override {}
  void AgainGame() override {}
  void NextGame() override {}
  void LastGame() override {}
  void BackMenu() override {}

 protected:
  void LoadInfo() override {
    const bool frameworkWasUp = IsFirst;
    GameMgr::LoadInfo();
    Calls().emplace_back(frameworkWasUp ? "LoadInfo" : "LoadInfo+framework");
  }
};

class GmOtherMgr : public YX::GameMgr<GmOtherMgr> {
 public:
  void LoadGame() override {}
  void StartGame() override {}
  void AgainGame() override {}
  void NextGame() override {}
  void LastGame() override {}
  void BackMenu() override {}
  static bool FrameworkUp() { return IsFirst; }
};

namespace {

class GameMgrTest : public FeedbackTest {
 protected:
  void SetUp() override {
    FeedbackTest::SetUp();
    GmTestMgr::Calls().clear();
  }
};

TEST_F(GameMgrTest, InstanceMakesOneManagerNamedAfterItsClassAndStartsItAtOnce) {
  GmTestMgr* mgr = GmTestMgr::Instance();
  ASSERT_NE(mgr, nullptr);
  EXPECT_EQ(mgr->GetObject()->Name(), "GmTestMgr");
  EXPECT_THAT(GmTestMgr::Calls(), ElementsAre("LoadInfo+framework", "LoadGame"));
  EXPECT_EQ(GmTestMgr::Instance(), mgr);
  EXPECT_EQ(platform::FindObjectsOfType<GmTestMgr>().size(), 1u);
  EXPECT_THAT(GmTestMgr::Calls(), ElementsAre("LoadInfo+framework", "LoadGame"));
}

TEST_F(GameMgrTest, InstanceAdoptsAManagerPlacedInTheSceneAndReplacesADestroyedOne) {
  Object* placed = Object::Create("Managers");
  auto* mine = placed->AddComponent<GmTestMgr>();
  EXPECT_EQ(GmTestMgr::Instance(), mine);
  EXPECT_EQ(platform::FindObjectsOfType<GmTestMgr>().size(), 1u);

  platform::Destroy(placed);
  Frames();
  GmTestMgr* fresh = GmTestMgr::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->GetObject()->Name(), "Managers");
}

TEST_F(GameMgrTest, FrameworkStartUpRunsOncePerManagerClassAndAgainInANewProcess) {
  Object::Create("A")->AddComponent<GmTestMgr>();
  Object::Create("B")->AddComponent<GmTestMgr>();  // a second manager of the same class
  EXPECT_THAT(GmTestMgr::Calls(), ElementsAre("LoadInfo+framework", "LoadGame", "LoadInfo", "LoadGame"));

  EXPECT_FALSE(GmOtherMgr::FrameworkUp());  // the other game's manager has its own
  GmOtherMgr::Instance();
  EXPECT_TRUE(GmOtherMgr::FrameworkUp());

  Restart();
  GmTestMgr::Calls().clear();
  EXPECT_FALSE(GmOtherMgr::FrameworkUp());
  GmTestMgr::Instance();
  EXPECT_THAT(GmTestMgr::Calls(), ElementsAre("LoadInfo+framework", "LoadGame"));
}

TEST_F(GameMgrTest, TheFrameworkStartUpRegistersThePoolTemplatesOncePerManagerClass) {
  platform::LogCapture log;
  Object::Create("A")->AddComponent<GmTestMgr>();
  EXPECT_NE(YX::PoolMgr::GetPoolPre("feedback_cases.Marker", nullptr, true), nullptr);

  // Other content from now on: only a start-up that reads the folders again can register its templates.
  platform::Assets::SetRoot(std::string(PUZZLE_TEST_DATA) + "/framework/pools");
  Object::Create("B")->AddComponent<GmTestMgr>();
  EXPECT_EQ(YX::PoolMgr::GetPoolPre("pool_cases.Chip", nullptr, true), nullptr);
  EXPECT_EQ(log.Errors("pool_cases.Chip"), 1);
  GmOtherMgr::Instance();  // the other game's manager reads them for itself
  EXPECT_NE(YX::PoolMgr::GetPoolPre("pool_cases.Chip", nullptr, true), nullptr);
}

TEST_F(GameMgrTest, AnInactiveManagerStartsWhenItFirstBecomesActive) {
  Object* host = Object::Create("Later");
  host->SetActive(false);
  host->AddComponent<GmTestMgr>();
  Frames();
  EXPECT_TRUE(GmTestMgr::Calls().empty());
  host->SetActive(true);
  EXPECT_THAT(GmTestMgr::Calls(), ElementsAre("LoadInfo+framework", "LoadGame"));
  host->SetActive(false);
  host->SetActive(true);
  EXPECT_EQ(GmTestMgr::Calls().size(), 2u);
}

// [SECTION] keyed delegates

std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}
void Double(float& v) {
  Heard().emplace_back("double");
  v *= 2;
}
void AddOne(float& v) {
  Heard().emplace_back("addOne");
  v += 1;
}

struct Listener {
  std::string name;
  void Hear(float& v) {
    Heard().push_back(name);
    v = -v;
  }
};

TEST_F(GameMgrTest, DelegatesRunInOrderOnTheValueByReference) {
  Heard().clear();
  GmTestMgr* mgr = GmTestMgr::Instance();
  Listener listener{"listener"};
  mgr->AddDelBese("turn", &Double);
  mgr->AddDelBese("turn", &AddOne);
  mgr->AddDelBese("turn", YX::DelBaseDelegate::Bind<&Listener::Hear>(&listener));
  float value = 3;
  mgr->SetDelBase("turn", value);
  EXPECT_EQ(value, -7);
  EXPECT_THAT(Heard(), ElementsAre("double", "addOne", "listener"));

  float untouched = 5;
  mgr->SetDelBase("nobody", untouched);
  EXPECT_EQ(untouched, 5);
}

TEST_F(GameMgrTest, RemovingTakesOutTheLastOccurrenceOnlyAndKeepsTheKey) {
  Heard().clear();
  GmTestMgr* mgr = GmTestMgr::Instance();
  mgr->AddDelBese("turn", &AddOne);
  mgr->AddDelBese("turn", &Double);
  mgr->AddDelBese("turn", &AddOne);
  mgr->RemoveDelBese("turn", &AddOne);
  float value = 1;
  mgr->SetDelBase("turn", value);
  EXPECT_EQ(value, 4);  // (1 + 1) * 2: the first AddOne stayed, the last went
  EXPECT_THAT(Heard(), ElementsAre("addOne", "double"));

  mgr->RemoveDelBese("turn", &Double);
  mgr->RemoveDelBese("turn", &Double);  // no longer there: nothing
  mgr->RemoveDelBese("turn", &AddOne);
  mgr->RemoveDelBese("absent", &AddOne);
  EXPECT_EQ(mgr->DelBaseDic2.count("turn"), 1u);
  EXPECT_TRUE(mgr->DelBaseDic2.at("turn").Empty());
  EXPECT_EQ(mgr->DelBaseDic2.count("absent"), 0u);
  Heard().clear();
  float still = 9;
  mgr->SetDelBase("turn", still);
  EXPECT_EQ(still, 9);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(GameMgrTest, RemovingACombinedDelegateTakesItsRunAsAWhole) {
  Listener a{"a"}, b{"b"};
  const auto hearA = YX::DelBaseDelegate::Bind<&Listener::Hear>(&a);
  const auto hearB = YX::DelBaseDelegate::Bind<&Listener::Hear>(&b);
  const YX::DelBaseDelegate pair = hearA + hearB;
  // a b a b a: the last "a b" run goes, leaving a b a.
  const YX::DelBaseDelegate all = pair + pair + hearA;
  EXPECT_EQ((all - pair).Count(), 3);
  Heard().clear();
  float v = 1;
  (all - pair)(v);
  EXPECT_THAT(Heard(), ElementsAre("a", "b", "a"));
  // "a b" does not occur as a run in "a a": nothing goes.
  EXPECT_EQ((hearA + hearA - pair).Count(), 2);
  // Same method on another object is another subscriber.
  EXPECT_EQ((hearA - hearB).Count(), 1);
}

// [SECTION] geometry

TEST_F(GameMgrTest, GetDisIsTheSquaredDistanceAndSaysWhetherItIsClose) {
  GmTestMgr* mgr = GmTestMgr::Instance();
  Object* a = Object::Create("A");
  Object* b = Object::Create("B");
  Object* parent = Object::Create("Parent");
  parent->SetLocalPosition({0, 0, 3});  // world positions count, not local ones
  b->SetParent(parent, false);
  platform::LogCapture log;
  EXPECT_FLOAT_EQ(mgr->GetDis(a, b, 2), 9);
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "物体距离很远，目前很安全!"), 1);
  EXPECT_FLOAT_EQ(mgr->GetDis(a, b, 4), 9);
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "物体太接近我了!"), 1);
  EXPECT_FLOAT_EQ(mgr->GetDis(a, b, 3), 9);  // equal is not closer
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "物体距离很远，目前很安全!"), 2);
}

TEST_F(GameMgrTest, AngleAxisRotatesAboutTheAxis) {
  struct Case {
    float angle;
    Vec3 axis, dir, expected;
  };
  const Case cases[] = {
      {90, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // counter-clockwise seen from +z
      {-90, {0, 0, 5}, {1, 0, 0}, {0, -1, 0}},  // the axis's length does not matter
      {180, {0, 1, 0}, {1, 0, 2}, {-1, 0, -2}},
      {120, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},  // a third of a turn about the diagonal cycles the axes
      {45, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},   // no axis: unchanged
  };
  for (const Case& c : cases) {
    const Vec3 r = GmTestMgr::AngleAxis(c.angle, c.axis, c.dir);
    EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.angle;
    EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.angle;
    EXPECT_NEAR(r.z, c.expected.z, 1e-5f) << c.angle;
  }
}

}  // namespace
