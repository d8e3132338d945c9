/*
 * Readies pooled destination art in Initialize and hands it back in EnqueueSelf. House and cave
 * take their sprite from the skin index in the manager's saved record. It is read at each
 * Initialize, so a reused piece follows a changed skin, while the circus is only placed.
 */
#include "line/destination.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "framework/pool_mgr.h"
#include "line/mgr.h"
#include "line/rules.h"

PLATFORM_REGISTER_COMPONENT(Zel_House);
PLATFORM_REGISTER_COMPONENT(Zel_Cave);
PLATFORM_REGISTER_COMPONENT(Zel_Circus);

namespace {

// Local values put the art exactly on its parent, whatever offset or scale an earlier use left.
void Place(platform::Object* obj) {
  obj->SetLocalPosition({});
  obj->SetLocalScale({1, 1, 1});
}

void ShowSkin(platform::SpriteRenderer* renderer, const std::vector<platform::AssetRef<platform::Sprite>>& sprites,
              const char* what, const platform::Object* owner) {
  if (!renderer) {
    platform::Debug::LogError(owner->Path() + ": " + what + " has no sprite renderer to show the skin on");
    return;
  }
  // Leaving here also keeps the indexing below off an empty list.
  if (sprites.empty()) {
    platform::Debug::LogError(owner->Path() + ": " + what + " lists no sprites; the art keeps its own");
    return;
  }
  const int slot = Zel_Rules::SkinSlot(Zel_Mgr::Instance()->Info.SkinIndex, static_cast<int>(sprites.size()), what);
  renderer->sprite = sprites[slot];
}

}  // namespace

void Zel_House::Initialize() {
  Place(GetObject());
  ShowSkin(House.Get(), HouseSpr, "Zel_House.HouseSpr", GetObject());
}

void Zel_House::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached<Zel_House>(this);
}

void Zel_Cave::Initialize() {
  Place(GetObject());
  ShowSkin(Cave.Get(), CaveSpr, "Zel_Cave.CaveSpr", GetObject());
}

void Zel_Cave::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached<Zel_Cave>(this);
}

void Zel_Circus::Initialize() {
  Place(GetObject());
}

void Zel_Circus::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached<Zel_Circus>(this);
}
