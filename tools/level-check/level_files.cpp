#include "tools/level-check/level_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <queue>
#include <set>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/text_mesh.h"
#include "tools/level-check/graph_source.h"

namespace levelcheck {
namespace {

namespace fs = std::filesystem;

std::optional<int> ParseIndex(std::string_view s) {
  int v = 0;
  if (s.empty() || s.size() > 4) return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

// Asset names (file names without the extension) of one kind in a folder, with the file names for messages.
std::map<std::string, std::string> NamesIn(const std::string& folder, std::string_view ext) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(platform::Assets::Root() / folder, ec)) {
    const std::string file = e.path().filename().string();
    if (file.size() > ext.size() && file.ends_with(ext)) out[file.substr(0, file.size() - ext.size())] = file;
  }
  return out;
}

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// Reads the template tree as the board does (Part of the board's scan order: node groups, then figures).
void ReadTemplate(const platform::Object& root, const LevelData& graph, LoadedLevel& level) {
  auto fault = [&](std::string what) { level.faults.push_back(level.name + ": " + std::move(what)); };
  Board b;
  b.name = level.name;
  b.graph = graph;
  const int n = b.NodeCount();
  b.bin.assign(static_cast<std::size_t>(n), false);
  std::vector<const platform::Object*> nodes(static_cast<std::size_t>(n), nullptr);
  bool nodesSeen = false;
  int thieves = 0, girls = 0;
  std::set<int> occupied;

  auto figure = [&](const platform::Object& group, const char* kind, auto&& place) {
    if (!nodesSeen) fault(std::string("the ") + kind + " group \"" + group.Name() + "\" comes before any node group");
    for (int c = 0; c < group.ChildCount(); ++c) {
      const platform::Object& f = *group.GetChild(c);
      const auto key = ParseIndex(f.Name());
      if (!key) {
        fault(std::string(kind) + " \"" + f.Name() + "\" is not named after a node number");
        continue;
      }
      if (*key >= n || !nodes[static_cast<std::size_t>(*key)]) {
        fault(std::string(kind) + " stands on node " + f.Name() + ", which no node group declares");
        continue;
      }
      const platform::Object& node = *nodes[static_cast<std::size_t>(*key)];
      if (b.bin[static_cast<std::size_t>(*key)]) fault(std::string(kind) + " starts on bin node " + f.Name());
      if (b.IsExit(*key)) fault(std::string(kind) + " starts on exit node " + f.Name());
      if (!occupied.insert(*key).second) fault("two figures start on node " + f.Name());
      const platform::Vec3 a = f.LocalPosition(), p = node.LocalPosition();
      if (std::fabs(a.x - p.x) > 1e-3f || std::fabs(a.y - p.y) > 1e-3f)
        fault(std::string(kind) + " on node " + f.Name() + " is not drawn at the node's position");
      place(*key, f);
    }
  };

  for (int g = 0; g < root.ChildCount(); ++g) {
    const platform::Object& group = *root.GetChild(g);
    const std::string& gname = group.Name();
    if (Contains(gname, "Level")) {
      nodesSeen = true;
      for (int c = 0; c < group.ChildCount(); ++c) {
        const platform::Object& node = *group.GetChild(c);
        const auto index = ParseIndex(node.Name());
        if (!index) {
          fault("node \"" + node.Name() + "\" in \"" + gname + "\" is not named by a decimal number");
          continue;
        }
        if (*index >= n) {
          fault("node " + node.Name() + " has no entry in the graph (" + std::to_string(n) + " nodes)");
          continue;
        }
        if (nodes[static_cast<std::size_t>(*index)]) {
          fault("node " + node.Name() + " is declared twice");
          continue;
        }
        nodes[static_cast<std::size_t>(*index)] = &node;
        if (node.ChildCount() == 0) fault("node " + node.Name() + " has no highlight circle (its first child)");
        const bool mesh = node.GetComponent<platform::MeshRenderer>() != nullptr;
        const bool touch = node.GetComponent<platform::Collider2D>() != nullptr;
        if (mesh && !touch) b.bin[static_cast<std::size_t>(*index)] = true;
        if (mesh && touch) b.grass.push_back(*index);
        if (!mesh && !touch) fault("plain node " + node.Name() + " has no touch area");
      }
    }
    if (Contains(gname, "Police"))
      figure(group, "police", [&](int key, const platform::Object& f) {
        b.police.push_back(key);
        if (!f.GetComponent<platform::Collider2D>()) fault("police on node " + f.Name() + " has no touch area");
      });
    if (Contains(gname, "Thief")) figure(group, "thief", [&](int key, const platform::Object&) { b.thief = key, ++thieves; });
    if (Contains(gname, "Girl")) figure(group, "girl", [&](int key, const platform::Object&) { b.girl = key, ++girls; });
  }

  if (!nodesSeen) fault("no node group (a child named with \"Level\")");
  for (int i = 0; i < n; ++i)
    if (!nodes[static_cast<std::size_t>(i)]) fault("graph node " + std::to_string(i) + " has no node object");
  for (int i = 0; i < std::min(b.graph.numberNodeCanExit, n); ++i)
    if (b.bin[static_cast<std::size_t>(i)]) fault("exit node " + std::to_string(i) + " holds a bin");
  if (b.police.empty()) fault("no police figure");
  if (static_cast<int>(b.police.size()) > kMaxPolice)
    fault(std::to_string(b.police.size()) + " police figures (at most " + std::to_string(kMaxPolice) + ")");
  if (thieves != 1) fault(std::to_string(thieves) + " thieves (a level has exactly one)");
  if (girls > 1) fault(std::to_string(girls) + " girls (a level has at most one)");
  CheckGraph(b, level.faults);
  if (level.faults.empty()) level.board = std::move(b);
}

}  // namespace

const std::vector<LevelSetSpec>& ShippedSets() {
  static const std::vector<LevelSetSpec> sets = {{"normal", "LevelNormal", "Level", "leveldata"},
                                                 {"hard", "LevelHard", "LevelHard", "leveldatahard"}};
  return sets;
}

void CheckGraph(const Board& b, std::vector<std::string>& faults) {
  auto fault = [&](std::string what) { faults.push_back(b.name + ": " + std::move(what)); };
  const int n = b.NodeCount();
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
        continue;
      }
      if (k == a) fault(edge + ": itself");
      if (!seen.insert(k).second) fault(edge + " twice");
      const auto& back = b.Links(k);
      if (std::find(back.begin(), back.end(), a) == back.end())
        fault(edge + ", but node " + std::to_string(k) + " does not list " + std::to_string(a));
    }
  }
  if (!indicesOk) return;
  std::vector<bool> reached(static_cast<std::size_t>(n), false);
  std::queue<int> todo;
  const int from = b.thief >= 0 && b.thief < n ? b.thief : 0;
  todo.push(from);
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
  std::map<int, LoadedLevel> byNumber;
  std::vector<std::string> setFaults;
  for (const auto& [name, file] : templates) {
    std::optional<int> number;
    if (name.starts_with(set.templatePrefix)) number = ParseIndex(std::string_view(name).substr(set.templatePrefix.size()));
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
    if (name.starts_with("Level")) number = ParseIndex(std::string_view(name).substr(5));
    if (!number || name != "Level" + std::to_string(*number) || !byNumber.contains(*number))
      setFaults.push_back(set.graphFolder + "/" + file + ": no template \"" + set.templatePrefix +
                          (number ? std::to_string(*number) : name) + "\" goes with this graph");
  }
  int expected = 0;
  for (auto& [number, level] : byNumber) {
    for (; expected < number; ++expected)
      setFaults.push_back(set.templateFolder + "/" + set.templatePrefix + std::to_string(expected) +
                          ": missing (the set must run from 0 without gaps)");
    expected = number + 1;
    std::string error;
    const std::string graphPath = set.graphFolder + "/Level" + std::to_string(number);
    const LevelData* graph = LoadGraph(graphPath, error);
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
    pseudo.number = -1;
    pseudo.faults = std::move(setFaults);
    out.insert(out.begin(), std::move(pseudo));
  }
  return out;
}

}  // namespace levelcheck
