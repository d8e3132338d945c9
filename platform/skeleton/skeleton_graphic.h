// SkeletonGraphic: a figure drawn inside the UI (a ui::Graphic, in hierarchy order under its canvas, with canvas
// group opacity and outlines), one figure px per design px, tinted by the graphic's `color`. It catches touches
// only through a RectTransform on its object. Behaves exactly as its world twin SkeletonAnimation; see
// skeleton_figure.h for the frame work and the API.
#pragma once

#include "platform/skeleton/skeleton_figure.h"
#include "platform/ui/graphic.h"

namespace platform {

class SkeletonGraphic : public ui::Graphic, public SkeletonFigure {
 public:
  SkeletonGraphic() : SkeletonFigure(static_cast<const Component&>(*this)) {}

  template <class V>
  void Fields(V& v) {
    FigureFields(v);
    v("color", color);
    v("flipX", flipX);
    v("raycastTarget", raycastTarget);
  }

  void Awake() override { AwakeFigure(); }
  void Start() override { StartFigure(); }
  void Update() override;
  void LateUpdate() override { PoseFigure(); }
  void OnDestroy() override { DestroyFigure(); }

 protected:
  void Populate(DrawContext& ctx, const Affine2D& toDesign, Color tint, const Color* replaceRgb) override;
};

}  // namespace platform
