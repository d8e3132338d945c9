/*
 * Turns UTF-8 text into an image or into layout figures. Render, Measure and Layout all pass
 * through Prepare, which checks the style, starts the fonts on demand, decodes the text and has
 * TextLayout place the runs. Render then blends each run into the image, while the other two
 * switch the font library to measuring mode around the same steps. One process-wide State holds
 * the fonts, families, language and start flags, and closing the fonts makes the next call look
 * them up again.
 */
#include "platform/text/text_rasterizer.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/debug.h"
#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

// Sizes above this are clamped with a warning, whereas an image above kMaxImageSide is refused.
constexpr int kMaxPixelSize = 512;
// Larger than any texture a renderer takes: such a text is a caller's mistake (a missing wrap width, say).
constexpr int kMaxImageSide = 8192;

// Indexed by FontRole. IPA P Gothic has Japanese glyph forms (and proportional kana); AR PL UMing TW has the
// forms taught in Taiwan, where WenQuanYi Micro Hei draws the mainland ones.
constexpr std::array<const char*, FontLibrary::kRoleCount> kDefaultFamilies = {
    "DejaVu Sans", "DejaVu Sans", "WenQuanYi Micro Hei", "Loma", "IPAPGothic", "AR PL UMing TW"};
// Parallel to kDefaultFamilies and indexed by FontRole, so a new role needs an entry at the same
// position in both; a short list would leave a null pointer there.
constexpr std::array<const char*, FontLibrary::kRoleCount> kPackages = {"fonts-dejavu-core",    "fonts-dejavu-core",
                                                                        "fonts-wqy-microhei",   "fonts-tlwg-loma-ttf",
                                                                        "fonts-ipafont-gothic", "fonts-arphic-uming"};

// Fonts are a cache of system resources, not app state: a process-state reset keeps them open, as a new process
// would open the same files. Shutdown closes them.
struct State {
  FontLibrary fonts;
  // Listed one by one because an array of strings cannot be built from an array of char pointers;
  // a role left out here would start with an empty family.
  std::array<std::string, FontLibrary::kRoleCount> families{kDefaultFamilies[0], kDefaultFamilies[1],
                                                            kDefaultFamilies[2], kDefaultFamilies[3],
                                                            kDefaultFamilies[4], kDefaultFamilies[5]};
  TextLanguage language = TextLanguage::Other;
  // Kept apart from the fonts' own state: SetFontFamily closes the fonts but leaves SDL_ttf
  // running, and TTF_Init must be matched by one TTF_Quit.
  bool ttfStarted = false;
  bool initFailed = false;  // Render and Measure do not retry (and log again) every frame
};

State& GetState() {
  static State state;
  return state;
}

// The limit counts code points, not bytes, so the cut cannot split a UTF-8 sequence. A text of 41
// shows 40 and "...".
std::string Quote(std::u32string_view text) {
  constexpr std::size_t kShown = 40;
  std::string out = "\"" + Utf8::Encode(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
  return out;
}

// %g drops trailing zeros (0.25, not 0.250000) and prints NaN and infinity readably, which matters
// since rejected values end up here.
std::string Number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
  return buffer;
}

// Checks the style; returns the pixel size, or nothing when no text can be drawn with it.
std::optional<int> ValidPixelSize(const TextStyle& style, TextStyle& fixed) {
  fixed = style;
  // lround takes 0.5 up to 1, so anything smaller would mean a font of 0 pixels. NaN and infinity
  // have to go first, as rounding them has no defined result.
  if (!std::isfinite(style.fontSize) || style.fontSize < 0.5f) {
    Debug::LogError("text: font size " + Number(style.fontSize) + " is not a positive number; nothing drawn");
    return std::nullopt;
  }
  int pixelSize = static_cast<int>(std::lround(style.fontSize));
  if (pixelSize > kMaxPixelSize) {
    Debug::LogWarning("text: font size " + Number(style.fontSize) + " is above " + std::to_string(kMaxPixelSize) +
                      " pixels; drawn at " + std::to_string(kMaxPixelSize));
    pixelSize = kMaxPixelSize;
  }
  // Unlike the font size, a bad width or spacing has a usable fallback, so it is repaired in the
  // copy and the text is still drawn.
  if (!std::isfinite(style.maxWidth) || style.maxWidth < 0) {
    Debug::LogError("text: maximum width " + Number(style.maxWidth) + " is not 0 or a positive number; not wrapping");
    fixed.maxWidth = 0;
  }
  if (!std::isfinite(style.lineSpacing) || style.lineSpacing <= 0) {
    Debug::LogError("text: line spacing " + Number(style.lineSpacing) + " is not a positive number; using 1");
    fixed.lineSpacing = 1;
  }
  return pixelSize;
}

// Decodes, checks and lays out; nothing for an empty text, a bad style or no fonts.
std::optional<LaidText> Prepare(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return std::nullopt;
  TextStyle fixed;
  const std::optional<int> pixelSize = ValidPixelSize(style, fixed);
  if (!pixelSize) return std::nullopt;
  State& s = GetState();
  // After a failed start this gives up without calling Init. Shutdown, SetFontFamily or a
  // successful direct call to Init clears the flag.
  if (!s.fonts.Ready() && (s.initFailed || !TextRasterizer::Init())) return std::nullopt;
  int invalid = 0;
  const std::u32string text = Utf8::Decode(utf8, &invalid);
  if (invalid > 0) {
    Debug::LogWarning("text: invalid UTF-8 in " + Quote(text) + ": " + std::to_string(invalid) +
                      " malformed sequence(s) drawn as U+FFFD");
  }
  // SetLanguage never stores InEffect, so this one substitution leaves the layout with a concrete
  // language.
  if (fixed.language == TextLanguage::InEffect) fixed.language = s.language;
  s.fonts.BeginUse();
  LaidText laid = TextLayout::Build(s.fonts, text, fixed, *pixelSize);
  if (laid.width <= 0 || laid.height <= 0) return std::nullopt;
  // Measure and Layout come through here too, so a text that Render refuses gives them their empty
  // result as well.
  if (laid.width > kMaxImageSide || laid.height > kMaxImageSide) {
    Debug::LogError("text: " + Quote(text) + " would be " + std::to_string(laid.width) + " x " +
                    std::to_string(laid.height) + " pixels, more than " + std::to_string(kMaxImageSide) +
                    " a side; nothing drawn (set a maximum width or a smaller size)");
    return std::nullopt;
  }
  return laid;
}

// Layouts asked for their figures only: measured with the library's measuring fonts.
std::optional<LaidText> PrepareToMeasure(std::string_view utf8, const TextStyle& style) {
  FontLibrary& fonts = GetState().fonts;
  // Set before Prepare, which may itself start the fonts. All of Prepare's early returns come back
  // here, so the mode is off again before Render next uses the library.
  fonts.SetMeasuring(true);
  std::optional<LaidText> laid = Prepare(utf8, style);
  fonts.SetMeasuring(false);
  return laid;
}

// Lays the run's white coverage over the image; coverage adds up where runs touch.
void Blit(const LaidRun& run, Image& image) {
  // Only the alpha of the rendered surface is read; Render has already filled the colour channels
  // with white.
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), white);
  if (!rendered) {
    Debug::LogError("text: cannot render " + Quote(run.text) + ": " + TTF_GetError());
    return;
  }
  SDL_Surface* surface = rendered;
  // The shift by 24 below relies on this layout. Conversion makes a new surface, so the old one is
  // freed at once and `surface` is the only one left to free at the end.
  if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return;
  }
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) {
    // Pixels of a box reaching past the image, on the negative side too, are dropped instead of
    // written out of bounds.
    const int iy = run.y + y;
    if (iy < 0 || iy >= image.height) continue;
    // The pitch is in bytes and may include padding, so the row offset is added before the cast to
    // 32-bit pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<std::size_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const int ix = run.x + x;
      if (ix < 0 || ix >= image.width) continue;
      const unsigned coverage = row[x] >> 24;
      if (coverage == 0) continue;
      uint8_t* dst = image.Pixel(ix, iy);
      // Coverage is composited, not summed: 128 over 128 gives 128 + 128 * 127 / 255 = 191. The
      // result cannot exceed 255, so the narrowing loses nothing.
      dst[3] = static_cast<uint8_t>(coverage + dst[3] * (255u - coverage) / 255u);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
}

}  // namespace

bool TextRasterizer::Init() {
  State& s = GetState();
  if (s.fonts.Ready()) return true;
  if (!s.ttfStarted) {
    if (TTF_Init() != 0) {
      Debug::LogError(std::string("text: SDL_ttf would not start: ") + TTF_GetError());
      s.initFailed = true;
      return false;
    }
    s.ttfStarted = true;
  }
  // If only the font lookup fails, SDL_ttf stays started and a later Init repeats just the lookup.
  s.initFailed = !s.fonts.Init(s.families);
  return !s.initFailed;
}

void TextRasterizer::SetFontChoiceFile(std::filesystem::path file) {
  GetState().fonts.SetChoiceFile(std::move(file));
}

bool TextRasterizer::FontConfigLoaded() {
  return GetState().fonts.ConfigLoaded();
}

void TextRasterizer::Shutdown() {
  State& s = GetState();
  // Fonts go before TTF_Quit, since closing one needs the library still running. Chosen families
  // and the language survive.
  s.fonts.Shutdown();
  s.initFailed = false;
  if (s.ttfStarted) TTF_Quit();
  s.ttfStarted = false;
}

Image TextRasterizer::Render(std::string_view utf8, const TextStyle& style) {
  Image image;
  const std::optional<LaidText> laid = Prepare(utf8, style);
  if (!laid) return image;
  image.width = laid->width;
  image.height = laid->height;
  // Prepare limits each side to 8192, so this is at most 256 MiB.
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    // White even where alpha is 0: with straight alpha, filtering at glyph edges would otherwise
    // blend in black.
    image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
    image.rgba[i + 3] = 0;
  }
  for (const LaidLine& line : laid->lines) {
    for (const LaidRun& run : line.runs) {
      // SDL_ttf reports zero-width text as an error, which Blit would log.
      if (run.font && run.width > 0) Blit(run, image);
    }
  }
  return image;
}

Vec2 TextRasterizer::Measure(std::string_view utf8, const TextStyle& style) {
  const std::optional<LaidText> laid = PrepareToMeasure(utf8, style);
  if (!laid) return {};
  return {static_cast<float>(laid->width), static_cast<float>(laid->height)};
}

TextLayoutInfo TextRasterizer::Layout(std::string_view utf8, const TextStyle& style) {
  TextLayoutInfo info;
  const std::optional<LaidText> laid = PrepareToMeasure(utf8, style);
  if (!laid) return info;
  const FontLibrary& fonts = GetState().fonts;
  info.size = {static_cast<float>(laid->width), static_cast<float>(laid->height)};
  info.pixelSize = laid->pixelSize;
  info.brokeInsideWord = laid->brokeInsideWord;
  for (const LaidLine& line : laid->lines) {
    TextLineInfo lineInfo;
    lineInfo.x = line.x;
    lineInfo.baseline = line.baseline;
    lineInfo.width = line.width;
    lineInfo.rightToLeft = line.rightToLeft;
    for (const LaidRun& run : line.runs) {
      TextRunInfo r;
      r.text = run.utf8;
      r.script = run.script;
      if (run.shaping.script != 0) {
        // The tag is packed with its first letter in the top byte: 0x4C61746E yields "Latn". A
        // zero tag leaves the string empty.
        for (int shift = 24; shift >= 0; shift -= 8)
          r.scriptTag.push_back(static_cast<char>(run.shaping.script >> shift));
      }
      // Odd levels run right to left; digits inside Arabic text, at level 2, come out as left to
      // right.
      r.rightToLeft = run.level & 1;
      if (run.face != kNoFace) {
        const FontFace& face = fonts.Face(run.face);
        r.family = face.family;
        r.file = face.file;
        r.faceIndex = face.index;
      }
      r.x = run.x;
      r.y = run.y;
      r.width = run.width;
      r.height = run.height;
      lineInfo.runs.push_back(std::move(r));
    }
    info.lines.push_back(std::move(lineInfo));
  }
  return info;
}

void TextRasterizer::SetFontFamily(FontRole role, std::string family) {
  State& s = GetState();
  const auto index = static_cast<std::size_t>(role);
  s.families[index] = family.empty() ? std::string(kDefaultFamilies[index]) : std::move(family);
  s.fonts.Shutdown();  // looked up again, with the new family, on the next call
  // The earlier failure may have been due to the old family, so the next call may try again.
  s.initFailed = false;
}

void TextRasterizer::SetLanguage(TextLanguage language) {
  // InEffect stored here would resolve to itself in Prepare.
  GetState().language = language == TextLanguage::InEffect ? TextLanguage::Other : language;
}

TextLanguage TextRasterizer::Language() {
  return GetState().language;
}

TextLanguage TextRasterizer::LanguageFromCode(std::string_view code) {
  std::string c;
  // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
  // above 0x7F can be.
  for (char ch : code) c.push_back(ch == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  // The prefix includes the hyphen, so "ja-jp" matches but "jav" does not; likewise "kok" is not
  // taken for Korean.
  if (c == "ja" || c == "jp" || c.starts_with("ja-")) return TextLanguage::Japanese;
  if (c == "ko" || c == "kr" || c.starts_with("ko-")) return TextLanguage::Korean;
  // Must precede the general "zh-" test below, which would claim "zh-tw" as Simplified.
  // "zh_Hant_HK" arrives as "zh-hant-hk" and matches by prefix.
  if (c == "tw" || c == "zh-tw" || c == "zh-hk" || c == "zh-mo" || c.starts_with("zh-hant"))
    return TextLanguage::TraditionalChinese;
  if (c == "cn" || c == "zh" || c.starts_with("zh-")) return TextLanguage::SimplifiedChinese;
  return TextLanguage::Other;
}

// The built-in name, even while SetFontFamily has another in force.
std::string TextRasterizer::DefaultFamily(FontRole role) {
  return kDefaultFamilies[static_cast<std::size_t>(role)];
}

std::string TextRasterizer::PackageFor(FontRole role) {
  return kPackages[static_cast<std::size_t>(role)];
}

}  // namespace platform
