// Coin flights: the scatter and the arc keep their timing bounds and swing out on the side of the parent where
// the chip stands; the manager's PlayChipPs places chips at the start point with scale 1, bursts fifteen of them
// for 1 s each and reuses them; a pool that is not a coin pool is refused without losing its object.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "feedback_cases.h"
#include "framework/game_mgr.h"

using feedback_cases::FeedbackTest;
using feedback_cases::TestCoin;
using platform::Object;
using platform::Random;
using platform::Vec3;
using YX::PoolMgr;

class CoinTestMgr : public YX::GameMgr<CoinTestMgr> {
 public:
  void LoadGame() override {}
  void StartGame() override {}
  void AgainGame() override {}
  void NextGame() override {}
  void LastGame() override {}
  void BackMenu() override {}
};

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr const char* kCoinPool = "feedback_cases.TestCoin";

// The flight's random draws, in the order the flight takes them: the time, the scatter offsets, the arc's extra
// time. Leaves the generator where the flight will find it.
struct Draws {
  float t, dx, dy, arcT;
};
Draws Predict(uint32_t seed, float time, float r) {
  Random::InitState(seed);
  Draws d{};
  d.t = Random::Range(time * 0.5f, time);
  d.dx = Random::Range(-r, r);
  d.dy = Random::Range(-r, r);
  d.arcT = d.t + Random::Range(0.f, d.t);
  Random::InitState(seed);
  return d;
}

struct FlightCase {
  uint32_t seed;
  float localX;  // where the chip stands relative to its parent
};

class CoinFlightTest : public FeedbackTest, public testing::WithParamInterface<FlightCase> {};

TEST_P(CoinFlightTest, ScattersThenSwingsOutOnItsSideAndArrivesOnTime) {
  const FlightCase c = GetParam();
  Object* parent = Object::Create("Counter");
  parent->SetPosition({10, 0, 0});  // world x is positive either way: only the local side may decide the swing
  CoinTestMgr::Instance();
  auto* chip = PoolMgr::GetPoolPre<TestCoin>(parent, true);
  ASSERT_NE(chip, nullptr);
  Object* o = chip->GetObject();
  o->SetLocalPosition({c.localX, 0, 0.5f});
  const Vec3 start = o->Position();
  const Vec3 target{10, 5, 9};

  const Draws d = Predict(c.seed, 1, 2);
  int calls = 0, arrived = -1;
  chip->Move(
      target, [&] { ++calls; }, 1);
  std::vector<Vec3> path;
  for (int frame = 1; frame <= 120 && arrived < 0; ++frame) {
    Frames();
    path.push_back(o->Position());
    if (calls > 0) arrived = frame;
  }
  ASSERT_EQ(calls, 1);

  const Vec3 scatterEnd{start.x + d.dx, start.y + d.dy, start.z};
  auto at = [&](const Vec3& p) { return std::abs(p.x - scatterEnd.x) < 1e-5f && std::abs(p.y - scatterEnd.y) < 1e-5f; };
  const int scattered = static_cast<int>(std::find_if(path.begin(), path.end(), at) - path.begin()) + 1;
  ASSERT_LE(scattered, static_cast<int>(path.size())) << "never stood at the scatter point";
  const float scatterSeconds = static_cast<float>(scattered) * kFrame;
  EXPECT_NEAR(scatterSeconds, 0.4f * d.t, kFrame + 1e-4f);
  EXPECT_GE(scatterSeconds, 0.2f - kFrame);
  EXPECT_LE(scatterSeconds, 0.4f + kFrame);

  // Each of the two stages ends in the first frame after its time has passed.
  const float flightSeconds = static_cast<float>(arrived) * kFrame;
  EXPECT_NEAR(flightSeconds, 0.4f * d.t + 0.6f * d.arcT, 2 * kFrame + 1e-4f);
  const float arcSeconds = flightSeconds - scatterSeconds;
  EXPECT_GE(arcSeconds, 0.6f * d.t - 2 * kFrame);
  EXPECT_LE(arcSeconds, 1.2f * d.t + 2 * kFrame);

  // Swings out by R on its own side, then in to the target.
  float minX = scatterEnd.x, maxX = scatterEnd.x;
  for (std::size_t i = static_cast<std::size_t>(scattered); i < path.size(); ++i) {
    minX = std::min(minX, path[i].x);
    maxX = std::max(maxX, path[i].x);
    EXPECT_FLOAT_EQ(path[i].z, start.z);
  }
  if (c.localX > 0) {
    EXPECT_NEAR(maxX, scatterEnd.x + 2, 0.02f);
    EXPECT_GE(minX, std::min(scatterEnd.x, target.x) - 1e-4f);
  } else {
    EXPECT_NEAR(minX, scatterEnd.x - 2, 0.02f);
    EXPECT_LE(maxX, std::max(scatterEnd.x, target.x) + 1e-4f);
  }
  EXPECT_NEAR(path.back().x, target.x, 1e-4f);
  EXPECT_NEAR(path.back().y, target.y, 1e-4f);
  EXPECT_FLOAT_EQ(path.back().z, start.z);
  EXPECT_EQ(chip->Finished, 1);
  EXPECT_FALSE(o->ActiveSelf());  // back in its pool
  EXPECT_EQ(PoolMgr::IdleCount(kCoinPool), 1);
}

INSTANTIATE_TEST_SUITE_P(SeedsAndSides, CoinFlightTest,
                         testing::Values(FlightCase{1, 3}, FlightCase{1, -3}, FlightCase{7, 3}, FlightCase{7, -3},
                                         FlightCase{42, 3}, FlightCase{99, -3}));

using PlayChipPsTest = FeedbackTest;

TEST_F(PlayChipPsTest, OneChipStartsAtTheOriginWithScaleOneAndCallsBackOnArrival) {
  CoinTestMgr* mgr = CoinTestMgr::Instance();
  Object* parent = Object::Create("Page");
  std::vector<std::string> order;
  mgr->PlayChipPs(
      kCoinPool, {1, 2, 0}, {-3, 4, 0}, parent, [&] { order.emplace_back("del"); }, 0.5f);
  auto coins = platform::FindObjectsOfType<TestCoin>();
  ASSERT_EQ(coins.size(), 1u);
  Object* o = coins[0]->GetObject();
  EXPECT_EQ(o->Parent(), parent);
  EXPECT_EQ(o->Position(), Vec3(1, 2, 0));
  EXPECT_EQ(o->LocalScale(), Vec3::One());  // the template says 2
  Frames(48 + 2);                           // a 0.5 s flight lasts at most 1.6 x 0.5 s
  EXPECT_THAT(order, testing::ElementsAre("del"));
  EXPECT_EQ(coins[0]->Finished, 1);
}

TEST_F(PlayChipPsTest, ABurstFliesFifteenChipsForOneSecondEachAndReusesThemNextTime) {
  CoinTestMgr* mgr = CoinTestMgr::Instance();
  Object* parent = Object::Create("Page");
  mgr->PlayChipPs(kCoinPool, {0, 0, 0}, {0, 6, 0}, parent);
  auto coins = platform::FindObjectsOfType<TestCoin>();
  ASSERT_EQ(coins.size(), 15u);
  for (TestCoin* coin : coins) {
    EXPECT_TRUE(coin->GetObject()->ActiveSelf());
    EXPECT_EQ(coin->GetObject()->LocalScale(), Vec3::One());
  }
  // A 1 s flight takes between 0.5 s (both draws at their least) and 1.6 s.
  Frames(29);
  for (TestCoin* coin : coins) EXPECT_EQ(coin->Finished, 0);
  Frames(96 - 29 + 2);  // to 1.6 s and a little
  for (TestCoin* coin : coins) EXPECT_EQ(coin->Finished, 1);
  EXPECT_EQ(PoolMgr::IdleCount(kCoinPool), 15);

  mgr->PlayChipPs(kCoinPool, {0, 0, 0}, {0, 6, 0}, parent);
  EXPECT_EQ(PoolMgr::IdleCount(kCoinPool), 0);
  EXPECT_EQ(platform::FindObjectsOfType<TestCoin>(true).size(), 15u);  // no new copies
  Frames(96 + 2);
  for (TestCoin* coin : coins) EXPECT_EQ(coin->Finished, 2);
}

TEST_F(PlayChipPsTest, APoolThatIsNotACoinPoolIsRefusedAndKeepsItsObject) {
  CoinTestMgr* mgr = CoinTestMgr::Instance();
  platform::LogCapture log;
  int calls = 0;
  mgr->PlayChipPs(
      "feedback_cases.Marker", {0, 0, 0}, {0, 6, 0}, nullptr, [&] { ++calls; }, 1);
  EXPECT_EQ(log.Errors("not a coin chip"), 1);
  EXPECT_EQ(PoolMgr::IdleCount("feedback_cases.Marker"), 1);
  EXPECT_EQ(platform::Tweens::ActiveCount(), 0);

  mgr->PlayChipPs("Nobody_Coin", {0, 0, 0}, {0, 6, 0}, nullptr);
  EXPECT_EQ(log.Errors("Nobody_Coin"), 15);  // the burst asks fifteen times
  Frames(120);
  EXPECT_EQ(calls, 0);
}

TEST_F(PlayChipPsTest, AChipDestroyedInFlightEndsSilently) {
  CoinTestMgr* mgr = CoinTestMgr::Instance();
  int calls = 0;
  mgr->PlayChipPs(
      kCoinPool, {0, 0, 0}, {0, 6, 0}, nullptr, [&] { ++calls; }, 1);
  platform::Destroy(platform::FindObjectOfType<TestCoin>()->GetObject());
  Frames(120);
  EXPECT_EQ(calls, 0);
}

}  // namespace
