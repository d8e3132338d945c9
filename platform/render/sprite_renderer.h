// SpriteRenderer: draws a Sprite at its object's transform, tinted by `color`, optionally mirrored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

 private:
  // The sprite's vertices through the last matrix without its translation, with their final colours. While the
  // sprite, the matrix's linear part and the tint stand (an object that only moves), a frame adds the new
  // translation to these: the same sums in the same order as a full transform, so the same bits. They are made
  // once the key has held for two frames, so a sprite that turns or fades every frame draws as before.
  // A sprite of one quad (every picture) keeps its vertices here rather than in `vertices`: no second block of
  // memory to reach each frame.
  static constexpr std::size_t kInlineVertices = 4;
  struct Kept {
    uint64_t sprite = 0;
    float a = 0, b = 0, c = 0, d = 0;
    Color tint;
    bool built = false;
    bool indicesInRange = false;  // every part's indices lie below its vertex count: no triangle to drop
    DrawVertex few[kInlineVertices];
    std::vector<DrawVertex> vertices;  // more than kInlineVertices
  };
  Kept _kept;

  [[gnu::noinline]] void DrawChanged(DrawContext& ctx, const Sprite& s, const Affine2D& m, Color tint);
  [[gnu::noinline]] void Keep(const Mesh& mesh, const Affine2D& m, Color tint);
};

}  // namespace platform
