#include "tools/level-check/graph_source.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"

namespace levelcheck {

std::optional<GraphAsset> LoadGraph(const std::string& path, std::string& error) {
  std::ifstream in(platform::Assets::Root() / (path + ".asset.json"));
  if (!in) {
    error = "not found";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  GraphAsset g;
  g.exitCount = j.value("numberNodeCanExit", 0);
  for (const auto& node : j.value("noteData", nlohmann::json::array()))
    g.links.push_back(node.value("listNoteConnect", std::vector<int>{}));
  return g;
}

}  // namespace levelcheck
