#include "platform/backend/frame_runner.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/backend/frame_stats.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"

namespace platform {

// The window comes first because the renderer and the input source are built on it. If the
// renderer fails, the local pointer closes the window on return and nothing has been made current
// yet.
std::unique_ptr<FrameRunner> FrameRunner::OpenWindow(const WindowOptions& options, std::string& error) {
  auto window = SdlWindow::Open(options.title, options.width, options.height, error,
                                options.x.value_or(SDL_WINDOWPOS_CENTERED), options.y.value_or(SDL_WINDOWPOS_CENTERED));
  if (!window) return nullptr;
  auto renderer = SdlRenderer::Create(*window, options.vsync, error);
  if (!renderer) return nullptr;
  std::unique_ptr<FrameRunner> r(new FrameRunner());
  r->_headless = false;
  r->_input = std::make_unique<SdlInputSource>(*window);
  r->_renderer = std::move(renderer);
  r->_window = std::move(window);
  r->Attach();
  return r;
}

std::unique_ptr<FrameRunner> FrameRunner::Headless() {
  std::unique_ptr<FrameRunner> r(new FrameRunner());
  r->_window = std::make_unique<HeadlessWindow>();
  r->_input = std::make_unique<HeadlessInputSource>();
  r->_renderer = std::make_unique<HeadlessRenderer>();
  r->Attach();
  return r;
}

// Display and RenderSystem receive plain pointers to objects this runner owns, so they must be
// cleared before those objects die.
void FrameRunner::Attach() {
  Display::SetCurrent(&_window->GetDisplay());
  RenderSystem::SetRenderer(_renderer.get());
  Input::EnsureInstalled();
}

FrameRunner::~FrameRunner() {
  // Detaches only what is still this runner's, so a renderer or display set since then stays in
  // place.
  if (RenderSystem::GetRenderer() == _renderer.get()) RenderSystem::SetRenderer(nullptr);
  if (&Display::Current() == &_window->GetDisplay()) Display::SetCurrent(nullptr);
  // The renderer goes before the window it draws into.
  _renderer.reset();
  _input.reset();
  _window.reset();
}

void FrameRunner::PumpInput() {
  _events.clear();
  _input->Poll(_events);
  // The observer runs before anything is queued, so events it removes or edits reach Input in that
  // form.
  if (_inputObserver) _inputObserver(_events);
  for (const PointerEvent& e : _events) Input::QueueEvent(e);
}

void FrameRunner::Step(float deltaSeconds) {
  // Systems go away with a process reset; put them back before the frame.
  RenderSystem::EnsureInstalled();
  Input::EnsureInstalled();
  FrameStats::BeginFrame();
  PumpInput();
  // NaN and infinity become 0, negative times become 0, and a 0.25 s stall advances the game by
  // only 0.1 s.
  Engine::Step(std::clamp(std::isfinite(deltaSeconds) ? deltaSeconds : 0.f, 0.f, kMaxDelta));
  _renderer->Present();
  FrameStats::EndFrame();
}

// A zero _lastCounter marks the first frame, or the first after Idle, where no earlier time exists
// to measure from; such a frame uses the fixed step.
bool FrameRunner::RunFrame() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const float delta =
      _lastCounter == 0 || _fixedClock ? Time::fixedStep : static_cast<float>((now - _lastCounter) / freq);
  _lastCounter = now;
  Step(delta);
  // The headless test must come first: the cast is valid only for the renderer OpenWindow
  // installs.
  if (!_headless && (_fixedClock || !static_cast<SdlRenderer&>(*_renderer).HasVsync())) {
    // No vsync (a software or dummy driver), or a fixed clock on a display faster than 60 Hz: hold the pace near
    // 60 frames a second.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
    // Only the rest of the frame is waited out: after 10 ms of work 6.67 ms remain, cut to a 6 ms
    // delay.
    if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
  }
  return !_window->CloseRequested();
}

void FrameRunner::Run() {
  while (RunFrame()) {
  }
}

void FrameRunner::Idle(int waitMs) {
  if (_headless) return;
  // With a null event SDL leaves what arrived in the queue, so the Poll that follows can still
  // read it.
  SDL_WaitEventTimeout(nullptr, waitMs);
  _events.clear();
  _input->Poll(_events);  // pointer events of a window in the background are dropped
  _events.clear();
  _lastCounter = 0;  // the next frame is a normal one, not the time spent away
}

void FrameRunner::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(Time::fixedStep);
}

// The body runs before the test, so even zero seconds give one frame. The small tolerance keeps
// rounding in the summed time from adding an extra frame.
void FrameRunner::StepSeconds(double seconds) {
  const double end = Time::unscaledTime + seconds;
  do {
    Step(Time::fixedStep);
  } while (Time::unscaledTime + 1e-7 < end);
}

// Headless events go through the input source and so reach PumpInput and its observer; in window
// mode they go straight to Input.
void FrameRunner::Inject(const PointerEvent& event) {
  if (_headless)
    static_cast<HeadlessInputSource&>(*_input).Inject(event);
  else
    Input::QueueEvent(event);
}

// The frame after each event lets the game see press and release in separate frames.
void FrameRunner::Tap(Vec2 point) {
  Inject({PointerEventKind::Down, point});
  StepFrames(1);
  Inject({PointerEventKind::Up, point});
  StepFrames(1);
}

// Moves at constant speed along the path, however unevenly the points are spaced. An empty path
// does nothing, and zero seconds still give one move.
void FrameRunner::Drag(const std::vector<Vec2>& points, float seconds) {
  if (points.empty()) return;
  Inject({PointerEventKind::Down, points.front()});
  StepFrames(1);
  float total = 0;
  for (std::size_t i = 1; i < points.size(); ++i) total += Vec2::Distance(points[i - 1], points[i]);
  const int frames = std::max(1, static_cast<int>(std::lround(std::max(0.f, seconds) / Time::fixedStep)));
  for (int f = 1; f <= frames; ++f) {
    // The point at this fraction of the path's length.
    float want = total * static_cast<float>(f) / static_cast<float>(frames);
    // The last point is the default, used when rounding leaves some distance over or all points
    // coincide.
    Vec2 at = points.back();
    for (std::size_t i = 1; i < points.size(); ++i) {
      const float seg = Vec2::Distance(points[i - 1], points[i]);
      // Walks the segments until the wanted distance falls inside one. For (0,0), (100,0),
      // (100,50) in 3 frames, the moves land on (50,0), (100,0) and (100,50). Segments of zero
      // length are skipped, avoiding a division by zero.
      if (want <= seg && seg > 0) {
        at = points[i - 1] + (points[i] - points[i - 1]) * (want / seg);
        break;
      }
      want -= seg;
    }
    Inject({PointerEventKind::Move, at});
    StepFrames(1);
  }
  Inject({PointerEventKind::Up, points.back()});
  StepFrames(1);
}

bool FrameRunner::Screenshot(const std::string& path, std::string& error) {
  return _renderer->Screenshot(path, error);
}

}  // namespace platform
