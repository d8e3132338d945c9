// Pointer input as data. Backends (and tests, and the headless driver) queue PointerEvents in design pixels; the
// engine's input phase applies them at the start of the next frame, so game code reads a stable per-frame state
// and never a device. Mouse and touch share one path: the primary pointer is the first finger down, or the left
// mouse button when no finger is down, and GetMouseButton*(0) / mousePosition() follow it. Other fingers only
// show in the touch list; other mouse buttons are not tracked. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class PointerEventKind : uint8_t { Down, Move, Up };
enum class PointerSource : uint8_t { Mouse, Touch };

struct PointerEvent {
  PointerEventKind kind = PointerEventKind::Move;
  Vec2 position;  // design pixels, top-left origin, y down
  PointerSource source = PointerSource::Mouse;
  int64_t id = 0;  // finger id for touches
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;  // 0, 1, ... in the order fingers went down; reused once free
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Queues an event for the next frame. Events with non-finite positions are dropped with a log line.
  static void QueueEvent(const PointerEvent& event);

  // Button 0 is the primary pointer; other buttons read false.
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButton(int button);      // held at the end of this frame's events
  static bool GetMouseButtonUp(int button);    // went up this frame
  // The primary pointer's position (or the mouse's last position), design px, z 0.
  static Vec3 mousePosition();
  // The same point in the world, through the main camera, with z 0: where a drag on the game board is.
  static Vec3 PointerWorldPosition();
  // Fingers down this frame, including those that lifted during it.
  static int touchCount();
  // Touch `index` (0 .. touchCount()-1); a default touch for other indices.
  static Touch GetTouch(int index);

  // The primary pointer's events of this frame, in order (what the pointer router dispatches).
  static const std::vector<PointerEvent>& PrimaryEvents();
  // Installs the input phase (done by QueueEvent; again after a process reset).
  static void EnsureInstalled();
};

}  // namespace platform
