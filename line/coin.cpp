/*
 * Runs the base class's finish before pooling the coin, and pools it detached.
 */
#include "line/coin.h"

#include "platform/core/object.h"
#include "framework/pool_mgr.h"

PLATFORM_REGISTER_COMPONENT(Zel_Coin);

void Zel_Coin::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached<Zel_Coin>(this);
}

void Zel_Coin::Finish() {
  YX::CoinChipAnim::Finish();
  EnqueueSelf();
}
