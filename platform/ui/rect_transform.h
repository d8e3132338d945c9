// RectTransform: gives a UI element a size in design pixels and a pivot (0..1 of the size, (0, 0) bottom-left,
// default centre) on top of its object's transform. The element's rectangle lies in the object's local space,
// y up, with the pivot at the object's position.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform::ui {

class RectTransform : public Component {
 public:
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  template <class V>
  void Fields(V& v) {
    v("size", size);
    v("pivot", pivot);
  }

  Vec2 RectMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
  Vec2 RectMax() const { return {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}; }
  // A screen point (design px) in this object's local space, through the main camera.
  Vec2 ScreenToLocal(Vec2 screenPoint) const;
  bool ContainsScreenPoint(Vec2 screenPoint) const;
};

}  // namespace platform::ui
