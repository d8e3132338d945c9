// AnimationState: which animation a figure plays and how far it is, on track 0 (the only track), and the
// Complete event that reports each end of it: every loop end of a looping animation, once for a one-shot (which
// then holds its last pose). Setting an animation replaces the current one at once; the replaced one never
// reports again. Time comes in through Update; nothing here reads a clock. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/skeleton/skeleton.h"

namespace platform {

class Component;

// Sets the bones and slots that `animation` keys to their values at `time` (seconds, clamped to the animation);
// what it does not key is left as it is.
void ApplyAnimation(const AnimationData& animation, float time, Skeleton& skeleton);

class TrackEntry {
 public:
  const AnimationData& Animation() const { return *_animation; }
  const std::string& AnimationName() const { return _animation->name; }
  bool Loop() const { return _loop; }
  float Duration() const { return _animation->duration; }
  // Seconds played since it was set (keeps growing across loops).
  double TrackTime() const { return _time; }
  // The time within the animation that is shown: within the current loop, or held at the end of a one-shot.
  float AnimationTime() const;
  // Ends reported so far (loop ends, or 1 for a finished one-shot).
  int64_t CompleteCount() const { return _completes; }
  // A one-shot that has reached its end.
  bool IsComplete() const { return !_loop && _completes > 0; }
  int TrackIndex() const { return 0; }

 private:
  friend class AnimationState;
  const AnimationData* _animation = nullptr;
  bool _loop = false;
  double _time = 0;
  int64_t _completes = 0;
};

// A list of subscribers to an animation report. Safe to change while it reports: a subscriber removed (itself
// or another) is not called again, even later in the same report; one added during a report first hears the next.
class TrackEvent {
 public:
  using Callback = std::function<void(TrackEntry&)>;
  TrackEvent() = default;
  TrackEvent(const TrackEvent&) = delete;
  TrackEvent& operator=(const TrackEvent&) = delete;

  // Subscribes `fn`; returns its id (above 0) for Remove.
  int Add(Callback fn);
  // As above, tied to `owner`: once `owner` is destroyed the subscription is dropped without being called.
  int Add(const Component& owner, Callback fn);
  // Unsubscribes; false when `id` is not subscribed (already removed, or never was).
  bool Remove(int id);
  void Clear();
  // Subscribers still listening.
  int Count() const;

  // Calls every subscriber with `entry`; used by AnimationState.
  void Fire(TrackEntry& entry);

 private:
  struct Subscriber {
    int id;
    bool owned;
    Ref<Component> owner;
    Callback fn;
    bool removed = false;
  };
  void Compact();

  std::vector<std::unique_ptr<Subscriber>> _subscribers;  // stable addresses: a call may add subscribers
  int _nextId = 1;
  int _firing = 0;
  bool _dirty = false;
};

class AnimationState {
 public:
  // `skeleton` is posed by this state and must outlive it; `owner` names the figure in log lines.
  AnimationState(Skeleton& skeleton, const Component& owner) : _skeleton(skeleton), _owner(&owner) {}
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Each end of the animation on track 0, with its entry.
  TrackEvent Complete;

  // Plays `name` on `track` (0 only) from its start, replacing what played there, and poses the skeleton at once.
  // Returns the new entry, valid until the track is next replaced or cleared; nullptr (logged, nothing changed)
  // for an unknown name, another track, or a figure without skeleton data.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // What plays on `track`, or nullptr.
  TrackEntry* GetCurrent(int track);
  // Stops the track without a report and puts the skeleton back in setup pose.
  void ClearTrack(int track);
  // Drops the track's entry without touching the skeleton (the figure was rebuilt for other data).
  void Forget();

  // Advances track 0 by `delta` seconds and reports each end passed.
  void Update(float delta);
  // Poses the skeleton with the current animation (bones and slots it keys).
  void Apply();

 private:
  bool CheckTrack(int track, std::string_view operation) const;
  void Retire();

  Skeleton& _skeleton;
  const Component* _owner;
  std::unique_ptr<TrackEntry> _current;
  // Replaced entries stay alive until no report is running, so a subscriber that replaces the animation does
  // not pull the entry away from the subscribers after it.
  std::vector<std::unique_ptr<TrackEntry>> _retired;
  int _updating = 0;
};

}  // namespace platform
