// Widget: shrinks its node uniformly so a layout made for the 720 x 1334 design frame fits a smaller screen. It
// never enlarges: on a screen at least as large in both directions the node keeps scale 1.
#pragma once

#include "platform/core/component.h"

namespace YX {

class Widget : public platform::Component {
 public:
  float DesignWidth = 720;
  float DesignHeight = 1334;
  float Ratio = 1;

  template <class V>
  void Fields(V& v) {
    v("DesignWidth", DesignWidth);
    v("DesignHeight", DesignHeight);
    v("Ratio", Ratio);
  }

  // The fit ratio of a screen of `width` x `height` pixels: 1 when both are at least the design size, else the
  // smaller of the two shrink factors. A design size that is not positive gives 1 (nothing to fit).
  static float FitRatio(float width, float height, float designWidth, float designHeight);

  // In the node's first active frame: Ratio := the fit ratio of the current screen, local scale := Ratio.
  void Start() override;
};

}  // namespace YX
