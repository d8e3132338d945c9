/*
 * Turns a template's object tree into flat lists of nodes and figures, or reports the first fault.
 * Read is strict so that later code can index without checks: on success each graph node has
 * exactly one entry and each figure stands on one of them. The `declared` flags tie its passes
 * together: node groups set them, figures are checked against them, and a last sweep finds the
 * gaps. StartBoard fills a board from the finished lists.
 */
#include "chase/level_layout.h"

#include <algorithm>
#include <charconv>

#include "platform/physics/collider_2d.h"
#include "platform/render/text_mesh.h"

std::optional<int32_t> Vok_LevelLayout::ParseIndex(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  // std::from_chars accepts a minus but no plus, so the plus is removed by hand.
  if (!name.empty() && name.front() == '+') name.remove_prefix(1);
  if (name.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  // The end check rejects trailing text: "7a" reads as 7 but stops at the "a". A number too large
  // for int32_t fails through `ec`. "-3" does parse, and Read then rejects it as outside the
  // graph.
  if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return value;
}

std::optional<Vok_LevelLayout> Vok_LevelLayout::Read(const platform::Object& level, const LevelData& graph,
                                                     std::string& error) {
  Vok_LevelLayout layout;
  std::vector<uint8_t> declared(graph.noteData.size(), 0);
  // Takes an object inside a group, because the message needs its parent's name.
  auto fail = [&](const platform::Object& at, const std::string& message) {
    error = level.Name() + "/" + at.Parent()->Name() + "/" + at.Name() + ": " + message;
    return std::nullopt;
  };
  struct FigureGroup {
    std::string_view marker;
    PlayerType type;
  };
  static constexpr FigureGroup kGroups[] = {
      {"Police", PlayerType::Police}, {"Thief", PlayerType::Thief}, {"Girl", PlayerType::Girl}};

  for (int c = 0; c < level.ChildCount(); ++c) {
    const platform::Object& group = *level.GetChild(c);
    if (group.Name().find("Level") != std::string::npos) {
      for (int i = 0; i < group.ChildCount(); ++i) {
        platform::Object* node = group.GetChild(i);
        const auto index = ParseIndex(node->Name());
        if (!index) return fail(*node, "a node's name must be its index");
        // This test comes before `declared` is indexed, so a negative or too large index cannot
        // reach the array.
        if (!graph.IsNode(*index))
          return fail(*node, "node " + std::to_string(*index) + " is not in the graph (" +
                                 std::to_string(graph.NodeCount()) + " nodes)");
        if (declared[*index]) return fail(*node, "node " + std::to_string(*index) + " is declared twice");
        if (node->ChildCount() == 0) return fail(*node, "a node needs its highlight circle as first child");
        declared[*index] = 1;
        Vok_NodeKind kind = Vok_NodeKind::Plain;
        if (node->GetComponent<platform::MeshRenderer>())
          kind = node->GetComponent<platform::Collider2D>() ? Vok_NodeKind::Grass : Vok_NodeKind::RubbishBin;
        layout.nodes.push_back({*index, kind, node});
      }
    }
    for (const auto& g : kGroups) {
      if (group.Name().find(g.marker) == std::string::npos) continue;
      for (int i = 0; i < group.ChildCount(); ++i) {
        platform::Object* figure = group.GetChild(i);
        const auto key = ParseIndex(figure->Name());
        if (!key) return fail(*figure, "a figure's name must be its start node");
        // A node counts only once its group has been read: with "Police" ahead of the node group,
        // a figure named 5 fails with "no node 5" although the node follows.
        if (!graph.IsNode(*key) || !declared[*key]) return fail(*figure, "no node " + std::to_string(*key));
        layout.figures.push_back({g.type, *key, figure});
      }
    }
  }
  const bool hasThief = std::any_of(layout.figures.begin(), layout.figures.end(),
                                    [](const FigureEntry& f) { return f.type == PlayerType::Thief; });
  if (!hasThief) {
    error = level.Name() + ": the level has no thief";
    return std::nullopt;
  }
  // Without a police figure the player has nothing to move: the level could never be played.
  const bool hasPolice = std::any_of(layout.figures.begin(), layout.figures.end(),
                                     [](const FigureEntry& f) { return f.type == PlayerType::Police; });
  if (!hasPolice) {
    error = level.Name() + ": the level has no police figure (a \"Police\" group with at least one figure)";
    return std::nullopt;
  }
  // Indices are already known to be in range and unique, so a gap is the one fault left. Objects
  // 0, 1, 2 and 4 for a graph of 5 nodes fail here on node 3.
  for (int32_t i = 0; i < graph.NodeCount(); ++i)
    if (!declared[i]) {
      error = level.Name() + ": graph node " + std::to_string(i) + " has no node object" +
              (graph.IsExit(i) ? " (an exit)" : "");
      return std::nullopt;
    }
  return layout;
}

// Pass the graph that Read checked, since the indices are used here without another test.
Vok_Board Vok_LevelLayout::StartBoard(const LevelData& graph) const {
  Vok_Board board(graph);
  for (const auto& n : nodes) {
    if (n.kind == Vok_NodeKind::RubbishBin) board.AddType(n.index, PlayerType::RubbishBin);
    if (n.kind == Vok_NodeKind::Grass) board.Grass.push_back(n.index);
  }
  for (const auto& f : figures) board.AddType(f.node, f.type);
  return board;
}
