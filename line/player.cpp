#include "line/player.h"

#include "platform/core/debug.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/animator.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/tween/tween.h"
#include "framework/game_tool.h"
#include "framework/music_util.h"
#include "line/level.h"
#include "line/mgr.h"
#include "line/player_rig.h"
#include "line/rules.h"

PLATFORM_REGISTER_COMPONENT(Zel_Player);

namespace {

platform::Vec2 Xy(platform::Vec3 p) {
  return {p.x, p.y};
}

void PlayEffect(const std::string& name) {
  YX::MusicUtil::Instance()->PlayEffectMusic(name, false, false);
}

// "Drawing1" or "Drawing2", "Walk1" or "Walk2", with equal chances.
std::string OneOfTwo(const char* stem) {
  return stem + std::to_string(platform::Random::Range(1, 3));
}

// The skin "0" + (index + 1). A skin the figure does not have falls back to the highest one below it that it
// has, with one warning, rather than to the figure's default look.
std::string MaleSkin(const platform::SkeletonAnimation* anim, int index) {
  std::string wanted = "0" + std::to_string(index + 1);
  const platform::SkeletonData* data = anim ? anim->skeletonDataAsset.Get() : nullptr;
  if (!data || data->FindSkin(wanted)) return wanted;
  for (int i = index - 1; i >= 0; --i) {
    std::string name = "0" + std::to_string(i + 1);
    if (data->FindSkin(name)) {
      std::string line = anim->GetObject()->Path();
      line += ": the figure has no skin \"" + wanted + "\" for skin " + std::to_string(index) + "; skin \"" + name +
              "\" is shown instead";
      platform::Debug::LogWarning(line);
      return name;
    }
  }
  return wanted;
}

}  // namespace

// [SECTION] set-up

void Zel_Player::Start() {
  platform::Object* obj = GetObject();
  _wallMask = platform::Layers::GetMask({kWallLayer});
  _destinationMask = platform::Layers::GetMask({kDestinationLayer});
  if (!_wallMask || !_destinationMask)
    platform::Debug::LogError(std::string("Zel_Player: the layer table (Settings/layers.json) lacks \"") +
                              (_wallMask ? kDestinationLayer : kWallLayer) +
                              "\"; lines cannot be refused by walls or finished at destinations");
  if (auto* line = obj->GetComponentInChildren<platform::LineRenderer>(true)) {
    line->sortingOrder = kLineSortingOrder;
    _line = line;
  } else {
    platform::Debug::LogError(obj->Path() + ": the figure has no LineRenderer below it; its line cannot be seen");
  }
  if (auto* rig = obj->GetComponentInChildren<Zel_PlayerRig>(true)) _anim = rig->GetRig();
  Zel_Mgr* mgr = Zel_Mgr::Instance();
  platform::LineRenderer* line = _line.Get();
  if (Gender == "Male") {
    if (line) {
      line->startColor = mgr->MaleLineStartColor;
      line->endColor = mgr->MaleLineEndColor;
    }
    YX::GameTool::SetRigSkin(_anim.Get(), MaleSkin(_anim.Get(), mgr->Info.SkinIndex));
  } else if (line) {
    line->startColor = mgr->FemaleLineStartColor;
    line->endColor = mgr->FemaleLineEndColor;
  }
  YX::GameTool::PlayRigAnimation(_anim.Get(), "stand", true);
}

std::vector<platform::Vec3> Zel_Player::AddLineRenderPos(const std::vector<platform::Vec3>& posList, int addNum) {
  return Zel_Rules::AddLineRenderPos(posList, addNum);
}

// [SECTION] drawing

void Zel_Player::ClearLine() {
  if (auto* line = _line.Get()) line->SetPositionCount(0);
}

void Zel_Player::Update() {
  if (platform::Input::GetMouseButtonDown(0)) Press();
  if (!_isMove) return;
  if (platform::Input::GetMouseButton(0)) {
    _time += platform::Time::deltaTime;
    if (_time >= kSampleSeconds) {
      _time = 0;
      Drag();
      if (!_isMouseUp) return;  // a refused sample: no release is looked at in this frame
    }
  }
  if (platform::Input::GetMouseButtonUp(0)) Release();
}

void Zel_Player::Press() {
  if (_isFinish) return;
  _posValue = platform::Input::PointerWorldPosition();
  if (!Zel_Rules::InPressArea(GetObject()->Position(), _posValue)) return;
  _isMove = true;
  if (auto* line = _line.Get()) line->SetPositions({_posValue});
  _oldPosValue = _posValue;
  if (_move) StopRoutine(_move);
  _move = 0;
  _pos.clear();
  PlayEffect(OneOfTwo("Drawing"));
}

void Zel_Player::Drag() {
  _posValue = platform::Input::PointerWorldPosition();
  _dis = platform::Vec3::Distance(_oldPosValue, _posValue);
  // Only walls can refuse a segment: tested on the wall layer alone, so a trigger in front of a wall (the
  // figure's own collider, where every line starts) never lets a line through it.
  const platform::RaycastHit2D wall =
      platform::Physics2D::Raycast(Xy(_oldPosValue), Xy(_posValue - _oldPosValue), _dis, _wallMask);
  if (wall) {
    _hit = wall;
    _isMouseUp = false;
    return;
  }
  _isMouseUp = true;
  platform::LineRenderer* line = _line.Get();
  const int count = line ? line->PositionCount() : 0;
  const platform::Vec3 last = count > 0 ? line->GetPosition(count - 1) : _oldPosValue;
  const Zel_Sample sample = Zel_Rules::Sample(last, count, _dis, _posValue);
  if (line)
    for (const platform::Vec3& v : sample.vertices) line->positions.push_back(v);
  if (sample.pathPoint) _pos.push_back(_posValue);
  _oldPosValue = _posValue;
}

void Zel_Player::Release() {
  // The destination under the last sample; other colliders there (figures, traps) do not hide it.
  _hit = _destinationMask ? platform::Physics2D::Raycast(Xy(_posValue), {}, 0, _destinationMask)
                          : platform::RaycastHit2D{};
  platform::Collider2D* hit = _hit.collider.Get();
  if (_isMouseUp && hit) {
    _isMove = false;
    _isFinish = true;
    if (Zel_Level* level = Level.Get()) level->LineFinish();
    platform::Object* destination = hit->GetObject();
    if (Zel_Rules::Accepts(destination->Name(), Gender)) {
      destination->SetName(Zel_Rules::kTaken);
      _isCorrect = true;
    }
    return;
  }
  _isMove = false;
  ClearLine();
}

// [SECTION] walking

void Zel_Player::StartMove() {
  _isMove = false;
  std::vector<platform::Vec3> points = Zel_Rules::WalkPoints(_pos, _line ? _line->positions : _pos);
  _move = StartRoutine(Walk(std::move(points)));
  YX::GameTool::PlayRigAnimation(_anim.Get(), "run", true);
  PlayEffect(OneOfTwo("Walk"));
}

platform::Routine Zel_Player::Walk(std::vector<platform::Vec3> points) {
  platform::Object* obj = GetObject();
  _isMoveFinish = false;
  if (!points.empty()) obj->SetPosition(points.front());
  const std::vector<float> durations = Zel_Rules::SegmentDurations(points);
  // Each stretch ends at its own time from the start of the walk rather than a duration after the last one
  // ended, so frame rounding never adds up: walks of many short stretches take their 2 s like any other, and
  // lines that cross in space meet in time. A stretch whose end is already past is walked through by the next.
  const double start = platform::Time::time;
  double end = start;
  for (std::size_t i = 1; i < points.size(); ++i) {
    end += durations[i - 1];
    const float remaining = static_cast<float>(end - platform::Time::time);
    if (remaining <= 0 && i + 1 < points.size()) continue;
    const float seconds = remaining > 0 ? remaining : 0;
    const float x = obj->Position().x;
    obj->SetLocalScale(x > points[i].x ? platform::Vec3{1, 1, 1} : platform::Vec3{-1, 1, 1});
    platform::Tweens::Move(obj, points[i], seconds).SetEase(platform::Ease::Linear);
    co_await platform::WaitSeconds(seconds);
  }
  platform::Collider2D* destination = _hit.collider.Get();
  const platform::Vec3 target = (destination ? destination->GetObject()->Position() : obj->Position()) + kArrivalOffset;
  platform::Tweens::Scale(obj, kArrivalScale, kApproachSeconds);
  platform::Ref<Zel_Player> self(this);
  platform::Tweens::Move(obj, target, kApproachSeconds).OnComplete([self] {
    Zel_Player* p = self.Get();
    if (!p) return;
    if (Zel_Level* level = p->Level.Get()) level->MoveFinish(p->_isCorrect);
    YX::GameTool::PlayRigAnimation(p->_anim.Get(), "stand", true);
  });
  _isMoveFinish = true;
  for (auto* c : obj->GetComponents<platform::Collider2D>()) c->SetEnabled(false);
}

// [SECTION] contacts

void Zel_Player::OnTriggerEnter2D(platform::Collider2D& other) {
  platform::Object* them = other.GetObject();
  platform::Object* me = GetObject();
  if (them->CompareTag("Player")) {
    Zel_Level* level = Level.Get();
    const platform::Vec3 mid = (me->Position() + them->Position()) * 0.5f;
    if (level) level->LoseGame(1.0f, Zel_LoseReason::Met);
    if (_move) StopRoutine(_move);
    _move = 0;
    me->SetActive(false);
    them->SetActive(false);
    if (level) level->CreateFight(mid);
  }
  if (them->CompareTag("Trap")) {
    PlayEffect("Dead");
    // Monsters hunt as moving traps; the monster's visual is a child of the trap it moves.
    const bool monster = them->GetComponentInChildren<Zel_Monster>(true) || them->GetComponentInParent<Zel_Monster>();
    if (Zel_Level* level = Level.Get()) level->LoseGame(0.5f, monster ? Zel_LoseReason::Monster : Zel_LoseReason::Trap);
    if (_move) StopRoutine(_move);
    _move = 0;
    if (auto* animator = them->GetComponent<platform::Animator>()) animator->SetEnabled(true);
  }
}
