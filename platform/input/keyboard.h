// Keys as data, like the pointer: the window backend (and the headless driver's replayed keys) queue key events by
// SDL's key name ("Escape", "F11", "A"); the input phase applies them at the start of the next frame, so code that
// asks GetKeyDown sees the same frame in a window and in a replay. Auto-repeats are not events. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Keyboard {
 public:
  // Queues a press (down) or a release for the next frame. An empty name is dropped with a log line.
  static void QueueEvent(std::string_view keyName, bool down);
  static bool GetKeyDown(std::string_view keyName);  // went down this frame
  static bool GetKey(std::string_view keyName);      // held at the end of this frame's events
  static bool GetKeyUp(std::string_view keyName);    // went up this frame
  // Installs the key phase (done by QueueEvent; again after a process reset).
  static void EnsureInstalled();
};

}  // namespace platform
