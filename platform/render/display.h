// The display mapping: the 720 x 1334 design frame letterboxed into a window of any size (uniformly scaled to
// fit, centred, bars on the long sides), and conversions between window pixels and design pixels. Both use the
// top-left origin with y down. Screen::width()/height() report the current display's window size in pixels.
#pragma once

#include "platform/core/math.h"

namespace platform {

struct ViewportRect {
  float x = 0, y = 0, width = 0, height = 0;  // window pixels
};

class Display {
 public:
  Display() = default;
  Display(int windowWidth, int windowHeight) { SetWindowSize(windowWidth, windowHeight); }

  // Sizes below 1 pixel are taken as 1.
  void SetWindowSize(int width, int height);
  int WindowWidth() const { return _width; }
  int WindowHeight() const { return _height; }
  // Where the design frame lies in the window.
  ViewportRect Viewport() const;
  // Window pixels per design pixel.
  float Scale() const;
  Vec2 WindowToDesign(Vec2 windowPoint) const;
  Vec2 DesignToWindow(Vec2 designPoint) const;

  // The display of the running backend; a fixed 720 x 1334 one when none is set. `display` must outlive its use.
  static Display& Current();
  static void SetCurrent(Display* display);

 private:
  int _width = 720;
  int _height = 1334;
};

struct Screen {
  static int width();   // window width in pixels
  static int height();  // window height in pixels
};

}  // namespace platform
