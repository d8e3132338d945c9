/*
 * Resets, pools and skins the figure art. Initialize puts the art back at its parent's origin, and
 * EnqueueSelf hands it over under its concrete type.
 */
#include "line/player_rig.h"

#include "platform/core/object.h"
#include "framework/pool_mgr.h"
#include "line/rules.h"

PLATFORM_REGISTER_COMPONENT(Zel_Male);
PLATFORM_REGISTER_COMPONENT(Zel_Female);

void Zel_PlayerRig::SetScale(float value) {
  GetObject()->SetLocalScale({value, value, value});
}

void Zel_Male::Initialize() {
  GetObject()->SetLocalPosition({});
  SetScale(0.5f);
}

void Zel_Male::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached<Zel_Male>(this);
}

void Zel_Female::Initialize() {
  GetObject()->SetLocalPosition({});
}

void Zel_Female::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached<Zel_Female>(this);
}

platform::SkeletonAnimation* Zel_Female::GetRig() {
  // With an empty Rigs, SkinSlot still yields 0, so this bound check is what turns that into null.
  if (_index < 0 || _index >= static_cast<int>(Rigs.size())) return nullptr;
  return Rigs[_index].Get();
}

void Zel_Female::SetSkinIndex(int i) {
  _index = Zel_Rules::SkinSlot(i, static_cast<int>(Rigs.size()), "Zel_Female.Rigs");
  // Empty entries are skipped, so choosing one hides the others and shows nothing.
  for (int k = 0; k < static_cast<int>(Rigs.size()); ++k)
    if (auto* rig = Rigs[k].Get()) rig->GetObject()->SetActive(k == _index);
}
