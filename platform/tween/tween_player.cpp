// Moving tweens through time: a tween's value at a time, a sequence's time line with its loops, and the frame
// step that advances every tween. The pool itself is tween_pool.h; creation and control are tween.cpp.
//
// Index: [SECTION] values · [SECTION] plain tweens · [SECTION] sequences · [SECTION] frame step
//
// Times: a tween's `position` runs from 0 to Span (all loops, delay not counted); -1 means "before its start"
// for a part that a sequence has taken back past its beginning. A loop boundary belongs to the loop it ends, so
// a Restart loop shows its end value at the boundary and its start value just after.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/tween/tween_pool.h"

namespace platform::tween_detail {
namespace {

constexpr double kEpsilon = 1e-6;            // seconds: float frame times summed over a tween's life
constexpr double kBefore = -1;               // a sequence time before every part (parts sit at 0 or later)
constexpr double kMinLoop = 1e-6;            // a sequence loop shorter than this is played as zero-length
constexpr int64_t kMaxLoopsPerFrame = 1000;  // in one frame; whole loops beyond are skipped (a huge frame)

// [SECTION] values

// a + (b - a) * t, exactly a at 0 and exactly b at 1.
float Mix(float a, float b, float t) {
  return t == 1 ? b : a + (b - a) * t;
}

// The loop that unrolled progress `q` (in loops, > 0) lies in; a boundary belongs to the loop it ends.
int64_t LoopOf(double q) {
  const double x = q - 1e-9;
  const auto whole = static_cast<int64_t>(x);  // floor, as x >= 0 here
  return std::max<int64_t>(0, x == static_cast<double>(whole) ? whole - 1 : whole);
}

// Progress `p` within loop `loop`, mirrored on a Yoyo tween's way back, eased.
float Shaped(const Core& c, float p, int64_t loop) {
  if (c.loopType == LoopType::Yoyo && (loop & 1)) p = 1 - p;
  return c.ease == Ease::Linear ? p : EaseValue(c.ease, p);
}

// The eased progress (0 start value, 1 end value) of a plain tween at `t`.
float Progress(const Core& c, double t, bool isEnd) {
  float p;
  int64_t loop = 0;
  if (isEnd) {
    p = 1;  // the last frame: exact end values, no drift
    if (c.duration > 0) loop = LoopOf(t / c.duration);
  } else if (t <= 0) {
    p = 0;
  } else if (c.duration <= 0) {
    p = 1;
  } else {
    const double q = t / c.duration;
    loop = LoopOf(q);
    p = static_cast<float>(std::clamp(q - static_cast<double>(loop), 0.0, 1.0));
  }
  return Shaped(c, p, loop);
}

// Progress for 0 < t < the end with a positive duration (a running tween's frame), the same value: the loop
// found last time is tried first, which spares two conversions on the frame step's longest dependent chain.
float RunningProgress(Core& c, double t) {
  const double q = t / c.duration;
  const double x = q - 1e-9;
  int64_t loop = c.lastLoop;
  double base = static_cast<double>(loop);
  if (!(x > base && x < base + 1)) {  // for a whole number L, L < x < L + 1 is the case where LoopOf(q) is L
    loop = c.lastLoop = LoopOf(q);
    base = static_cast<double>(loop);
  }
  return Shaped(c, static_cast<float>(std::clamp(q - base, 0.0, 1.0)), loop);
}

// How many loop ends lie at or before `t`.
int64_t LoopEnds(const Core& c, double t) {
  if (t < 0) return 0;
  if (c.duration <= 0) return 1;
  const auto n = static_cast<int64_t>(std::floor(t / c.duration + 1e-9));
  return c.loops < 0 ? n : std::min<int64_t>(n, c.loops);
}

void Read(uint32_t i, Object* owner, float* out) {
  Core& c = C(i);
  switch (c.kind) {
    case Kind::Move:
    case Kind::MoveLocal:
    case Kind::Scale: {
      const Vec3 v = c.kind == Kind::Move        ? owner->Position()
                     : c.kind == Kind::MoveLocal ? owner->LocalPosition()
                                                 : owner->LocalScale();
      out[0] = v.x, out[1] = v.y, out[2] = v.z;
      break;
    }
    case Kind::MoveX:
      out[0] = owner->Position().x;
      break;
    case Kind::MoveY:
      out[0] = owner->Position().y;
      break;
    case Kind::LocalMoveX:
      out[0] = owner->LocalPosition().x;
      break;
    case Kind::LocalMoveY:
      out[0] = owner->LocalPosition().y;
      break;
    case Kind::Rotate:
      out[0] = owner->Rotation();
      break;
    case Kind::LocalRotate:
      out[0] = owner->LocalRotation();
      break;
    case Kind::Value:
      X(i).get(out);
      break;
    case Kind::Timer:
    case Kind::Sequence:
      break;
  }
}

// Runs one callback of slot `i`. It is moved out while it runs, so it may replace itself or kill its tween.
void Fire(uint32_t i, std::function<void()> Extra::*member) {
  std::function<void()> fn = std::move(X(i).*member);
  X(i).*member = nullptr;
  if (fn) fn();
  if (!(X(i).*member)) X(i).*member = std::move(fn);
}

// [SECTION] plain tweens

void GotoPlain(uint32_t i, Object* owner, double t, bool isEnd, bool quiet) {
  Core& c = C(i);
  const uint32_t gen = c.generation;
  auto alive = [&c, gen] { return c.generation == gen; };  // a kill moves the generation on at once
  const bool wasStarted = c.Has(kStarted);
  const double old = wasStarted ? c.position : -1;
  if (!wasStarted) {
    Startup(i, owner);
    if (!alive()) return;  // a getter killed it
  }
  c.position = t;
  if (c.values > 0) {
    const float e = Progress(c, t, isEnd);
    float v[kMaxValues];
    for (int k = 0; k < c.values; ++k) v[k] = Mix(c.from[k], c.to[k], e);
    Apply(i, owner, v);
    if (c.kind == Kind::Value && !alive()) return;  // only a setter runs outside code here
  }
  if (isEnd && !c.Has(kNested)) c.Set(kCompleted, true);
  if (quiet || !c.Has(kHasOnUpdate | kHasOnStepComplete | kHasOnComplete)) return;
  if (c.Has(kHasOnUpdate)) {
    Fire(i, &Extra::onUpdate);
    if (!alive()) return;
  }
  if (c.Has(kHasOnStepComplete)) {
    const int64_t ends = std::min(LoopEnds(c, t) - LoopEnds(c, old), kMaxLoopsPerFrame);
    for (int64_t k = 0; k < ends && alive(); ++k) Fire(i, &Extra::onStepComplete);
    if (!alive()) return;
  }
  if (isEnd && old < t && c.Has(kHasOnComplete)) Fire(i, &Extra::onComplete);
}

// [SECTION] sequences

// The sequence's inner time (0 to its loop length) at unrolled time `t` inside loop `loop`.
double Inner(const Core& c, int64_t loop, double t) {
  const double d = c.duration;
  if (d <= kMinLoop) return 0;
  double l = std::clamp(t - static_cast<double>(loop) * d, 0.0, d);
  if (c.loopType == LoopType::Yoyo && (loop & 1)) l = d - l;
  if (c.ease != Ease::Linear) l = static_cast<double>(EaseValue(c.ease, static_cast<float>(l / d))) * d;
  return l;
}

// Whether a part at `at` lies on the way from inner time s0 to s1. The interval is half-open on the side the
// time leaves, so a part at a frame's end is passed once, not again on the next frame.
bool Passes(double at, double s0, double s1) {
  return s1 >= s0 ? (s0 + kEpsilon < at && at <= s1 + kEpsilon) : (s1 - kEpsilon <= at && at < s0 - kEpsilon);
}

// Moves every part of sequence `seq` from inner time s0 to s1 (both inside one loop): forward in order,
// backward in reverse order, so the part nearest the new time writes last.
void SeqApply(uint32_t seq, uint32_t gen, double s0, double s1, bool quiet) {
  const std::vector<SeqPart>& parts = X(seq).parts;  // fixed once the sequence has started
  const bool forward = s1 >= s0;
  const std::size_t n = parts.size();
  for (std::size_t j = 0; j < n && Alive(seq, gen); ++j) {
    const SeqPart& part = parts[forward ? j : n - 1 - j];
    if (part.index == 0) {  // a callback
      if (!quiet && Passes(part.at, s0, s1)) part.fn();
      continue;
    }
    if (!Alive(part.index, part.generation)) continue;
    const Core& child = C(part.index);
    const double l = s1 - part.at;
    if (!child.Has(kStarted) && (l < -kEpsilon || !forward)) continue;  // not reached yet
    const double t = l < -kEpsilon ? -1 : std::clamp(l, 0.0, part.span);
    if (child.Has(kStarted) && t == child.position) continue;  // unchanged: leave the value to other parts
    const bool end = t >= part.span - kEpsilon;
    Goto(part.index, end ? part.span : t, end, quiet);
  }
}

// Walks sequence `seq` from its position to unrolled time `target` (-1: back before its start), loop by loop.
void SeqWalk(uint32_t seq, uint32_t gen, double target, bool quiet) {
  Core& c = C(seq);
  const double d = c.duration;
  if (!c.Has(kStarted) || c.position < 0) {  // (re)entering the time line: parts at 0 and callbacks at 0 now
    c.Set(kStarted, true);
    c.position = 0;
    c.seqLoop = 0;
    if (target < 0) {
      c.position = target;
      return;
    }
    SeqApply(seq, gen, kBefore, Inner(c, 0, 0), quiet);
  }
  const bool restart = c.loopType == LoopType::Restart;
  double t = c.position;
  const double goal = std::max(target, 0.0);
  if (d > kMinLoop) {
    if (goal - t > d * kMaxLoopsPerFrame) {  // skip an even number of whole loops: same state, same direction
      auto skip = static_cast<int64_t>((goal - t) / d) - 2;
      skip -= skip & 1;
      c.seqLoop += skip;
      t += static_cast<double>(skip) * d;
    }
    while (t != goal && Alive(seq, gen)) {
      const int64_t k = c.seqLoop;
      const double loopStart = static_cast<double>(k) * d;
      const double loopEnd = static_cast<double>(k + 1) * d;
      if (goal > t) {
        if (t >= loopEnd - 1e-9) {  // at the end of loop k: into the next one, if there is one
          if (c.loops >= 0 && k + 1 >= c.loops) break;
          ++c.seqLoop;
          if (restart) {
            SeqApply(seq, gen, d, kBefore, true);  // every part back to its start, silently
            SeqApply(seq, gen, kBefore, 0, quiet);
          }
          continue;
        }
        const double next = std::min(goal, loopEnd);
        SeqApply(seq, gen, Inner(c, k, t), Inner(c, k, next), quiet);
        t = c.position = next;
        if (!quiet && next >= loopEnd - 1e-9 && c.Has(kHasOnStepComplete) && Alive(seq, gen))
          Fire(seq, &Extra::onStepComplete);
      } else {
        if (t <= loopStart + 1e-9) {
          if (k == 0) break;
          --c.seqLoop;  // at the start of loop k: back into the end of the one before
          if (restart) SeqApply(seq, gen, 0, d, true);
          continue;
        }
        const double next = std::max(goal, loopStart);
        SeqApply(seq, gen, Inner(c, k, t), Inner(c, k, next), quiet);
        t = c.position = next;
      }
    }
  }
  if (!Alive(seq, gen)) return;
  if (target < 0) SeqApply(seq, gen, Inner(c, c.seqLoop, t), kBefore, true);
  c.position = target;
}

void GotoSequence(uint32_t i, double t, bool isEnd, bool quiet) {
  Core& c = C(i);
  const uint32_t gen = c.generation;
  const double old = c.Has(kStarted) ? c.position : -1;
  SeqWalk(i, gen, t, quiet);
  if (!Alive(i, gen)) return;
  if (isEnd && !c.Has(kNested)) c.Set(kCompleted, true);
  if (quiet) return;
  if (c.Has(kHasOnUpdate)) {
    Fire(i, &Extra::onUpdate);
    if (!Alive(i, gen)) return;
  }
  if (isEnd && old < t && c.Has(kHasOnComplete)) Fire(i, &Extra::onComplete);
}

// [SECTION] frame step

// Clears the slots killed since the last step and gives them back for reuse. Runs outside every callback.
void Compact(Pool& p) {
  if (static_cast<std::size_t>(p.alive) == p.running.size()) return;  // nothing was killed
  std::size_t out = 0;
  for (const uint32_t i : p.running) {
    Core& c = C(i);
    if (c.Has(kAlive)) {
      p.running[out++] = i;
      continue;
    }
    const uint32_t gen = c.generation;
    c = Core{};
    c.generation = gen;
    Extra& x = X(i);
    x.onComplete = x.onUpdate = x.onStepComplete = x.onKill = nullptr;
    x.get = nullptr;
    x.set = nullptr;
    x.parts.clear();
    x.lastStart = 0;
    p.freeSlots.push_back(i);
  }
  p.running.resize(out);
}

}  // namespace

void Startup(uint32_t i, Object* owner) {
  Core& c = C(i);
  c.Set(kStarted, true);
  if (c.values == 0) return;
  float now[kMaxValues] = {};
  Read(i, owner, now);
  for (int k = 0; k < c.values; ++k) {
    if (c.Has(kRelative)) c.to[k] += now[k];
    c.from[k] = now[k];
  }
}

void Apply(uint32_t i, Object* owner, const float* v) {
  switch (C(i).kind) {
    case Kind::Move:
      owner->SetPosition({v[0], v[1], v[2]});
      break;
    case Kind::MoveLocal:
      owner->SetLocalPosition({v[0], v[1], v[2]});
      break;
    case Kind::MoveX:
    case Kind::MoveY: {
      Vec3 p = owner->Position();
      (C(i).kind == Kind::MoveX ? p.x : p.y) = v[0];
      owner->SetPosition(p);
      break;
    }
    case Kind::LocalMoveX:
    case Kind::LocalMoveY: {
      Vec3 p = owner->LocalPosition();
      (C(i).kind == Kind::LocalMoveX ? p.x : p.y) = v[0];
      owner->SetLocalPosition(p);
      break;
    }
    case Kind::Scale:
      owner->SetLocalScale({v[0], v[1], v[2]});
      break;
    case Kind::Rotate:
      owner->SetRotation(v[0]);
      break;
    case Kind::LocalRotate:
      owner->SetLocalRotation(v[0]);
      break;
    case Kind::Value:
      X(i).set(v);
      break;
    case Kind::Timer:
    case Kind::Sequence:
      break;
  }
}

void Goto(uint32_t i, double t, bool isEnd, bool quiet) {
  const Core& c = C(i);
  Object* owner = nullptr;
  if (c.Has(kHasOwner) && (owner = OwnerOf(c)) == nullptr) {
    KillSlot(i, false);  // the owner is gone: end silently
    return;
  }
  if (c.kind == Kind::Sequence)
    GotoSequence(i, t, isEnd, quiet);
  else
    GotoPlain(i, owner, t, isEnd, quiet);
}

void Rewind(uint32_t i) {
  Core& c = C(i);
  if (!c.Has(kStarted)) return;
  if (c.kind != Kind::Sequence) {
    Goto(i, 0, false, true);
    return;
  }
  if (c.Has(kHasOwner) && !OwnerOf(c)) return;
  if (c.position >= 0) SeqApply(i, c.generation, Inner(c, c.seqLoop, c.position), kBefore, true);
  c.position = -1;  // the next step enters the time line afresh: callbacks at 0 run again
  c.seqLoop = 0;
}

void Step() {
  Pool& p = P();
  const int64_t frame = Time::frameCount;
  const float gameDelta = Time::deltaTime;
  const float realDelta = Time::unscaledDeltaTime;
  // Tweens created by callbacks during this step join `running` behind `n` and first move next frame.
  const std::size_t n = p.running.size();
  for (std::size_t r = 0; r < n; ++r) {
    const uint32_t i = p.running[r];
    Core& c = C(i);
    if (!c.Has(kAlive)) continue;
    Object* owner = nullptr;
    if (c.Has(kHasOwner) && (owner = OwnerOf(c)) == nullptr) {
      KillSlot(i, false);
      continue;
    }
    if (c.Has(kNested | kPaused | kCompleted) || c.frame >= frame) continue;
    double dt = c.Has(kRealTime) ? realDelta : gameDelta;
    if (dt <= 0 && c.Has(kStarted)) continue;  // frozen (time scale 0)
    if (c.delayLeft > 0) {
      c.delayLeft -= dt;
      if (c.delayLeft > kEpsilon) continue;
      dt = std::max(-c.delayLeft, 0.0);  // the rest of this frame goes to the tween
      c.delayLeft = 0;
    }
    const double span = Span(c);
    double t = std::max(c.position, 0.0) + dt;
    const bool end = t >= span - kEpsilon;
    if (end) t = span;
    const uint32_t gen = c.generation;
    if (c.kind == Kind::Move && owner && c.values == 3 && c.Has(kStarted) &&
        !c.Has(kHasOnUpdate | kHasOnStepComplete | kHasOnComplete)) {
      // The common moving tween without callbacks: GotoPlain's work without its checks for outside code.
      c.position = t;
      const float e = !end && t > 0 && c.duration > 0 ? RunningProgress(c, t) : Progress(c, t, end);
      owner->SetPosition({Mix(c.from[0], c.to[0], e), Mix(c.from[1], c.to[1], e), Mix(c.from[2], c.to[2], e)});
      if (end) c.Set(kCompleted, true);  // nested tweens never get here
    } else if (c.kind == Kind::Sequence) {
      GotoSequence(i, t, end, false);
    } else {
      GotoPlain(i, owner, t, end, false);
    }
    if (end && Alive(i, gen) && c.Has(kCompleted) && c.Has(kAutoKill)) KillSlot(i, true);
  }
  Compact(p);
}

}  // namespace platform::tween_detail
