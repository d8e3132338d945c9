// Delayed calls on routines: a persistent component (kept across scene loads) whose routines wait a number of
// seconds of game time and then call back. Pending waits survive scene changes with it.
#pragma once

#include <functional>

#include "platform/core/routine.h"
#include "framework/singleton.h"

namespace YX {

class WaitToDoSomething : public SingletonMono<WaitToDoSomething> {
 public:
  // Calls `del` (when set) in the first frame after `time` seconds of game time have passed, so 0 calls it in the
  // next frame, never at once. Returns at once. Waits run side by side and cannot be cancelled.
  void WaitForTimeToDo(float time, std::function<void()> del);

 private:
  static platform::Routine WaitThenCall(float time, std::function<void()> del);
};

}  // namespace YX
