// Where the window opens: the size and place remembered from the last run, kept on a display that exists now and
// no larger than it; with nothing remembered (or a remembered place on no display), the default size scaled down
// to fit the first display, centred there.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct WindowRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const WindowRect&) const = default;
};

struct WindowGeometry {
  WindowRect rect;  // the normal (not fullscreen) window
  bool fullscreen = false;
  bool operator==(const WindowGeometry&) const = default;
};

// Smallest window the layout stays usable in.
constexpr int kMinWindowWidth = 240;
constexpr int kMinWindowHeight = 320;

// `displays` are the usable areas of the displays, the first one primary. With no display the default size is
// returned at (0, 0). The default size keeps its shape when it is scaled down.
WindowGeometry FitWindow(const std::optional<WindowGeometry>& saved, const std::vector<WindowRect>& displays,
                         int defaultWidth, int defaultHeight);

// The stored form, a small JSON object, and back; nullopt for text that is not one.
std::string WriteWindowGeometry(const WindowGeometry& g);
std::optional<WindowGeometry> ReadWindowGeometry(const std::string& text);

}  // namespace platform
