/*
 * Connects an SDL window, its event queue and its renderer to the platform's interfaces. Poll
 * drains the queue and sends each event where it belongs: close requests, shell events and size
 * changes to the window, keys to Keyboard, pointer events to the caller. Pointer positions are
 * mapped through the window's display, so that display has to follow every size change. The input
 * source and the renderer refer to the window without owning it, and it must outlive them both.
 */
#include "platform/backend/sdl_backend.h"

#include "platform/backend/media_libs.h"
#include "platform/core/debug.h"
#include "platform/input/keyboard.h"

namespace platform {

bool TranslateSdlEvent(const SDL_Event& e, const Display& display, PointerEvent& out) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL marks mouse events it made from touches with this id; passing them on would report one
      // tap twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      out = {e.type == SDL_MOUSEBUTTONDOWN ? PointerEventKind::Down : PointerEventKind::Up,
             display.WindowToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}),
             PointerSource::Mouse, 0};
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out = {PointerEventKind::Move,
             display.WindowToDesign({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}),
             PointerSource::Mouse, 0};
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      // SDL gives finger positions as fractions of the window, while WindowToDesign takes window
      // pixels: x 0.5 in a window 720 wide becomes 360.
      const Vec2 window{e.tfinger.x * static_cast<float>(display.WindowWidth()),
                        e.tfinger.y * static_cast<float>(display.WindowHeight())};
      const PointerEventKind kind = e.type == SDL_FINGERDOWN ? PointerEventKind::Down
                                    : e.type == SDL_FINGERUP ? PointerEventKind::Up
                                                             : PointerEventKind::Move;
      // A finger keeps its id from down to up, which lets simultaneous touches be told apart; the
      // mouse uses 0.
      out = {kind, display.WindowToDesign(window), PointerSource::Touch, static_cast<int64_t>(e.tfinger.fingerId)};
      return true;
    }
    default:
      return false;
  }
}

bool TranslateShellEvent(const SDL_Event& e, ShellEvent& out) {
  if (e.type == SDL_KEYDOWN) {
    // Without this, holding F11 would toggle fullscreen over and over.
    if (e.key.repeat) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
      out = ShellEvent::Back;
      return true;
    }
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
      out = ShellEvent::ToggleFullscreen;
      return true;
    }
    return false;
  }
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      out = ShellEvent::Minimised;
      return true;
    case SDL_WINDOWEVENT_RESTORED:
      out = ShellEvent::Restored;
      return true;
    case SDL_WINDOWEVENT_MOVED:
      out = ShellEvent::Moved;
      return true;
    // SDL may follow this with SDL_WINDOWEVENT_RESIZED for the same change, so translating only
    // this one yields a single Resized.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      out = ShellEvent::Resized;
      return true;
    default:
      return false;
  }
}

// [SECTION] window

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height, std::string& error, int x,
                                           int y) {
  // One pointer path: no mouse events made from touches, no touches made from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->_window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->_window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // The system may grant another size than the one asked for, so the display takes the real one.
  w->RefreshSize();
  return w;
}

SdlWindow::~SdlWindow() {
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlWindow::Width() const {
  return _display.WindowWidth();
}
int SdlWindow::Height() const {
  return _display.WindowHeight();
}
void SdlWindow::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(_window, title.c_str());
}
std::string SdlWindow::Title() const {
  return SDL_GetWindowTitle(_window);
}

void SdlWindow::RefreshSize() {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  _display.SetWindowSize(w, h);
}

bool SdlWindow::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::LogWarning(std::string("window: cannot ") + (on ? "go fullscreen: " : "leave fullscreen: ") +
                      SDL_GetError());
    return false;
  }
  // Updates the display at once, without waiting for the resize event to be polled.
  RefreshSize();
  return true;
}

bool SdlWindow::IsFullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this is true in
  // either fullscreen mode.
  return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlWindow::IsMinimised() const {
  return (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0;
}

void SdlWindow::GetRect(int& x, int& y, int& w, int& h) const {
  SDL_GetWindowPosition(_window, &x, &y);
  // The place of the frame, which is what SDL_CreateWindow positions; the desktop adds its borders around it.
  int top = 0, left = 0;
  // SDL reports the position of the area inside the borders. With that at (100, 130), a left
  // border of 1 and a top border of 30, the frame is at (99, 100). Where the borders cannot be
  // read, the position stays unadjusted.
  if (SDL_GetWindowBordersSize(_window, &top, &left, nullptr, nullptr) == 0) x -= left, y -= top;
  SDL_GetWindowSize(_window, &w, &h);
}

bool SdlWindow::SetIcon(const std::string& pngFile) {
  std::string error;
  const media::ImageApi* images = media::Images(&error);
  if (!images) {
    Debug::LogWarning("window: no icon: " + error);
    return false;
  }
  SDL_Surface* icon = images->Load(pngFile.c_str());
  if (!icon) {
    Debug::LogWarning("window: no icon from " + pngFile + ": " + SDL_GetError());
    return false;
  }
  SDL_SetWindowIcon(_window, icon);
  // SDL keeps its own copy of the icon, so the surface can be released here.
  SDL_FreeSurface(icon);
  return true;
}

// [SECTION] input

void SdlInputSource::Poll(std::vector<PointerEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      _window.RequestClose();
      continue;
    }
    // There is no continue here because an event can have two uses: Escape gives both a Back event
    // and a Keyboard event, and a size change must still reach the display below.
    if (ShellEvent shell; TranslateShellEvent(e, shell)) _window.PushShellEvent(shell);
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) _window.RequestClose();
      // Refreshing inside the loop means that pointer events later in the queue are mapped with
      // the new size.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        _window.RefreshSize();
      continue;
    }
    // Repeated presses fail this test and fall through to TranslateSdlEvent, which rejects them.
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.repeat == 0) {
      Keyboard::QueueEvent(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      continue;
    }
    PointerEvent p;
    if (TranslateSdlEvent(e, _window.GetDisplay(), p)) out.push_back(p);
  }
}

// [SECTION] renderer

std::unique_ptr<SdlRenderer> SdlRenderer::Create(SdlWindow& window, bool vsync, std::string& error) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->_window = window.Handle();
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  r->_renderer = SDL_CreateRenderer(r->_window, -1, flags);
  if (!r->_renderer) {
    Debug::LogWarning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r->_renderer) {
    error = std::string("cannot make a renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  // Vsync is a request that may not be granted, and the software fallback does not ask for it, so
  // the flag is read back from the renderer that was made.
  if (SDL_GetRendererInfo(r->_renderer, &info) == 0) r->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  r->_textures = std::make_unique<SdlTextureSet>(r->_renderer);
  return r;
}

SdlRenderer::~SdlRenderer() {
  // Textures belong to their renderer, so they are released before it is destroyed.
  _shot.reset();
  _textures.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
}

void SdlRenderer::RegisterTexture(TextureId id, const Image&) {
  _textures->Drop(id);
}
void SdlRenderer::UnregisterTexture(TextureId id) {
  _textures->Drop(id);
  if (_shot) _shot->Textures().Drop(id);
}

void SdlRenderer::Draw(const DrawList& list) {
  int w = 0, h = 0;
  // The output size is in pixels and can exceed the window size on a high-density screen, so
  // drawing uses a Display of its own: a 720 x 1334 window at scale 2 has a 1440 x 2668 output.
  // Pointer mapping keeps using the window's.
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  const Display output(w, h);
  DrawListWithSdl(_renderer, list, *_textures, output, _scratch);
  _frame = &list;
  _last = list.Stats();
}

void SdlRenderer::Present() {
  SDL_RenderPresent(_renderer);
}

bool SdlRenderer::Screenshot(const std::string& path, std::string& error) {
  if (!_shot) _shot = std::make_unique<SoftwareFrame>();
  // The object is kept after a failure, so a later call asks the same one again.
  if (!_shot->Ok(&error)) return false;
  static const DrawList kNothing;
  _shot->Render(_frame ? *_frame : kNothing);
  return _shot->SavePng(path, error);
}

}  // namespace platform
