// Rasterised text as textures, shared by every text drawer: one texture per (string, style), made on first use
// and dropped after it has gone unused for a few seconds of frames. The colour is not part of the key: the
// texture is white and drawers tint it. Lookups reuse one key buffer, so a steady frame allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/render/draw_list.h"
#include "platform/text/text_rasterizer.h"

namespace platform {

struct TextTexture {
  TextureId texture = 0;
  float width = 0;  // pixels
  float height = 0;
};

class TextCache {
 public:
  // The texture of `utf8` in `style`, made now if needed; nullptr for empty text. Valid until EndFrame.
  static const TextTexture* Get(std::string_view utf8, const TextStyle& style);
  // Drawers that keep the answer of Get across frames: it stays valid while Generation() is unchanged (it moves
  // whenever an entry is dropped), and Touch counts it as used this frame, as Get would.
  static uint64_t Generation();
  static void Touch(const TextTexture* texture);
  // Called once a frame by the drawing system: forgets entries unused for kKeepFrames frames.
  static void EndFrame();
  static std::size_t Count();
  static constexpr int kKeepFrames = 180;
};

}  // namespace platform
