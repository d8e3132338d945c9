/*
 * Runs the base class's Finish before the coin goes back to its pool.
 */
#include "chase/coin.h"

#include "platform/core/object.h"
#include "framework/pool_mgr.h"

PLATFORM_REGISTER_COMPONENT(Vok_Coin);

void Vok_Coin::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached<Vok_Coin>(this);
}

void Vok_Coin::Finish() {
  YX::CoinChipAnim::Finish();
  EnqueueSelf();
}
