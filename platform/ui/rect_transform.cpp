/*
 * Hit-tests the rectangle by bringing the screen point into local space, so the object's own
 * rotation and scale need no separate handling.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace platform::ui {

PLATFORM_REGISTER_COMPONENT(RectTransform);

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
  const Vec3 world = Camera::main()->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  return GetObject()->InverseTransformPoint(world).XY();
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  const Vec2 p = ScreenToLocal(screenPoint);
  const Vec2 lo = RectMin(), hi = RectMax();
  // Edges count as inside: 100 wide with a centred pivot accepts -50 to 50.
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

}  // namespace platform::ui
