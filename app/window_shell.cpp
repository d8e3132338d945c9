/*
 * Opens the app's window and runs it until a close request or a stop signal. OpenAppWindow first
 * rules out a missing display, then fits the stored geometry to the displays present. RunAppWindow
 * alternates between a frame and the shell events that came with it, and pauses the app while it
 * is minimised. The two meet in Prefs under kWindowGeometryKey: one run writes the rectangle that
 * the next one opens with, so Prefs must be ready before either is called.
 */
#include "app/window_shell.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "platform/assets/assets.h"
#include "platform/backend/sdl_backend.h"
#include "platform/backend/window_geometry.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "app/back_key.h"
#include "app/stop_signal.h"

namespace app {
namespace {

constexpr int kDefaultWidth = 450, kDefaultHeight = 834;

std::vector<platform::WindowRect> Displays() {
  std::vector<platform::WindowRect> out;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    // Usable bounds leave out panels and docks. Full bounds serve when SDL cannot give those, and
    // a display with neither is left out.
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

// Holds SDL's video layer for the time it takes to ask about displays.
struct VideoRef {
  // SDL counts these calls, so the destructor gives back just this one, and nothing when the start
  // failed.
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  ~VideoRef() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

}  // namespace

std::unique_ptr<platform::FrameRunner> OpenAppWindow(std::string& error) {
  // The class the desktop groups the window by (and the .desktop file names), and the app's name.
  setenv("SDL_VIDEO_X11_WMCLASS", "pocket-puzzles", 0);
  // The last argument 0 keeps a value already set in the environment.
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "pocket-puzzles", 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "Pocket Puzzles");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // An empty SDL_VIDEODRIVER counts as not chosen. With "dummy" named there, both display checks
  // below are skipped.
  const bool chosen = asked && *asked;
  const char* hint = "; run it under xvfb-run, or without a window: puzzle --headless --script FILE";
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!chosen && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    // Asked first, so the display libraries SDL would try print nothing of their own.
    error = std::string("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)") + hint;
    return nullptr;
  }
  VideoRef video;
  if (!video.ok) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")" + hint;
    return nullptr;
  }
  // With no display SDL falls back to drivers that show nothing; only a driver asked for by name may do that.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!chosen && driver &&
      (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "evdev") ||
       !std::strcmp(driver, "KMSDRM"))) {
    error = std::string("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)") + hint;
    return nullptr;
  }
  std::optional<platform::WindowGeometry> saved;
  if (platform::Prefs::HasKey(kWindowGeometryKey)) {
    saved = platform::ReadWindowGeometry(platform::Prefs::GetString(kWindowGeometryKey));
    if (!saved) platform::Debug::LogWarning("window: the stored window geometry is damaged; using the default");
  }
  const platform::WindowGeometry g = platform::FitWindow(saved, Displays(), kDefaultWidth, kDefaultHeight);
  platform::WindowOptions options;
  options.width = g.rect.w;
  options.height = g.rect.h;
  // Without a stored geometry only the fitted size is used, and the position stays at the options'
  // default.
  if (saved) options.x = g.rect.x, options.y = g.rect.y;
  auto runner = platform::FrameRunner::OpenWindow(options, error);
  if (runner && g.fullscreen) static_cast<platform::SdlWindow&>(runner->GetWindow()).SetFullscreen(true);
  return runner;
}

void RunAppWindow(platform::FrameRunner& runner, const BackgroundHooks& hooks) {
  auto& window = static_cast<platform::SdlWindow&>(runner.GetWindow());
  window.SetIcon((platform::Assets::Root() / "Icons" / "pocket-puzzles-64.png").string());
  platform::WindowGeometry geometry;
  window.GetRect(geometry.rect.x, geometry.rect.y, geometry.rect.w, geometry.rect.h);
  geometry.fullscreen = window.IsFullscreen();
  // In fullscreen only the flag changes: a 450 by 834 window made fullscreen is stored as 450 by
  // 834 with the flag set.
  auto remember = [&] {
    // The normal window's rectangle is what comes back; fullscreen and minimised sizes are not it.
    if (!window.IsFullscreen() && !window.IsMinimised())
      window.GetRect(geometry.rect.x, geometry.rect.y, geometry.rect.w, geometry.rect.h);
    geometry.fullscreen = window.IsFullscreen();
    platform::Prefs::SetString(kWindowGeometryKey, platform::WriteWindowGeometry(geometry));
  };
  WatchBackKey(
      [&window] {
        platform::Debug::Log("window: the player quit");
        // Only a request: the loop below ends at its next check, after the events at hand are
        // dealt with.
        window.RequestClose();
      },
      [](const std::string& did) { platform::Debug::Log("window: Esc: " + did); });
  // Pairs the events: a second Minimised, or a Restored without one, sends no pause, no resume and
  // no hook call.
  bool away = false;
  uint64_t awaySince = 0;                                  // SDL's milliseconds
  while (!window.CloseRequested() && StopSignal() == 0) {  // SIGTERM/SIGINT end the run through its shutdown
    // No frames run while away, but events are still collected, or Restored would go unseen.
    if (away)
      runner.Idle(100);
    else
      runner.RunFrame();
    for (platform::ShellEvent e : window.TakeShellEvents()) {
      switch (e) {
        case platform::ShellEvent::Back:
          break;  // the frames see Esc through the keyboard (WatchBackKey), as a replay does
        case platform::ShellEvent::ToggleFullscreen:
          if (window.SetFullscreen(!window.IsFullscreen()))
            platform::Debug::Log(window.IsFullscreen() ? "window: fullscreen" : "window: fullscreen off");
          remember();
          break;
        case platform::ShellEvent::Minimised:
          if (!away) {
            away = true;
            awaySince = SDL_GetTicks64();
            platform::Debug::Log("window: minimised; the app is paused");
            // The hook runs before the pause is sent, as `returning` runs before the resume, so
            // its work is done when the app hears of the change.
            if (hooks.leaving) hooks.leaving();
            platform::Engine::SendApplicationPause(true);
          }
          break;
        case platform::ShellEvent::Restored:
          if (away) {
            away = false;
            platform::Debug::Log("window: restored; the app resumes");
            // Minimised at 12000 and restored at 15500 milliseconds hands over 3.5 seconds.
            if (hooks.returning) hooks.returning(static_cast<double>(SDL_GetTicks64() - awaySince) / 1000);
            platform::Engine::SendApplicationPause(false);
          }
          remember();
          break;
        case platform::ShellEvent::Moved:
        case platform::ShellEvent::Resized:
          remember();
          break;
      }
    }
  }
  // Runs however the loop ended, so a stop by signal stores the geometry too.
  remember();
}

}  // namespace app
