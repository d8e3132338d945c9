/*
 * Keeps one board node's occupants and its touch state. Init sorts the node into plain, bin or
 * grass; AddType and RemoveType then keep the occupants and the free flag in step. SetIsOnClick,
 * SetObstacle and MarkObstacleStart set what a touch means, and OnPointerDown passes the touch to
 * the board by that state.
 */
#include "chase/pos.h"

#include <algorithm>
#include <utility>

#include "platform/core/object.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "chase/grass.h"
#include "chase/level.h"
#include "chase/rubbish_bin.h"
#include "framework/music_util.h"
#include "framework/pool_mgr.h"

PLATFORM_REGISTER_COMPONENT(Vok_Pos);

void Vok_Pos::Init(int32_t index, Vok_Level* level) {
  _index = index;
  Level = level;
  platform::Object* node = GetObject();
  _circle = node->GetChild(0);
  // Taken before any start mark can tint the circle; read later, it could keep the mark's colour
  // for good.
  if (platform::Object* circle = _circle.Get())
    if (auto* drawer = circle->GetComponent<platform::SpriteRenderer>()) _circleColor = drawer->color;
  ShowCircle(false);
  if (!node->GetComponent<platform::MeshRenderer>()) return;
  // Init is for one run per node object: the touch area added here would make a second run take
  // this bin for grass.
  if (!node->GetComponent<platform::Collider2D>()) {
    node->AddComponent<platform::CircleCollider2D>()->radius = 0.4f;
    // The bin is itself an occupant, so the node does not count as free, and once a figure joins
    // it ContainsType is false for both.
    AddType(PlayerType::RubbishBin);
    if (auto* bin = YX::PoolMgr::GetPoolPre<Vok_RubbishBin>(node, true)) {
      bin->GetObject()->SetLocalPosition({});
      RubbishBin = bin;
      if (platform::Object* circle = _circle.Get()) {
        auto* drawer = circle->GetComponent<platform::SpriteRenderer>();
        if (!drawer) drawer = circle->AddComponent<platform::SpriteRenderer>();
        drawer->sprite = bin->CircleSpr;
      }
    }
    return;
  }
  level->Grass.push_back(index);
  if (auto* grass = YX::PoolMgr::GetPoolPre<Vok_Grass>(node, true)) grass->GetObject()->SetLocalPosition({});
}

void Vok_Pos::AddType(PlayerType type) {
  Types.push_back(type);
  _isPass = false;
}

void Vok_Pos::RemoveType(PlayerType type) {
  if (auto it = std::find(Types.begin(), Types.end(), type); it != Types.end()) Types.erase(it);
  // With two equal entries, removing one leaves the node occupied; it is free again only after the
  // last entry goes.
  if (Types.empty()) _isPass = true;
}

bool Vok_Pos::ContainsType(PlayerType type) const {
  return Types.size() == 1 && Types.front() == type;
}

void Vok_Pos::ShowCircle(bool show) {
  if (platform::Object* circle = _circle.Get()) circle->SetActive(show);
}

void Vok_Pos::SetCircleColor(const platform::Color& color) {
  if (platform::Object* circle = _circle.Get())
    if (auto* drawer = circle->GetComponent<platform::SpriteRenderer>()) drawer->color = color;
}

void Vok_Pos::MarkObstacleStart() {
  _isObstacleStart = true;
  _isOnClick = false;
  SetCircleColor(kStartMarkColor);
  ShowCircle(true);
}

void Vok_Pos::SetIsOnClick(bool isOnClick) {
  // The mark's colour must go with the mark, or the next highlight would show in it.
  if (std::exchange(_isObstacleStart, false)) SetCircleColor(_circleColor);
  _isOnClick = isOnClick;
  _isMove = true;
  ShowCircle(isOnClick);
}

void Vok_Pos::SetObstacle(int32_t step, bool isOnClick) {
  if (std::exchange(_isObstacleStart, false)) SetCircleColor(_circleColor);
  _obstacleStep = step;
  _isMove = false;
  _isOnClick = isOnClick;
  ShowCircle(isOnClick);
}

void Vok_Pos::OnPointerDown() {
  // Tested first because MarkObstacleStart clears _isOnClick, so the check below would swallow the
  // touch that cancels.
  if (_isObstacleStart) {
    // The chosen first end touched again: the barrier is given up, and its callback never runs.
    if (Vok_Level* level = Level.Get()) level->CancelObstacle();
    return;
  }
  if (!_isOnClick) return;
  if (Vok_Level* level = Level.Get()) {
    if (_isMove)
      level->Move(_index);
    else
      level->SetObstacle(_index, _obstacleStep);
  }
  YX::MusicUtil::Instance()->PlayEffectMusic("Hardfall", false, false);
}
