// Searches that prove a chase level winnable without props. The player moves one police figure one step a turn;
// the thief answers as an opponent free to take any move its rule allows (rules.h). Without a girl, a retrograde
// search finds the least number of turns that forces the catch. With a girl, who wanders by chance, a value
// iteration gives the best player's chance of a catch within a number of turns.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "tools/level-check/board.h"

namespace levelcheck {

// The searches give up past this many positions rather than eat the machine's memory; a level that large
// cannot be proved and is reported as such.
constexpr std::size_t kMaxStates = 1000000;

struct ForcedCatch {
  std::optional<int> turns;  // absent: the thief can always escape or hold out
  std::size_t states = 0;    // player-to-move positions reachable from the start
  bool tooLarge = false;     // more than kMaxStates positions: no answer
};

struct CatchChance {
  std::vector<double> byTurn;  // byTurn[t-1]: the best chance of a catch within t turns, t = 1 .. horizon
  std::size_t states = 0;
  bool tooLarge = false;
  double Final() const { return byTurn.empty() ? 0.0 : byTurn.back(); }
  // The fewest turns whose chance reaches `target`, if any within the horizon.
  std::optional<int> TurnsTo(double target) const;
};

// The chances of the girl's turn with `moves` moves: [0] she stays, [1..moves] each move. In doubles, so a turn's
// chances add up to 1 (floats came out up to 5e-8 high, rounding in the level's favour).
std::vector<double> GirlMoveChances(std::size_t moves);

ForcedCatch SolveForcedCatch(const Board& board);
CatchChance SolveCatchChance(const Board& board, int horizon);

}  // namespace levelcheck
