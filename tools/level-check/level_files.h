// Reading the shipped chase levels: a set is a folder of templates ("LevelNormal", names "Level" + n) and a folder
// of graphs ("leveldata", names "Level" + n). Each level is checked the way the board reads it (node groups,
// figure groups, node kinds from their components, exits from the graph) and turned into a Board; every fault is
// reported as "<template name>: <what is wrong>".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/level-check/board.h"

namespace levelcheck {

struct LevelSetSpec {
  std::string label;           // "normal", "hard"
  std::string templateFolder;  // "LevelNormal"
  std::string templatePrefix;  // "Level"
  std::string graphFolder;     // "leveldata"
};

struct LoadedLevel {
  std::string name;            // the template's asset name
  int number = 0;              // n in the name
  std::optional<Board> board;  // absent when a fault makes the level unusable
  std::vector<std::string> faults;
};

const std::vector<LevelSetSpec>& ShippedSets();

// Every level of the set under the current content root, by number. Names outside "<prefix><n>", a template
// without its graph (or the other way round) and gaps in the numbering are reported on the level (or on a
// pseudo-level named after the file).
std::vector<LoadedLevel> LoadLevelSet(const LevelSetSpec& set);

// The graph-only checks (indices, symmetry, reachability, exits), shared with the tests.
void CheckGraph(const Board& board, std::vector<std::string>& faults);

}  // namespace levelcheck
