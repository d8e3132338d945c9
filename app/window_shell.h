// The app as a desktop program: the window opened where it was last (kept on a display that exists), with the
// app's name, class and icon; Esc going back, F11 and Alt+Enter toggling fullscreen; minimising as the app going
// to the background (the services' pause) and restoring as its return (a focus change alone is neither).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/frame_runner.h"

namespace app {

// The settings store key of the window's place, size and fullscreen state.
inline constexpr const char* kWindowGeometryKey = "WindowGeometry";

// Opens the window; nullptr with `error` (one line) when there is no display or no window can be opened. Reads
// the remembered geometry, so the store must be open.
std::unique_ptr<platform::FrameRunner> OpenAppWindow(std::string& error);
// Told of a stay in the background: as the window is minimised, before the services pause, and as it is restored,
// with the real time away, before they resume.
struct BackgroundHooks {
  std::function<void()> leaving;
  std::function<void(double awaySeconds)> returning;
};
// Runs frames until the window is closed or the player quits; the window's geometry is stored as it changes.
void RunAppWindow(platform::FrameRunner& runner, const BackgroundHooks& hooks = {});

}  // namespace app
