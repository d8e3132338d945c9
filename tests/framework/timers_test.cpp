/*
 * Checks the two ways of calling back later: WaitToDoSomething, a component on a kept object that
 * waits in game time, and TweenTimerTool, which builds its timers on tweens. The tests step frames
 * of 1/60 s by hand, so each delay becomes a frame count, for example 0.25 s is 15 frames.
 * Callbacks add to local counters and lists, and these are compared after each group of frames.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "framework/tween_timer_tool.h"
#include "framework/wait_to_do_something.h"
#include "framework_fixture.h"

using framework_testing::FrameworkTest;
using platform::Time;
using testing::ElementsAre;
using YX::TweenTimerTool;
using YX::WaitToDoSomething;

namespace {

using TimersTest = FrameworkTest;

TEST_F(TimersTest, ZeroWaitCallsBackInTheNextFrameNotAtOnce) {
  int calls = 0;
  WaitToDoSomething::Instance()->WaitForTimeToDo(0, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  Frames();
  EXPECT_EQ(calls, 1);
  Frames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimersTest, WaitsRunSideBySideInGameTimeAndSkipAnAbsentCallback) {
  std::vector<std::string> order;
  std::vector<int64_t> frames;
  WaitToDoSomething* waits = WaitToDoSomething::Instance();
  waits->WaitForTimeToDo(0.5f, [&] {
    order.emplace_back("long");
    frames.push_back(Time::frameCount);
  });
  waits->WaitForTimeToDo(0.25f, [&] {
    order.emplace_back("short");
    frames.push_back(Time::frameCount);
  });
  // A wait without a callback must simply run out: it is over after about 6 frames and must not
  // disturb the other two.
  waits->WaitForTimeToDo(0.1f, nullptr);
  Frames(14);  // 14/60 s: neither has passed
  EXPECT_TRUE(order.empty());
  Frames(1);
  EXPECT_THAT(order, ElementsAre("short"));
  Time::timeScale = 0;  // game time stands still
  Frames(60);
  EXPECT_THAT(order, ElementsAre("short"));
  Time::timeScale = 1;
  Frames(16);
  EXPECT_THAT(order, ElementsAre("short", "long"));
  // The long wait needs 30 frames of game time. It gets 15 before the pause and 15 after, and the
  // 60 paused frames still count in frameCount, so it fires in frame 15 + 60 + 15 = 90.
  EXPECT_THAT(frames, ElementsAre(15, 90));
  EXPECT_EQ(platform::Engine::RoutineCount(), 0u);
}

TEST_F(TimersTest, PendingWaitsSurviveASceneLoadOnTheirOneKeptHost) {
  // The loader builds the new scene in code with a single root, "Root1" for index 1.
  platform::SceneManager::SetLoader([](int index, platform::Scene& scene) {
    platform::Object::CreateRootIn(scene, "Root" + std::to_string(index));
    return true;
  });
  WaitToDoSomething* waits = WaitToDoSomething::Instance();
  EXPECT_EQ(WaitToDoSomething::Instance(), waits);
  EXPECT_EQ(waits->GetObject()->Name(), "WaitToDoSomething");
  platform::Ref<platform::Object> sceneObject = platform::Object::Create("Level");
  int calls = 0;
  waits->WaitForTimeToDo(0.5f, [&] { ++calls; });
  platform::SceneManager::LoadScene(1);
  Frames(2);
  EXPECT_FALSE(sceneObject);  // the scene really changed
  EXPECT_EQ(WaitToDoSomething::Instance(), waits);
  // With the 2 frames around the load this makes 32, just past the 30 that 0.5 s needs, so the
  // wait kept its progress through the scene change.
  Frames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimersTest, OneShotTimerCallsOnceAfterItsDelayAndRepeatCountRepeats) {
  int once = 0, thrice = 0;
  TweenTimerTool::StartTimer(
      0.5f, [&] { ++once; }, 0);
  // The delay comes before each call, so the three calls fall near frames 15, 30 and 45. That is
  // why one has happened after 29 frames and all three by the end.
  TweenTimerTool::StartTimer(
      0.25f, [&] { ++thrice; }, 3);
  TweenTimerTool::StartTimer(0.1f, nullptr, 0);
  Frames(29);
  EXPECT_EQ(once, 0);
  EXPECT_EQ(thrice, 1);
  Frames(3);
  EXPECT_EQ(once, 1);
  Frames(60);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(thrice, 3);
  // Finished timers leave the active list, including the one that had no callback.
  EXPECT_EQ(platform::Tweens::ActiveCount(), 0);
}

TEST_F(TimersTest, RepeatingRealTimeTimerCallsCountTimesThenFinishesAndCanBeReplayed) {
  std::vector<std::string> calls;
  // This form ticks at the start of each interval: near 0, 0.5 and 1 s, with finish at 1.5 s,
  // about frame 90. The checks after 2, 32 and 102 frames fall between these moments.
  platform::Tween timer = TweenTimerTool::StartTimer(
      0.5f, [&] { calls.emplace_back("tick"); }, 3, [&] { calls.emplace_back("finish"); });
  Time::timeScale = 0;  // real time: unaffected
  Frames(2);
  EXPECT_THAT(calls, ElementsAre("tick"));
  Frames(30);
  EXPECT_THAT(calls, ElementsAre("tick", "tick"));
  Frames(70);
  EXPECT_THAT(calls, ElementsAre("tick", "tick", "tick", "finish"));
  EXPECT_TRUE(timer.IsComplete());

  calls.clear();
  // The handle still works after completion, and 100 frames cover the full 90 of a second run.
  timer.Restart();
  Frames(100);
  EXPECT_THAT(calls, ElementsAre("tick", "tick", "tick", "finish"));
}

TEST_F(TimersTest, ValueAnimationHandsEachFrameValueAndEndsOnTheEndValue) {
  std::vector<float> values;
  TweenTimerTool::StartTimer(2.f, 10.f, 0.5f, [&](float v) { values.push_back(v); });
  Frames(40);
  // 0.5 s is 30 frames with one value each; the bound of 29 leaves room for one frame of rounding.
  ASSERT_GE(values.size(), 29u);
  // The first value handed over is already one step along, so the callback does not get the start
  // value itself.
  EXPECT_GT(values.front(), 2.f);
  EXPECT_FLOAT_EQ(values.back(), 10.f);
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
}

}  // namespace
