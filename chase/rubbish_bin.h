// The rubbish bin of a bin node: its skeleton (the board plays "static" when the thief leaves it and "1" while
// he hides in it) and the sprite drawn in the node's highlight circle. Pooled.
#pragma once

#include "platform/core/asset.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/skeleton_animation.h"
#include "framework/pool_base.h"

class Vok_RubbishBin final : public YX::PoolBase {
 public:
  Vok_RubbishBin() { IsSole = false; }
  platform::Ref<platform::SkeletonAnimation> Anim;
  // Drawn in the node's highlight circle.
  platform::AssetRef<platform::Sprite> CircleSpr;

  template <class V>
  void Fields(V& v) {
    YX::PoolBase::Fields(v);
    v("Anim", Anim);
    v("CircleSpr", CircleSpr);
  }
};
