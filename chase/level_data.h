// The graph of one chase level, an asset of its own beside the level's template: the exit count and, per node,
// the nodes joined to it. Stored as {"type": "LevelData", "numberNodeCanExit": 2, "noteData":
// [{"listNoteConnect": [1, 4]}, ...]}. Loading validates the indices, so a graph that loaded can be walked
// without range checks. The graph says nothing about occupants, grass or bins: those come from the template.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/assets.h"

class Node {
 public:
  // The nodes joined to this one, in the order moves are listed (and so the order ties are broken in).
  std::vector<int32_t> listNoteConnect;

  template <class V>
  void Fields(V& v) {
    v("listNoteConnect", listNoteConnect);
  }
};

class LevelData : public platform::DataAsset {
 public:
  // Nodes 0 .. numberNodeCanExit - 1 are the exits.
  int32_t numberNodeCanExit = 0;
  // Entry i describes node i.
  std::vector<Node> noteData;

  template <class V>
  void Fields(V& v) {
    v("numberNodeCanExit", numberNodeCanExit);
    v("noteData", noteData);
  }

  int32_t NodeCount() const { return static_cast<int32_t>(noteData.size()); }
  bool IsNode(int32_t index) const { return index >= 0 && index < NodeCount(); }
  bool IsExit(int32_t index) const { return index >= 0 && index < numberNodeCanExit; }

  // Empty when every index is in range (exit count from 0 to the node count, every link a node); otherwise the
  // first fault, naming its place ("/noteData/3/listNoteConnect/1: node 12 does not exist (7 nodes)").
  std::string Validate() const;

  // A w x h grid: node y * w + x, joined left, right, up, down (in that order); nodes 0 .. exits - 1 are exits.
  // For tools, tests and benchmarks that need a large board.
  static LevelData Grid(int w, int h, int exits);
};
