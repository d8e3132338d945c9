/*
 * Turns a folder of templates and a folder of graphs into one checked record per level number.
 * LoadLevelSet pairs the files by number, loads each pair and passes it to ReadTemplate, which
 * fills a Board, runs CheckDrawing and CheckGraph on it and keeps it only while the level's fault
 * list is empty. The checks append to that shared list instead of stopping at the first fault, so
 * one run can report several. Faults in the set itself, such as odd names or gaps, are gathered in
 * a pseudo-level numbered -1 at the front of the result.
 */
#include "tools/level-check/level_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <queue>
#include <set>

#include "platform/assets/assets.h"
#include "platform/physics/collider_2d.h"
#include "chase/level_layout.h"
#include "tools/level-check/graph_source.h"

namespace levelcheck {
namespace {

namespace fs = std::filesystem;

// A set member's number: plain decimal digits, as the manager writes them ("Level" + n).
std::optional<int> ParseNumber(std::string_view s) {
  int v = 0;
  // Four digits at most keeps the value within 9999, so the conversion cannot overflow.
  if (s.empty() || s.size() > 4) return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first non-digit, so "12a" is caught by the end check. It does accept a
  // minus sign, hence the test for v < 0. Leading zeros still pass ("07" gives 7); LoadLevelSet
  // rejects those by rebuilding the name.
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

// Asset names (file names without the extension) of one kind in a folder, with the file names for messages.
std::map<std::string, std::string> NamesIn(const std::string& folder, std::string_view ext) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty range and so an empty map,
  // not an exception. LoadLevelSet reports an empty template map itself.
  for (const auto& e : fs::directory_iterator(platform::Assets::Root() / folder, ec)) {
    const std::string file = e.path().filename().string();
    // The strict comparison leaves out a file called just like the extension, which would give an
    // empty asset name.
    if (file.size() > ext.size() && file.ends_with(ext)) out[file.substr(0, file.size() - ext.size())] = file;
  }
  return out;
}

// The board must read at a glance on the portrait screen: every node on screen clear of the page's bars, no two
// nodes crowding each other, and no road running across a third node (it would look like a link to it).
void CheckDrawing(const Board& b, const std::vector<const platform::Object*>& nodes, std::vector<std::string>& faults) {
  constexpr float kHalfWidth = 2.1f, kTop = 2.4f, kBottom = -2.6f;  // template units (the level is scaled 1.5)
  constexpr float kMinGap = 0.6f, kRoadClearance = 0.28f;
  // Needs a non-null object in nodes for each index below NodeCount(), as the pointer is used
  // without a test.
  auto at = [&](int i) { return nodes[static_cast<std::size_t>(i)]->LocalPosition(); };
  auto fault = [&](std::string what) { faults.push_back(b.name + ": " + std::move(what)); };
  const int n = b.NodeCount();
  for (int i = 0; i < n; ++i) {
    const platform::Vec3 p = at(i);
    if (std::fabs(p.x) > kHalfWidth || p.y > kTop || p.y < kBottom)
      fault("node " + std::to_string(i) + " lies off the board area");
    for (int j = i + 1; j < n; ++j)
      if (std::hypot(p.x - at(j).x, p.y - at(j).y) < kMinGap)
        fault("nodes " + std::to_string(i) + " and " + std::to_string(j) + " are drawn too close together");
  }
  for (int a = 0; a < n; ++a)
    for (int c : b.Links(a)) {
      // A road is listed by both of its ends, so it is measured once, from the lower index. A link
      // that only the higher end lists is passed over here; CheckGraph reports it as one-sided.
      if (c < a) continue;
      const platform::Vec3 p = at(a), q = at(c);
      const float dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
      // len2 is zero for a self-link or two nodes at one spot; skipping those avoids dividing by
      // zero below.
      for (int k = 0; k < n && len2 > 0; ++k) {
        if (k == a || k == c) continue;
        const platform::Vec3 r = at(k);
        // t is where node k projects onto the road, 0 at a and 1 at c. With a at (0, 0), c at (2,
        // 0) and k at (1, 0.2), t = 2 / 4 = 0.5, the nearest road point is (1, 0) and the distance
        // 0.2 is under 0.28, so it is a fault.
        const float t = ((r.x - p.x) * dx + (r.y - p.y) * dy) / len2;
        // Beyond either end the nearest point is the end node itself, and the gap check above
        // already covers node to node distances.
        if (t <= 0 || t >= 1) continue;
        if (std::hypot(p.x + t * dx - r.x, p.y + t * dy - r.y) < kRoadClearance)
          fault("the road " + std::to_string(a) + "-" + std::to_string(c) + " runs across node " + std::to_string(k));
      }
    }
}

// Reads the template by the game's own rule (Vok_LevelLayout), then checks what makes a level playable beyond
// what the board needs to build: touch areas, figures drawn on their nodes, one thief, at most one girl, no figure
// on an exit, a bin or another figure.
void ReadTemplate(const platform::Object& root, const LevelData& graph, LoadedLevel& level) {
  auto fault = [&](std::string what) { level.faults.push_back(level.name + ": " + std::move(what)); };
  std::string error;
  const std::optional<Vok_LevelLayout> layout = Vok_LevelLayout::Read(root, graph, error);
  if (!layout) {
    // The game's message names the template's root object, which is normally the asset's name.
    level.faults.push_back(
        error.starts_with(level.name + "/") || error.starts_with(level.name + ":") ? error : level.name + ": " + error);
    return;
  }
  // Built locally and handed to the level only at the end, so a level with faults never exposes a
  // half-checked board.
  Board b;
  b.name = level.name;
  b.graph = graph;
  const int n = b.NodeCount();
  b.bin.assign(static_cast<std::size_t>(n), false);
  std::vector<const platform::Object*> nodes(static_cast<std::size_t>(n), nullptr);
  for (const auto& node : layout->nodes) {
    // Slots are filled by node index, not by the order of the layout, because links and figures
    // refer to nodes by that index.
    nodes[static_cast<std::size_t>(node.index)] = node.object;
    const std::string name = "node " + std::to_string(node.index);
    if (node.kind == Vok_NodeKind::RubbishBin) b.bin[static_cast<std::size_t>(node.index)] = true;
    if (node.kind == Vok_NodeKind::Grass) b.grass.push_back(node.index);
    if (node.kind == Vok_NodeKind::Plain && !node.object->GetComponent<platform::Collider2D>())
      fault("plain " + name + " has no touch area");
    if (node.kind == Vok_NodeKind::RubbishBin && b.IsExit(node.index)) fault("exit " + name + " holds a bin");
  }
  CheckDrawing(b, nodes, level.faults);
  int thieves = 0, girls = 0;
  std::set<int> occupied;
  for (const auto& f : layout->figures) {
    const char* kind = f.type == PlayerType::Police ? "police" : f.type == PlayerType::Thief ? "thief" : "girl";
    const std::string at = std::string(kind) + " on node " + std::to_string(f.node);
    if (b.bin[static_cast<std::size_t>(f.node)]) fault(at + ": a bin node");
    if (b.IsExit(f.node)) fault(at + ": an exit");
    // insert fails when the node is already taken, so the fault names the later figure of the two.
    if (!occupied.insert(f.node).second) fault(at + ": another figure starts there");
    // Both positions are local and compared directly, which takes figures and nodes to share one
    // origin. Only x and y count; z may differ.
    const platform::Vec3 a = f.object->LocalPosition(), p = nodes[static_cast<std::size_t>(f.node)]->LocalPosition();
    if (std::fabs(a.x - p.x) > 1e-3f || std::fabs(a.y - p.y) > 1e-3f) fault(at + " is not drawn on its node");
    if (f.type == PlayerType::Police) {
      b.police.push_back(f.node);
      if (!f.object->GetComponent<platform::Collider2D>()) fault(at + " has no touch area");
    } else if (f.type == PlayerType::Thief) {
      // With several thieves the last one stays in b.thief, but the count below then adds a fault
      // and the board is dropped.
      b.thief = f.node, ++thieves;
    } else {
      b.girl = f.node, ++girls;
    }
  }
  if (b.police.empty()) fault("no police figure");
  if (static_cast<int>(b.police.size()) > kMaxPolice)
    fault(std::to_string(b.police.size()) + " police figures (at most " + std::to_string(kMaxPolice) + ")");
  if (thieves != 1) fault(std::to_string(thieves) + " thieves (a level has exactly one)");
  if (girls > 1) fault(std::to_string(girls) + " girls (a level has at most one)");
  // Has to come after the figures are read, because the reachability search starts from b.thief.
  CheckGraph(b, level.faults);
  if (level.faults.empty()) level.board = std::move(b);
}

}  // namespace

const std::vector<LevelSetSpec>& ShippedSets() {
  // Both sets name their graphs "Level" + n, so the template LevelHard/LevelHard3 goes with the
  // graph leveldatahard/Level3.
  static const std::vector<LevelSetSpec> sets = {{"normal", "LevelNormal", "Level", "leveldata"},
                                                 {"hard", "LevelHard", "LevelHard", "leveldatahard"}};
  return sets;
}

void CheckGraph(const Board& b, std::vector<std::string>& faults) {
  auto fault = [&](std::string what) { faults.push_back(b.name + ": " + std::move(what)); };
  const int n = b.NodeCount();
  // The search below needs at least one node to start from, so an empty graph ends the check here.
  if (n == 0) return fault("the graph has no nodes");
  if (n > kMaxNodes) fault(std::to_string(n) + " nodes (at most " + std::to_string(kMaxNodes) + ")");
  if (b.graph.numberNodeCanExit < 1 || b.graph.numberNodeCanExit > n)
    fault("numberNodeCanExit " + std::to_string(b.graph.numberNodeCanExit) + " is outside 1.." + std::to_string(n));
  bool indicesOk = true;
  for (int a = 0; a < n; ++a) {
    std::set<int> seen;
    for (int k : b.Links(a)) {
      const std::string edge = "node " + std::to_string(a) + " lists " + std::to_string(k);
      if (k < 0 || k >= n) {
        fault(edge + ", which is not a node");
        indicesOk = false;
        // Links(k) must not be asked for an index outside the graph, so the remaining tests are
        // skipped for this entry.
        continue;
      }
      if (k == a) fault(edge + ": itself");
      if (!seen.insert(k).second) fault(edge + " twice");
      // Each direction is tested from its own side, so a one-way link is reported once, at the
      // node that lists it.
      const auto& back = b.Links(k);
      if (std::find(back.begin(), back.end(), a) == back.end())
        fault(edge + ", but node " + std::to_string(k) + " does not list " + std::to_string(a));
    }
  }
  // The search indexes reached by link target, so it runs only when all targets are in range.
  // Other faults, such as one-way links, do not prevent it.
  if (!indicesOk) return;
  std::vector<bool> reached(static_cast<std::size_t>(n), false);
  std::queue<int> todo;
  // A board without a valid thief is still searched, from node 0.
  const int from = b.thief >= 0 && b.thief < n ? b.thief : 0;
  todo.push(from);
  // Nodes are marked when queued, not when taken out, so none enters the queue twice and cycles
  // end.
  reached[static_cast<std::size_t>(from)] = true;
  while (!todo.empty()) {
    const int a = todo.front();
    todo.pop();
    for (int k : b.Links(a))
      if (!reached[static_cast<std::size_t>(k)]) reached[static_cast<std::size_t>(k)] = true, todo.push(k);
  }
  for (int i = 0; i < n; ++i)
    if (!reached[static_cast<std::size_t>(i)]) fault("node " + std::to_string(i) + " cannot be reached");
}

std::vector<LoadedLevel> LoadLevelSet(const LevelSetSpec& set) {
  std::vector<LoadedLevel> out;
  const auto templates = NamesIn(set.templateFolder, ".prefab.json");
  const auto graphs = NamesIn(set.graphFolder, ".asset.json");
  // Ordered by number, which both the gap check and the order of the result rely on.
  std::map<int, LoadedLevel> byNumber;
  std::vector<std::string> setFaults;
  for (const auto& [name, file] : templates) {
    std::optional<int> number;
    if (name.starts_with(set.templatePrefix))
      number = ParseNumber(std::string_view(name).substr(set.templatePrefix.size()));
    // Rebuilding the name rejects "Level07", which parses to 7 but is not "Level7". It also means
    // no two accepted templates share a number.
    if (!number || name != set.templatePrefix + std::to_string(*number)) {
      setFaults.push_back(set.templateFolder + "/" + file + ": not named \"" + set.templatePrefix + "<n>\"");
      continue;
    }
    LoadedLevel& level = byNumber[*number];
    level.name = name;
    level.number = *number;
  }
  for (const auto& [name, file] : graphs) {
    std::optional<int> number;
    if (name.starts_with("Level")) number = ParseNumber(std::string_view(name).substr(5));
    // Looks the number up in byNumber, so the templates must have been gathered first.
    if (!number || name != "Level" + std::to_string(*number) || !byNumber.contains(*number))
      setFaults.push_back(set.graphFolder + "/" + file + ": no template \"" + set.templatePrefix +
                          (number ? std::to_string(*number) : name) + "\" goes with this graph");
  }
  int expected = 0;
  for (auto& [number, level] : byNumber) {
    // With templates 0, 1 and 4, expected is 2 on reaching 4, so 2 and 3 are reported and it moves
    // on to 5. Levels absent after the highest number cannot be noticed.
    for (; expected < number; ++expected)
      setFaults.push_back(set.templateFolder + "/" + set.templatePrefix + std::to_string(expected) +
                          ": missing (the set must run from 0 without gaps)");
    expected = number + 1;
    std::string error;
    const std::string graphPath = set.graphFolder + "/Level" + std::to_string(number);
    const LevelData* graph = LoadGraph(graphPath, error);
    // The template is loaded only once its graph is there, since ReadTemplate needs both. A level
    // that fails either load is still returned, with its fault and no board.
    if (!graph) {
      level.faults.push_back(level.name + ": graph " + graphPath + ": " + error);
    } else if (platform::Object* root = platform::Assets::LoadTemplate(set.templateFolder + "/" + level.name)) {
      ReadTemplate(*root, *graph, level);
    } else {
      level.faults.push_back(level.name + ": the template does not load (see the error above)");
    }
    out.push_back(std::move(level));
  }
  if (templates.empty()) setFaults.push_back(set.templateFolder + ": no level templates");
  if (!setFaults.empty()) {
    LoadedLevel pseudo;
    pseudo.name = set.templateFolder;
    // No real level has a negative number, so callers can tell this entry apart, for example to
    // keep it off a plot.
    pseudo.number = -1;
    pseudo.faults = std::move(setFaults);
    out.insert(out.begin(), std::move(pseudo));
  }
  return out;
}

}  // namespace levelcheck
