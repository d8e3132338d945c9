// FrameRunner: what the app drives. It owns one set of backends (the SDL window, or the headless ones), makes
// them current (display mapping, renderer) and runs frames: pointer events from the input source into Input,
// Engine::Step, present. Window mode steps with the real frame time (capped at 0.1 s) and waits for vsync;
// headless mode steps Time::fixedStep frames as fast as asked, with injected input. Only one runner at a time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/renderer.h"
#include "platform/backend/window.h"

namespace platform {

struct WindowOptions {
  std::string title = "Pocket Puzzles";
  int width = 450;  // window pixels; the 720 x 1334 frame is letterboxed into any size
  int height = 834;
  bool vsync = true;
  std::optional<int> x, y;  // screen position; centred when not given
};

class FrameRunner {
 public:
  // A runner with an SDL window; nullptr with `error` when no window can be opened.
  static std::unique_ptr<FrameRunner> OpenWindow(const WindowOptions& options, std::string& error);
  // A runner with the headless backends: fixed 720 x 1334 display, injected input, software screenshots.
  static std::unique_ptr<FrameRunner> Headless();
  ~FrameRunner();  // detaches the renderer and the display
  FrameRunner(const FrameRunner&) = delete;
  FrameRunner& operator=(const FrameRunner&) = delete;

  bool IsHeadless() const { return _headless; }
  // Window mode: one frame at the real pace. Returns false once the window was asked to close.
  bool RunFrame();
  // Window mode: frames until the window is closed.
  void Run();
  // Window mode, while the app is in the background: waits up to `waitMs` for the window's events and reads them
  // (a close, a restore) without running a frame.
  void Idle(int waitMs);
  // Frames of Time::fixedStep (either mode; the window is still presented each frame).
  void StepFrames(int frames);
  // Fixed frames until `seconds` have passed (at least one when seconds > 0).
  void StepSeconds(double seconds);
  // One frame of `deltaSeconds` (clamped to 0..0.1).
  void Step(float deltaSeconds);

  // Queues a pointer event (design px) for the next frame.
  void Inject(const PointerEvent& event);
  // A press at `point`, one frame, the release, one frame.
  void Tap(Vec2 point);
  // A press at the first point, moves along the path spread over `seconds` of frames, the release at the last.
  void Drag(const std::vector<Vec2>& points, float seconds);

  // Window mode: every frame advances game time by Time::fixedStep and frames are paced at no more than one per
  // fixed step, so a session runs as the headless driver would run it (a slow frame slows the game, never skips).
  void SetFixedClock(bool fixed) { _fixedClock = fixed; }
  // Called before each frame with the pointer events it is about to apply (design px), in either mode; it may
  // drop some.
  using InputObserver = std::function<void(std::vector<PointerEvent>& events)>;
  void SetInputObserver(InputObserver observer) { _inputObserver = std::move(observer); }

  // Writes the last frame (720 x 1334) as PNG; false with `error` on failure.
  bool Screenshot(const std::string& path, std::string& error);
  DrawStats LastStats() const { return _renderer->LastStats(); }
  Window& GetWindow() { return *_window; }
  Renderer& GetRenderer() { return *_renderer; }
  Display& GetDisplay() { return _window->GetDisplay(); }

  static constexpr float kMaxDelta = 0.1f;

 private:
  FrameRunner() = default;
  void Attach();
  void PumpInput();

  bool _headless = true;
  std::unique_ptr<Window> _window;
  std::unique_ptr<InputSource> _input;
  std::unique_ptr<Renderer> _renderer;
  std::vector<PointerEvent> _events;
  uint64_t _lastCounter = 0;
  bool _fixedClock = false;
  InputObserver _inputObserver;
};

}  // namespace platform
