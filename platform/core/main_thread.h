// The main thread's queue: outside services (and any worker) post their answers here; the engine delivers them
// at the start of the next frame, so no callback into game code ever runs on another thread.
#pragma once

#include <functional>

namespace platform {

class MainThreadQueue {
 public:
  // Thread-safe. `fn` runs on the main thread at the start of a frame, in posting order.
  static void Post(std::function<void()> fn);
  // Main thread only: runs everything posted before the call. Returns how many ran.
  static int Drain();
  static void Clear();
};

}  // namespace platform
