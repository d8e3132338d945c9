// The base of everything drawn in the world pass: sprites, lines, world text and, from other layers, figures.
// The drawing system collects the live ones each frame and draws them by sortingOrder, then hierarchy order.
// A subclass lists sortingOrder among its own fields and appends its triangles in Draw.
#pragma once

#include "platform/core/component.h"
#include "platform/render/draw_context.h"

namespace platform {

class WorldRenderer : public Component {
 public:
  WorldRenderer() : Component(DrawRole::WorldRenderer) {}
  int sortingOrder = 0;  // higher draws later (on top)

  // Appends this renderer's triangles; called only while it is enabled on an object active in the hierarchy.
  virtual void Draw(DrawContext& ctx) = 0;

  void OnEnable() override;
};

}  // namespace platform
