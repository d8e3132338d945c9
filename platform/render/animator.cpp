/*
 * Turns accumulated game time into a frame index and puts that frame's sprite on the object's
 * SpriteRenderer. OnEnable restarts at frame 0. Update derives the index from the total time, so a
 * long tick skips frames instead of slowing the animation.
 */
#include "platform/render/animator.h"

#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/schema.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(Animator);

void Animator::OnEnable() {
  _elapsed = 0;
  _frame = -1;
  Show(0);
}

void Animator::Update() {
  if (frames.empty()) return;
  _elapsed += Time::deltaTime;
  // A zero, negative or NaN frame time shows one frame per frame rather than stalling or dividing by zero.
  const float step = frameSeconds > 0 ? frameSeconds : 0;
  const int count = static_cast<int>(frames.size());
  // With 0.1 seconds a frame, 0.25 elapsed gives index 2.
  int next = step > 0 ? static_cast<int>(std::floor(_elapsed / step)) : _frame + 1;
  if (loop)
    next %= count;
  else if (next >= count)
    next = count - 1;
  if (next != _frame) Show(next);
}

void Animator::Show(int frame) {
  if (frames.empty()) return;
  _frame = frame;
  auto* renderer = GetObject()->GetComponent<SpriteRenderer>();
  if (!renderer) {
    if (!_warned)
      Debug::LogWarning(GetObject()->Path() + ": the Animator has no SpriteRenderer on its object to show frames on");
    _warned = true;
    return;
  }
  // An unloaded frame leaves the previous sprite in place, though _frame still advances.
  if (frames[frame]) renderer->sprite = frames[frame];
}

}  // namespace platform
