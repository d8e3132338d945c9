// The game's one-step rules as the searches need them: where a police figure may step, what the thief's rule
// lets it do, and where the girl may wander, for figures standing at a given Position. One RuleBoard is reused
// for every question of a search: Set puts the figures of a position on it without allocating.
#pragma once

#include <vector>

#include "chase/board.h"
#include "tools/level-check/board.h"

namespace levelcheck {

struct ThiefTurn {
  enum class Kind { Caught, Escapes, Moves } kind = Kind::Moves;
  // Kind::Moves: every node the thief's rule may choose (each once), as a list of distinct targets.
  std::vector<int> choices;
};

class RuleBoard {
 public:
  // `board` must outlive this.
  explicit RuleBoard(const Board& board);

  // Bins where the level has them, then the figures of `at`.
  void Set(const Position& at);

  // Empty nodes next to `from` (police step only onto empty nodes).
  std::vector<int> PoliceTargets(int from) const;
  // The thief's answer to the police as they stand. Caught: no move at all. Escapes: an exit is next to it (the
  // rule then only steps onto exits). Moves: the moves of its exit search when that found any, otherwise all of
  // its moves: every node the game's thief ends on with a chance above zero.
  ThiefTurn ThiefOptions() const;
  // Where the girl may step (never an exit; an empty node or the thief's node when he is there alone), one entry
  // per chance as the game draws them.
  std::vector<int> GirlTargets() const;

 private:
  const Board& _level;
  Vok_Board _board;
  Position _at;
};

}  // namespace levelcheck
