// SkeletonAnimation: a figure drawn in the world pass (a WorldRenderer, by sortingOrder), 100 figure px per world
// unit, tinted by `color`. Behaves exactly as its UI twin SkeletonGraphic; see skeleton_figure.h for the frame
// work (time in Update, pose in LateUpdate) and the API.
#pragma once

#include "platform/render/world_renderer.h"
#include "platform/skeleton/skeleton_figure.h"

namespace platform {

class SkeletonAnimation : public WorldRenderer, public SkeletonFigure {
 public:
  Color color = Color::White();

  SkeletonAnimation() : SkeletonFigure(static_cast<const Component&>(*this)) {}

  template <class V>
  void Fields(V& v) {
    FigureFields(v);
    v("color", color);
    v("sortingOrder", sortingOrder);
    v("flipX", flipX);
  }

  void Awake() override { AwakeFigure(); }
  void Start() override { StartFigure(); }
  void Update() override;
  void LateUpdate() override { PoseFigure(); }
  void OnDestroy() override { DestroyFigure(); }
  void Draw(DrawContext& ctx) override;
};

}  // namespace platform
