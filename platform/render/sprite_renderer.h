// SpriteRenderer: draws a Sprite at its object's transform, tinted by `color`, optionally mirrored.
#pragma once

#include "platform/core/asset.h"
#include "platform/render/sprite.h"
#include "platform/render/world_renderer.h"

namespace platform {

class SpriteRenderer : public WorldRenderer {
 public:
  AssetRef<Sprite> sprite;  // nothing is drawn without one
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  template <class V>
  void Fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("sortingOrder", sortingOrder);
    v("flipX", flipX);
    v("flipY", flipY);
  }

  void Draw(DrawContext& ctx) override;
};

}  // namespace platform
