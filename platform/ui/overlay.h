// UI overlays: at most one element (an open dropdown list) drawn above every canvas that takes the next press
// before anything else does. The owner is held by handle, so a destroyed owner simply closes its overlay.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/draw_context.h"

namespace platform::ui {

class UIOverlay {
 public:
  virtual ~UIOverlay() = default;
  virtual void DrawOverlay(DrawContext& ctx) = 0;
  // A press while open; the press is consumed whatever this does.
  virtual void OverlayPointerDown(Vec2 screenPoint) = 0;
};

class Overlays {
 public:
  // Opens `owner`'s overlay, closing another one; `owner` must implement UIOverlay.
  static void Open(Component* owner);
  static void Close(const Component* owner);
  // The open overlay, or nullptr (also when its owner is gone or inactive).
  static UIOverlay* Active();
  static Component* ActiveOwner();
};

}  // namespace platform::ui
