// A police figure: the player touches it to select it and light its moves. All police figures are switched on
// and off together by the board (off while a move or the opponents' turn runs).
#pragma once

#include "chase/player.h"

class Vok_Police final : public Vok_Player {
 public:
  bool IsOnClick = true;

  // The player figure's first frame, then the skin chosen in the shop ("0" + (index + 1): 0 -> "01").
  void Start() override;
  // Selects this figure and lights its moves, with the sound "Button"; nothing while IsOnClick is false.
  void OnPointerDown() override;

  template <class V>
  void Fields(V& v) {
    Vok_Player::Fields(v);
    v("IsOnClick", IsOnClick);
  }
};
