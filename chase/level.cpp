/*
 * Builds a playable board and runs its turns as a chain of callbacks. Move gives the selected
 * police figure a callback, OnPoliceArrived counts the step down and starts the thief, and the
 * thief's callback ends in SetDelBase, which closes the game or opens the next turn. _stepNum,
 * _opponentsTurn and _keepExtraStep carry the turn between these callbacks, while _obstaclePos
 * holds the closed edges that the move rules read. Start sets _built last, and GetMovePos,
 * SetObstacle and CanReplay test it before they rely on the board.
 */
#include "chase/level.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "chase/fire.h"
#include "chase/girl.h"
#include "chase/guide.h"
#include "chase/level_layout.h"
#include "chase/line.h"
#include "chase/lose_menu.h"
#include "chase/mgr.h"
#include "chase/player_rig.h"
#include "chase/police.h"
#include "chase/pos.h"
#include "chase/rubbish_bin.h"
#include "chase/rules.h"
#include "chase/thief.h"
#include "chase/win_menu.h"
#include "framework/pool_mgr.h"
#include "framework/view_mgr.h"
#include "services/report_manager.h"

PLATFORM_REGISTER_COMPONENT(Vok_Level);

namespace {
// TypesAt returns a reference, so its empty answer needs a list that outlives the call.
const std::vector<PlayerType> kNoTypes;

// EnqueueSelf must not add or remove entries of `list` while this loop walks it. Clearing
// afterwards keeps an item from being returned twice.
template <class T>
void ReturnAll(std::vector<platform::Ref<T>>& list) {
  for (auto& item : list)
    if (T* t = item.Get()) t->EnqueueSelf();
  list.clear();
}
}  // namespace

// [SECTION] building

void Vok_Level::Start() {
  if (!levelData) {
    platform::Debug::LogError(GetObject()->Name() + ": the board has no level graph");
    return;
  }
  std::string error;
  const auto layout = Vok_LevelLayout::Read(*GetObject(), *levelData, error);
  if (!layout) {
    platform::Debug::LogError("level " + error);
    return;
  }
  for (const auto& node : layout->nodes) {
    auto* pos = node.object->AddComponent<Vok_Pos>();
    pos->Init(node.index, this);
    Pos[node.index] = pos;
  }
  // Figures come after the nodes because AddType needs the start node's entry in Pos.
  for (const auto& figure : layout->figures) {
    platform::Object* obj = figure.object;
    Pos[figure.node]->AddType(figure.type);
    switch (figure.type) {
      case PlayerType::Police: {
        auto* police = obj->AddComponent<Vok_Police>();
        police->Level = this;
        police->Type = PlayerType::Police;
        Polices.emplace_back(police);
        if (auto* male = YX::PoolMgr::GetPoolPre<Vok_Male>(obj, true)) {
          male->SetScale(0.3f);
          Males.emplace_back(male);
        }
        break;
      }
      case PlayerType::Thief: {
        auto* thief = obj->AddComponent<Vok_Thief>();
        thief->Level = this;
        thief->Type = PlayerType::Thief;
        _thief = thief;
        if (auto* duck = YX::PoolMgr::GetPoolPre<Vok_Duck>(obj, true)) {
          duck->SetScale(1);
          Ducks.emplace_back(duck);
        }
        break;
      }
      // The layout yields just police, thieves and girls, so this branch is the girl. As with the
      // thief, a later one replaces an earlier one in the turn logic.
      default: {
        auto* girl = obj->AddComponent<Vok_Girl>();
        girl->Level = this;
        girl->Type = PlayerType::Girl;
        _girl = girl;
        if (auto* female = YX::PoolMgr::GetPoolPre<Vok_Female>(obj, true)) {
          female->SetSkinIndex(Vok_Mgr::Instance()->Info.SkinIndex);
          female->SetScale(0.3f);
          Females.emplace_back(female);
        }
        break;
      }
    }
  }
  // With numberNodeCanExit 2 the exits are nodes 0 and 1. The lookups need no check, because Read
  // fails unless every graph node has its object.
  for (int32_t key = 0; key < levelData->numberNodeCanExit; ++key) {
    Pos[key]->IsExit = true;
    ExitPos.push_back(Pos[key]);
    AddExitRing(*Pos[key]->GetObject());
  }
  _built = true;
  SetStepNum(1);
  if (Vok_Guide::Wanted(*this)) GetObject()->AddComponent<Vok_Guide>();
}

// A red ring drawn above the figures, so an exit still reads as one while a figure stands on it.
void Vok_Level::AddExitRing(platform::Object& node) {
  auto* sprite = platform::Assets::Load<platform::Sprite>(kExitRingSprite);
  if (!sprite) return;  // the load logged which file is wrong
  platform::Object* ring = platform::Object::Create(std::string(kExitRingName), &node);
  auto* drawer = ring->AddComponent<platform::SpriteRenderer>();
  drawer->sprite = platform::AssetRef<platform::Sprite>(sprite);
  drawer->sortingOrder = kExitRingOrder;
}

// [SECTION] the board as the rules see it

const std::vector<PlayerType>& Vok_Level::TypesAt(int32_t index) const {
  auto it = Pos.find(index);
  const Vok_Pos* pos = it == Pos.end() ? nullptr : it->second.Get();
  return pos ? pos->Types : kNoTypes;
}

bool Vok_Level::HasNode(int32_t index) const {
  // False for an unknown index and for a node that is gone. Ask this before Pos[index], which
  // would insert an empty entry.
  auto it = Pos.find(index);
  return it != Pos.end() && it->second;
}

bool Vok_Level::IsGrass(int32_t index) const {
  return std::find(Grass.begin(), Grass.end(), index) != Grass.end();
}

Vok_Thief* Vok_Level::GetThief() const {
  return _thief.Get();
}
Vok_Girl* Vok_Level::GetGirl() const {
  return _girl.Get();
}
Vok_Police* Vok_Level::GetPlayer() const {
  return _player.Get();
}
Vok_Police* Vok_Level::GetOldPlayer() const {
  return _oldPlayer.Get();
}

// [SECTION] routes and moves

std::vector<int32_t> Vok_Level::GetMovePos(int32_t index, PlayerType type) const {
  std::vector<int32_t> out;
  GetMovePos(index, type, out);
  return out;
}

void Vok_Level::GetMovePos(int32_t index, PlayerType type, std::vector<int32_t>& out) const {
  out.clear();
  // _built is tested first because levelData may be null on a board that failed to build.
  if (_built && levelData->IsNode(index)) Vok_Rules::AppendMovePos(*this, index, type, out);
}

std::vector<int32_t> Vok_Level::GetPath(int32_t index, PlayerType type) {
  std::vector<int32_t> moves = GetMovePos(index, type);
  for (auto& [key, pos] : Pos)
    if (Vok_Pos* p = pos.Get()) p->SetIsOnClick(std::find(moves.begin(), moves.end(), key) != moves.end());
  return moves;
}

void Vok_Level::ClosePosTips() {
  for (auto& [key, pos] : Pos)
    if (Vok_Pos* p = pos.Get()) p->SetIsOnClick(false);
}

void Vok_Level::SetPlayer(Vok_Police* player) {
  _player = player;
}

void Vok_Level::SetPoliceOnClick(bool on) {
  for (auto& police : Polices)
    if (Vok_Police* p = police.Get()) p->IsOnClick = on;
}

void Vok_Level::Move(int32_t index) {
  Vok_Police* player = _player.Get();
  if (!player) {
    platform::Debug::LogWarning("Vok_Level.Move: no police figure is selected");
    return;
  }
  if (Vok_Guide* guide = GetComponent<Vok_Guide>()) guide->Done();
  ClosePosTips();
  // IsOnClick stays off until OnPoliceArrived finds a step left or SetDelBase ends the turn.
  SetPoliceOnClick(false);
  _oldPlayer = player;
  player->Move(index, [this] { OnPoliceArrived(); });
}

// With two steps, the first arrival leaves 1 and unlocks the police for another move; the second
// leaves 0 and starts the opponents.
void Vok_Level::OnPoliceArrived() {
  --_stepNum;
  if (_stepNum > 0) {
    SetPoliceOnClick(true);
    return;
  }
  // Set before AutoMove, because its callback clears the flag through SetDelBase. Without a thief
  // that callback would not come, so the flag stays false.
  _opponentsTurn = _thief.Get() != nullptr;
  if (Vok_Thief* thief = _thief.Get()) thief->AutoMove([this](int32_t& node) { SetDelBase(node); });
  if (Vok_Girl* girl = _girl.Get()) girl->AutoMove();
}

// [SECTION] turn end and steps

void Vok_Level::SetDelBase(int32_t& index) {
  _opponentsTurn = false;
  // Read and cleared before the outcome is known, so a kept step does not outlive this turn end,
  // even when the level is won or lost.
  const bool keepExtraStep = std::exchange(_keepExtraStep, false);
  // This also takes off the markers AddStep hung during the opponents' turn. A kept step hangs a
  // new set below, so the two sets do not pile up.
  SetStepNum(1);
  SetPoliceOnClick(true);
  // A barrier that runs out removes itself from this list only in the next frame, so the walk stays valid.
  for (std::size_t i = 0; i < _obstacleLine.size(); ++i)
    if (Vok_Line* line = _obstacleLine[i].Get()) line->ReducedTurn();
  const auto level = [] { return std::to_string(Vok_Mgr::Instance()->GetLevel()); };
  if (index == -1) {
    platform::Debug::Log("胜利！！！！");
    _over = true;
    YX::ViewMgr::ShowViewPage<Vok_WinMenu>();
    Max::Analytics::ReportManager::GameEnd("0", level(), 1);
  } else if (HasNode(index) && Pos[index]->IsExit) {
    platform::Debug::Log("失败！！！！");
    _over = true;
    YX::ViewMgr::ShowViewPage<Vok_LoseMenu>();
    Max::Analytics::ReportManager::GameEnd("0", level(), 0);
  } else if (keepExtraStep) {
    SetStepNum(2);
  }
}

bool Vok_Level::AddStep() {
  const Vok_Thief* thief = _thief.Get();
  // IsCaught covers the time between the catch and SetDelBase(-1), when _over is not set yet.
  if (_over || (thief && thief->IsCaught())) return false;
  if (_opponentsTurn) {
    // Bought while the thief walks: the markers show now, and the steps wait for the turn that follows.
    _keepExtraStep = true;
    AddFires();
    return true;
  }
  SetStepNum(2);
  return true;
}

void Vok_Level::AddFires() {
  for (auto& police : Polices)
    if (Vok_Police* p = police.Get())
      if (auto* fire = YX::PoolMgr::GetPoolPre<Vok_Fire>(p->GetObject(), true)) Fires.emplace_back(fire);
}

void Vok_Level::SetStepNum(int32_t value) {
  if (value > 1) {
    AddFires();
  } else {
    ReturnAll(Fires);
  }
  _stepNum = value;
}

// [SECTION] barriers

void Vok_Level::Obstacle(std::function<void()> del) {
  obstacleDel = std::move(del);
  for (auto& [key, pos] : Pos)
    if (Vok_Pos* p = pos.Get()) p->SetObstacle(1, true);
}

void Vok_Level::SetObstacle(int32_t index, int32_t step) {
  if (!_built || !levelData->IsNode(index)) return;
  if (step == 1) {
    _startObstaclePos = index;
    const auto& links = levelData->noteData[index].listNoteConnect;
    for (auto& [key, pos] : Pos)
      if (Vok_Pos* p = pos.Get()) p->SetObstacle(2, std::find(links.begin(), links.end(), key) != links.end());
    if (Vok_Pos* start = Pos[index].Get()) start->MarkObstacleStart();
    return;
  }
  // The edge is closed from both ends: a barrier between 3 and 7 stores 7 under 3 and 3 under 7,
  // so a lookup from either node finds it.
  _obstaclePos[_startObstaclePos].push_back(index);
  _obstaclePos[index].push_back(_startObstaclePos);
  ClosePosTips();
  if (auto* line = YX::PoolMgr::GetPoolPre<Vok_Line>(nullptr, true)) {
    line->Level = this;
    _obstacleLine.emplace_back(line);
    line->SetPos(_startObstaclePos, index);
  }
  if (obstacleDel) {
    // Moved out and cleared before the call, so the callback may start a new placement without
    // having its new obstacleDel wiped afterwards.
    auto del = std::move(obstacleDel);
    obstacleDel = nullptr;
    del();
  }
}

void Vok_Level::CancelObstacle() {
  obstacleDel = nullptr;
  ClosePosTips();
}

// Drops one entry per direction, so an edge closed by two barriers stays closed until both are
// removed. The list entry waits a frame because SetDelBase may be walking _obstacleLine: erasing
// now would shift the next barrier into the current slot and skip its countdown.
void Vok_Level::RemoveLine(int32_t key, int32_t value, Vok_Line* line) {
  auto dropFirst = [this](int32_t from, int32_t to) {
    auto it = _obstaclePos.find(from);
    if (it == _obstaclePos.end()) return;
    auto& list = it->second;
    if (auto at = std::find(list.begin(), list.end(), to); at != list.end()) list.erase(at);
  };
  dropFirst(key, value);
  dropFirst(value, key);
  StartRoutine(DropLineNextFrame(line));
}

platform::Routine Vok_Level::DropLineNextFrame(platform::Ref<Vok_Line> line) {
  co_await platform::NextFrame();
  if (auto it = std::find(_obstacleLine.begin(), _obstacleLine.end(), line); it != _obstacleLine.end())
    _obstacleLine.erase(it);
}

void Vok_Level::ClearLine() {
  // Returning a barrier to its pool does not reopen its edge, so the closed edges are dropped
  // here.
  _obstaclePos.clear();
  ReturnAll(_obstacleLine);
}

// [SECTION] undo and teardown

void Vok_Level::Replay() {
  Vok_Police* last = _oldPlayer.Get();
  if (!last) return;
  ClosePosTips();
  SetPoliceOnClick(false);
  last->ReplayPos(nullptr);
  if (Vok_Girl* girl = _girl.Get()) girl->ReplayPos(nullptr);
  // The thief's walk back carries this callback, so the turn reopens when that walk ends; the
  // police and girl get no callback. Without a thief it reopens at once.
  auto done = [this] {
    SetStepNum(1);
    SetPoliceOnClick(true);
  };
  if (Vok_Thief* thief = _thief.Get())
    thief->ReplayPos(done);
  else
    done();
}

bool Vok_Level::AnyFigureWalking() const {
  const auto walking = [](const Vok_Player* p) { return p && p->IsWalking(); };
  if (walking(_thief.Get()) || walking(_girl.Get())) return true;
  return std::any_of(Polices.begin(), Polices.end(), [&](const auto& p) { return walking(p.Get()); });
}

bool Vok_Level::CanReplay() const {
  return _built && !_over && !_opponentsTurn && !AnyFigureWalking();
}

void Vok_Level::DesSelf() {
  // The pooled visuals leave before the level object is hidden and destroyed, so their pools can
  // hand them out again.
  ReturnAll(Males);
  ReturnAll(Females);
  ReturnAll(Ducks);
  GetObject()->SetActive(false);
  ClearLine();
  platform::Destroy(GetObject(), kDestroySeconds);
}
