/*
 * Runs the thief's turn: AutoMove lists his moves, searches for an exit, chooses and walks, or
 * ends in capture when the list is empty.
 */
#include "chase/thief.h"

#include "chase/level.h"
#include "framework/music_util.h"

PLATFORM_REGISTER_COMPONENT(Vok_Thief);

void Vok_Thief::FingExit() {
  Vok_Rules::FingExit(*Level, _movePos, _oldPos, _endPos, ii);
}

void Vok_Thief::AutoMove(DelBase del) {
  Vok_Level* level = Level.Get();
  if (!level) return;
  _movePos = level->GetMovePos(_index, PlayerType::Thief);
  if (_movePos.empty()) {
    _caught = true;
    YX::MusicUtil::Instance()->PlayEffectMusic("成功捉到", false, false);
    Play("win", true);
    Invoke(
        "caught",
        [del = std::move(del)] {
          int32_t chosen = -1;
          if (del) del(chosen);
        },
        kCaughtDelaySeconds);
    return;
  }
  FingExit();
  const int32_t chosen = Vok_Rules::ChooseMove(*level, _movePos, _endPos);
  YX::MusicUtil::Instance()->PlayEffectMusic("走动", false, false);
  Move(chosen, [chosen, del = std::move(del)] {
    // The captured value is const inside this lambda, while DelBase takes a non-const reference,
    // so a local copy is passed.
    int32_t node = chosen;
    if (del) del(node);
  });
}
