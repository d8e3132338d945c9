// The girl: she sits out the level's first opponents' turn, then on each one moves with even odds to a random
// node of her moves (never an exit, never a bin, onto the thief only when he stands alone). Her walk plays no
// part in the turn's outcome.
#pragma once

#include <cstdint>
#include <functional>

#include "chase/player.h"

class Vok_Girl final : public Vok_Player {
 public:
  void AutoMove();
  // Walks back only when she moved in the latest opponents' turn; otherwise nothing, and `del` is not called.
  void ReplayPos(std::function<void()> del) override;

  bool GetIsMove() const { return _isMove; }

  template <class V>
  void Fields(V& v) {
    Vok_Player::Fields(v);
    v("_step", _step);
    v("_isMove", _isMove);
  }

 private:
  int32_t _step = 0;
  bool _isMove = false;
};
