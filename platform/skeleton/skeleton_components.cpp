// The two figure components: the world renderer and the UI graphic, registered with the schema.
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/draw_list.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_graphic.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(SkeletonAnimation);
PLATFORM_REGISTER_COMPONENT(SkeletonGraphic);

void SkeletonAnimation::Update() {
  AdvanceFigure(Time::deltaTime);
}

void SkeletonAnimation::Draw(DrawContext& ctx) {
  // Read from right to left: figure space to the object's local space, then through the object's
  // world matrix, then from world to design space.
  const Affine2D figureToDesign = ctx.WorldToDesign() * GetObject()->WorldMatrix() * FigureToLocal(kPixelsPerUnit);
  DrawFigure(ctx, figureToDesign, color, nullptr);
}

void SkeletonGraphic::Update() {
  AdvanceFigure(Time::deltaTime);
}

void SkeletonGraphic::Populate(DrawContext& ctx, const Affine2D& toDesign, Color tint, const Color* replaceRgb) {
  // The caller's toDesign already covers the step from local to design space, so no object matrix
  // is applied here.
  DrawFigure(ctx, toDesign * FigureToLocal(1), tint, replaceRgb);
}

}  // namespace platform
