// The drawing contract every backend implements: textures registered from images by id, one draw list per frame
// (design pixels, mapped through the backend's display), present, and a PNG of the last frame. The SDL window
// renderer and the headless renderer implement it (sdl_backend.h, headless_backend.h).
#pragma once

#include <string>

#include "platform/core/image.h"
#include "platform/render/draw_list.h"

namespace platform {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Makes `image` drawable under `id` (replacing an earlier texture of that id).
  virtual void RegisterTexture(TextureId id, const Image& image) = 0;
  // Forgets the texture of `id`; unknown ids are ignored.
  virtual void UnregisterTexture(TextureId id) = 0;
  // Draws this frame's list (cleared to its clear colour first). The list must stay as it is until the next Draw:
  // a renderer may keep a view of it for screenshots (the drawing system's own list does stay).
  virtual void Draw(const DrawList& list) = 0;
  // Shows the drawn frame (a window backend waits for vsync here).
  virtual void Present() = 0;
  // Writes the last drawn frame, 720 x 1334 design pixels, to `path` as PNG; false with `error` set on failure.
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
  // What the last Draw drew.
  virtual DrawStats LastStats() const = 0;
};

}  // namespace platform
