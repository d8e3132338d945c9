#include "framework/tween_timer_tool.h"

#include <memory>
#include <utility>

namespace YX {

namespace {
// An absent callback is skipped.
std::function<void()> OrNothing(std::function<void()> fn) {
  return [fn = std::move(fn)] {
    if (fn) fn();
  };
}
}  // namespace

platform::Tween TweenTimerTool::StartTimer(float delayedTimer, std::function<void()> callback, int loopTimes) {
  if (loopTimes == 0 || loopTimes == 1)
    return platform::Tweens::Delay(nullptr, delayedTimer, OrNothing(std::move(callback)));
  // Each loop of the timer ends with one call.
  return platform::Tweens::Delay(nullptr, delayedTimer, nullptr)
      .SetLoops(loopTimes < 0 ? -1 : loopTimes)
      .OnStepComplete(OrNothing(std::move(callback)));
}

platform::Tween TweenTimerTool::StartTimer(float delayedTimer, std::function<void()> callback, int count,
                                           std::function<void()> finish) {
  platform::TweenSequence sequence = platform::Tweens::Sequence(nullptr);
  // Shared between the calls of the sequence, so a long count keeps one copy of the callback.
  auto shared = std::make_shared<std::function<void()>>(OrNothing(std::move(callback)));
  for (int i = 0; i < count; ++i) {
    sequence.AppendCallback([shared] { (*shared)(); });
    sequence.AppendInterval(delayedTimer);
  }
  sequence.AppendCallback(OrNothing(std::move(finish)));
  sequence.SetUpdate(true);
  sequence.SetAutoKill(false);
  return sequence;
}

platform::Tween TweenTimerTool::StartTimer(float start, float end, float time, std::function<void(float)> del) {
  return platform::Tweens::To(
      nullptr, [start] { return start; },
      [del = std::move(del)](float value) {
        if (del) del(value);
      },
      end, time);
}

}  // namespace YX
