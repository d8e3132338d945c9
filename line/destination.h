// The pooled art of the destinations, hung by the level scan under each destination in place of its placeholder:
// Zel_House (male), Zel_Cave (female), each showing the sprite of the chosen skin, and Zel_Circus (shared). Each
// detaches from its destination before it goes back to its pool.
#pragma once

#include <vector>

#include "platform/core/asset.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "framework/pool_base.h"

class Zel_House final : public YX::PoolBase {
 public:
  // One sprite per skin.
  std::vector<platform::AssetRef<platform::Sprite>> HouseSpr;
  platform::Ref<platform::SpriteRenderer> House;

  Zel_House() { IsSole = false; }
  template <class V>
  void Fields(V& v) {
    YX::PoolBase::Fields(v);
    v("HouseSpr", HouseSpr);
    v("House", House);
  }
  // Local position zero, scale 1, House shows the sprite of the chosen skin.
  void Initialize() override;
  void EnqueueSelf() override;
};

class Zel_Cave final : public YX::PoolBase {
 public:
  std::vector<platform::AssetRef<platform::Sprite>> CaveSpr;
  platform::Ref<platform::SpriteRenderer> Cave;

  Zel_Cave() { IsSole = false; }
  template <class V>
  void Fields(V& v) {
    YX::PoolBase::Fields(v);
    v("CaveSpr", CaveSpr);
    v("Cave", Cave);
  }
  void Initialize() override;
  void EnqueueSelf() override;
};

class Zel_Circus final : public YX::PoolBase {
 public:
  Zel_Circus() { IsSole = false; }
  template <class V>
  void Fields(V& v) {
    YX::PoolBase::Fields(v);
  }
  // Local position zero, scale 1.
  void Initialize() override;
  void EnqueueSelf() override;
};
