#include "framework/wait_to_do_something.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/core/debug.h"

namespace YX {

void WaitToDoSomething::WaitForTimeToDo(float time, std::function<void()> del) {
  if (!std::isfinite(time)) {
    // A NaN or endless wait would never end; run it as the shortest wait instead of leaking a routine.
    platform::Debug::LogWarning("WaitToDoSomething.WaitForTimeToDo: the wait " + std::to_string(time) +
                                " is not a finite number of seconds; waiting one frame");
    time = 0;
  }
  StartRoutine(WaitThenCall(time, std::move(del)));
}

// Parameters by value: the routine's frame keeps its own copies for as long as it waits.
platform::Routine WaitToDoSomething::WaitThenCall(float time, std::function<void()> del) {
  co_await platform::WaitSeconds(time);
  if (del) del();
}

}  // namespace YX
