// Timers and a value animation on the tween library: a one-shot (or repeating) delayed call in game time, a
// repeating real-time timer with a finish call, and a float animated from one value to another. The timers belong
// to no object, so they survive scene loads and run until they end.
#pragma once

#include <functional>

#include "platform/tween/tween.h"

namespace YX {

class TweenTimerTool {
 public:
  // Calls `callback` `delayedTimer` seconds of game time from now. `loopTimes` is the repeat count: 0 or 1 once,
  // n > 1 every `delayedTimer` seconds n times, -1 endlessly.
  static platform::Tween StartTimer(float delayedTimer, std::function<void()> callback, int loopTimes);
  // `count` times: call `callback`, then wait `delayedTimer` seconds; then calls `finish`. Real time, unaffected
  // by the time scale. Kept when it ends (not auto-killed), so the caller may Restart it.
  static platform::Tween StartTimer(float delayedTimer, std::function<void()> callback, int count,
                                    std::function<void()> finish);
  // Animates a float from `start` to `end` over `time` seconds with the library's default ease, handing each
  // frame's value to `del`.
  static platform::Tween StartTimer(float start, float end, float time, std::function<void(float)> del);
};

}  // namespace YX
