// Text to pixels: renders a UTF-8 string into a white image whose alpha is the glyph coverage (callers tint it
// with their colour), and measures it. Lines break at "\n" and, with a maxWidth, wherever a line would overflow.
// STAND-IN: this copy draws every character as a filled box so the drawing layer can be built and tested before
// the real font rasteriser lands; it keeps exactly the real module's interface.
#pragma once

#include <string_view>

#include "platform/core/image.h"
#include "platform/core/math.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  float fontSize = 32;
  bool bold = false;
  TextAlign align = TextAlign::Center;
  float maxWidth = 0;  // 0: no wrapping
  float lineSpacing = 1;
};

class TextRasterizer {
 public:
  // The text as white pixels with alpha coverage, lines aligned by style.align; empty for empty text.
  static Image Render(std::string_view utf8, const TextStyle& style);
  // The size in pixels that Render would produce.
  static Vec2 Measure(std::string_view utf8, const TextStyle& style);
};

}  // namespace platform
