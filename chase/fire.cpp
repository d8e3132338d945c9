/*
 * Clears the offset and scale a reused marker may still carry, both relative to its parent.
 */
#include "chase/fire.h"

#include "platform/core/object.h"
#include "framework/pool_mgr.h"

PLATFORM_REGISTER_COMPONENT(Vok_Fire);

void Vok_Fire::Initialize() {
  GetObject()->SetLocalPosition({});
  GetObject()->SetLocalScale(platform::Vec3::One());
}

void Vok_Fire::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached<Vok_Fire>(this);
}
