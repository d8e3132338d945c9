/*
 * Decides the girl's step for each opponents' turn and records in _isMove whether she walked,
 * which ReplayPos later reads.
 */
#include "chase/girl.h"

#include <vector>

#include "platform/core/random.h"
#include "chase/level.h"

PLATFORM_REGISTER_COMPONENT(Vok_Girl);

void Vok_Girl::AutoMove() {
  // The first call makes _step 1 and returns; from the second on she may move.
  if (++_step < 2) return;
  if (platform::Random::Range(0, 100) >= 50) {
    _isMove = false;
    return;
  }
  Vok_Level* level = Level.Get();
  const std::vector<int32_t> moves = level ? level->GetMovePos(_index, PlayerType::Girl) : std::vector<int32_t>{};
  if (moves.empty()) {
    _isMove = false;
    return;
  }
  _isMove = true;
  Move(moves[platform::Random::Range(0, static_cast<int>(moves.size()))], nullptr);
}

void Vok_Girl::ReplayPos(std::function<void()> del) {
  if (_isMove) Move(_oldIndex, std::move(del));
}
