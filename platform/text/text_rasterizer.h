// Text rasterising for every language of the app: UTF-8 in, a white alpha-coverage image out. The text is split
// into runs by script, direction and font coverage (DejaVu Sans for Latin, Cyrillic, Vietnamese and Arabic,
// IPA P Gothic for Japanese, AR PL UMing TW for Traditional Chinese, WenQuanYi Micro Hei for Simplified Chinese
// and Korean, Loma for Thai, all found through fontconfig); since Chinese and Japanese share code points, the
// language of the text picks among the CJK fonts. Each run is shaped by HarfBuzz with its own script and
// direction; directions are resolved by FriBidi (the full bidirectional algorithm, isolates and brackets
// included). Lines break at "\n" and, with a maximum width, at spaces, between Chinese and Japanese characters
// (Korean at spaces) and between Thai words (found by libthai's dictionary); a word wider than the line is broken
// between characters, whatever its script, and the layout says so.
// Main thread only. Needs SDL_ttf and fontconfig, not SDL video.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/image.h"
#include "platform/core/math.h"
#include "platform/text/script_info.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

// The language a text is written in, as far as drawing it depends on it: Chinese and Japanese share code points
// but not glyph forms. InEffect means the language set with TextRasterizer::SetLanguage.
enum class TextLanguage : uint8_t { InEffect, Other, Japanese, Korean, SimplifiedChinese, TraditionalChinese };

struct TextStyle {
  float fontSize = 32;  // design pixels (the font's em), rounded to whole pixels, 1 to 512
  bool bold = false;
  TextAlign align = TextAlign::Center;  // of each line within the widest one
  float maxWidth = 0;                   // design pixels; 0 = no wrapping
  float lineSpacing = 1;                // multiple of the line height, more than 0
  TextLanguage language = TextLanguage::InEffect;
  bool operator==(const TextStyle&) const = default;
};

// The font families the text layer asks fontconfig for, one per group of scripts.
// Cjk draws Simplified Chinese, Korean and any Chinese character of a text in no CJK language.
enum class FontRole { Latin, Arabic, Cjk, Thai, Japanese, TraditionalChinese };

// One run as laid out: text of one font, one direction, on one baseline. For tests and debugging.
struct TextRunInfo {
  std::string text;  // UTF-8, in logical order (a right-to-left run is drawn reversed by the shaper)
  TextScript script = TextScript::Latin;
  std::string scriptTag;  // the ISO 15924 script the shaper was given ("Latn", "Arab", "Hira")
  bool rightToLeft = false;
  std::string family;  // the family fontconfig named for the font drawing the run
  std::string file;    // that font's file and face index
  int faceIndex = 0;
  int x = 0, y = 0;  // top-left of the run's box in the image
  int width = 0, height = 0;
};

struct TextLineInfo {
  std::vector<TextRunInfo> runs;  // in visual order, left to right
  int x = 0;                      // where the line starts (alignment)
  int baseline = 0;               // y of the baseline in the image
  int width = 0;
  bool rightToLeft = false;  // the paragraph's direction
};

struct TextLayoutInfo {
  std::vector<TextLineInfo> lines;
  Vec2 size;          // what Measure returns
  int pixelSize = 0;  // the font size actually used
  // A word (or a run of text with no break point) was wider than the maximum width and was cut between
  // characters.
  bool brokeInsideWord = false;
};

class TextRasterizer {
 public:
  // Starts SDL_ttf and looks the families up. Idempotent. Logs each missing family once, with the package that
  // installs it, and uses what fontconfig offers instead; false (logged) only if there is no font at all.
  // Render, Measure and Layout call it themselves when needed.
  static bool Init();
  // The text drawn white with alpha coverage, straight alpha, as wide as its widest line; 0x0 for an empty text
  // or a bad style (logged). Invalid UTF-8 is drawn as U+FFFD (logged).
  static Image Render(std::string_view utf8, const TextStyle& style);
  // The size Render would produce, without drawing.
  static Vec2 Measure(std::string_view utf8, const TextStyle& style);
  // The lines and runs Render would draw, with their fonts and positions.
  static TextLayoutInfo Layout(std::string_view utf8, const TextStyle& style);
  // The language of texts whose style says InEffect (the player's choice); Other until set. Takes effect at once.
  static void SetLanguage(TextLanguage language);
  static TextLanguage Language();
  // Reads a language code or a language table column name: "ja"/"JP", "ko"/"Kr", "zh-CN"/"CN"/"zh-Hans",
  // "zh-TW"/"TW"/"zh-Hant"/"zh-HK" (case-insensitive, "_" as "-"); anything else is Other.
  static TextLanguage LanguageFromCode(std::string_view code);
  // Closes every font and stops SDL_ttf; a later call starts again.
  static void Shutdown();

  // Replaces the family asked for `role` (empty restores the default); takes effect at once (fonts are
  // reloaded on the next call). For tests of missing fonts and for a build that ships its own fonts.
  static void SetFontFamily(FontRole role, std::string family);
  static std::string DefaultFamily(FontRole role);
  // Where the font lookup keeps its record of the chosen files between runs (empty: no record, fontconfig is
  // asked at every start). Takes effect at the next Init.
  static void SetFontChoiceFile(std::filesystem::path file);
  // Whether fontconfig's configuration is loaded (a start from a fresh record does not load it).
  static bool FontConfigLoaded();
  // The package that installs a role's default family, as named in the missing-font message.
  static std::string PackageFor(FontRole role);
};

}  // namespace platform
