/*
 * Builds a figure from its skeleton data, then runs, poses and draws it. Initialize fills the
 * skeleton and picks the skin; after that AdvanceFigure moves only the animation state's time,
 * PoseFigure applies that state to the skeleton and recomputes the world matrices, and DrawFigure
 * reads them. Drawing without a pose after an advance shows the earlier pose.
 */
#include "platform/skeleton/skeleton_figure.h"

#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/object.h"

namespace platform {

std::string SkeletonFigure::FigureName() const {
  return _owner.GetObject() ? "'" + _owner.GetObject()->Name() + "'" : "a figure";
}

void SkeletonFigure::Initialize(bool overwrite) {
  const SkeletonData* data = skeletonDataAsset.Get();
  if (!overwrite && data && data == _skeleton.Data()) return;
  if (!data) {
    // An empty path is a figure not configured yet; a path that did not load was reported when it was read.
    if (overwrite)
      Debug::LogError("SkeletonFigure.Initialize: " + FigureName() +
                      " has no skeleton data; set skeletonDataAsset to a .skeleton.json asset");
    _state.Forget();
    _skeleton.Build(nullptr);
    return;
  }
  const bool newData = data != _skeleton.Data();
  // The track goes before the skeleton is rebuilt, so nothing played on the old data carries over
  // to the new.
  if (newData) _state.Forget();
  _skeleton.Build(data);
  if (data->FindSkin(initialSkinName)) {
    _skeleton.SetSkin(initialSkinName);
  } else if (!initialSkinName.empty()) {
    Debug::LogError("SkeletonFigure.Initialize: " + FigureName() + " shows the default skin instead of \"" +
                    initialSkinName + "\"; set initialSkinName to one of: " + data->SkinNames());
  }
  // A rebuild with unchanged data keeps its track, so it is posed here at once instead of showing
  // the setup pose until the next LateUpdate.
  if (newData && !startingAnimation.empty())
    _state.SetAnimation(0, startingAnimation, startingLoop);
  else
    PoseFigure();
}

Affine2D SkeletonFigure::FigureToLocal(float pixelsPerLocalUnit) const {
  Affine2D m;
  // With flipX and 100 px per unit, a is -0.01 and d is 0.01, so figure point (50, 20) lands at
  // (-0.5, 0.2). The divisor must not be 0.
  m.a = (flipX ? -1.f : 1.f) / pixelsPerLocalUnit;
  m.d = 1.f / pixelsPerLocalUnit;
  return m;
}

void SkeletonFigure::StartFigure() {
  // Data assigned in code after the component woke.
  if (!IsValid() && skeletonDataAsset) Initialize(false);
}

void SkeletonFigure::AdvanceFigure(float deltaSeconds) {
  float scale = timeScale;
  // The negated comparison also catches NaN, which a plain scale < 0 would let through.
  if (!(scale >= 0) || !std::isfinite(scale)) {
    if (!_warnedTimeScale)
      Debug::LogError("SkeletonFigure: timeScale " + std::to_string(timeScale) + " on " + FigureName() +
                      " is not a number of 0 or more; the figure holds still until it is");
    // Never reset, so a figure logs this once.
    _warnedTimeScale = true;
    scale = 0;
  }
  _state.Update(deltaSeconds * scale);
}

void SkeletonFigure::PoseFigure() {
  _state.Apply();
  _skeleton.UpdateWorldTransform();
}

void SkeletonFigure::DrawFigure(DrawContext& ctx, const Affine2D& figureToDesign, Color tint,
                                const Color* replaceRgb) const {
  for (const Slot& slot : _skeleton.Slots()) {
    const Attachment* part = _skeleton.AttachmentOf(slot);
    if (!part || slot.color.a <= 0) continue;
    const Color c{slot.color.r * tint.r, slot.color.g * tint.g, slot.color.b * tint.b, slot.color.a * tint.a};
    // The product applies right to left: sprite pixels to bone, bone to figure, figure to design.
    ctx.AddMesh(part->sprite->GetMesh(), figureToDesign * slot.GetBone().WorldMatrix() * part->toBone, c, replaceRgb);
  }
}

void SkeletonFigure::DestroyFigure() {
  // Subscribers' captures go now, not when the memory does.
  _state.Complete.Clear();
  _state.Forget();
}

}  // namespace platform
