// The chase game's move rules as pure functions over a board view: where a figure may step, the thief's exit
// search and its choice of move. No scene, no figures, no time: the board (Vok_Level), the level checker, the
// tests and the benchmarks all call these, so there is exactly one rule.
//
// One-step rule (GetMovePos), for each node joined to `index`, in link order, unless a barrier closes the edge:
//   Police: the node is free.   Girl: not an exit, and free or held by the thief alone.
//   Thief (and any other kind): free, or held by the girl alone, or by a bin alone.
// A thief on a grass node may also jump to every other free grass node (in grass order, barriers do not apply),
// so a grass node that is also a neighbour can be listed twice; each entry counts as one more chance below.
//
// The thief's choice (ChooseMove), with movePos = GetMovePos(thief, Thief), non-empty (empty = caught):
//   1. Exits among movePos: a uniformly random entry of those.
//   2. Else a breadth-first search from the free exits (in exit order) along the thief's own step rule, never
//      through an exit, layer by layer, stopping at the first layer that reaches one of movePos. Every find of a
//      move in that layer is one entry; a node is expanded once, but a node found by several nodes of one layer
//      is found once per finder, so it carries their combined weight into the next layer. The move is an entry
//      drawn uniformly from all finds, i.e. a move with weight w of total W has chance w / W.
//   3. Else (no free exit, or none reaches): with 80 % the move with most onward moves (ties: earlier in movePos;
//      when none has any, a random entry), with 20 % a uniformly random entry of movePos.
//
// Why weights and not lists: written as lists, each layer repeats a node once per finder and the lists grow like
// path counts (on a 12 x 12 grid, corner to corner, the final list holds 705,432 finds). A node's copies differ
// only in where they stand in the layer, and a copy of a node that was already expanded (in an earlier layer, or
// earlier in the same one) can never add a find: had it a neighbour in movePos, its first expansion found that
// neighbour and the search stopped a layer earlier. So carrying (node, weight) pairs in order of first appearance
// gives exactly the chances of the lists. The layer count may come out one lower than the lists would give, when
// a list's last layer held nothing but such copies.
#pragma once

#include <cstdint>
#include <vector>

#include "chase/board_view.h"
#include "chase/player_type.h"
#include "chase/weight.h"

struct Vok_WeightedNode {
  int32_t node = -1;
  // How many finds this node stands for (see above).
  Vok_Weight weight;
};

// One possible move of the thief and its chance (the chances of a decision sum to 1).
struct Vok_ThiefOption {
  int32_t node = -1;
  double chance = 0;
};

class Vok_Rules {
 public:
  Vok_Rules() = delete;

  // The search gives up (logging "死循环") once this many layers have been run over a thief's life.
  static constexpr int32_t kLayerLimit = 10000;

  // The nodes a figure of kind `type` on `index` may step to: a new list, possibly with a node twice.
  static std::vector<int32_t> GetMovePos(const Vok_BoardView& board, int32_t index, PlayerType type);
  // The same moves appended to `out` (for callers that reuse a buffer).
  static void AppendMovePos(const Vok_BoardView& board, int32_t index, PlayerType type, std::vector<int32_t>& out);

  // Steps 1 and 2 above. Empties `oldPos` and `endPos`, then fills `endPos` with the moves that lead toward an
  // exit, each once, in order of first find, with its weight (empty: step 3 applies) and `oldPos` with the nodes
  // expanded, in order. `layers` counts search layers across calls (the thief's lifetime count); at kLayerLimit
  // the search stops where it is.
  static void FingExit(const Vok_BoardView& board, const std::vector<int32_t>& movePos, std::vector<int32_t>& oldPos,
                       std::vector<Vok_WeightedNode>& endPos, int32_t& layers);

  // The move of movePos with the most onward moves (evaluated on `board` as it stands), earliest on ties; -1 when
  // no move has any.
  static int32_t MostMobileMove(const Vok_BoardView& board, const std::vector<int32_t>& movePos);

  // The game's draw from the process's generator, given a non-empty movePos and FingExit's endPos: a weighted
  // entry of endPos, else the 80 % / 20 % rule (one Random::Range(0, 100), then the move or an index draw).
  static int32_t ChooseMove(const Vok_BoardView& board, const std::vector<int32_t>& movePos,
                            const std::vector<Vok_WeightedNode>& endPos);

  // The whole decision of a thief on `thiefIndex` as chances, without drawing: every node the thief may end on,
  // once each, in order of first appearance; empty when the thief has no move (it is caught).
  static std::vector<Vok_ThiefOption> ThiefOptions(const Vok_BoardView& board, int32_t thiefIndex);
};
