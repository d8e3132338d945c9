// Frame time, like a mainstream engine's Time class: scaled game time and unscaled real time. The engine writes
// these at the start of each frame from the delta the backend hands it; game code only reads them (and sets
// timeScale). Nothing here reads a clock.
#pragma once

#include <cstdint>

namespace platform {

struct Time {
  static inline float deltaTime = 0;           // scaled seconds of this frame
  static inline float unscaledDeltaTime = 0;   // real seconds of this frame
  static inline double time = 0;               // scaled seconds since start (double: no drift over long runs)
  static inline double unscaledTime = 0;       // real seconds since start
  static inline float timeScale = 1;           // 0 pauses game time; real-time waits and tweens go on
  static inline int64_t frameCount = 0;        // frames begun since start
  static inline float fixedStep = 1.f / 60.f;  // the headless backend's step

  static void ResetForNewProcess();
};

}  // namespace platform
