// Tweens: the pool's life, creation, settings and control. Moving through time is tween_player.cpp.
//
// Index: [SECTION] pool · [SECTION] creation · [SECTION] settings · [SECTION] control · [SECTION] sequences
//        · [SECTION] many at once
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/time.h"
#include "platform/tween/tween_pool.h"

namespace platform {
namespace tween_detail {
namespace {

// [SECTION] pool

// A new process: every tween goes without callbacks. The engine drops its systems in the same reset, so the
// next tween installs the step again.
const bool kReset = ProcessState::OnReset([] {
  Pool* old = g_pool;
  g_pool = nullptr;
  delete old;  // captured state may touch the tweens while it goes: it finds a fresh pool
});

}  // namespace

// Null until the pool is made, and again after a process reset. The queries here test it first, so
// an old handle or a count asked for at that time gets an empty answer.
Pool* g_pool = nullptr;

// Overwrites g_pool without freeing it, so it may run only while g_pool is null. The reserve lets
// UnlinkFromOwner push spare nodes without the vector growing, as it stops at kSpareOwners.
Pool& MakePool() {
  g_pool = new Pool();
  g_pool->spareOwners.reserve(kSpareOwners);
  return *g_pool;
}

namespace {
// Appends the slot to its owner's doubly linked list, so a walk from FirstOfOwner goes in creation
// order. Index 0 ends the list. Adding 8 to 3, 5 sets prev of 8 to 5, next of 5 to 8 and last to
// 8.
void LinkToOwner(uint32_t i) {
  Core& c = C(i);
  Pool& pool = P();
  const uint64_t key = OwnerKey(c.owner);
  auto it = pool.byOwner.find(key);
  if (it == pool.byOwner.end() && !pool.spareOwners.empty()) {
    // A node kept from an earlier owner saves allocating one. Its key can be rewritten only while
    // the node is outside the map.
    auto node = std::move(pool.spareOwners.back());
    pool.spareOwners.pop_back();
    node.key() = key;
    node.mapped() = OwnerList{};
    it = pool.byOwner.insert(std::move(node)).position;
  } else if (it == pool.byOwner.end()) {
    it = pool.byOwner.emplace(key, OwnerList{}).first;
  }
  OwnerList& list = it->second;
  c.prevOfOwner = list.last;
  c.nextOfOwner = 0;
  (list.last ? C(list.last).nextOfOwner : list.first) = i;
  list.last = i;
}

// Looks the list up by the same c.owner that LinkToOwner used, so the owner field must not change
// while the slot is linked. At either end of the list, the head or tail is written instead of a
// neighbour.
void UnlinkFromOwner(uint32_t i) {
  Core& c = C(i);
  auto it = P().byOwner.find(OwnerKey(c.owner));
  if (it == P().byOwner.end()) return;
  OwnerList& list = it->second;
  (c.prevOfOwner ? C(c.prevOfOwner).nextOfOwner : list.first) = c.nextOfOwner;
  (c.nextOfOwner ? C(c.nextOfOwner).prevOfOwner : list.last) = c.prevOfOwner;
  // Clearing the links ends any walk that stands on this slot, which is why Tweens::Kill collects
  // its handles before it kills.
  c.prevOfOwner = c.nextOfOwner = 0;
  // The entry leaves the map with the owner's last tween, so the map holds only owners that have
  // tweens.
  if (list.first != 0) return;
  if (P().spareOwners.size() < kSpareOwners)
    P().spareOwners.push_back(P().byOwner.extract(it));
  else
    P().byOwner.erase(it);
}
}  // namespace

uint32_t FirstOfOwner(Handle owner) {
  if (!g_pool) return 0;
  auto it = g_pool->byOwner.find(OwnerKey(owner));
  return it == g_pool->byOwner.end() ? 0 : it->second.first;
}

// The slot is dead, unlinked and on a new generation before any callback runs, so OnKill sees its
// own handle as stale and cannot kill the tween twice. The slot is not reusable yet: Compact
// clears it and frees it at the end of a Step.
void KillSlot(uint32_t i, bool runOnKill) {
  Core& c = C(i);
  if (!c.Has(kAlive)) return;
  c.Set(kAlive, false);
  if (c.Has(kHasOwner)) UnlinkFromOwner(i);
  // Makes existing handles stale at once. Generation 0 is skipped when the counter wraps, because
  // it belongs to the null handle.
  if (++c.generation == 0) c.generation = 1;
  // A count below running.size() is how Compact knows that there are dead slots to collect.
  --P().alive;
  // Parts go with their sequence, nested sequences recursively. Index 0 is a callback part, and
  // the generation test skips a child that ended earlier and whose slot may now hold another
  // tween.
  if (c.kind == Kind::Sequence)
    for (const SeqPart& part : X(i).parts)  // parts never change once the sequence is dead
      if (part.index != 0 && Alive(part.index, part.generation)) KillSlot(part.index, runOnKill);
  if (runOnKill && c.Has(kHasOnKill)) {
    // Moved into a local, so the function stays whole while it runs whatever happens to the slot.
    std::function<void()> fn = std::move(X(i).onKill);
    X(i).onKill = nullptr;
    if (fn) fn();
  }
}

// Makes handles; the one friend of Tween.
struct Access {
  static Tween Of(uint32_t i) {
    Tween t;
    Set(t, i);
    return t;
  }
  // Takes the slot's present generation, so the slot must be alive: after KillSlot the number
  // already belongs to the slot's next tween.
  static void Set(Tween& t, uint32_t i) {
    t._index = i;
    t._generation = C(i).generation;
  }
  static uint32_t Index(const Tween& t) { return t._index; }
  static uint32_t Generation(const Tween& t) { return t._generation; }
};

}  // namespace tween_detail

using namespace tween_detail;

namespace {

// [SECTION] creation

float Seconds(float s, const char* what) {
  // Infinity is refused along with NaN and negatives, so time lines stay finite; endless play is
  // asked for through loops. For example, -2 is logged and becomes 0.
  if (std::isfinite(s) && s >= 0) return s;
  Debug::LogError(std::string("Tweens: ") + what + " " + std::to_string(s) +
                  " is not a number of seconds >= 0; taken as 0");
  return 0;
}

bool Finite(const float* v, int n) {
  for (int k = 0; k < n; ++k)
    if (!std::isfinite(v[k])) return false;
  return true;
}

// A new slot of `kind`, alive and in `running`; the step is installed on first use.
uint32_t NewSlot(Kind kind, Object* owner, float duration, const float* to, int values) {
  Pool& p = P();
  if (p.systemId == 0) p.systemId = Engine::AddSystem(FramePhase::Tweens, [] { tween_detail::Step(); });
  uint32_t i;
  if (!p.freeSlots.empty()) {
    // Compact cleared this slot but kept its generation, so handles to its earlier tween remain
    // stale.
    i = p.freeSlots.back();
    p.freeSlots.pop_back();
  } else {
    // The high bits of the index give the chunk, and a chunk is added only when the next index
    // falls past the last one. Chunks sit behind pointers, so a Core& held across a callback stays
    // valid when that callback creates tweens.
    if ((p.next >> kChunkBits) >= p.chunks.size()) p.chunks.push_back(std::make_unique<Chunk>());
    i = p.next++;
  }
  Core& c = C(i);  // cleared when it was freed
  c.flags = kAlive | kAutoKill | (owner ? kHasOwner : 0);
  c.kind = kind;
  // A sequence's ease bends its whole time line (see Inner), so it starts out Linear and its parts
  // run at their own pace.
  c.ease = kind == Kind::Sequence ? Ease::Linear : Ease::OutQuad;
  // A handle rather than a pointer, so that a destroyed owner can be noticed later through
  // OwnerOf.
  c.owner = owner ? owner->GetHandle() : platform::Handle{};
  c.duration = Seconds(duration, "duration");
  // Step skips a tween while its frame is not older than the current one, so the first move comes
  // in the next frame.
  c.frame = Time::frameCount;
  c.values = static_cast<uint8_t>(values);
  // With 0 values, as for timers and sequences, `to` is null and is not read.
  for (int k = 0; k < values; ++k) c.to[k] = to[k];
  // The count and the running list must grow together, since Compact compares their sizes.
  ++p.alive;
  p.running.push_back(i);
  if (owner) LinkToOwner(i);
  return i;
}

// Refuses a missing target or a non-finite end before a slot is taken, so nothing has to be
// undone. A bad duration is no reason to refuse: NewSlot turns it into 0.
Tween Object3(Kind kind, Object* target, Vec3 to, float duration, const char* op) {
  const float v[3] = {to.x, to.y, to.z};
  if (!target || !Finite(v, 3)) {
    Debug::LogError(std::string("Tweens::") + op + (target ? ": the end value is not finite" : ": no target object") +
                    "; nothing is tweened");
    return {};
  }
  return Access::Of(NewSlot(kind, target, duration, v, 3));
}

Tween Object1(Kind kind, Object* target, float to, float duration, const char* op) {
  if (!target || !std::isfinite(to)) {
    Debug::LogError(std::string("Tweens::") + op + (target ? ": the end value is not finite" : ": no target object") +
                    "; nothing is tweened");
    return {};
  }
  return Access::Of(NewSlot(kind, target, duration, &to, 1));
}

// `ok` comes from the caller because get and set are wrapper lambdas here, which are never empty
// even when the function inside is. A null owner is allowed.
Tween Value(Object* owner, std::function<void(float*)> get, std::function<void(const float*)> set, const float* to,
            int values, float duration, bool ok) {
  if (!ok || !Finite(to, values)) {
    Debug::LogError(ok ? "Tweens::To: the end value is not finite; nothing is tweened"
                       : "Tweens::To: a getter and a setter are both needed; nothing is tweened");
    return {};
  }
  const uint32_t i = NewSlot(Kind::Value, owner, duration, to, values);
  X(i).get = std::move(get);
  X(i).set = std::move(set);
  return Access::Of(i);
}

// The live slot of a handle, or nullptr for a stale or null one.
Core* Live(uint32_t index, uint32_t generation) {
  // Lets a tween inside a sequence through, unlike Controllable, so its ease and callbacks can
  // still be changed there.
  if (!g_pool || !Alive(index, generation)) return nullptr;
  return &C(index);
}

// As Live, and refuses (with a warning naming `op`) a tween that a sequence plays.
Core* Controllable(uint32_t index, uint32_t generation, const char* op) {
  // A stale handle is refused silently, as that is ordinary use; only a nested tween earns a
  // warning.
  if (!g_pool || !Alive(index, generation)) return nullptr;
  Core& c = C(index);
  if (c.Has(kNested)) {
    Debug::LogWarning(std::string("Tween::") + op +
                      ": this tween is played by a sequence; set it up before adding it, or control the sequence");
    return nullptr;
  }
  return &c;
}

}  // namespace

Tween Tweens::Move(Object* target, Vec3 to, float duration) {
  return Object3(Kind::Move, target, to, duration, "Move");
}
Tween Tweens::MoveLocal(Object* target, Vec3 to, float duration) {
  return Object3(Kind::MoveLocal, target, to, duration, "MoveLocal");
}
Tween Tweens::MoveX(Object* target, float to, float duration) {
  return Object1(Kind::MoveX, target, to, duration, "MoveX");
}
Tween Tweens::MoveY(Object* target, float to, float duration) {
  return Object1(Kind::MoveY, target, to, duration, "MoveY");
}
Tween Tweens::LocalMoveX(Object* target, float to, float duration) {
  return Object1(Kind::LocalMoveX, target, to, duration, "LocalMoveX");
}
Tween Tweens::LocalMoveY(Object* target, float to, float duration) {
  return Object1(Kind::LocalMoveY, target, to, duration, "LocalMoveY");
}
Tween Tweens::Scale(Object* target, Vec3 to, float duration) {
  return Object3(Kind::Scale, target, to, duration, "Scale");
}
Tween Tweens::Scale(Object* target, float to, float duration) {
  return Object3(Kind::Scale, target, {to, to, to}, duration, "Scale");
}
Tween Tweens::Rotate(Object* target, float degrees, float duration) {
  return Object1(Kind::Rotate, target, degrees, duration, "Rotate");
}
Tween Tweens::LocalRotate(Object* target, float degrees, float duration) {
  return Object1(Kind::LocalRotate, target, degrees, duration, "LocalRotate");
}

Tween Tweens::To(Object* owner, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  // Must be tested before the moves below, which leave get and set unspecified. The same holds for
  // the other overloads.
  const bool ok = get && set;
  return Value(
      owner, [get = std::move(get)](float* out) { out[0] = get(); },
      [set = std::move(set)](const float* v) { set(v[0]); }, &end, 1, duration, ok);
}

Tween Tweens::To(Object* owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
  const bool ok = get && set;
  const float to[2] = {end.x, end.y};
  return Value(
      owner,
      [get = std::move(get)](float* out) {
        const Vec2 v = get();
        out[0] = v.x, out[1] = v.y;
      },
      [set = std::move(set)](const float* v) {
        set({v[0], v[1]});
      },
      to, 2, duration, ok);
}

Tween Tweens::To(Object* owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  const bool ok = get && set;
  const float to[3] = {end.x, end.y, end.z};
  return Value(
      owner,
      [get = std::move(get)](float* out) {
        const Vec3 v = get();
        out[0] = v.x, out[1] = v.y, out[2] = v.z;
      },
      [set = std::move(set)](const float* v) {
        set({v[0], v[1], v[2]});
      },
      to, 3, duration, ok);
}

Tween Tweens::To(Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  const bool ok = get && set;
  // The widest value tweened here: the from and to arrays need room for four floats.
  const float to[4] = {end.r, end.g, end.b, end.a};
  return Value(
      owner,
      [get = std::move(get)](float* out) {
        const Color v = get();
        out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
      },
      [set = std::move(set)](const float* v) {
        set({v[0], v[1], v[2], v[3]});
      },
      to, 4, duration, ok);
}

Tween Tweens::ToAlpha(Object* owner, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                      float duration) {
  const bool ok = get && set;
  // Copies the getter, which must happen before the next line moves it away. Reading the start
  // alpha and writing each frame both need one.
  auto readAlpha = [get](float* out) { out[0] = get().a; };
  auto writeAlpha = [get = std::move(get), set = std::move(set)](const float* v) {
    Color c = get();
    c.a = v[0];
    set(c);
  };
  return Value(owner, std::move(readAlpha), std::move(writeAlpha), &alpha, 1, duration, ok);
}

Tween Tweens::Delay(Object* owner, float seconds, std::function<void()> fn) {
  // The wait is the timer's duration, not a delay, and `fn` is its OnComplete. So Complete() runs
  // `fn` at once, while a plain Kill() drops it.
  const uint32_t i = NewSlot(Kind::Timer, owner, seconds, nullptr, 0);
  Tween t = Access::Of(i);
  t.OnComplete(std::move(fn));
  return t;
}

TweenSequence Tweens::Sequence(Object* owner) {
  TweenSequence s;
  // The duration starts at 0 and grows as parts are added; a sequence left empty completes on its
  // first step.
  Access::Set(s, NewSlot(Kind::Sequence, owner, 0, nullptr, 0));
  return s;
}

// [SECTION] settings

Tween& Tween::SetEase(Ease ease) {
  // Also allowed while running. The ease is looked up on every move, so a change in mid-course can
  // make the value jump.
  if (Core* c = Live(_index, _generation)) c->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  Core* c = Controllable(_index, _generation, "SetDelay");
  if (!c) return *this;
  if (c->Has(kStarted)) {
    Debug::LogWarning("Tween::SetDelay: the tween has started; a delay applies before the start only");
    return *this;
  }
  // delayLeft is what Step counts down; delay keeps the full amount for Restart and for AddPart.
  c->delay = c->delayLeft = Seconds(seconds, "delay");
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (Core* c = Controllable(_index, _generation, "SetLoops")) {
    // Any negative count means endless and 0 means once: -5 becomes -1, 0 becomes 1, 3 stays 3.
    c->loops = count < 0 ? -1 : std::max(count, 1);
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
  if (Core* c = Controllable(_index, _generation, "SetUpdate")) c->Set(kRealTime, realTime);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // Ignored after the start, because Startup has by then added the start value to the end value,
  // or left it out.
  if (Core* c = Live(_index, _generation); c && !c->Has(kStarted)) c->Set(kRelative, relative);
  return *this;
}

// Starts the tween early to read the present value, then swaps the ends. This marks it started, so
// SetDelay and SetRelative have to be called before From.
Tween& Tween::From() {
  Core* c = Live(_index, _generation);
  if (!c || c->values == 0 || c->Has(kStarted)) return *this;
  Object* owner = c->Has(kHasOwner) ? OwnerOf(*c) : nullptr;
  // The owner is destroyed but Step has not yet removed the tween; there is nothing left to read
  // from.
  if (c->Has(kHasOwner) && !owner) return *this;
  const uint32_t gen = c->generation;
  float given[kMaxValues];
  std::copy(c->to, c->to + kMaxValues, given);
  const bool relative = c->Has(kRelative);
  // Cleared so that Startup does not add the current value to `to`; the offset is worked out below
  // instead.
  c->Set(kRelative, false);
  Startup(_index, owner);  // from := the current values
  // Startup may have run a getter, and that getter may have killed this tween.
  if (!Alive(_index, gen)) return *this;
  // With the target at 10 and a given value of 3, the tween runs from 3 to 10; with a relative 3
  // it runs from 13 to 10.
  for (int k = 0; k < c->values; ++k) {
    const float now = c->from[k];
    c->from[k] = relative ? now + given[k] : given[k];
    c->to[k] = now;
  }
  // Shows the start value now rather than on the first step, even when a delay is still to pass.
  Apply(_index, owner, c->from);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (Core* c = Controllable(_index, _generation, "SetAutoKill")) c->Set(kAutoKill, autoKill);
  return *this;
}

namespace {
Tween& SetCallback(Tween& t, uint32_t index, uint32_t generation, std::function<void()> fn,
                   std::function<void()> Extra::*member, uint16_t flag) {
  if (Core* c = Live(index, generation)) {
    // The flag says whether a function is set, which lets the player skip callbacks cheaply. It is
    // worked out before the move empties `fn`; passing an empty function removes the callback.
    c->Set(flag, static_cast<bool>(fn));
    X(index).*member = std::move(fn);
  }
  return t;
}
}  // namespace

Tween& Tween::OnComplete(std::function<void()> fn) {
  return SetCallback(*this, _index, _generation, std::move(fn), &Extra::onComplete, kHasOnComplete);
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  return SetCallback(*this, _index, _generation, std::move(fn), &Extra::onUpdate, kHasOnUpdate);
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  return SetCallback(*this, _index, _generation, std::move(fn), &Extra::onStepComplete, kHasOnStepComplete);
}
Tween& Tween::OnKill(std::function<void()> fn) {
  return SetCallback(*this, _index, _generation, std::move(fn), &Extra::onKill, kHasOnKill);
}

// [SECTION] control

void Tween::Pause() {
  if (Core* c = Controllable(_index, _generation, "Pause")) c->Set(kPaused, true);
}

void Tween::Play() {
  // Does not bring back a completed tween, which Step goes on skipping until Restart clears that
  // flag.
  if (Core* c = Controllable(_index, _generation, "Play")) c->Set(kPaused, false);
}

void Tween::Restart() {
  Core* c = Controllable(_index, _generation, "Restart");
  if (!c) return;
  c->Set(kCompleted, false);
  c->Set(kPaused, false);
  c->delayLeft = c->delay;
  c->frame = Time::frameCount;  // moves again from the next frame, like a new tween
  // Comes last because it writes the start value, and a setter run by that may kill the tween. A
  // tween that has not started has nothing to undo.
  if (c->Has(kStarted)) Rewind(_index);
}

void Tween::Complete() {
  Core* c = Controllable(_index, _generation, "Complete");
  if (!c || c->Has(kCompleted)) return;
  double end = Span(*c);
  if (std::isinf(end)) {  // endless: the end of the current loop
    // With a duration of 2 and position 5, 2.5 loops round up to 3 and the end is 6. At position 4
    // the small subtraction keeps the result at 2 loops, so a finished loop does not pull in
    // another. At position 0 the minimum of 1 gives the end of the first loop.
    const double loops = std::max(1.0, std::ceil(std::max(c->position, 0.0) / c->duration - 1e-9));
    end = loops * c->duration;
  }
  c->delayLeft = 0;
  // The two flags mean "this is the end" and "not quiet": exact end values are set and the
  // callbacks run.
  Goto(_index, end, true, false);
  // All is tested again because those callbacks may have killed the tween, or called Restart,
  // which clears kCompleted and keeps it alive.
  if (Alive(_index, _generation) && c->Has(kCompleted) && c->Has(kAutoKill)) KillSlot(_index, true);
}

void Tween::Kill(bool complete) {
  if (!Controllable(_index, _generation, "Kill")) return;
  if (complete) Complete();
  // Still alive here if no completion was asked for, if auto-kill is off, or if a callback
  // restarted it. Otherwise Complete has killed it already and OnKill does not run twice.
  if (Alive(_index, _generation)) KillSlot(_index, true);
}

bool Tween::IsActive() const {
  if (!g_pool || !Alive(_index, _generation)) return false;
  const Core& c = C(_index);
  // Between the owner's destruction and the next Step the slot is still marked alive, so the owner
  // is checked as well.
  return !c.Has(kHasOwner) || OwnerOf(c) != nullptr;
}

bool Tween::IsPlaying() const {
  // A tween still waiting out its delay counts as playing.
  return IsActive() && !C(_index).Has(kPaused | kCompleted);
}

bool Tween::IsComplete() const {
  return IsActive() && C(_index).Has(kCompleted);
}

float Tween::Elapsed(bool includeLoops) const {
  if (!IsActive()) return 0;
  const Core& c = C(_index);
  // A position of -1 means before the start and is reported as 0.
  const double t = std::max(c.position, 0.0);
  if (includeLoops || c.duration <= 0) return static_cast<float>(t);
  const double inLoop = t - std::floor(t / c.duration) * c.duration;
  // With a duration of 2, position 5 gives 1. Position 4 gives 2, not 0, because a loop boundary
  // belongs to the loop it ends; only time 0 itself gives 0.
  return static_cast<float>(inLoop == 0 && t > 0 ? c.duration : inLoop);
}

float Tween::Duration(bool includeLoops) const {
  if (!IsActive()) return 0;
  const Core& c = C(_index);
  return includeLoops ? static_cast<float>(Span(c)) : c.duration;
}

// [SECTION] sequences

namespace {

// The sequence behind `s`, when it can still take parts.
Core* Building(uint32_t index, uint32_t generation, const char* op) {
  if (!g_pool || !Alive(index, generation)) return nullptr;
  Core& c = C(index);
  if (c.kind != Kind::Sequence) return nullptr;
  // SeqApply keeps a reference to the parts while callbacks run, so the list must not change once
  // the sequence plays.
  if (c.Has(kStarted)) {
    Debug::LogWarning(std::string("TweenSequence::") + op +
                      ": the sequence has started; build a sequence in the frame that creates it");
    return nullptr;
  }
  return &c;
}

// Puts tween (index, generation) on the time line of `seq` at `at` seconds.
void AddPart(uint32_t seq, double at, uint32_t index, uint32_t generation, const char* op) {
  if (!Alive(index, generation)) {
    Debug::LogWarning(std::string("TweenSequence::") + op + ": the tween has ended or is null; nothing added");
    return;
  }
  // Climbs from `seq` through the sequences that hold it. If A holds B, adding A to B finds A on
  // the way up and is refused; such a ring would make Goto recurse without end.
  for (uint32_t s = seq; s != 0; s = C(s).Has(kNested) ? C(s).parent : 0)
    if (s == index) {
      Debug::LogError(std::string("TweenSequence::") + op + ": a sequence cannot hold itself");
      return;
    }
  Core& child = C(index);
  if (child.Has(kNested)) {
    Debug::LogError(std::string("TweenSequence::") + op + ": the tween is in a sequence already");
    return;
  }
  // Must come before Span is taken below, or the part and the whole time line would be infinitely
  // long.
  if (child.loops < 0) {
    Debug::LogWarning(std::string("TweenSequence::") + op + ": endless loops inside a sequence play once");
    child.loops = 1;
  }
  // From here on Step leaves the tween to its sequence, and the control calls refuse it. That
  // includes Play, so the pause is lifted on the next line.
  child.Set(kNested, true);
  child.Set(kPaused, false);
  child.parent = seq;
  SeqPart part;
  // The delay becomes part of the offset: added at 2 with a delay of 0.5 and a span of 1, the part
  // runs from 2.5 to 3.5.
  part.at = at + child.delay;
  // Measured once, so the child's loops and, for a sequence, its own parts must be complete before
  // it is added.
  part.span = Span(child);
  part.index = index;
  part.generation = generation;
  child.delayLeft = 0;
  Core& s = C(seq);
  // Only ever lengthens the time line; a part inserted in the middle leaves the end where it was.
  s.duration = static_cast<float>(std::max<double>(s.duration, part.at + part.span));
  // Without the child's delay, so a tween joined next starts at 2 in the example above, not at
  // 2.5.
  X(seq).lastStart = at;
  // Parts stay in the order they were added, not sorted by time, and SeqApply walks them in that
  // order.
  X(seq).parts.push_back(std::move(part));
}

void AddCallback(uint32_t seq, double at, std::function<void()> fn) {
  Core& s = C(seq);
  X(seq).lastStart = at;
  s.duration = static_cast<float>(std::max<double>(s.duration, at));
  // An empty function adds no part, yet its time still counts for the length and for a following
  // Join.
  if (!fn) return;
  SeqPart part;
  part.at = at;
  part.fn = std::move(fn);
  X(seq).parts.push_back(std::move(part));
}

}  // namespace

// Starts at the present end of the time line, whatever set it: after a callback inserted at 5 in a
// shorter sequence, the next tween starts at 5.
TweenSequence& TweenSequence::Append(Tween tween) {
  if (Building(_index, _generation, "Append"))
    AddPart(_index, C(_index).duration, Access::Index(tween), Access::Generation(tween), "Append");
  return *this;
}

// lastStart is also moved by Insert, by callbacks and by AppendInterval, so Join lines up with
// whichever came last.
TweenSequence& TweenSequence::Join(Tween tween) {
  if (Building(_index, _generation, "Join"))
    AddPart(_index, X(_index).lastStart, Access::Index(tween), Access::Generation(tween), "Join");
  return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, Tween tween) {
  if (Building(_index, _generation, "Insert"))
    AddPart(_index, Seconds(atSeconds, "Insert time"), Access::Index(tween), Access::Generation(tween), "Insert");
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (Core* s = Building(_index, _generation, "AppendInterval")) {
    // Stored before the duration grows, so a Join after an interval starts together with the gap,
    // not after it.
    X(_index).lastStart = s->duration;
    s->duration += Seconds(seconds, "interval");
  }
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
  if (Core* s = Building(_index, _generation, "AppendCallback")) AddCallback(_index, s->duration, std::move(fn));
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (Building(_index, _generation, "InsertCallback"))
    AddCallback(_index, Seconds(atSeconds, "callback time"), std::move(fn));
  return *this;
}

// [SECTION] many at once

namespace {
// Every top-level tween, collected first: completions may start more.
std::vector<Tween> CollectAll() {
  std::vector<Tween> out;
  if (!g_pool) return out;
  for (const uint32_t i : g_pool->running) {
    const Core& c = C(i);
    // Dead slots stay in `running` until Compact. Nested tweens are left out because Kill would
    // refuse them with a warning; they end with their sequence.
    if (!c.Has(kAlive) || c.Has(kNested)) continue;
    out.push_back(Access::Of(i));
  }
  return out;
}
}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
  if (!target || !g_pool) return 0;
  // The target's top-level tweens as they stand now, in creation order; completions may start more, which
  // this call leaves alone. Most targets have one or two: no heap list for those.
  Tween few[4];
  std::vector<Tween> more;
  std::size_t count = 0;
  for (uint32_t i = FirstOfOwner(target->GetHandle()); i != 0; i = C(i).nextOfOwner) {
    // Tweens inside a sequence end only with that sequence, whoever owns it.
    if (C(i).Has(kNested)) continue;
    if (count < 4)
      few[count] = Access::Of(i);
    else
      more.push_back(Access::Of(i));
    ++count;
  }
  int n = 0;
  for (std::size_t k = 0; k < count; ++k) {
    Tween& t = k < 4 ? few[k] : more[k - 4];
    // A callback of an earlier kill may have ended this one too; it is then not counted.
    if (!t.IsActive()) continue;
    t.Kill(complete);
    ++n;
  }
  return n;
}

void Tweens::KillAll(bool complete) {
  for (Tween& t : CollectAll()) t.Kill(complete);
}

int Tweens::ActiveCount() {
  // Tweens whose owner was just destroyed are included until Step removes them.
  return g_pool ? g_pool->alive : 0;
}

bool Tweens::IsTweening(const Object* target) {
  if (!g_pool || !target) return false;
  // Paused and delayed tweens count. So does one inside a sequence for as long as it lives, since
  // the player does not mark nested tweens complete.
  for (uint32_t i = FirstOfOwner(target->GetHandle()); i != 0; i = C(i).nextOfOwner)
    if (!C(i).Has(kCompleted)) return true;
  return false;
}

}  // namespace platform
