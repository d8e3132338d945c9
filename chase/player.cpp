/*
 * Moves a figure between the board's nodes in two stages. Move changes the indices and the nodes'
 * occupancy at once, then Walk animates the figure to the same target, as a slide or as a jump
 * between grass nodes. _oldIndex and _index carry the move from one stage to the next and also let
 * ReplayPos undo it. Each walk raises _moveCount, against which the late steps of a jump check
 * themselves.
 */
#include "chase/player.h"

#include <string>
#include <utility>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "chase/level.h"
#include "chase/level_layout.h"
#include "chase/player_rig.h"
#include "chase/pos.h"
#include "chase/rubbish_bin.h"
#include "framework/game_tool.h"
#include "framework/music_util.h"

PLATFORM_REGISTER_COMPONENT(Vok_Player);

namespace {
void Sound(const char* name) {
  YX::MusicUtil::Instance()->PlayEffectMusic(name, false, false);
}
}  // namespace

// SetVisible(true) comes through here while the visual is inactive, so the search has to find
// inactive children too.
Vok_PlayerRig* Vok_Player::Rig() const {
  return GetObject()->GetComponentInChildren<Vok_PlayerRig>(true);
}

void Vok_Player::Start() {
  platform::Object* self = GetObject();
  // A name that holds no index leaves _index as it was.
  if (const auto index = Vok_LevelLayout::ParseIndex(self->Name())) _index = *index;
  _pos = self->Position();
  _pos.z = -1;
  self->SetPosition(_pos);
  if (Vok_PlayerRig* rig = Rig()) _anim = rig->GetRig();
  _scale = self->LocalScale().x;
  Play("stand", true);
}

bool Vok_Player::IsVisible() const {
  const Vok_PlayerRig* rig = Rig();
  return rig && rig->GetObject()->ActiveSelf();
}

void Vok_Player::SetVisible(bool visible) {
  if (Vok_PlayerRig* rig = Rig()) rig->GetObject()->SetActive(visible);
}

void Vok_Player::Play(const char* name, bool loop, std::function<void()> done) {
  if (!YX::GameTool::PlayRigAnimation(_anim.Get(), name, loop, std::move(done)))
    platform::Debug::LogWarning(GetObject()->Name() + ": cannot play \"" + name + "\"");
}

void Vok_Player::PlaySwim() {
  Play(platform::Random::Range(0, 100) >= 50 ? "swim2" : "swim", true);
}

void Vok_Player::Move(int32_t index, std::function<void()> del) {
  Vok_Level* level = Level.Get();
  // Tested before anything changes: a refused move leaves indices and occupancy alone, and its
  // `del` never runs.
  if (!level || !level->HasNode(index)) {
    platform::Debug::LogError(GetObject()->Name() + ": no node " + std::to_string(index) + " to move to");
    return;
  }
  _oldIndex = _index;
  _index = index;
  level->Pos[_index]->AddType(Type);
  if (level->HasNode(_oldIndex)) level->Pos[_oldIndex]->RemoveType(Type);
  Walk(std::move(del));
}

void Vok_Player::ReplayPos(std::function<void()> del) {
  if (!HasMoved()) {
    if (del) del();
    return;
  }
  // This swaps the two indices: a figure that went from 3 to 4 ends on 3 with 4 as its old node,
  // so a second replay leads to 4 again.
  Move(_oldIndex, std::move(del));
}

// Counts on Move having checked the level and the target node; neither is tested again here.
void Vok_Player::Walk(std::function<void()> del) {
  Vok_Level* level = Level.Get();
  platform::Object* self = GetObject();
  Vok_Pos* from = level->HasNode(_oldIndex) ? level->Pos[_oldIndex].Get() : nullptr;
  Vok_Pos* to = level->Pos[_index].Get();

  float delay = 0;
  if (from && from->RubbishBin) {
    // Leaving the hiding place: the bin rattles and the figure shows itself once it is out.
    YX::GameTool::PlayRigAnimation(from->RubbishBin->Anim.Get(), "static", true);
    Invoke(
        "show", [this] { SetVisible(true); }, kBinDelaySeconds);
    delay = kBinDelaySeconds;
  }
  _pos = to->GetObject()->Position();
  _pos.z = -1;
  Play("run", true);
  // Figures are drawn facing left; walking right they are mirrored.
  self->SetLocalScale(self->Position().x > _pos.x ? platform::Vec3{1, 1, 1} : platform::Vec3{-1, 1, 1});
  platform::Tweens::Kill(self, false);
  // A newer move can begin between landing and "appear", so that pending call is dropped as well.
  CancelInvoke("appear");

  // The steps of a jump hang on animation ends; a newer move makes those of an older one void.
  const uint32_t move = ++_moveCount;
  _walking = true;
  if (level->IsGrass(_oldIndex) && level->IsGrass(_index)) {
    Sound("swim");
    // The figure does not slide during a jump: it is set onto the target in one step when "jump"
    // ends.
    Play("jump", false, [this, move, del = std::move(del)]() mutable {
      // If jump 3 ends after move 4 has begun, _moveCount is 4 and the old jump stops here,
      // without landing or calling `del`.
      if (move != _moveCount) return;
      GetObject()->SetPosition(_pos);
      Invoke(
          "appear",
          [this, move, del = std::move(del)] {
            Sound("swim");
            Play("appear", false, [this, move, del] {
              if (move != _moveCount) return;
              _walking = false;
              if (del) del();
              PlaySwim();
            });
          },
          kAppearDelaySeconds);
    });
    return;
  }
  platform::Tweens::Move(self, _pos, kWalkSeconds)
      .SetEase(platform::Ease::Linear)
      .SetDelay(delay)
      .OnComplete([this, del = std::move(del)] {
        // Cleared before `del`, so the callback already sees the figure at rest.
        _walking = false;
        if (del) del();
        // Fetched anew, since time has passed and `del` has just run.
        Vok_Level* board = Level.Get();
        if (!board) return;
        if (Type == PlayerType::Thief && board->IsGrass(_index)) {
          PlaySwim();
          return;
        }
        Play("stand", true);
        Vok_Pos* node = board->HasNode(_index) ? board->Pos[_index].Get() : nullptr;
        if (node && node->RubbishBin) {
          SetVisible(false);
          Sound("Grass");
          YX::GameTool::PlayRigAnimation(node->RubbishBin->Anim.Get(), "1", true);
        }
      });
}
