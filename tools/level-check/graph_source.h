// A level's graph as the checker uses it, read through the game's own LevelData loader.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

struct GraphAsset {
  int exitCount = 0;
  std::vector<std::vector<int>> links;
};

// The graph asset at `path` ("leveldata/Level3"), or nothing with `error` set.
std::optional<GraphAsset> LoadGraph(const std::string& path, std::string& error);

}  // namespace levelcheck
