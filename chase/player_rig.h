// The pooled skeletal visuals the board hangs on its figures: Vok_Male on police, Vok_Duck on the thief,
// Vok_Female (one skeleton per skin) on the girl. A figure animates whatever GetRig returns. Each returns to its
// pool by detaching from its figure first, so a torn-down level never takes a pooled visual with it.
#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/skeleton/skeleton_animation.h"
#include "framework/pool_base.h"

class Vok_PlayerRig : public YX::PoolBase {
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
  Vok_PlayerRig() { IsSole = false; }
};

class Vok_Male final : public Vok_PlayerRig {
 public:
  platform::Ref<platform::SkeletonAnimation> Rigs;

  template <class V>
  void Fields(V& v) {
    Vok_PlayerRig::Fields(v);
    v("Rigs", Rigs);
  }
  platform::SkeletonAnimation* GetRig() override { return Rigs.Get(); }
  // Local position zero, local scale 0.5.
  void Initialize() override;
  void EnqueueSelf() override;
};

class Vok_Duck final : public Vok_PlayerRig {
 public:
  platform::Ref<platform::SkeletonAnimation> Rigs;

  template <class V>
  void Fields(V& v) {
    Vok_PlayerRig::Fields(v);
    v("Rigs", Rigs);
  }
  platform::SkeletonAnimation* GetRig() override { return Rigs.Get(); }
  void Initialize() override;
  void EnqueueSelf() override;

 private:
  int _index = 0;  // kept with the figure's data; nothing reads it
};

class Vok_Female final : public Vok_PlayerRig {
 public:
  // One skeleton per skin the shop can select.
  std::vector<platform::Ref<platform::SkeletonAnimation>> Rigs;

  template <class V>
  void Fields(V& v) {
    Vok_PlayerRig::Fields(v);
    v("Rigs", Rigs);
  }
  // The skeleton of the skin shown; null (logged) when the template has no skeleton for it.
  platform::SkeletonAnimation* GetRig() override;
  void Initialize() override;
  void EnqueueSelf() override;
  // Shows only skeleton `index` of Rigs.
  void SetSkinIndex(int index);
  int SkinIndex() const { return _index; }

 private:
  int _index = 0;
};
