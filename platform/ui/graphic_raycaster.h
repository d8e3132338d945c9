// GraphicRaycaster: on a Canvas, finds the UI graphics under a screen point. Only live graphics with
// raycastTarget on count, outside CanvasGroups that do not block raycasts; results come topmost first (the
// reverse of drawing order).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform::ui {

class Graphic;

class GraphicRaycaster : public Component {
 public:
  // The graphics under `screenPoint` (design px), topmost first.
  std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;
  // The same, appended to `out` without allocating once `out` has grown.
  void RaycastAll(Vec2 screenPoint, std::vector<Graphic*>& out) const;

  // The live raycasters, topmost canvas first (canvas sortingOrder, then later in the hierarchy first).
  static void Live(std::vector<GraphicRaycaster*>& out);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform::ui
