// A board without a scene: a graph plus occupants, grass and barriers as plain data. The level checker, the
// tests and the benchmarks put figures on it and ask Vok_Rules what the game would do. The graph must outlive
// the board.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "chase/board_view.h"

class Vok_Board final : public Vok_BoardView {
 public:
  // Every node free, no grass, no barriers.
  explicit Vok_Board(const LevelData& graph);

  // Occupants per node index; Types.size() is the graph's node count.
  std::vector<std::vector<PlayerType>> Types;
  // Grass nodes, in order.
  std::vector<int32_t> Grass;
  // Blocked edges, both directions (see Vok_BoardView::Barriers).
  std::map<int32_t, std::vector<int32_t>> ObstaclePos;

  void AddType(int32_t index, PlayerType type) { Types.at(index).push_back(type); }
  // Removes the first entry equal to `type`; nothing when there is none.
  void RemoveType(int32_t index, PlayerType type);
  // Blocks the edge a-b both ways, as a barrier does.
  void AddBarrier(int32_t a, int32_t b);

  const LevelData& Graph() const override { return *_graph; }
  const std::vector<PlayerType>& TypesAt(int32_t index) const override { return Types[index]; }
  const std::vector<int32_t>& GrassNodes() const override { return Grass; }
  const std::map<int32_t, std::vector<int32_t>>& Barriers() const override { return ObstaclePos; }

 private:
  const LevelData* _graph;
};
