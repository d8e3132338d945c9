/*
 * Fits the design frame into the window with one uniform scale and centres it. The conversions
 * recompute scale and viewport on each call, so a resize takes effect at once. Screen reads
 * whichever display SetCurrent chose.
 */
#include "platform/render/display.h"

#include <algorithm>

#include "platform/render/draw_list.h"

namespace platform {
namespace {
Display* g_current = nullptr;
}

void Display::SetWindowSize(int width, int height) {
  // Keeps Scale() above zero, which WindowToDesign divides by.
  _width = std::max(1, width);
  _height = std::max(1, height);
}

float Display::Scale() const {
  // A 1440 x 1334 window gives min(2, 1) = 1, leaving 360-pixel bars left and right.
  return std::min(static_cast<float>(_width) / kDesignWidth, static_cast<float>(_height) / kDesignHeight);
}

ViewportRect Display::Viewport() const {
  const float s = Scale();
  const float w = kDesignWidth * s, h = kDesignHeight * s;
  return {(static_cast<float>(_width) - w) / 2, (static_cast<float>(_height) - h) / 2, w, h};
}

Vec2 Display::WindowToDesign(Vec2 p) const {
  const ViewportRect v = Viewport();
  const float s = Scale();
  // Points on the bars map outside the design frame.
  return {(p.x - v.x) / s, (p.y - v.y) / s};
}

Vec2 Display::DesignToWindow(Vec2 p) const {
  const ViewportRect v = Viewport();
  const float s = Scale();
  return {v.x + p.x * s, v.y + p.y * s};
}

Display& Display::Current() {
  static Display fixed;
  return g_current ? *g_current : fixed;
}

void Display::SetCurrent(Display* display) {
  g_current = display;
}

int Screen::width() {
  return Display::Current().WindowWidth();
}
int Screen::height() {
  return Display::Current().WindowHeight();
}

}  // namespace platform
