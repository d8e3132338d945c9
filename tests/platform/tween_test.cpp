#include "platform/tween/tween.h"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine_fixture.h"

using namespace platform;
using testing::ElementsAre;
using testing_support::Calls;
using testing_support::EngineTest;

namespace {

class TweenTest : public EngineTest {
 protected:
  static Object* At(float x, float y, const char* name = "T") {
    Object* o = Object::Create(name);
    o->SetPosition({x, y, 0});
    return o;
  }
  static float X(const Object* o) { return o->Position().x; }
  static float Y(const Object* o) { return o->Position().y; }
  static void Log(const std::string& s) { Calls().push_back(s); }
};

// [SECTION] eases

struct EaseCase {
  Ease ease;
  float half;  // the curve at 0.5
};

TEST_F(TweenTest, EveryEaseStartsAtZeroEndsAtOneAndMatchesItsFormulaHalfway) {
  const float back = 1.70158f;
  const EaseCase cases[] = {
      {Ease::Linear, 0.5f},
      {Ease::InQuad, 0.25f},
      {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},
      {Ease::InCubic, 0.125f},
      {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},
      {Ease::InSine, 1 - std::cos(mathf::kPi / 4)},
      {Ease::OutSine, std::sin(mathf::kPi / 4)},
      {Ease::InOutSine, 0.5f},
      {Ease::InBack, 0.125f * (back + 1) - 0.25f * back},
      {Ease::OutBack, 1 + (back + 1) * -0.125f + back * 0.25f},
      {Ease::InOutBack, 0.5f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_EQ(EaseValue(c.ease, 0), 0.f);
    EXPECT_EQ(EaseValue(c.ease, 1), 1.f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-6f);
    EXPECT_EQ(EaseValue(c.ease, -3), 0.f);
    EXPECT_EQ(EaseValue(c.ease, 7), 1.f);
    EXPECT_EQ(EaseValue(c.ease, NAN), 0.f);
  }
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.f);  // the Back curves overshoot
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.f);
}

// [SECTION] timing, end values, completion

TEST_F(TweenTest, DefaultOutQuadFollowsTheFormulaAndEndsExactlyOnceOnTheLastFrame) {
  Object* o = At(2, -1);
  int completed = 0;
  Tween t = Tweens::Move(o, {6, 3, 0}, 1).OnComplete([&] { ++completed; });
  EXPECT_EQ(t.Duration(), 1.f);
  Frames(30);  // 0.5 s: OutQuad gives 0.75 of the way
  EXPECT_NEAR(X(o), 2 + 4 * 0.75f, 1e-4f);
  EXPECT_NEAR(Y(o), -1 + 4 * 0.75f, 1e-4f);
  EXPECT_TRUE(t.IsPlaying());
  Frames(29);
  EXPECT_EQ(completed, 0);
  Frames(1);  // 60 frames of 1/60 s: the end
  EXPECT_EQ(o->Position(), Vec3(6, 3, 0));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Frames(60);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, AwkwardDurationsAndValuesStillEndExactly) {
  Object* o = At(0.1f, 0.3f);
  Tweens::Move(o, {0.7f, -0.9f, 0.2f}, 0.35f).SetEase(Ease::Linear);
  Object* s = At(0, 0);
  Tweens::Scale(s, 0.9f, 0.1f);
  Tweens::Rotate(s, 33.3f, 0.7f).SetEase(Ease::InOutSine);
  Frames(60);
  EXPECT_EQ(o->Position(), Vec3(0.7f, -0.9f, 0.2f));
  EXPECT_EQ(s->LocalScale(), Vec3(0.9f, 0.9f, 0.9f));
  EXPECT_EQ(s->Rotation(), 33.3f);
}

TEST_F(TweenTest, FirstMovesInTheFrameAfterItsCreationLikeAWait) {
  Object* o = At(0, 0);
  Tweens::Move(o, {1, 0, 0}, 1).SetEase(Ease::Linear);
  EXPECT_EQ(X(o), 0.f);  // nothing happens at creation
  Frames(1);
  EXPECT_NEAR(X(o), 1.f / 60, 1e-6f);

  // Created inside a frame (here by a timer's callback): it first moves in the next frame.
  Object* p = At(0, 0);
  Tweens::Delay(p, 0, [&] { Tweens::Move(p, {1, 0, 0}, 1).SetEase(Ease::Linear); });
  Frames(1);
  EXPECT_EQ(X(p), 0.f);
  Frames(1);
  EXPECT_NEAR(X(p), 1.f / 60, 1e-6f);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
  Object* o = At(0, 0);
  Tween t = Tweens::MoveX(o, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(15);
  o->SetPosition({4, 2, 0});  // moved by someone else during the delay
  Frames(15);                 // the delay is over at 0.5 s
  EXPECT_NEAR(X(o), 4.f, 1e-5f);
  EXPECT_NEAR(t.Elapsed(), 0.f, 1e-5f);
  Frames(30);
  EXPECT_NEAR(X(o), 7.f, 1e-4f);  // half-way from where it was when the tween started
  EXPECT_EQ(Y(o), 2.f);
  Frames(30);
  EXPECT_EQ(X(o), 10.f);
}

TEST_F(TweenTest, RelativeAndFromAndLocalMoves) {
  Object* bee = At(1, 1);
  Tweens::Move(bee, {2, 0, 0}, 0.5f).SetRelative();
  Object* parent = At(10, 0);
  parent->SetLocalScale({2, 2, 1});
  Object* child = Object::Create("child", parent);
  child->SetLocalPosition({1, 1, 0});
  Tweens::Move(child, {0, 0, 0}, 0.5f);  // a world target under a moved, scaled parent
  Object* local = Object::Create("local", parent);
  Tweens::MoveLocal(local, {3, -2, 0}, 0.5f);
  Object* from = At(5, 5);
  Tweens::MoveY(from, 1, 0.5f).From();
  EXPECT_EQ(Y(from), 1.f);  // From: jumps to the given value at once
  Frames(30);
  EXPECT_EQ(bee->Position(), Vec3(3, 1, 0));
  EXPECT_NEAR(child->Position().x, 0.f, 1e-5f);
  EXPECT_NEAR(child->Position().y, 0.f, 1e-5f);
  EXPECT_EQ(child->LocalPosition(), Vec3(-5, 0, 0));
  EXPECT_EQ(local->LocalPosition(), Vec3(3, -2, 0));
  EXPECT_EQ(from->Position(), Vec3(5, 5, 0));  // and tweens back to where it was
}

TEST_F(TweenTest, SingleAxisMovesRunTogetherOnOneObject) {
  // The coin flight: y to the target in 0.6 s, x out and then in again, 0.3 s each.
  Object* coin = At(0, 0);
  bool arrived = false;
  Tweens::MoveY(coin, 5, 0.6f).SetEase(Ease::Linear);
  Tweens::MoveX(coin, 2, 0.3f).OnComplete([&] {
    Tweens::MoveX(coin, -1, 0.3f).SetEase(Ease::InQuad).OnComplete([&] { arrived = true; });
  });
  Frames(18);
  EXPECT_EQ(X(coin), 2.f);
  EXPECT_NEAR(Y(coin), 2.5f, 1e-4f);
  Frames(18);
  EXPECT_TRUE(arrived);  // in the same frame as the y move
  EXPECT_EQ(coin->Position(), Vec3(-1, 5, 0));
}

TEST_F(TweenTest, ValueTweensOfEveryTypeAndAnAlphaFadeThatKeepsTheColourLive) {
  Object* owner = At(0, 0);
  float f = 1;
  Vec2 v2{0, 0};
  Vec3 v3{1, 1, 1};
  Color c{1, 0, 0, 1};
  Color faded{0.2f, 0.4f, 0.6f, 0};
  Tweens::To(
      owner, [&] { return f; }, [&](float x) { f = x; }, 3, 0.5f);
  Tweens::To(
      owner, [&] { return v2; }, [&](Vec2 x) { v2 = x; }, Vec2{4, -4}, 0.5f);
  Tweens::To(
      owner, [&] { return v3; }, [&](Vec3 x) { v3 = x; }, Vec3{0, 2, 3}, 0.5f);
  Tweens::To(
      owner, [&] { return c; }, [&](Color x) { c = x; }, Color{0, 1, 0, 0.5f}, 0.5f);
  Tweens::ToAlpha(
      owner, [&] { return faded; }, [&](Color x) { faded = x; }, 1, 0.5f)
      .SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(faded.a, 0.5f, 1e-4f);
  faded.r = 0.9f;  // someone else changes the colour: the fade keeps it
  Frames(15);
  EXPECT_EQ(f, 3.f);
  EXPECT_EQ(v2, (Vec2{4, -4}));
  EXPECT_EQ(v3, (Vec3{0, 2, 3}));
  EXPECT_EQ(c, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(faded, (Color{0.9f, 0.4f, 0.6f, 1}));
}

// [SECTION] kill and complete

TEST_F(TweenTest, KillStopsWhereItStandsAndKillCompleteJumpsToTheEnd) {
  Object* a = At(0, 0);
  Object* b = At(0, 0);
  std::vector<std::string> log;
  Tween ta = Tweens::MoveX(a, 1, 1).SetEase(Ease::Linear).OnComplete([&] { log.emplace_back("a done"); }).OnKill([&] {
    log.emplace_back("a killed");
  });
  Tween tb = Tweens::MoveX(b, 1, 1).OnComplete([&] { log.emplace_back("b done"); }).OnKill([&] {
    log.emplace_back("b killed");
  });
  Frames(30);
  ta.Kill();
  tb.Kill(true);
  EXPECT_NEAR(X(a), 0.5f, 1e-4f);
  EXPECT_EQ(X(b), 1.f);
  EXPECT_THAT(log, ElementsAre("a killed", "b done", "b killed"));
  Frames(60);
  EXPECT_NEAR(X(a), 0.5f, 1e-4f);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_FALSE(ta.IsActive());
  ta.Kill(true);  // stale handles: no-ops
  tb.Complete();
  ta.SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { log.emplace_back("never"); });
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(ta.Elapsed(), 0.f);
  EXPECT_EQ(Tween().Duration(), 0.f);
}

TEST_F(TweenTest, KillTargetStopsEveryTweenOfThatOwnerOnly) {
  Object* figure = At(0, 0);
  Object* other = At(0, 0);
  int done = 0;
  Tweens::MoveX(figure, 1, 1).OnComplete([&] { ++done; });
  Tweens::Scale(figure, 2, 1).OnComplete([&] { ++done; });
  Tweens::Delay(figure, 5, [&] { ++done; });
  Tweens::MoveX(other, 1, 1);
  Frames(30);
  EXPECT_TRUE(Tweens::IsTweening(figure));
  EXPECT_EQ(Tweens::Kill(figure), 3);
  EXPECT_FALSE(Tweens::IsTweening(figure));
  EXPECT_TRUE(Tweens::IsTweening(other));
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 1);

  // With completion: each jumps to its end and completes once, even if a completion starts a new tween there.
  Tweens::MoveX(figure, 3, 1).OnComplete([&] {
    ++done;
    Tweens::MoveY(figure, 3, 1);
  });
  Tweens::Scale(figure, 2, 1).OnComplete([&] { ++done; });
  EXPECT_EQ(Tweens::Kill(figure, true), 2);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(X(figure), 3.f);
  EXPECT_EQ(figure->LocalScale(), Vec3(2, 2, 2));
  EXPECT_TRUE(Tweens::IsTweening(figure));  // the new one
  Tweens::KillAll();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A tween played by another owner's sequence answers to the sequence, not to its own target; a reused slot
// belongs to its new owner only.
TEST_F(TweenTest, KillTargetLeavesPartsOfOtherOwnersSequencesAndSlotsFollowTheirNewOwner) {
  Object* leader = At(0, 0, "leader");
  Object* part = At(0, 0, "part");
  TweenSequence seq = Tweens::Sequence(leader);
  seq.Append(Tweens::MoveX(part, 4, 1));
  Frames(30);
  EXPECT_EQ(Tweens::Kill(part), 0);
  EXPECT_TRUE(Tweens::IsTweening(part));  // alive inside the sequence
  EXPECT_GT(X(part), 0.f);
  EXPECT_EQ(Tweens::Kill(leader), 1);
  EXPECT_FALSE(Tweens::IsTweening(part));
  EXPECT_FALSE(Tweens::IsTweening(leader));
  Frames();  // the slots are freed and may be reused
  Tweens::MoveX(part, 1, 1);
  Tweens::MoveY(part, 1, 1).SetAutoKill(false);
  EXPECT_FALSE(Tweens::IsTweening(leader));
  EXPECT_EQ(Tweens::Kill(leader), 0);
  Frames(61);
  EXPECT_FALSE(Tweens::IsTweening(part));  // complete and kept, not tweening
  EXPECT_EQ(Tweens::Kill(part), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// [SECTION] loops

TEST_F(TweenTest, YoyoGoesBackAndForthAndAnEvenCountEndsOnTheStart) {
  Object* o = At(0, 0);
  std::vector<float> loopEnds;
  int done = 0;
  Tweens::MoveX(o, 1, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(4, LoopType::Yoyo)
      .OnStepComplete([&] { loopEnds.push_back(X(o)); })
      .OnComplete([&] { ++done; });
  Frames(15);
  EXPECT_NEAR(X(o), 0.5f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(X(o), 1.f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(X(o), 0.5f, 1e-4f);  // on its way back
  Frames(75);
  EXPECT_EQ(X(o), 0.f);
  EXPECT_EQ(done, 1);
  ASSERT_EQ(loopEnds.size(), 4u);
  EXPECT_NEAR(loopEnds[0], 1.f, 1e-4f);
  EXPECT_NEAR(loopEnds[1], 0.f, 1e-4f);
  EXPECT_NEAR(loopEnds[2], 1.f, 1e-4f);
  EXPECT_EQ(loopEnds[3], 0.f);
}

TEST_F(TweenTest, RestartLoopsJumpBackAndAnOddYoyoCountEndsOnTheEnd) {
  Object* r = At(0, 0);
  Object* y = At(0, 0);
  int rDone = 0;
  Tweens::MoveX(r, 1, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++rDone; });
  Tweens::MoveX(y, 1, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
  Frames(33);  // 0.55 s: early in the second loop
  EXPECT_NEAR(X(r), 0.1f, 1e-4f);
  EXPECT_NEAR(X(y), 0.9f, 1e-4f);
  Frames(57);
  EXPECT_EQ(X(r), 1.f);
  EXPECT_EQ(X(y), 1.f);
  EXPECT_EQ(rDone, 1);
}

// A move without callbacks takes the frame step's quick path, one with an update callback the general one: they
// must set the same positions to the bit, frame after frame, across loop ends, a restart and time scale changes.
TEST_F(TweenTest, MovesWithAndWithoutCallbacksSetTheSamePositions) {
  struct Case {
    float duration;
    int loops;
    LoopType type;
    Ease ease;
  };
  const Case cases[] = {
      {0.5f, -1, LoopType::Yoyo, Ease::Linear},      {0.1f, -1, LoopType::Restart, Ease::Linear},
      {1.f / 60, 90, LoopType::Yoyo, Ease::OutQuad}, {0.37f, 9, LoopType::Restart, Ease::InOutSine},
      {0.7f, 1, LoopType::Restart, Ease::OutCubic},  {0.05f, -1, LoopType::Yoyo, Ease::InQuad},
  };
  struct Pair {
    Object* quick;
    Object* general;
    Tween quickTween, generalTween;
  };
  std::vector<Pair> pairs;
  for (const Case& c : cases) {
    Pair p{At(1, 2), At(1, 2), {}, {}};
    p.quickTween = Tweens::Move(p.quick, {4, -3, 0.5f}, c.duration).SetEase(c.ease).SetLoops(c.loops, c.type);
    p.generalTween = Tweens::Move(p.general, {4, -3, 0.5f}, c.duration)
                         .SetEase(c.ease)
                         .SetLoops(c.loops, c.type)
                         .SetAutoKill(false)
                         .OnUpdate([] {});
    p.quickTween.SetAutoKill(false);
    pairs.push_back(p);
  }
  for (int frame = 1; frame <= 400; ++frame) {
    if (frame == 120) Time::timeScale = 0.37f;
    if (frame == 200) Time::timeScale = 2.5f;
    if (frame == 260) {
      Time::timeScale = 1;
      for (Pair& p : pairs) p.quickTween.Restart(), p.generalTween.Restart();
    }
    Frames(1);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      SCOPED_TRACE("case " + std::to_string(i) + ", frame " + std::to_string(frame));
      const Vec3 q = pairs[i].quick->Position(), g = pairs[i].general->Position();
      ASSERT_EQ(q.x, g.x);
      ASSERT_EQ(q.y, g.y);
      ASSERT_EQ(q.z, g.z);
    }
  }
  EXPECT_NE(X(pairs[0].quick), 1.f);  // still moving
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilKilledOrCompleted) {
  Object* bee = At(0, 0);
  int done = 0;
  Tween t = Tweens::Move(bee, {0, 1, 0}, 0.5f)
                .SetRelative()
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete([&] { ++done; });
  EXPECT_TRUE(std::isinf(t.Duration()));
  EXPECT_EQ(t.Duration(false), 0.5f);
  float lo = 1, hi = 0;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    lo = std::min(lo, Y(bee));
    hi = std::max(hi, Y(bee));
  }
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(done, 0);
  EXPECT_GE(lo, 0.f);
  EXPECT_LE(hi, 1.f);
  EXPECT_NEAR(Y(bee), 0.f, 1e-3f);  // 10 s = 20 legs: back at the start
  Frames(6);                        // 0.1 s into an outward leg
  EXPECT_NEAR(t.Elapsed(false), 0.1f, 1e-3f);
  t.Complete();  // the end of the current loop
  EXPECT_EQ(Y(bee), 1.f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t.IsActive());
}

// [SECTION] time

TEST_F(TweenTest, RealTimeTweensIgnoreTimeScaleAndGameTimeOnesFreeze) {
  Object* o = At(0, 0);
  int realDone = 0, gameDone = 0;
  Tweens::MoveX(o, 1, 1).SetUpdate(true).OnComplete([&] { ++realDone; });
  Tweens::MoveY(o, 1, 0.5f).OnComplete([&] { ++gameDone; });
  Tweens::Delay(o, 0.25f, [&] { ++gameDone; });
  Time::timeScale = 0;
  Frames(60);
  EXPECT_EQ(realDone, 1);
  EXPECT_EQ(X(o), 1.f);
  EXPECT_EQ(Y(o), 0.f);
  EXPECT_EQ(gameDone, 0);
  Time::timeScale = 2;
  Frames(15);  // 0.5 s of game time
  EXPECT_EQ(Y(o), 1.f);
  EXPECT_EQ(gameDone, 2);
}

TEST_F(TweenTest, TimersRunInTheFirstFrameAfterTheirTimeLikeWaits) {
  Object* host = At(0, 0);
  int64_t at = -1, zeroAt = -1;
  Tweens::Delay(host, 0.25f, [&] { at = Time::frameCount; });
  Tweens::Delay(host, 0, [&] { zeroAt = Time::frameCount; });
  EXPECT_EQ(zeroAt, -1);  // never at once
  Frames(14);             // 14/60 s < 0.25 s
  EXPECT_EQ(at, -1);
  EXPECT_EQ(zeroAt, 1);
  Frames(1);
  EXPECT_EQ(at, 15);

  int ownerless = 0;
  Tweens::Delay(nullptr, 0.1f, [&] { ++ownerless; });
  Frames(10);
  EXPECT_EQ(ownerless, 1);
}

TEST_F(TweenTest, PausePlayRestartAndAutoKillOff) {
  Object* o = At(0, 0);
  int done = 0;
  Tween t = Tweens::MoveX(o, 1, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++done; });
  Frames(15);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Frames(30);
  EXPECT_NEAR(X(o), 0.5f, 1e-4f);
  t.Play();
  Frames(15);
  EXPECT_EQ(X(o), 1.f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  t.Complete();  // already complete: nothing
  EXPECT_EQ(done, 1);
  t.Restart();
  EXPECT_EQ(X(o), 0.f);  // back to the start at once
  Frames(30);
  EXPECT_EQ(X(o), 1.f);
  EXPECT_EQ(done, 2);
  t.Kill();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// [SECTION] sequences

TEST_F(TweenTest, SequencePlaysPartsInOrderJoinTogetherAndCallbacksInTurn) {
  Object* a = At(0, 0);
  Object* b = At(0, 0);
  TweenSequence s = Tweens::Sequence(a);
  s.Append(Tweens::MoveX(a, 1, 0.5f).SetEase(Ease::Linear).OnComplete([] { Log("a"); }))
      .Append(Tweens::MoveX(a, 3, 0.5f).SetEase(Ease::Linear).OnComplete([] { Log("a2"); }))
      .Join(Tweens::MoveY(b, 2, 0.25f).SetEase(Ease::Linear).OnComplete([] { Log("b"); }))
      .AppendInterval(0.25f)
      .AppendCallback([] { Log("callback"); })
      .InsertCallback(0.1f, [] { Log("early"); });
  s.OnComplete([] { Log("sequence"); });
  EXPECT_EQ(s.Duration(), 1.25f);
  Frames(15);  // 0.25 s
  EXPECT_NEAR(X(a), 0.5f, 1e-4f);
  EXPECT_EQ(Y(b), 0.f);
  Frames(21);  // 0.6 s: the second move started from the first one's end; b runs with it
  EXPECT_NEAR(X(a), 1.4f, 1e-3f);
  EXPECT_NEAR(Y(b), 0.8f, 1e-3f);
  Frames(39);  // 1.25 s
  EXPECT_EQ(X(a), 3.f);
  EXPECT_EQ(Y(b), 2.f);
  EXPECT_THAT(Calls(), ElementsAre("early", "a", "b", "a2", "callback", "sequence"));
  EXPECT_EQ(Tweens::ActiveCount(), 0);  // the parts went with it
}

TEST_F(TweenTest, SequenceInsertDelaysAndRestartLoops) {
  Object* o = At(0, 0);
  int stepEnds = 0;
  TweenSequence s = Tweens::Sequence(o);
  s.Insert(0.5f, Tweens::MoveY(o, 1, 0.25f).SetEase(Ease::Linear))
      .Insert(0, Tweens::MoveX(o, 1, 0.25f).SetEase(Ease::Linear).SetDelay(0.1f))  // its delay is an offset
      .AppendCallback([] { Log("end of loop"); })
      .InsertCallback(0, [] { Log("start of loop"); });
  s.SetLoops(2).OnStepComplete([&] { ++stepEnds; });
  EXPECT_EQ(s.Duration(), 1.5f);
  Frames(5);  // 0.083 s: the x move waits for its offset
  EXPECT_EQ(X(o), 0.f);
  Frames(16);  // 0.35 s
  EXPECT_EQ(X(o), 1.f);
  EXPECT_EQ(Y(o), 0.f);
  Frames(21);  // 0.7 s
  EXPECT_NEAR(Y(o), 0.8f, 1e-4f);
  Frames(6);  // 0.8 s: the second loop took every part back to its start
  EXPECT_EQ(o->Position(), Vec3(0, 0, 0));
  Frames(42);
  EXPECT_EQ(o->Position(), Vec3(1, 1, 0));
  EXPECT_EQ(stepEnds, 2);
  EXPECT_THAT(Calls(), ElementsAre("start of loop", "end of loop", "start of loop", "end of loop"));
}

TEST_F(TweenTest, YoyoSequenceRunsItsTimeLineBackwards) {
  Object* o = At(0, 0);
  TweenSequence s = Tweens::Sequence(o);
  s.Append(Tweens::MoveX(o, 1, 0.5f).SetEase(Ease::Linear)).Append(Tweens::MoveY(o, 1, 0.5f).SetEase(Ease::Linear));
  s.SetLoops(2, LoopType::Yoyo);
  Frames(60);
  EXPECT_EQ(o->Position(), Vec3(1, 1, 0));
  Frames(15);  // back along y first
  EXPECT_NEAR(X(o), 1.f, 1e-4f);
  EXPECT_NEAR(Y(o), 0.5f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(X(o), 0.5f, 1e-3f);
  EXPECT_EQ(Y(o), 0.f);
  Frames(15);
  EXPECT_EQ(o->Position(), Vec3(0, 0, 0));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceCompletesAtOnceAndRestartsFromItsStart) {
  Object* o = At(0, 0);
  TweenSequence s = Tweens::Sequence(o);
  s.AppendCallback([] { Log("start"); })
      .Append(Tweens::MoveX(o, 1, 0.5f).OnComplete([] { Log("moved"); }))
      .AppendCallback([] { Log("end"); });
  s.SetAutoKill(false).OnComplete([] { Log("complete"); });
  s.Complete();  // before its first frame: the whole time line at once, in order
  EXPECT_EQ(X(o), 1.f);
  EXPECT_THAT(Calls(), ElementsAre("start", "moved", "end", "complete"));
  EXPECT_TRUE(s.IsComplete());
  Calls().clear();
  s.Restart();
  EXPECT_EQ(X(o), 0.f);
  Frames(30);
  EXPECT_EQ(X(o), 1.f);
  EXPECT_THAT(Calls(), ElementsAre("start", "moved", "end", "complete"));
}

TEST_F(TweenTest, ARepeatingTimerReportsEveryLoopAndCompletesOnce) {
  Object* host = At(0, 0);
  std::vector<int64_t> ticks;
  int finished = 0;
  Tweens::Delay(host, 0.1f, [&] { ++finished; }).SetLoops(3).OnStepComplete([&] { ticks.push_back(Time::frameCount); });
  Frames(30);
  EXPECT_THAT(ticks, ElementsAre(6, 12, 18));
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, SequenceRefusesLateAndInvalidParts) {
  Object* o = At(0, 0);
  TweenSequence s = Tweens::Sequence(o);
  Tween inner = Tweens::MoveX(o, 1, 0.5f);
  s.Append(inner);
  LogCapture log;
  s.Append(inner);    // already in a sequence
  s.Append(Tween());  // null
  s.Append(s);        // itself
  inner.Pause();      // controlled by the sequence
  TweenSequence outer = Tweens::Sequence(o);
  outer.Append(s);  // nesting is fine
  s.Append(outer);  // a cycle is not
  EXPECT_EQ(log.Errors("in a sequence already"), 1);
  EXPECT_EQ(log.Errors("itself"), 2);
  EXPECT_EQ(log.Warnings(), 2);
  Frames(1);
  outer.Append(Tweens::MoveY(o, 1, 0.5f));  // started
  EXPECT_EQ(log.Warnings("has started"), 1);
  EXPECT_EQ(outer.Duration(), 0.5f);
  Frames(30);
  EXPECT_EQ(X(o), 1.f);
}

// [SECTION] owners and callbacks

TEST_F(TweenTest, ADestroyedOwnerEndsItsTweensSilently) {
  Object* doomed = At(0, 0);
  int sets = 0, done = 0, killed = 0;
  Tweens::To(
      doomed, [] { return 0.f; }, [&](float) { ++sets; }, 1, 1)
      .OnComplete([&] { ++done; })
      .OnKill([&] { ++killed; });
  Tweens::MoveX(doomed, 5, 0.5f).OnComplete([&] { ++done; });
  Tweens::Delay(doomed, 0.5f, [&] { ++done; });
  TweenSequence s = Tweens::Sequence(At(0, 0));  // another owner's sequence with a part on the doomed object
  s.Append(Tweens::MoveY(doomed, 1, 1).OnComplete([&] { ++done; })).AppendCallback([&] { Log("sequence goes on"); });
  Frames(10);
  Destroy(doomed);
  Frames(1);  // the destroy lands at the end of this frame, after its tween step
  const int setsAtDestroy = sets;
  Frames(90);
  EXPECT_EQ(sets, setsAtDestroy);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(killed, 0);
  EXPECT_THAT(Calls(), ElementsAre("sequence goes on"));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensDuringTheStep) {
  Object* o = At(0, 0);
  Object* p = At(0, 0);
  // OnUpdate kills its own tween: no further set, no completion.
  int updates = 0;
  Tween self;
  self = Tweens::MoveX(o, 1, 1).OnUpdate([&] {
    if (++updates == 3) self.Kill();
  });
  self.OnComplete([] { Log("never"); });
  // A completion kills a tween that comes later in this very step, and starts a chain on its own object.
  Tween later;
  Tweens::Delay(p, 0.1f, [&] {
    later.Kill();
    Tweens::MoveY(p, 2, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
      Log("chain");
      Tweens::MoveY(p, 0, 0.1f).OnComplete([] { Log("chain 2"); });
    });
  });
  later = Tweens::MoveX(p, 9, 0.2f).SetEase(Ease::Linear);
  Frames(6);  // 0.1 s: the timer runs and kills `later` before it moves this frame
  const float xAtKill = X(p);
  Frames(30);
  EXPECT_EQ(updates, 3);
  EXPECT_NEAR(X(o), 1 - (1 - 3.f / 60) * (1 - 3.f / 60), 1e-4f);
  EXPECT_EQ(X(p), xAtKill);
  EXPECT_EQ(Y(p), 0.f);
  EXPECT_THAT(Calls(), ElementsAre("chain", "chain 2"));

  // Killing everything from inside a callback, the running tween included.
  int after = 0;
  Tweens::Delay(o, 0, [&] { Tweens::KillAll(); });
  Tweens::Delay(o, 0, [&] { ++after; });
  Frames(2);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ManyTweensReuseSlotsAndHandlesNeverReachALaterTween) {
  Object* o = At(0, 0);
  Tween first = Tweens::MoveX(o, 1, 0);
  Frames(1);
  EXPECT_FALSE(first.IsActive());
  Tween second = Tweens::MoveX(o, 2, 1);  // may reuse first's slot
  first.Kill();
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(first == second);
  for (int i = 0; i < 1000; ++i) Tweens::Delay(o, 0.01f * static_cast<float>(i % 10), [] {});
  EXPECT_EQ(Tweens::ActiveCount(), 1001);
  Frames(12);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  EXPECT_TRUE(second.IsPlaying());
}

TEST_F(TweenTest, ANewProcessDropsTweensAndTheNextOnesRunAgain) {
  Object* o = At(0, 0);
  int done = 0;
  Tween old = Tweens::MoveX(o, 1, 0.5f).OnComplete([&] { ++done; });
  ProcessState::Reset();
  EXPECT_FALSE(old.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Object* fresh = At(0, 0);
  Tweens::MoveX(fresh, 1, 0.5f).OnComplete([&] { ++done; });
  Frames(30);
  EXPECT_EQ(X(fresh), 1.f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, BadInputIsRefusedWithALogLine) {
  LogCapture log;
  EXPECT_FALSE(Tweens::Move(nullptr, {1, 1, 0}, 1).IsActive());
  Object* o = At(0, 0);
  EXPECT_FALSE(Tweens::MoveX(o, NAN, 1).IsActive());
  EXPECT_FALSE(Tweens::To(
                   o, std::function<float()>(), [](float) {}, 1, 1)
                   .IsActive());
  Tween nanTime = Tweens::MoveX(o, 2, NAN);
  Tween negative = Tweens::MoveY(o, 3, -1);
  EXPECT_EQ(log.Errors("no target"), 1);
  EXPECT_EQ(log.Errors("not finite"), 1);
  EXPECT_EQ(log.Errors("getter and a setter"), 1);
  EXPECT_EQ(log.Errors("taken as 0"), 2);
  Frames(1);  // zero-length tweens end on their first frame
  EXPECT_EQ(o->Position(), Vec3(2, 3, 0));
  EXPECT_FALSE(nanTime.IsActive());
  EXPECT_FALSE(negative.IsActive());
}

}  // namespace
