// Real-time timers for the local services: a callback runs at the start of the first frame (inside the main
// thread queue's delivery) at which the engine's unscaled frame time has reached its due time, and never inside
// the call that set it. Real time, not game time: an advert loads while the game is paused (timeScale 0), and
// tests move it by stepping frames. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::sdk {

class FrameTimers {
 public:
  FrameTimers() { _timers.reserve(32); }  // room for the services' timers: setting one does not allocate
  ~FrameTimers();
  FrameTimers(const FrameTimers&) = delete;
  FrameTimers& operator=(const FrameTimers&) = delete;

  // Runs `fn` at the start of the first later frame with unscaled time >= now + seconds. Returns an id (never 0).
  uint64_t After(double seconds, std::function<void()> fn);
  // Forgets a timer that has not run yet; unknown ids are ignored.
  void Cancel(uint64_t id);
  // Forgets every pending timer.
  void Clear();
  std::size_t Pending() const { return _timers.size(); }

 private:
  struct Timer {
    uint64_t id;
    double due;
    int64_t frame;  // frame in which it was set: it runs in a later one
    std::function<void()> fn;
  };
  void EnsurePump();
  void Pump();

  std::vector<Timer> _timers;
  uint64_t _nextId = 1;
  int64_t _pumpFrame = -1;  // frame in which the pending pump was posted; -1: none
  uint32_t _slot = 0;       // serial under which the posted pump finds this set
  uint32_t _pumpGeneration = 0;
  bool _pumping = false;
};

}  // namespace platform::sdk
