// Frame statistics: the CPU time of every frame the runner steps (input, the engine's frame, present; the main
// thread's own time, so a wait for vsync or for a busy machine does not count) and the
// heap allocations made during it, overall and per scene (a frame counts for the scene running at its end, so
// a scene's load frame is its first). Kept in fixed histograms, so recording a frame allocates nothing: p50 and
// p99 are exact to 1 us below 2 ms and to 0.1 ms above; the maximum is exact.
// The heap is counted only where the program installs a counter (the app replaces operator new); elsewhere the
// allocation figures are absent. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class FrameStats {
 public:
  // How many heap allocations the process has made so far; nullptr: not counted.
  using AllocationCounter = std::size_t (*)();
  static void SetAllocationCounter(AllocationCounter counter);
  // Told of each recorded frame's start (ended false) and end (ended true, with its allocations); nullptr: none.
  // For debugging aids such as a trace of the allocations of quiet frames.
  using FrameObserver = void (*)(bool ended, std::size_t allocations);
  static void SetFrameObserver(FrameObserver observer);

  // Starts (or restarts) recording from an empty slate; nothing is recorded before the first call.
  static void Start();
  static bool Recording();

  // Bracket one frame; called by the frame runner.
  static void BeginFrame();
  static void EndFrame();
  // For tests: records a frame of `microseconds` with `allocations`, as if bracketed.
  static void Record(double microseconds, std::size_t allocations);

  // {"frames", "cpu_ms": {"p50", "p99", "max"}, "frames_over_16_7ms", "allocations": {"total", "per_frame_p50",
  // "per_frame_p99", "per_frame_max", "frames_with_any"}, "scenes": [{"scene", "first_frame_ms", ...same}]}.
  static nlohmann::ordered_json Report();
  // The same as a few lines of text, for the end of a windowed game.
  static std::string Text();
};

}  // namespace platform
