// The extra-step marker the board hangs on every police figure while an extra step is pending. Pooled; it decides
// nothing.
#pragma once

#include "framework/pool_base.h"

class Vok_Fire final : public YX::PoolBase {
 public:
  Vok_Fire() { IsSole = false; }
  template <class V>
  void Fields(V& v) {
    YX::PoolBase::Fields(v);
  }
  // Local position zero, local scale 1.
  void Initialize() override;
  // Detach, then enter the pool.
  void EnqueueSelf() override;
};
