#include "platform/sdk/frame_timers.h"

#include <algorithm>
#include <utility>

#include "platform/core/main_thread.h"
#include "platform/core/time.h"

namespace platform::sdk {
namespace {
constexpr double kTimeEpsilon = 1e-9;

// The posted pump names its timer set by a serial, not a pointer: a set destroyed while its pump waits in the
// queue is simply not found. A capture of one integer also keeps std::function from allocating each frame.
struct LiveSet {
  uint32_t serial;
  FrameTimers* timers;
};
std::vector<LiveSet>& Live() {
  static auto* live = new std::vector<LiveSet>();  // never destroyed: timer sets may outlive static destruction
  return *live;
}
uint32_t g_nextSerial = 1;

FrameTimers* Find(uint32_t serial) {
  for (const LiveSet& s : Live())
    if (s.serial == serial) return s.timers;
  return nullptr;
}
}  // namespace

FrameTimers::~FrameTimers() {
  std::erase_if(Live(), [this](const LiveSet& s) { return s.timers == this; });
}

uint64_t FrameTimers::After(double seconds, std::function<void()> fn) {
  if (!(seconds >= 0)) seconds = 0;  // NaN or negative: as soon as possible
  const uint64_t id = _nextId++;
  _timers.push_back({id, Time::unscaledTime + seconds, Time::frameCount, std::move(fn)});
  EnsurePump();
  return id;
}

void FrameTimers::Cancel(uint64_t id) {
  std::erase_if(_timers, [id](const Timer& t) { return t.id == id; });
}

void FrameTimers::Clear() {
  _timers.clear();
}

void FrameTimers::EnsurePump() {
  // A pump posted in frame F runs at the start of F + 1; one posted earlier than that was dropped with a cleared
  // queue, so a new one goes out. Only the latest pump posted does anything.
  const int64_t now = Time::frameCount;
  if (_pumpFrame >= 0 && _pumpFrame <= now && now <= _pumpFrame + 1) return;
  if (_slot == 0) {
    _slot = g_nextSerial++;
    Live().push_back({_slot, this});
  }
  _pumpFrame = now;
  const uint32_t serial = _slot;
  const uint32_t generation = ++_pumpGeneration;
  MainThreadQueue::Post([serial, generation] {
    if (FrameTimers* t = Find(serial); t && t->_pumpGeneration == generation) t->Pump();
  });
}

void FrameTimers::Pump() {
  if (_pumping) return;
  const int64_t frame = Time::frameCount;
  _pumpFrame = -1;
  _pumping = true;
  const uint32_t serial = _slot;
  for (;;) {
    auto due = _timers.end();
    for (auto it = _timers.begin(); it != _timers.end(); ++it)
      if (it->frame < frame && Time::unscaledTime + kTimeEpsilon >= it->due &&
          (due == _timers.end() || it->due < due->due))
        due = it;
    if (due == _timers.end()) break;
    std::function<void()> fn = std::move(due->fn);
    _timers.erase(due);
    fn();
    if (Find(serial) != this) return;  // the callback ended this timer set
  }
  _pumping = false;
  if (!_timers.empty()) EnsurePump();
}

}  // namespace platform::sdk
