// SkeletonFigure: what the two figure components share (SkeletonAnimation in the world, SkeletonGraphic in the
// UI): the fields that configure a figure, its Skeleton and AnimationState, and the frame work. Time advances in
// the component's Update (game time times timeScale, so Complete reports reach subscribers during Update); the
// pose is applied in LateUpdate, after routines and tweens, and before drawing. A destroyed figure never reports,
// and its subscribers go with it. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/asset.h"
#include "platform/render/draw_context.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"

namespace platform {

class SkeletonFigure {
 public:
  AssetRef<SkeletonData> skeletonDataAsset;
  std::string initialSkinName;    // empty: the default skin
  std::string startingAnimation;  // played when the figure is first built; empty: setup pose
  bool startingLoop = false;
  float timeScale = 1;  // times game time; 0 holds the pose (negative is refused)
  bool flipX = false;   // mirrored about the figure's origin

  // The stored fields both kinds of figure share, in their stored order.
  template <class V>
  void FigureFields(V& v) {
    v("skeletonDataAsset", skeletonDataAsset);
    v("initialSkinName", initialSkinName);
    v("startingAnimation", startingAnimation);
    v("startingLoop", startingLoop);
    v("timeScale", timeScale);
  }

  explicit SkeletonFigure(const Component& owner) : _state(_skeleton, owner), _owner(owner) {}
  virtual ~SkeletonFigure() = default;
  SkeletonFigure(const SkeletonFigure&) = delete;
  SkeletonFigure& operator=(const SkeletonFigure&) = delete;

  // Sets the skin the next Initialize builds with (does not rebuild by itself).
  void SetInitialSkin(std::string_view name) { initialSkinName = std::string(name); }
  // Builds the skeleton at once from skeletonDataAsset in setup pose with initialSkinName (an unknown skin is
  // logged and the default skin shown). Without `overwrite`, an already built figure with the same data stays as
  // it is. The animation state (track and subscribers) carries on unless the data changed; with new data the
  // track is cleared and startingAnimation starts.
  void Initialize(bool overwrite);
  // True once built from skeleton data.
  bool IsValid() const { return _skeleton.Data() != nullptr; }

  Skeleton& GetSkeleton() { return _skeleton; }
  class AnimationState& AnimationState() {
    return _state;
  }

  // Mirror and size of figure space (figure px, y up) in the component's local space.
  Affine2D FigureToLocal(float pixelsPerLocalUnit) const;

 protected:
  // Component hooks of both variants.
  void AwakeFigure() { Initialize(false); }
  void StartFigure();
  void AdvanceFigure(float deltaSeconds);
  void PoseFigure();
  // Appends every visible attachment in slot order; figure space maps to design px through `figureToDesign`.
  void DrawFigure(DrawContext& ctx, const Affine2D& figureToDesign, Color tint, const Color* replaceRgb) const;
  void DestroyFigure();

 private:
  std::string FigureName() const;

  Skeleton _skeleton;
  platform::AnimationState _state;
  const Component& _owner;
  bool _warnedTimeScale = false;
};

}  // namespace platform
