// Pooled art of the level's monsters, and their hunt: once every line is finished a monster looks for a walking
// figure within 4 units, then chases it at 2 units a second until it arrives (then it looks again). The level's
// monster object moves and kills (it is tagged "Trap" and carries the 2 x 2 box the scan gives it); the art
// itself only rides along. Zel_FightAnim: the pooled fight shown where two figures met.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/skeleton/skeleton_animation.h"
#include "framework/pool_base.h"

class Zel_Player;

class Zel_Monster final : public YX::PoolBase {
 public:
  static constexpr float kSearchRadius = 4.0f;
  static constexpr float kSpeed = 2.0f;

  Zel_Monster() { IsSole = false; }
  template <class V>
  void Fields(V& v) {
    YX::PoolBase::Fields(v);
  }

  // Not hunting; the figures' layer; the parent is what moves; local position zero, scale 0.5.
  void Initialize() override;
  void EnqueueSelf() override;
  void Update() override;
  // Starts the hunt.
  void StartMove() { _isMove = true; }
  bool IsMoving() const { return _isMove; }
  platform::Object* Target() const { return _target.Get(); }

 private:
  friend class Zel_Level;
  platform::Ref<platform::Object> _target;
  platform::Ref<platform::Object> _move;
  uint32_t _playerLayer = 0;
  bool _isMove = false;
  platform::Ref<Zel_Player> _player;
};

class Zel_FightAnim final : public YX::PoolBase {
 public:
  // One fight skeleton per skin.
  std::vector<platform::Ref<platform::SkeletonAnimation>> Rigs;

  Zel_FightAnim() { IsSole = false; }
  template <class V>
  void Fields(V& v) {
    YX::PoolBase::Fields(v);
    v("Rigs", Rigs);
  }

  // "Combat"; only the skeleton of the chosen skin shown (an index past Rigs shows the nearest, one warning).
  void Initialize() override;
  void EnqueueSelf() override;
};
