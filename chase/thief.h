// The thief: when the player's steps are used up it moves by the escape rule of Vok_Rules (straight onto an
// exit, else toward the nearest free exit, else mostly to the roomiest node), or, with no move at all, is
// caught: "win" plays and the board hears -1 half a second later.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "chase/player.h"
#include "chase/rules.h"

class Vok_Thief final : public Vok_Player {
 public:
  // Told the thief's new node when its move has ended, or -1 when it was caught.
  using DelBase = std::function<void(int32_t&)>;

  static constexpr float kCaughtDelaySeconds = 0.5f;

  void AutoMove(DelBase del);

  const std::vector<int32_t>& MovePos() const { return _movePos; }
  // True from the turn he found no move: the level is won once his pause ends.
  bool IsCaught() const { return _caught; }
  const std::vector<Vok_WeightedNode>& EndPos() const { return _endPos; }
  int32_t SearchLayers() const { return ii; }

  template <class V>
  void Fields(V& v) {
    Vok_Player::Fields(v);
    v("_movePos", _movePos);
    v("_oldPos", _oldPos);
    v("ii", ii);
  }

 private:
  void FingExit();

  // This turn's one-step moves.
  std::vector<int32_t> _movePos;
  bool _caught = false;
  // Nodes the exit search expanded this turn.
  std::vector<int32_t> _oldPos;
  // Moves toward an exit with their weights (Vok_Rules::FingExit).
  std::vector<Vok_WeightedNode> _endPos;
  // Search layers over the whole level; never reset.
  int32_t ii = 0;
};
