// SDL backends: a resizable window with an accelerated renderer (software when none), its events as pointer
// events, and the frame drawn with SDL_RenderGeometry, letterboxed.
// Implements: window size/title/close, mouse and touch on one path (SDL's synthetic touch-to-mouse and
// mouse-to-touch events are switched off, and any that still arrive are dropped), resizes, vsync, screenshots of
// the design frame (rendered again with the software renderer, so they match the headless ones).
// Also: the keys and window changes a desktop shell acts on (Esc or the back key, F11 or Alt+Enter, minimise and
// restore, moves and resizes) queued as ShellEvents; fullscreen on the desktop's resolution; the window icon.
// Keys go to Keyboard by SDL's key name (auto-repeats dropped).
// Lacks: text input, multiple windows, HiDPI-sharp text (text is rasterised at design size).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/backend/renderer.h"
#include "platform/backend/sdl_raster.h"
#include "platform/backend/window.h"

namespace platform {

// Turns one SDL event into a pointer event in design pixels for `display` (window pixels). False for events that
// are not on the pointer path: synthetic ones, buttons other than the left, everything else.
bool TranslateSdlEvent(const SDL_Event& event, const Display& display, PointerEvent& out);

// What the desktop shell hears from the window besides the pointer.
enum class ShellEvent { Back, ToggleFullscreen, Minimised, Restored, Moved, Resized };
// The shell event of one SDL event (a key press, not its repeats; a window change); false for any other.
bool TranslateShellEvent(const SDL_Event& event, ShellEvent& out);

class SdlWindow : public Window {
 public:
  ~SdlWindow() override;
  // Opens the window (initialising SDL video); nullptr with `error` when it cannot.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height, std::string& error,
                                         int x = SDL_WINDOWPOS_CENTERED, int y = SDL_WINDOWPOS_CENTERED);

  int Width() const override;
  int Height() const override;
  void SetTitle(const std::string& title) override;
  std::string Title() const override;
  bool CloseRequested() const override { return _closed; }
  void RequestClose() override { _closed = true; }
  Display& GetDisplay() override { return _display; }
  SDL_Window* Handle() const { return _window; }
  // Re-reads the window size into the display (on resize events).
  void RefreshSize();

  // Fullscreen on the desktop's resolution, or back to the normal window; false with SDL's reason logged.
  bool SetFullscreen(bool on);
  bool IsFullscreen() const;
  bool IsMinimised() const;
  // The normal window's place (of its frame, borders included) and size (inside the borders) on the screen.
  void GetRect(int& x, int& y, int& w, int& h) const;
  // The window icon, from a PNG file; false (logged) when it cannot be read.
  bool SetIcon(const std::string& pngFile);

  // Shell events since the last call, oldest first.
  std::vector<ShellEvent> TakeShellEvents() { return std::exchange(_shell, {}); }
  void PushShellEvent(ShellEvent e) { _shell.push_back(e); }

 private:
  SdlWindow() = default;
  SDL_Window* _window = nullptr;
  Display _display;
  bool _closed = false;
  std::vector<ShellEvent> _shell;
};

class SdlInputSource : public InputSource {
 public:
  explicit SdlInputSource(SdlWindow& window) : _window(window) {}
  // Pumps SDL's queue: pointer events out, quit and close requests to the window, resizes to its display.
  void Poll(std::vector<PointerEvent>& out) override;

 private:
  SdlWindow& _window;
};

class SdlRenderer : public Renderer {
 public:
  ~SdlRenderer() override;
  static std::unique_ptr<SdlRenderer> Create(SdlWindow& window, bool vsync, std::string& error);

  void RegisterTexture(TextureId id, const Image& image) override;
  void UnregisterTexture(TextureId id) override;
  void Draw(const DrawList& list) override;
  void Present() override;
  bool Screenshot(const std::string& path, std::string& error) override;
  DrawStats LastStats() const override { return _last; }
  bool HasVsync() const { return _vsync; }

 private:
  SdlRenderer() = default;
  SDL_Renderer* _renderer = nullptr;
  SDL_Window* _window = nullptr;
  bool _vsync = false;
  std::unique_ptr<SdlTextureSet> _textures;
  std::vector<SDL_Vertex> _scratch;
  const DrawList* _frame = nullptr;  // the last frame's list, for screenshots (not copied)
  DrawStats _last;
  std::unique_ptr<SoftwareFrame> _shot;
};

}  // namespace platform
