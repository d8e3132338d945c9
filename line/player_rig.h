// The pooled figure art the level scan hangs under each figure: Zel_Male (one skeleton, skinned by name) and
// Zel_Female (one skeleton per skin, one shown). A figure animates whatever GetRig returns. Each returns to its
// pool by detaching from its figure first, so a level taken down never takes pooled art with it.
#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/skeleton/skeleton_animation.h"
#include "framework/pool_base.h"

class Zel_PlayerRig : public YX::PoolBase {
 public:
  // The skeleton to animate; null when the template lacks it.
  virtual platform::SkeletonAnimation* GetRig() = 0;
  // Uniform local scale.
  virtual void SetScale(float value);

  template <class V>
  void Fields(V& v) {
    YX::PoolBase::Fields(v);
  }

 protected:
  Zel_PlayerRig() { IsSole = false; }
};

class Zel_Male final : public Zel_PlayerRig {
 public:
  platform::Ref<platform::SkeletonAnimation> Rigs;

  template <class V>
  void Fields(V& v) {
    Zel_PlayerRig::Fields(v);
    v("Rigs", Rigs);
  }
  platform::SkeletonAnimation* GetRig() override { return Rigs.Get(); }
  // Local position zero, local scale 0.5.
  void Initialize() override;
  void EnqueueSelf() override;
};

class Zel_Female final : public Zel_PlayerRig {
 public:
  // One skeleton per skin the shop can select.
  std::vector<platform::Ref<platform::SkeletonAnimation>> Rigs;

  template <class V>
  void Fields(V& v) {
    Zel_PlayerRig::Fields(v);
    v("Rigs", Rigs);
  }
  // The skeleton of the skin shown; null when the template has none.
  platform::SkeletonAnimation* GetRig() override;
  // Local position zero; the scale is left as it is.
  void Initialize() override;
  void EnqueueSelf() override;
  // Shows only skeleton `i` of Rigs. An index past the list shows the nearest entry (one warning).
  void SetSkinIndex(int i);
  int SkinIndex() const { return _index; }

 private:
  int _index = 0;
};
