// The window and input contracts of the backends. A Window has a size and a title and reports when the user
// asked to close it; an InputSource hands over the pointer events of a frame in design pixels. The SDL versions
// are in sdl_backend.h, the headless ones in headless_backend.h.
#pragma once

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/display.h"

namespace platform {

class Window {
 public:
  virtual ~Window() = default;
  // Window size in its own pixels (what pointer positions are measured in).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual std::string Title() const = 0;
  // True once the user (or RequestClose) asked the window to close.
  virtual bool CloseRequested() const = 0;
  virtual void RequestClose() = 0;
  // The letterbox mapping of this window.
  virtual Display& GetDisplay() = 0;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the pointer events that arrived since the last call.
  virtual void Poll(std::vector<PointerEvent>& out) = 0;
};

}  // namespace platform
