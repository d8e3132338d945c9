/*
 * Turns queued mouse and touch events into input state that holds still for a whole frame.
 * QueueEvent only appends to a pending list; InputPhase, registered with the engine on first use,
 * later drains that list, updates the touch list and picks out the events of one primary pointer.
 * The getters just read the shared State this leaves behind. The pointer router dispatches from
 * PrimaryEvents, so its phase is installed along with this one.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/input/pointer_router.h"
#include "platform/render/camera.h"

namespace platform {
namespace {

struct Finger {
  int64_t id;
  Touch touch;
  // Set by a lift, but the entry stays until the next input phase, so game code sees the Ended
  // touch for one frame.
  bool ended;
};

struct State {
  bool installed = false;
  std::vector<PointerEvent> pending;
  std::vector<PointerEvent> frame;    // this frame's events, all pointers
  std::vector<PointerEvent> primary;  // this frame's primary-pointer events
  std::vector<Finger> fingers;
  bool hasPrimary = false;
  PointerSource primarySource = PointerSource::Mouse;
  int64_t primaryId = 0;
  bool held = false, down = false, up = false;
  Vec2 position;
};

State& S() {
  static State s;
  return s;
}

// Resetting clears installed too, so the next queued event registers the phase again.
const bool kReset = ProcessState::OnReset([] { S() = State(); });

// Takes the smallest number no listed finger uses: with 0 and 2 taken it returns 1. A finger that
// lifted this frame still occupies its number.
int FreeFingerId(const std::vector<Finger>& fingers) {
  for (int id = 0;; ++id)
    if (std::none_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.touch.fingerId == id; }))
      return id;
}

void ApplyTouch(State& s, const PointerEvent& e) {
  // Skipping ended entries lets the same id lift and go down again within one frame, as a second
  // entry.
  auto it = std::find_if(s.fingers.begin(), s.fingers.end(), [&](const Finger& f) { return f.id == e.id && !f.ended; });
  if (e.kind == PointerEventKind::Down) {
    if (it != s.fingers.end()) return;  // a repeated down for a finger already down
    Finger f{e.id, {FreeFingerId(s.fingers), e.position, {}, TouchPhase::Began}, false};
    s.fingers.push_back(f);
    return;
  }
  if (it == s.fingers.end()) return;
  // Deltas add up over the frame's events: x going 10, 14, 20 gives 4 + 6 = 10.
  it->touch.deltaPosition = it->touch.deltaPosition + (e.position - it->touch.position);
  it->touch.position = e.position;
  if (e.kind == PointerEventKind::Up) {
    it->touch.phase = TouchPhase::Ended;
    it->ended = true;
  } else if (it->touch.phase != TouchPhase::Began) {
    // Began survives a move in the same frame; only a lift replaces it.
    it->touch.phase = TouchPhase::Moved;
  }
}

bool IsPrimary(const State& s, const PointerEvent& e) {
  return s.hasPrimary && s.primarySource == e.source && s.primaryId == e.id;
}

void InputPhase() {
  State& s = S();
  // Fingers that lifted last frame leave; the rest are stationary until they move.
  std::erase_if(s.fingers, [](const Finger& f) { return f.ended; });
  for (Finger& f : s.fingers) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = {};
  }
  s.frame.swap(s.pending);
  s.pending.clear();
  s.primary.clear();
  s.down = s.up = false;
  for (const PointerEvent& e : s.frame) {
    if (e.source == PointerSource::Touch) ApplyTouch(s, e);
    switch (e.kind) {
      case PointerEventKind::Down:
        if (s.hasPrimary) break;  // a second pointer never takes over the primary
        s.hasPrimary = true;
        s.primarySource = e.source;
        s.primaryId = e.id;
        s.held = s.down = true;
        s.position = e.position;
        s.primary.push_back(e);
        break;
      case PointerEventKind::Move:
        if (IsPrimary(s, e)) {
          s.position = e.position;
          s.primary.push_back(e);
        } else if (!s.hasPrimary && e.source == PointerSource::Mouse) {
          s.position = e.position;  // hover
        }
        break;
      case PointerEventKind::Up:
        if (!IsPrimary(s, e)) break;
        s.position = e.position;
        // Another finger still down is not promoted; the next Down event of either source becomes
        // primary.
        s.hasPrimary = s.held = false;
        // down and up are latched for the frame while held follows the last event: a tap inside
        // one frame gives down and up true, held false.
        s.up = true;
        s.primary.push_back(e);
        break;
    }
  }
  s.frame.clear();
}

}  // namespace

void Input::EnsureInstalled() {
  State& s = S();
  if (s.installed) return;
  s.installed = true;
  Engine::AddSystem(FramePhase::Input, InputPhase);
  PointerRouter::EnsureInstalled();
}

void Input::QueueEvent(const PointerEvent& event) {
  if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
    Debug::LogError("Input: a pointer event with a non-finite position was dropped; backends send design pixels");
    return;
  }
  EnsureInstalled();
  S().pending.push_back(event);
}

bool Input::GetMouseButtonDown(int button) {
  return button == 0 && S().down;
}
bool Input::GetMouseButton(int button) {
  return button == 0 && S().held;
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && S().up;
}
Vec3 Input::mousePosition() {
  return {S().position.x, S().position.y, 0};
}
Vec3 Input::PointerWorldPosition() {
  Vec3 world = Camera::main()->ScreenToWorldPoint(mousePosition());
  world.z = 0;
  return world;
}
int Input::touchCount() {
  return static_cast<int>(S().fingers.size());
}

Touch Input::GetTouch(int index) {
  const auto& f = S().fingers;
  if (index < 0 || index >= static_cast<int>(f.size())) return {};
  return f[static_cast<std::size_t>(index)].touch;
}

// The reference is to the shared list, which the next input phase clears and refills; copy it to
// keep events longer.
const std::vector<PointerEvent>& Input::PrimaryEvents() {
  return S().primary;
}

}  // namespace platform
