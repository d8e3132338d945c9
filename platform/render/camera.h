// The world camera: orthographic, centred on its object's position, 2 x orthographicSize world units high across
// the 1334 design pixels (the default 6.67 gives 100 design pixels a unit). Screen points are design pixels with
// the origin at the top-left of the 720 x 1334 frame and y pointing down (world y points up). The camera's
// rotation is not applied. Camera::main() is the first enabled camera, or a default one at the origin.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {

class Camera : public Component {
 public:
  float orthographicSize = 6.67f;  // half the view height in world units; <= 0 falls back to 6.67
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  template <class V>
  void Fields(V& v) {
    v("orthographicSize", orthographicSize);
    v("backgroundColor", backgroundColor);
  }

  // The first enabled camera of the loaded scenes (by enable order), or a default camera at the origin that
  // belongs to no object. Never null.
  static Camera* main();

  // World point -> design pixels (x right, y down); z is the point's depth in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // Design pixels -> world point; z is taken as the depth in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // The whole mapping as a matrix (world xy -> design px), for drawing.
  Affine2D WorldToScreenMatrix() const;
  // Design pixels per world unit.
  float PixelsPerUnit() const;
  // The camera's world position (the origin for the default camera).
  Vec3 Position() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
