// What a chase level template declares, read by the one rule the board is built by: the direct children of the
// level object whose names contain "Level" hold the nodes (each named by its index), those containing "Police",
// "Thief" and "Girl" hold the figures (each named by its start node). A name may match several groups; groups
// are read in child order, and the nodes must come before the figures. A node object without a mesh marker is a
// plain node; with a mesh marker and no touch area it holds a rubbish bin; with both it is grass.
// The game's board (Vok_Level) and the level checker read templates through this, so both see the same level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "chase/board.h"
#include "chase/level_data.h"
#include "chase/player_type.h"

enum class Vok_NodeKind { Plain, RubbishBin, Grass };

class Vok_LevelLayout {
 public:
  struct NodeEntry {
    int32_t index = -1;
    Vok_NodeKind kind = Vok_NodeKind::Plain;
    platform::Object* object = nullptr;
  };
  struct FigureEntry {
    PlayerType type = PlayerType::Null;
    int32_t node = -1;  // start node
    platform::Object* object = nullptr;
  };

  // Nodes in the order found.
  std::vector<NodeEntry> nodes;
  // Figures in the order found (police, thieves and girls of each group, group by group).
  std::vector<FigureEntry> figures;

  // Reads `level` (a template or a live copy; nothing is changed). Checked against `graph`: every name a decimal
  // integer, each node index once, the node indices exactly 0 .. node count - 1 of the graph (so every exit and
  // every link has its node), every figure on a declared node, at least one thief. The first fault is returned in
  // `error`, naming the object ("Level3/Police/12: no node 12").
  static std::optional<Vok_LevelLayout> Read(const platform::Object& level, const LevelData& graph, std::string& error);

  // The start position as a scene-free board: bins and figures on their nodes (a later thief or girl does not
  // remove an earlier one from its node), grass in the order found.
  Vok_Board StartBoard(const LevelData& graph) const;

  // A node or figure name as its index: optional spaces, an optional sign and decimal digits, nothing else.
  static std::optional<int32_t> ParseIndex(std::string_view name);
};
