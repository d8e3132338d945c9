// Routing of the primary pointer, run each frame in the pointer phase: an open overlay (a dropdown's list) takes
// a press first; then the topmost UI graphic under it (through the GraphicRaycasters of live canvases, topmost
// canvas first; a CanvasGroup with blocksRaycasts false lets touches through) and its handlers; only when no UI
// graphic is hit does the press go to the world: the world hit test (physics' OverlapPoint, wired by the app)
// names an object and every live component on it gets OnPointerDown(). Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace platform {

class Object;
namespace ui {
class Graphic;
}

class PointerRouter {
 public:
  using WorldHitTest = std::function<Object*(Vec2 worldPoint)>;
  // Sets the world hit test (nullptr: the world gets no presses). Cleared by a process reset.
  static void SetWorldHitTest(WorldHitTest hitTest);
  // The UI graphics under `screenPoint` across live canvases, topmost first (appended to `out`).
  static void RaycastUI(Vec2 screenPoint, std::vector<ui::Graphic*>& out);
  // The live world object the world hit test names under `screenPoint` (what a press there reaches when no UI
  // graphic takes it); nullptr when none or no hit test.
  static Object* HitWorld(Vec2 screenPoint);
  // Whether any UI graphic that catches touches lies under `screenPoint`.
  static bool IsPointerOverUI(Vec2 screenPoint);
  // Dispatches one primary-pointer event (the pointer phase calls this for each of the frame's events).
  static void Dispatch(const PointerEvent& event);
  // Installs the pointer phase (done with the input phase).
  static void EnsureInstalled();
};

}  // namespace platform
