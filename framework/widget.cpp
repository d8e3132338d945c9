/*
 * Fits the node once, in Start, from the screen size at that moment; no code here reacts to a
 * later resize.
 */
#include "framework/widget.h"

#include <algorithm>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/render/display.h"

namespace YX {

PLATFORM_REGISTER_COMPONENT(Widget);

float Widget::FitRatio(float width, float height, float designWidth, float designHeight) {
  // The negated test also catches NaN, which a plain <= 0 would let through.
  if (!(designWidth > 0) || !(designHeight > 0)) return 1;
  const float a = width / designWidth;
  const float b = height / designHeight;
  if (a >= 1 && b >= 1) return 1;
  // A 360 x 1334 screen gives min(0.5, 1) = 0.5.
  return std::min(a, b);
}

void Widget::Start() {
  if (!(DesignWidth > 0) || !(DesignHeight > 0))
    platform::Debug::LogWarning("Widget on " + GetObject()->Path() +
                                ": DesignWidth and DesignHeight must be positive; the node keeps scale 1");
  Ratio = FitRatio(static_cast<float>(platform::Screen::width()), static_cast<float>(platform::Screen::height()),
                   DesignWidth, DesignHeight);
  GetObject()->SetLocalScale({Ratio, Ratio, Ratio});
}

}  // namespace YX
