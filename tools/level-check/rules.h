// The game's one-step rules as the searches need them: where a police figure may step, what the thief's rule
// lets it do, and where the girl may wander, for figures standing at a given Position.
#pragma once

#include <vector>

#include "tools/level-check/board.h"

namespace levelcheck {

struct ThiefTurn {
  enum class Kind { Caught, Escapes, Moves } kind = Kind::Moves;
  // Kind::Moves: every node the thief's rule may choose (each once), as a list of distinct targets.
  std::vector<int> choices;
};

// Empty nodes next to `from` (police step only onto empty nodes).
std::vector<int> PoliceTargets(const Board& board, const Position& at, int from);
// The thief's answer to the police standing as in `at`. Caught: no move at all. Escapes: an exit is next to it
// (the rule then only steps onto exits). Moves: the moves of its exit search when that found any, otherwise all
// of its moves.
ThiefTurn ThiefOptions(const Board& board, const Position& at);
// Where the girl may step (never an exit; an empty node or the thief's node when he is there alone).
std::vector<int> GirlTargets(const Board& board, const Position& at);

}  // namespace levelcheck
