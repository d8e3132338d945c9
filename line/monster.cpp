/*
 * Moves a level's monsters towards figures and picks the look of the fight animation. A monster
 * stays idle until StartMove; from then on each Update either takes one step towards its target or
 * searches for a new one. Both classes are pooled, so Initialize has to undo whatever the previous
 * use left behind.
 */
#include "line/monster.h"

#include "platform/core/layers.h"
#include "platform/core/time.h"
#include "platform/physics/physics_2d.h"
#include "framework/music_util.h"
#include "framework/pool_mgr.h"
#include "line/mgr.h"
#include "line/player.h"
#include "line/rules.h"

PLATFORM_REGISTER_COMPONENT(Zel_Monster);
PLATFORM_REGISTER_COMPONENT(Zel_FightAnim);

void Zel_Monster::Initialize() {
  _isMove = false;
  _target = nullptr;
  _player = nullptr;
  _playerLayer = platform::Layers::GetMask({"Line"});
  // The art must already hang below the level's monster object here, because that parent is what
  // Update moves. Without a parent the monster stays still.
  _move = GetObject()->Parent();
  GetObject()->SetLocalPosition({});
  GetObject()->SetLocalScale({0.5f, 0.5f, 0.5f});
}

void Zel_Monster::EnqueueSelf() {
  _isMove = false;
  _target = nullptr;
  _player = nullptr;
  YX::PoolMgr::EnqueueDetached<Zel_Monster>(this);
}

void Zel_Monster::Update() {
  platform::Object* mover = _move.Get();
  if (!_isMove || !mover) return;
  if (platform::Object* target = _target.Get()) {
    const platform::Vec3 d = target->Position() - mover->Position();
    const float length = d.Length();
    // Standing exactly on the target gives a length of 0; the zero direction avoids dividing by
    // it.
    const platform::Vec3 dir = length > 1e-5f ? d / length : platform::Vec3{};
    mover->SetPosition(mover->Position() + dir * (platform::Time::deltaTime * kSpeed));
    // Checked after the step, so the frame that sees the figure arrived still moves the monster;
    // the search starts again in the next Update. A target without a Zel_Player is dropped after
    // one step.
    const Zel_Player* player = _player.Get();
    if (!player || player->GetIsMoveFinish()) {
      _target = nullptr;
      _player = nullptr;
    }
    return;
  }
  const platform::Vec3 at = mover->Position();
  // With a zero direction the circle does not travel, so this finds a figure within 4 units of the
  // mover.
  const platform::RaycastHit2D hit =
      platform::Physics2D::CircleCast({at.x, at.y}, kSearchRadius, {}, 1.0f, _playerLayer);
  if (!hit) return;
  platform::Object* found = hit.collider->GetObject();
  // The collider may sit on a child of the figure; the figure is the object that carries Zel_Player.
  Zel_Player* player = found->GetComponentInParent<Zel_Player>();
  _target = player ? player->GetObject() : found;
  _player = player;
}

void Zel_FightAnim::Initialize() {
  YX::MusicUtil::Instance()->PlayEffectMusic("Combat", false, false);
  if (Rigs.empty()) return;
  const int slot =
      Zel_Rules::SkinSlot(Zel_Mgr::Instance()->Info.SkinIndex, static_cast<int>(Rigs.size()), "Zel_FightAnim.Rigs");
  // Every rig is set, not just the chosen one, because a reused object may still show the skin of
  // an earlier fight.
  for (int i = 0; i < static_cast<int>(Rigs.size()); ++i)
    if (auto* rig = Rigs[i].Get()) rig->GetObject()->SetActive(i == slot);
}

void Zel_FightAnim::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached<Zel_FightAnim>(this);
}
