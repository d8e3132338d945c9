// What the move rules read of a board: the graph, the occupants of each node, the grass nodes and the barriers.
// The game's board (Vok_Level) and the scene-free board (Vok_Board, for tools, tests and benchmarks) both offer
// it, so the rules in Vok_Rules are one piece of code whoever asks.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "chase/level_data.h"
#include "chase/player_type.h"

class Vok_BoardView {
 public:
  virtual ~Vok_BoardView() = default;

  // The level's graph (validated: every index in it is a node). Exits are nodes 0 .. numberNodeCanExit - 1.
  virtual const LevelData& Graph() const = 0;
  // Occupants of node `index` (0 .. node count - 1), one entry per occupant; empty means the node is free. A bin
  // node always holds a RubbishBin entry.
  virtual const std::vector<PlayerType>& TypesAt(int32_t index) const = 0;
  // Grass nodes in the order the board found them.
  virtual const std::vector<int32_t>& GrassNodes() const = 0;
  // Blocked edges: a barrier between a and b lists b under a and a under b (once per barrier).
  virtual const std::map<int32_t, std::vector<int32_t>>& Barriers() const = 0;

  bool IsEmpty(int32_t index) const { return TypesAt(index).empty(); }
  // True only when `type` is the node's one occupant.
  bool HoldsOnly(int32_t index, PlayerType type) const {
    const auto& types = TypesAt(index);
    return types.size() == 1 && types.front() == type;
  }
};
