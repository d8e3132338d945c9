// STAND-IN rasteriser: each character is a box 0.6 em wide and 0.7 em high on a line of one em times the line
// spacing. Replaced by the real font rasteriser; only the interface is meant to last.
#include "platform/text/text_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

struct Line {
  int first = 0;  // code point index
  int count = 0;
};

// Code points of `utf8`, counted without decoding: every byte that is not a continuation byte starts one.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) out.push_back(c == '\n' ? U'\n' : U'x');
  return out;
}

std::vector<Line> Layout(const std::vector<char32_t>& cps, const TextStyle& style, float advance) {
  std::vector<Line> lines(1);
  const int perLine = style.maxWidth > 0 ? std::max(1, static_cast<int>(style.maxWidth / advance)) : 1 << 30;
  for (int i = 0; i < static_cast<int>(cps.size()); ++i) {
    if (cps[static_cast<std::size_t>(i)] == U'\n') {
      lines.push_back({i + 1, 0});
      continue;
    }
    if (lines.back().count >= perLine) lines.push_back({i, 0});
    ++lines.back().count;
  }
  return lines;
}

}  // namespace

Vec2 TextRasterizer::Measure(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty() || !(style.fontSize > 0)) return {};
  const float advance = style.fontSize * 0.6f;
  auto lines = Layout(CodePoints(utf8), style, advance);
  int widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.count);
  const float lineHeight = style.fontSize * std::max(0.1f, style.lineSpacing);
  return {std::ceil(widest * advance), std::ceil(lineHeight * static_cast<float>(lines.size()))};
}

Image TextRasterizer::Render(std::string_view utf8, const TextStyle& style) {
  Image img;
  const Vec2 size = Measure(utf8, style);
  if (size.x <= 0 || size.y <= 0) return img;
  img.width = static_cast<int>(size.x);
  img.height = static_cast<int>(size.y);
  img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
  const float advance = style.fontSize * 0.6f;
  const float lineHeight = style.fontSize * std::max(0.1f, style.lineSpacing);
  auto lines = Layout(CodePoints(utf8), style, advance);
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const float lineWidth = lines[li].count * advance;
    float x0 = 0;
    if (style.align == TextAlign::Center) x0 = (size.x - lineWidth) / 2;
    if (style.align == TextAlign::Right) x0 = size.x - lineWidth;
    const int top = static_cast<int>(li * lineHeight + style.fontSize * 0.15f);
    const int bottom = std::min(img.height, top + static_cast<int>(style.fontSize * 0.7f));
    for (int c = 0; c < lines[li].count; ++c) {
      const int left = static_cast<int>(x0 + c * advance + advance * 0.1f);
      const int right = std::min(img.width, static_cast<int>(x0 + (c + 1) * advance - advance * 0.1f));
      for (int y = std::max(0, top); y < bottom; ++y)
        for (int x = std::max(0, left); x < right; ++x) img.Pixel(x, y)[3] = 255;
    }
  }
  return img;
}

}  // namespace platform
