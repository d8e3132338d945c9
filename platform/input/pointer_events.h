// The pointer hooks of UI components. The router finds the handler by walking up from the topmost UI graphic
// under the pointer: a press goes to the nearest IPointerDownHandler, moves while held to the nearest
// IDragHandler, the release to the pressed object's IPointerUpHandler, and a click to the nearest
// IPointerClickHandler when press and release found the same one. Handlers run only on live components.
#pragma once

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class Object;

struct PointerEventData {
  Vec2 position;       // design px, now
  Vec2 pressPosition;  // design px, where the press began
  Vec2 delta;          // design px since the previous event
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace platform
