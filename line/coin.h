// The line game's coin for coin flights (pool "Zel_Coin"): a coin chip that goes back to its pool when it lands.
#pragma once

#include "framework/coin_chip_anim.h"

class Zel_Coin final : public YX::CoinChipAnim {
 public:
  template <class V>
  void Fields(V& v) {
    YX::CoinChipAnim::Fields(v);
  }
  // Detach, then enter the pool.
  void EnqueueSelf() override;

 protected:
  void Finish() override;
};
