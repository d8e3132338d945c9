// Image: a UI picture. Draws its sprite stretched over its rectangle (or fitted, with preserveAspect), tinted by
// `color`; without a sprite, a plain rectangle of `color`. A Filled image shows only the left fillAmount of itself.
#pragma once

#include "platform/core/asset.h"
#include "platform/render/draw_context.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

enum class ImageType : int { Simple, Filled };

class Image : public Graphic {
 public:
  AssetRef<Sprite> sprite;
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  float fillAmount = 1;  // 0..1, Filled only: horizontal, from the left

  template <class V>
  void Fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("preserveAspect", preserveAspect);
    v("imageType", type);
    v("fillAmount", fillAmount);
    v("raycastTarget", raycastTarget);
  }

  // Sizes the RectTransform (added if missing) to the sprite's pixel size; nothing without a sprite.
  void SetNativeSize();

 protected:
  void Populate(DrawContext& ctx, const Affine2D& toDesign, Color tint, const Color* replaceRgb) override;
  Vec2 NaturalSize() const override;

 private:
  MeshCache _drawn;  // the picture's triangles as last drawn
};

}  // namespace platform::ui
