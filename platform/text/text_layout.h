// Lays text out for the rasteriser: paragraphs at explicit breaks, each analysed for script, font and direction
// (FriBidi's levels), wrapped greedily at the allowed break points, and cut into runs of one font, one script and
// one direction, ordered visually and placed on one baseline per line. Measuring a run asks SDL_ttf for the same box
// that rendering it produces, so Measure and Render agree to the pixel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <SDL_ttf.h>

#include "platform/text/font_library.h"
#include "platform/text/text_rasterizer.h"

namespace platform {

struct LaidRun {
  std::u32string text;  // logical order
  std::string utf8;
  FaceId face = kNoFace;
  Shaping shaping;
  TextScript script = TextScript::Latin;
  int level = 0;  // bidirectional embedding level; odd = right to left
  TTF_Font* font = nullptr;
  int width = 0, height = 0;  // the box SDL_ttf renders
  int baseline = 0;           // from the top of the box
  int x = 0, y = 0;           // in the image
};

struct LaidLine {
  std::vector<LaidRun> runs;  // visual order
  int width = 0;
  int x = 0;
  int baseline = 0;
  bool rightToLeft = false;
};

struct LaidText {
  std::vector<LaidLine> lines;
  int width = 0, height = 0;
  int pixelSize = 0;
  bool brokeInsideWord = false;  // some piece with no break point was cut between characters to fit
};

class TextLayout {
 public:
  // `text` holds no malformed input (decoded already); `style` is valid.
  static LaidText Build(FontLibrary& fonts, std::u32string_view text, const TextStyle& style, int pixelSize);
};

}  // namespace platform
