/*
 * Edits the plain-data board: Types.at throws for an unknown node, while a barrier is recorded
 * under both of its ends.
 */
#include "chase/board.h"

#include <algorithm>

Vok_Board::Vok_Board(const LevelData& graph) : Types(graph.noteData.size()), _graph(&graph) {}

void Vok_Board::RemoveType(int32_t index, PlayerType type) {
  auto& types = Types.at(index);
  if (auto it = std::find(types.begin(), types.end(), type); it != types.end()) types.erase(it);
}

void Vok_Board::AddBarrier(int32_t a, int32_t b) {
  ObstaclePos[a].push_back(b);
  ObstaclePos[b].push_back(a);
}
