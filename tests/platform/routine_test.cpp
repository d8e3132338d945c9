/*
 * Drives routines and delayed callbacks one frame at a time and checks the exact frame in which
 * each resumes, stops or fires. A test starts work on a component made by the fixture, advances
 * the engine with Frames, then reads local counters or the shared Calls() list for order.
 * StartRoutine runs the body up to its first wait at once, so counts often include one step before
 * any frame. Deferred destruction also matters: an object destroyed between frames still gets the
 * routine step of the next one.
 */
#include <string>

#include <gmock/gmock.h>

#include "engine_fixture.h"

using namespace platform;
using testing::ElementsAre;
using testing_support::Calls;
using testing_support::EngineTest;

namespace {

class RoutineTest : public EngineTest {
 protected:
  // Gives routines and invokes an owner; deactivating or destroying its object is how the tests
  // end them.
  Component* Host(const char* name = "Host") { return Object::Create(name)->AddComponent<Component>(); }
};

TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrameNotAtOnce) {
  int stage = 0;
  // State goes in as a parameter, not a capture: parameters are kept in the coroutine frame, while
  // the lambda object dies at the end of this statement, so captures would dangle after the first
  // wait.
  Host()->StartRoutine([](int& s) -> Routine {
    s = 1;
    co_await WaitSeconds(0);
    s = 2;
  }(stage));
  EXPECT_EQ(stage, 1);  // ran up to its first wait during StartRoutine
  Frames();
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(Engine::RoutineCount(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitResumesInFirstFrameAfterTimePassed) {
  int64_t resumedAt = -1;
  Host()->StartRoutine([](int64_t& at) -> Routine {
    co_await WaitSeconds(0.25f);
    at = Time::frameCount;
  }(resumedAt));
  Frames(14);  // 14/60 s < 0.25 s
  EXPECT_EQ(resumedAt, -1);
  // The fifteenth frame brings the clock to 15/60 = 0.25 s, so reaching the wait's length exactly
  // is enough to resume.
  Frames(1);
  EXPECT_EQ(resumedAt, 15);
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTimeScaleAndGameWaitStalls) {
  bool real = false, game = false;
  Component* h = Host();
  h->StartRoutine([](bool& done) -> Routine {
    co_await WaitSecondsRealtime(0.5f);
    done = true;
  }(real));
  h->StartRoutine([](bool& done) -> Routine {
    co_await WaitSeconds(0.5f);
    done = true;
  }(game));
  Time::timeScale = 0;
  // 60 frames are one real second, past the 0.5 s wait, while scaled time stays at 0.
  Frames(60);
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  EXPECT_EQ(Time::time, 0.0);
  Time::timeScale = 1;
  // 30 frames make exactly 0.5 s of game time; the extra one leaves room for rounding.
  Frames(31);
  EXPECT_TRUE(game);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndInsideTheOuter) {
  Host()->StartRoutine([]() -> Routine {
    Calls().push_back("outer start");
    // Awaiting a routine runs it inline to its own first wait, so both start entries appear before
    // any frame. When it ends, the outer body goes on in the same frame.
    co_await []() -> Routine {
      Calls().push_back("inner start");
      co_await NextFrame();
      Calls().push_back("inner end");
    }();
    Calls().push_back("outer end");
  }());
  EXPECT_THAT(Calls(), ElementsAre("outer start", "inner start"));
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("outer start", "inner start", "inner end", "outer end"));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGoodAndDestroyedOwnersNeverResume) {
  int ticks = 0;
  auto counter = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame();
    }
  };
  Component* a = Host("A");
  a->StartRoutine(counter(ticks));
  Frames(2);
  // One tick inside StartRoutine plus one for each of the two frames.
  EXPECT_EQ(ticks, 3);
  a->GetObject()->SetActive(false);
  // Reactivating does not revive the routine: the count stays at 3 over the next frames.
  a->GetObject()->SetActive(true);
  Frames(3);
  EXPECT_EQ(ticks, 3);

  int other = 0;
  Component* b = Host("B");
  b->StartRoutine(counter(other));
  Destroy(b->GetObject());
  Frames(3);
  EXPECT_EQ(other, 2);  // the destroy lands at the end of the first frame, after its routine step
  EXPECT_EQ(Engine::RoutineCount(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedAndStopRoutineStopsOne) {
  Component* h = Host();
  h->GetObject()->SetActive(false);
  LogCapture log;
  // A refused start returns id 0 and logs an error.
  EXPECT_EQ(h->StartRoutine([]() -> Routine { co_return; }()), 0u);
  EXPECT_EQ(log.Errors("inactive"), 1);
  h->GetObject()->SetActive(true);
  int a = 0, b = 0;
  // This counter waits before it counts, so its total equals the frames it lived through: a gets
  // 1, b gets 3.
  auto counter = [](int& n) -> Routine {
    for (;;) {
      co_await NextFrame();
      ++n;
    }
  };
  RoutineId ia = h->StartRoutine(counter(a));
  h->StartRoutine(counter(b));
  Frames();
  h->StopRoutine(ia);
  Frames(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  h->StopAllRoutines();
  Frames();
  EXPECT_EQ(b, 3);
}

// Routines are kept per owner: stopping one in the middle, or all of one owner's, leaves the rest running in the
// order they were started, and a destroyed owner's routines never run again.
TEST_F(RoutineTest, StoppingSomeRoutinesLeavesTheRestInTheirOrder) {
  Component* a = Host("A");
  Component* b = Host("B");
  auto ticker = [](std::string name) -> Routine {
    for (;;) {
      co_await NextFrame();
      Calls().push_back(name);
    }
  };
  a->StartRoutine(ticker("a1"));
  const RoutineId a2 = a->StartRoutine(ticker("a2"));
  // b's routine starts between two of a's, so the expected list shows that order follows the start
  // across owners, not grouping by owner.
  b->StartRoutine(ticker("b1"));
  a->StartRoutine(ticker("a3"));
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("a1", "a2", "b1", "a3"));
  Calls().clear();
  a->StopRoutine(a2);
  a->StopRoutine(a2);  // a second stop of the same id changes nothing
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("a1", "b1", "a3"));
  Calls().clear();
  a->StartRoutine(ticker("a4"));
  b->StopAllRoutines();
  Frames();
  EXPECT_THAT(Calls(), ElementsAre("a1", "a3", "a4"));
  Calls().clear();
  b->StartRoutine(ticker("b2"));
  // Only the component is destroyed, at the end of the first frame. That frame still runs a1, a3,
  // a4 and b2; the second runs b2 alone.
  Destroy(a);
  Frames(2);
  EXPECT_THAT(Calls(), ElementsAre("a1", "a3", "a4", "b2", "b2"));
  EXPECT_EQ(Engine::RoutineCount(), 1u);
}

TEST_F(RoutineTest, RoutineMayStopItselfAndDestroyItsOwner) {
  Component* h = Host();
  Ref<Object> obj = h->GetObject();
  h->StartRoutine([](Component* self) -> Routine {
    co_await NextFrame();
    // The owner is destroyed from inside its own routine; the destroy is deferred, so `self` is
    // still usable on the next line.
    Destroy(self->GetObject());
    self->StopAllRoutines();
    Calls().push_back("after stop");  // runs: stopping takes effect at the next suspension
    co_await NextFrame();
    Calls().push_back("never");
  }(h));
  Frames(3);
  EXPECT_THAT(Calls(), ElementsAre("after stop"));
  EXPECT_FALSE(obj);
}

TEST_F(RoutineTest, InvokesOnceRepeatingAndCancelled) {
  Component* h = Host();
  int once = 0, rep = 0;
  h->Invoke(
      "once", [&] { ++once; }, 0.5f);
  h->InvokeRepeating(
      "rep", [&] { ++rep; }, 0.1f, 0.25f);
  EXPECT_TRUE(h->IsInvoking("rep"));
  Frames(60);  // 1 s: rep at 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(once, 1);
  EXPECT_EQ(rep, 4);
  h->CancelInvoke("rep");
  EXPECT_FALSE(h->IsInvoking("rep"));
  Frames(60);
  EXPECT_EQ(rep, 4);
  EXPECT_EQ(once, 1);

  int orphan = 0;
  Component* g = Host("G");
  g->InvokeRepeating(
      "r", [&] { ++orphan; }, 0, 0.1f);
  Destroy(g->GetObject());
  Frames(30);
  EXPECT_EQ(orphan, 1);  // due in the first frame, before the destroy at its end; never again
  EXPECT_EQ(Engine::InvokeCount(), 0u);
}

TEST_F(RoutineTest, InvokeCallbackMayCancelItselfAndAddMore) {
  Component* h = Host();
  int n = 0;
  h->InvokeRepeating(
      "r",
      [&] {
        ++n;
        // The callback cancels its own entry and then goes on using its captures, so the running
        // function must outlive the cancel. The total is 1 + 50 = 51.
        h->CancelInvoke("r");
        for (int i = 0; i < 50; ++i)
          h->Invoke(
              "more", [&] { ++n; }, 0);  // grows the list while it is walked
      },
      0, 0.1f);
  Frames(3);
  EXPECT_EQ(n, 51);
}

// A routine's frame comes from ended routines' frames of its size: a reused frame must be whole (no routine's
// locals overlap another's), and frames past the kept sizes still work.
TEST_F(RoutineTest, EndedRoutinesFramesServeNewRoutinesWhole) {
  struct Seen {
    const void* at = nullptr;
    bool intact = false;
  };
  auto fill = [](char mark, Seen& seen) -> Routine {
    // The array is read after a suspension, so it has to live in the coroutine frame and makes
    // that frame large.
    char local[1500];
    for (char& c : local) c = mark;
    seen.at = local;
    co_await NextFrame();
    co_await NextFrame();
    seen.intact = true;
    for (char c : local) seen.intact = seen.intact && c == mark;
  };
  auto big = [](char mark, Seen& seen) -> Routine {
    char local[9000];
    for (char& c : local) c = mark;
    seen.at = local;
    co_await NextFrame();
    seen.intact = true;
    for (char c : local) seen.intact = seen.intact && c == mark;
  };
  Component* h = Host();
  Seen first, a, b, large;
  h->StartRoutine(fill('f', first));
  // Ends the first routine, so its frame is free for reuse before a and b start.
  Frames(3);
  ASSERT_TRUE(first.intact);
  h->StartRoutine(fill('a', a));
  h->StartRoutine(fill('b', b));
  h->StartRoutine(big('z', large));
  Frames(3);
  EXPECT_TRUE(a.intact);
  EXPECT_TRUE(b.intact);
  EXPECT_TRUE(large.intact);
  // a and b were suspended at the same time, so their arrays must lie at different addresses. The
  // pointers are only compared, as the frames are gone by now.
  EXPECT_NE(a.at, b.at);
  EXPECT_EQ(Engine::RoutineCount(), 0u);
}

}  // namespace
