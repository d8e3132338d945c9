// Text: a UI label. Wraps at its rectangle's width, sits in the rectangle by `alignment`, and with bestFit shrinks
// (down to minSize) until it fits the rectangle. Rasterised through the shared text cache.
#pragma once

#include <string>

#include "platform/render/text_cache.h"
#include "platform/render/text_mesh.h"
#include "platform/text/text_rasterizer.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 32;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  float lineSpacing = 1;
  bool bestFit = false;
  int minSize = 10;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("bold", bold);
    v("color", color);
    v("alignment", alignment);
    v("lineSpacing", lineSpacing);
    v("bestFit", bestFit);
    v("minSize", minSize);
    v("raycastTarget", raycastTarget);
  }

  // The font size drawn this frame (fontSize, or smaller with bestFit).
  int ShownFontSize();
  // The size of the text as drawn, in design px.
  Vec2 PreferredSize();
  // The lines and runs as drawn this frame (at ShownFontSize, wrapped at the rectangle's width).
  TextLayoutInfo ShownLayout();

 protected:
  void Populate(DrawContext& ctx, const Affine2D& toDesign, Color tint, const Color* replaceRgb) override;
  Vec2 NaturalSize() const override;

 private:
  TextStyle Style(int size) const;
  const TextTexture* Texture(const TextStyle& style);
  std::string _fitText;
  Vec2 _fitRect;
  int _fitFor = -1;
  int _fitSize = 0;
  TextLanguage _fitLanguage = TextLanguage::InEffect;
  // What the last frame drew.
  std::string _drawnText;
  TextStyle _drawnStyle;
  const TextTexture* _drawnTexture = nullptr;
  uint64_t _drawnGeneration = 0;
  TextLanguage _drawnLanguage = TextLanguage::InEffect;
};

}  // namespace platform::ui
