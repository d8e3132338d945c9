/*
 * Samples keyed animations onto a skeleton and keeps the clock of the playing entry. Update moves
 * time forward and fires Complete for the ends it passed; Apply samples the timelines at the
 * entry's AnimationTime and writes bone and slot values, leaving world transforms to a later
 * UpdateWorldTransform. Replaced entries move to a retired list and removed subscribers are first
 * marked, so callbacks may change either while a report runs.
 */
#include "platform/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/object.h"

namespace platform {

// [SECTION] sampling

namespace {

float LerpValue(float a, float b, float t) {
  return mathf::Lerp(a, b, t);
}
Vec2 LerpValue(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
Color LerpValue(Color a, Color b, float t) {
  return Color::Lerp(a, b, t);
}

// Index of the last key at or before `time` (keys are sorted; time is at or after the first key).
template <class Key>
std::size_t KeyAt(const std::vector<Key>& keys, float time) {
  // upper_bound finds the first key later than `time`, one past the wanted key: for keys at 0, 1
  // and 2 s, time 1 finds index 2 and gives 1.
  const auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return static_cast<std::size_t>(it - keys.begin()) - 1;
}

// `keys` must not be empty; callers test that first. The value holds before the first key and
// after the last. With linear keys 10 at 0 s and 30 at 2 s, time 0.5 gives t = 0.25 and the value
// 15.
template <class Key>
auto Sample(const std::vector<Key>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  const std::size_t i = KeyAt(keys, time);
  if (i + 1 >= keys.size() || keys[i].curve == Curve::Stepped) return keys[i].value;
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  return LerpValue(a.value, b.value, (time - a.time) / (b.time - a.time));
}

std::string FigureName(const Component* owner) {
  return owner && owner->GetObject() ? "'" + owner->GetObject()->Name() + "'" : "a figure";
}

}  // namespace

void ApplyAnimation(const AnimationData& animation, float time, Skeleton& skeleton) {
  time = std::clamp(time, 0.f, animation.duration);
  auto& bones = skeleton.Bones();
  for (const BoneTimeline& t : animation.bones) {
    Bone& bone = bones[static_cast<std::size_t>(t.bone)];
    const BoneData& setup = bone.Data();
    // Rotation and translation are added to the setup pose and scale multiplies it. Starting from
    // setup values, not the bone's present ones, makes applying twice give the same pose.
    if (!t.rotate.empty()) bone.rotation = setup.rotation + Sample(t.rotate, time);
    if (!t.translate.empty()) {
      const Vec2 offset = Sample(t.translate, time);
      bone.x = setup.x + offset.x;
      bone.y = setup.y + offset.y;
    }
    if (!t.scale.empty()) {
      const Vec2 factor = Sample(t.scale, time);
      bone.scaleX = setup.scaleX * factor.x;
      bone.scaleY = setup.scaleY * factor.y;
    }
  }
  auto& slots = skeleton.Slots();
  for (const SlotTimeline& t : animation.slots) {
    Slot& slot = slots[static_cast<std::size_t>(t.slot)];
    // Before its first key an attachment timeline shows the setup attachment, unlike the sampled
    // values, which hold their first key.
    if (!t.attachment.empty())
      slot.SetAttachmentIndex(time < t.attachment.front().time ? slot.Data().attachment
                                                               : t.attachment[KeyAt(t.attachment, time)].attachment);
    if (!t.color.empty()) slot.color = Sample(t.color, time);
  }
}

// [SECTION] TrackEntry

float TrackEntry::AnimationTime() const {
  // For a 2 s animation at _time 5, a loop shows 1 s and a one-shot holds at 2 s; at exactly 4 s
  // the loop is back at 0.
  const double d = _animation->duration;
  if (!_loop) return static_cast<float>(std::min(_time, d));
  return static_cast<float>(std::fmod(_time, d));
}

// [SECTION] TrackEvent

int TrackEvent::Add(Callback fn) {
  const int id = _nextId++;
  _subscribers.push_back(std::make_unique<Subscriber>(Subscriber{id, false, nullptr, std::move(fn)}));
  return id;
}

int TrackEvent::Add(const Component& owner, Callback fn) {
  const int id = _nextId++;
  _subscribers.push_back(std::make_unique<Subscriber>(
      Subscriber{id, true, Ref<Component>(const_cast<Component*>(&owner)), std::move(fn)}));
  return id;
}

bool TrackEvent::Remove(int id) {
  for (auto& s : _subscribers)
    if (s->id == id && !s->removed) {
      s->removed = true;
      _dirty = true;
      // During a report, erasing would shift the indexes Fire walks and could destroy the callback
      // being run, so the outermost Fire compacts when it ends.
      if (_firing == 0) Compact();
      return true;
    }
  return false;
}

void TrackEvent::Clear() {
  for (auto& s : _subscribers) s->removed = true;
  _dirty = true;
  if (_firing == 0) Compact();
}

int TrackEvent::Count() const {
  int n = 0;
  for (const auto& s : _subscribers)
    if (!s->removed && (!s->owned || s->owner.Get())) ++n;
  return n;
}

void TrackEvent::Fire(TrackEntry& entry) {
  ++_firing;
  // Only those subscribed when the report began hear it; the list may grow meanwhile.
  const std::size_t count = _subscribers.size();
  for (std::size_t i = 0; i < count; ++i) {
    Subscriber* s = _subscribers[i].get();
    if (s->removed) continue;
    if (s->owned && !s->owner.Get()) {
      s->removed = true;
      _dirty = true;
      continue;
    }
    s->fn(entry);
  }
  if (--_firing == 0 && _dirty) Compact();
}

void TrackEvent::Compact() {
  std::erase_if(_subscribers, [](const std::unique_ptr<Subscriber>& s) { return s->removed; });
  _dirty = false;
}

// [SECTION] AnimationState

bool AnimationState::CheckTrack(int track, std::string_view operation) const {
  if (track == 0) return true;
  Debug::LogError("AnimationState." + std::string(operation) + ": track " + std::to_string(track) + " on " +
                  FigureName(_owner) + "; figures play on track 0 only");
  return false;
}

void AnimationState::Retire() {
  if (_current) _retired.push_back(std::move(_current));
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  if (!CheckTrack(track, "SetAnimation")) return nullptr;
  const SkeletonData* data = _skeleton.Data();
  if (!data) {
    Debug::LogError("AnimationState.SetAnimation(\"" + std::string(name) + "\"): " + FigureName(_owner) +
                    " has no skeleton data; set skeletonDataAsset and call Initialize first");
    return nullptr;
  }
  const AnimationData* animation = data->FindAnimation(name);
  if (!animation) {
    Debug::LogError("AnimationState.SetAnimation: no animation \"" + std::string(name) + "\" on " + FigureName(_owner) +
                    " (animations: " + data->AnimationNames() + "); " +
                    (_current ? "\"" + _current->AnimationName() + "\" goes on" : "nothing plays"));
    return nullptr;
  }
  // The checks above return before this point, so a failed call leaves the current entry and the
  // pose as they were.
  Retire();
  _current = std::make_unique<TrackEntry>();
  _current->_animation = animation;
  _current->_loop = loop;
  // Clears what the previous animation left on bones and slots that the new one does not key.
  _skeleton.SetToSetupPose();
  Apply();
  _skeleton.UpdateWorldTransform();
  return _current.get();
}

TrackEntry* AnimationState::GetCurrent(int track) {
  return track == 0 ? _current.get() : nullptr;
}

void AnimationState::ClearTrack(int track) {
  if (!CheckTrack(track, "ClearTrack")) return;
  Retire();
  _skeleton.SetToSetupPose();
  _skeleton.UpdateWorldTransform();
}

void AnimationState::Forget() {
  // The old animation's bone and slot indexes belong to the old data; with the entry gone, Apply
  // writes nothing.
  Retire();
}

void AnimationState::Update(float delta) {
  if (_updating == 0) _retired.clear();
  // The negated test also turns away a NaN delta.
  if (!_current || !(delta > 0)) return;
  TrackEntry* entry = _current.get();
  entry->_time += delta;
  const double duration = entry->Duration();
  ++_updating;
  if (entry->_loop) {
    // One large step can pass several ends: a 1 s loop moving from 0.9 to 3.2 gives ends = 3 and
    // three reports. The pointer test below is reliable because a retired entry is not freed
    // meanwhile, so no new entry can take its address.
    const auto ends = static_cast<int64_t>(std::floor(entry->_time / duration));
    // A subscriber may replace or clear the track: the replaced entry then reports no further ends.
    while (_current.get() == entry && entry->_completes < ends) {
      // Counted before firing, so subscribers see this end in CompleteCount and a nested Update
      // does not report it again.
      ++entry->_completes;
      Complete.Fire(*entry);
    }
  } else if (entry->_completes == 0 && entry->_time >= duration) {
    entry->_completes = 1;
    Complete.Fire(*entry);
  }
  --_updating;
}

void AnimationState::Apply() {
  if (_current && _skeleton.Data()) ApplyAnimation(_current->Animation(), _current->AnimationTime(), _skeleton);
}

}  // namespace platform
