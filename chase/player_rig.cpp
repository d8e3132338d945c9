/*
 * Places the three pooled visuals, returns them to their pool, and lets Vok_Female switch
 * skeletons by skin. SetSkinIndex stores the index that GetRig reads, and a figure takes its
 * skeleton once in Start, so the skin has to be set before that.
 */
#include "chase/player_rig.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "framework/pool_mgr.h"

PLATFORM_REGISTER_COMPONENT(Vok_Male);
PLATFORM_REGISTER_COMPONENT(Vok_Duck);
PLATFORM_REGISTER_COMPONENT(Vok_Female);

void Vok_PlayerRig::SetScale(float value) {
  GetObject()->SetLocalScale({value, value, value});
}

void Vok_Male::Initialize() {
  GetObject()->SetLocalPosition({});
  // The other two visuals leave their scale untouched.
  SetScale(0.5f);
}
void Vok_Male::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached(this);
}

void Vok_Duck::Initialize() {
  GetObject()->SetLocalPosition({});
}
void Vok_Duck::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached(this);
}

void Vok_Female::Initialize() {
  GetObject()->SetLocalPosition({});
}
void Vok_Female::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached(this);
}

platform::SkeletonAnimation* Vok_Female::GetRig() {
  // An empty entry within the range also yields null, but without the log line.
  if (_index >= 0 && _index < static_cast<int>(Rigs.size())) return Rigs[_index].Get();
  platform::Debug::LogError("Vok_Female: no skeleton for skin " + std::to_string(_index) + " (" +
                            std::to_string(Rigs.size()) + " in the template)");
  return nullptr;
}

void Vok_Female::SetSkinIndex(int index) {
  // Stored even when out of range: with 3 skeletons, index 3 hides them all, is logged, and makes
  // GetRig return null.
  _index = index;
  for (int i = 0; i < static_cast<int>(Rigs.size()); ++i)
    if (auto* rig = Rigs[i].Get()) rig->GetObject()->SetActive(i == index);
  if (index < 0 || index >= static_cast<int>(Rigs.size()))
    platform::Debug::LogError("Vok_Female: no skeleton for skin " + std::to_string(index) + " (" +
                              std::to_string(Rigs.size()) + " in the template)");
}
