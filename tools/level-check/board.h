// The checker's view of one chase level: the graph, which nodes are exits, grass and bins, and where the figures
// start. Built from a level's template and graph asset (level_files.h) or by hand in tests. Occupancy is a small
// value type so the searches can copy it freely.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chase/level_data.h"

namespace levelcheck {

// Nodes are numbered below this; state keys pack node numbers in 6 bits.
constexpr int kMaxNodes = 63;
constexpr int kMaxPolice = 6;

struct Board {
  std::string name;
  LevelData graph;          // the level's graph asset: exits and links
  std::vector<int> grass;   // grass nodes in the order the board finds them
  std::vector<bool> bin;    // per node: a rubbish bin stands there
  std::vector<int> police;  // start nodes
  int thief = -1;
  std::optional<int> girl;

  int NodeCount() const { return graph.NodeCount(); }
  bool IsExit(int n) const { return graph.IsExit(n); }
  const std::vector<int>& Links(int n) const { return graph.noteData[static_cast<std::size_t>(n)].listNoteConnect; }
  bool IsGrass(int n) const;
};

// Where the moving figures stand at the start of a player's turn. Police are interchangeable, so their nodes are
// kept sorted; girlFirst is true until the girl has seen her first opponents' turn (she never moves in it).
struct Position {
  std::vector<int> police;  // sorted
  int thief = -1;
  int girl = -1;  // -1: no girl
  bool girlFirst = true;

  uint64_t Key() const;
  static Position FromKey(uint64_t key, int policeCount, bool hasGirl);
};

Position StartPosition(const Board& board);

}  // namespace levelcheck

namespace levelcheck {
// A graph from adjacency lists (tests and hand-made boards).
LevelData MakeGraph(int exitCount, const std::vector<std::vector<int>>& links);
}  // namespace levelcheck
