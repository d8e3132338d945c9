// The texture registry: every image that is drawn (pictures, rasterised text) is registered here once and named by a
// TextureId in draw lists. It keeps the pixels, so a renderer attached later (a window opened after loading, the
// screenshot raster) receives every live texture. Main thread only.
#pragma once

#include <cstddef>

#include "platform/core/image.h"
#include "platform/render/draw_list.h"

namespace platform {

class Renderer;

class Textures {
 public:
  // Registers `image` with every attached renderer; returns its id (never 0). An empty image gets id 0.
  static TextureId Register(Image image);
  // Drops the texture; unknown ids and 0 are ignored.
  static void Release(TextureId id);
  // The pixels of `id`, or nullptr.
  static const Image* Get(TextureId id);
  // Attaches a renderer and hands it every live texture; Detach before the renderer goes.
  static void Attach(Renderer* renderer);
  static void Detach(Renderer* renderer);
  static std::size_t Count();
};

}  // namespace platform
