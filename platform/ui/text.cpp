#include "platform/ui/text.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/render/text_cache.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

PLATFORM_REGISTER_COMPONENT(Text);

namespace {
TextAlign HorizontalOf(TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 0:
      return TextAlign::Left;
    case 2:
      return TextAlign::Right;
    default:
      return TextAlign::Center;
  }
}
}  // namespace

TextStyle Text::Style(int size) const {
  TextStyle style;
  style.fontSize = static_cast<float>(std::max(1, size));
  style.bold = bold;
  style.align = HorizontalOf(alignment);
  style.lineSpacing = lineSpacing > 0 ? lineSpacing : 1;
  if (const auto* rt = Rect()) style.maxWidth = std::max(0.f, rt->size.x);
  return style;
}

int Text::ShownFontSize() {
  const auto* rt = Rect();
  if (!bestFit || !rt || text.empty()) return fontSize;
  if (_fitFor == fontSize && _fitRect == rt->size && _fitText == text && _fitLanguage == TextRasterizer::Language())
    return _fitSize;
  // The largest size from fontSize down to minSize whose wrapped text fits the rectangle without a word cut in
  // two: a long word shrinks until it fits its line rather than being split over two.
  int lo = std::max(1, std::min(minSize, fontSize)), hi = std::max(1, fontSize);
  auto fits = [&](int size) {
    const TextLayoutInfo layout = TextRasterizer::Layout(text, Style(size));
    return layout.size.x <= rt->size.x + 0.5f && layout.size.y <= rt->size.y + 0.5f && !layout.brokeInsideWord;
  };
  int best = lo;
  if (fits(hi)) {
    best = hi;
  } else {
    while (lo < hi - 1) {
      const int mid = (lo + hi) / 2;
      if (fits(mid))
        lo = mid;
      else
        hi = mid;
    }
    best = lo;
  }
  _fitText = text;
  _fitRect = rt->size;
  _fitFor = fontSize;
  _fitSize = best;
  _fitLanguage = TextRasterizer::Language();
  return best;
}

Vec2 Text::PreferredSize() {
  return TextRasterizer::Measure(text, Style(ShownFontSize()));
}

TextLayoutInfo Text::ShownLayout() {
  return TextRasterizer::Layout(text, Style(ShownFontSize()));
}

Vec2 Text::NaturalSize() const {
  return TextRasterizer::Measure(text, Style(fontSize));
}

const TextTexture* Text::Texture(const TextStyle& style) {
  // The texture is kept while the text, the style, the language in effect (which picks the CJK font of a text that
  // names none) and the cache's entries are as they were when it was found.
  const bool same = _drawnGeneration == TextCache::Generation() && _drawnStyle == style && _drawnText == text &&
                    _drawnLanguage == TextRasterizer::Language();
  if (same) {
    TextCache::Touch(_drawnTexture);
    return _drawnTexture;
  }
  _drawnTexture = TextCache::Get(text, style);
  _drawnGeneration = TextCache::Generation();  // after Get: a miss may have swept the cache
  _drawnText = text;
  _drawnStyle = style;
  _drawnLanguage = TextRasterizer::Language();
  return _drawnTexture;
}

void Text::Populate(DrawContext& ctx, const Affine2D& toDesign, Color tint, const Color* replaceRgb) {
  const TextTexture* t = Texture(Style(ShownFontSize()));
  if (!t) return;
  Vec2 lo, hi;
  LocalBounds(lo, hi);
  const int a = std::clamp(static_cast<int>(alignment), 0, 8);
  const int col = a % 3, row = a / 3;
  const float x = col == 0 ? lo.x : col == 1 ? (lo.x + hi.x - t->width) / 2 : hi.x - t->width;
  const float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + t->height) / 2 : lo.y + t->height;
  const Vec2 corners[4] = {{x, top}, {x + t->width, top}, {x + t->width, top - t->height}, {x, top - t->height}};
  Color c = replaceRgb ? Color{replaceRgb->r, replaceRgb->g, replaceRgb->b, replaceRgb->a * tint.a} : tint;
  ctx.AddQuad(t->texture, corners, toDesign, c);
  if (!replaceRgb) ++ctx.Counters().texts;
}

}  // namespace platform::ui
