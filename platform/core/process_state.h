// Process state: every static of the app registers a reset here, so a test (or the driver's restart command)
// can start "a new process" without exec'ing one. The settings store is not a static of this kind: it is kept
// or replaced explicitly (see platform/store/prefs.h).
#pragma once

#include <functional>

namespace platform {

class ProcessState {
 public:
  // Registers `reset`, run by every later Reset(). Returns true so it can initialise a static:
  //   static const bool kRegistered = ProcessState::OnReset([] { counter = 0; });
  static bool OnReset(std::function<void()> reset);
  // Runs every registered reset, the latest registered first (higher layers before the engine they use).
  static void Reset();
};

}  // namespace platform
