// Tweens: timed changes of an object's position, scale or rotation, or of any value through a getter and a
// setter, plus timers and sequences of them, in the model of a mainstream tween library:
//   Tweens::Move(coin, target, 0.5f).SetEase(Ease::Linear).OnComplete([] { ... });
//   Tweens::Move(bee, {2, 0, 0}, 5).SetRelative().SetLoops(-1, LoopType::Yoyo);
// Every tween has an owner object: when the owner is destroyed the tween ends silently (no set, no callback);
// an inactive owner does not stop it.
// Tweens advance in the frame's tween phase (see Engine), from the first frame after the one that created them,
// by Time::deltaTime (game time) or Time::unscaledDeltaTime (SetUpdate(true)). Start values are read when a tween
// starts, after its delay; on its last frame a tween sets exactly its end value and completes once.
// Not here: colour and opacity fades of particular renderers (the render and UI layers build them on To()),
// paths, shakes and punches. Main thread only; callbacks may create and kill tweens, their own included.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/math.h"
#include "platform/tween/ease.h"

namespace platform {

class Object;
namespace tween_detail {
struct Access;
}

enum class LoopType : uint8_t {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every second loop runs backwards: back and forth
};

// A handle to a running tween or sequence: a slot index and its generation, like Ref. A default Tween is null.
// Once the tween has ended (completed and killed, killed, or its owner destroyed) the handle is stale and every
// call on it is a safe no-op (getters answer false or 0). Settings return *this so calls chain; keep the handle
// by value (`Tween t = Tweens::Move(...).SetEase(...)`), never as a reference to the chain.
class Tween {
 public:
  constexpr Tween() = default;

  // [SECTION] settings. Timing settings (delay, loops, relative, from) apply before the tween starts; a tween
  // inside a sequence takes its timing from the sequence (set it up before adding it).
  Tween& SetEase(Ease ease);  // default Ease::OutQuad (sequences: Linear)
  Tween& SetDelay(float seconds);
  // `count` loops in all (1: once; -1: endless). Yoyo: every second loop runs backwards, so an even count ends
  // on the start value.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // true: real time, unaffected by Time::timeScale. Default false (game time).
  Tween& SetUpdate(bool realTime);
  // The end value is an offset from the start value (read when the tween starts).
  Tween& SetRelative(bool relative = true);
  // Turns "from now to the end value" into "from the end value to now": the target jumps to the given value at
  // once and tweens back to its current one. Call SetRelative first if the given value is an offset.
  Tween& From();
  // Default true: a completed tween is killed. false keeps it (complete, not playing) for Restart.
  Tween& SetAutoKill(bool autoKill);
  Tween& OnComplete(std::function<void()> fn);      // once, when the last loop ends (or on Complete)
  Tween& OnUpdate(std::function<void()> fn);        // each frame the tween moved, after the value is set
  Tween& OnStepComplete(std::function<void()> fn);  // at the end of every loop
  Tween& OnKill(std::function<void()> fn);          // when killed or auto-killed; never when its owner is destroyed

  // [SECTION] control. Not for tweens inside a sequence: control the sequence.
  void Pause();
  void Play();
  // Back to the start value and the start of its delay; plays again. Needs the tween still alive (SetAutoKill).
  void Restart();
  // Jumps to the end (an endless tween: to the end of its current loop; a sequence plays the rest of its time line
  // at once, its parts' completions and callbacks in order), runs OnComplete once, and is killed unless
  // SetAutoKill(false). No-op on a tween already complete.
  void Complete();
  // Stops the tween where it stands; with `complete`, first Complete(). OnKill runs.
  void Kill(bool complete = false);

  // [SECTION] state
  bool IsActive() const;    // alive: not killed, owner not destroyed
  bool IsPlaying() const;   // alive, not paused, not complete
  bool IsComplete() const;  // alive and complete (SetAutoKill(false))
  // Seconds played, delay not counted; with `includeLoops` false, within the current loop only.
  float Elapsed(bool includeLoops = true) const;
  // Seconds of one loop, or of all loops (infinity when endless). 0 for a stale handle.
  float Duration(bool includeLoops = true) const;

  bool operator==(const Tween&) const = default;

 protected:
  friend struct tween_detail::Access;
  uint32_t _index = 0;
  uint32_t _generation = 0;
};

// A tween made of other tweens and callbacks laid out on one time line. Build it in the frame that creates it;
// a sequence that has started takes no more parts. A tween added to a sequence is played by it (its delay
// becomes an offset, endless loops become one loop) and is killed with it.
class TweenSequence : public Tween {
 public:
  constexpr TweenSequence() = default;
  // At the end of the time line.
  TweenSequence& Append(Tween tween);
  // At the start of the part added last, so the two run together.
  TweenSequence& Join(Tween tween);
  // At `atSeconds` from the start of the sequence; the time line grows when needed.
  TweenSequence& Insert(float atSeconds, Tween tween);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> fn);
  TweenSequence& InsertCallback(float atSeconds, std::function<void()> fn);
};

class Tweens {
 public:
  // [SECTION] creation. `target` is the owner and the object moved; null gives a null Tween and a log line.
  // A negative or NaN duration is taken as 0: such a tween ends on its first frame.
  static Tween Move(Object* target, Vec3 to, float duration);       // world position
  static Tween MoveLocal(Object* target, Vec3 to, float duration);  // local position
  static Tween MoveX(Object* target, float to, float duration);     // world x; y and z stay live
  static Tween MoveY(Object* target, float to, float duration);
  static Tween LocalMoveX(Object* target, float to, float duration);
  static Tween LocalMoveY(Object* target, float to, float duration);
  static Tween Scale(Object* target, Vec3 to, float duration);  // local scale
  static Tween Scale(Object* target, float to, float duration);
  static Tween Rotate(Object* target, float degrees, float duration);       // world rotation about z
  static Tween LocalRotate(Object* target, float degrees, float duration);  // local rotation about z

  // A value through a getter (read once, when the tween starts) and a setter (each frame). `owner` bounds its
  // life; a null owner gives an ownerless tween that lives until it ends or is killed. Missing getter or setter:
  // a null Tween and a log line.
  static Tween To(Object* owner, std::function<float()> get, std::function<void(float)> set, float end, float duration);
  static Tween To(Object* owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
  static Tween To(Object* owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
  static Tween To(Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
  // Only the alpha of a colour; red, green and blue are read live each frame (a fade).
  static Tween ToAlpha(Object* owner, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                       float duration);

  // A timer: `fn` runs once, `seconds` from now (in the first frame after they have passed), like an Invoke.
  static Tween Delay(Object* owner, float seconds, std::function<void()> fn);
  // An empty sequence to fill with Append, Join, Insert and callbacks.
  static TweenSequence Sequence(Object* owner);

  // [SECTION] many at once
  // Stops every tween and sequence owned by `target` (not tweens inside another owner's sequence); with
  // `complete`, each completes first. Returns how many were stopped.
  static int Kill(const Object* target, bool complete = false);
  static void KillAll(bool complete = false);
  // Alive tweens, those inside sequences included.
  static int ActiveCount();
  // True when a tween owned by `target` is alive and not complete.
  static bool IsTweening(const Object* target);
};

}  // namespace platform
