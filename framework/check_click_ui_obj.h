// CheckClickUIObj: whether the pointer is over any UI element of the canvases that carry a UIObjectMask, so
// world input can ignore a touch that the UI takes.
#pragma once

namespace YX {

class CheckClickUIObj {
 public:
  CheckClickUIObj() = delete;

  // Asks every hit tester of UIObjectMask::HitTesters for the UI elements under the current pointer position;
  // true when any of them reports at least one.
  static bool CheckGuiRaycastObjects();
};

}  // namespace YX
