/*
 * Turns pooled objects live; IsCreate changes before PoolAwake runs, so a SetIsCreate(true) on an
 * already woken object does nothing.
 */
#include "framework/pool_base.h"

#include "platform/core/object.h"
#include "framework/pool_mgr.h"

namespace YX {

void PoolBase::Awake() {
  if (IsCreate || !IsSole) return;
  IsCreate = true;
  PoolAwake();
  PoolMgr::SetPoolPre(TypeName(), this);
}

void PoolBase::Des() {
  GetObject()->SetActive(false);
}

void PoolBase::SetIsCreate(bool b) {
  if (b == IsCreate) return;
  IsCreate = b;
  PoolAwake();
}

}  // namespace YX
