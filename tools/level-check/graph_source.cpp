#include "tools/level-check/graph_source.h"

#include "platform/assets/assets.h"

namespace levelcheck {

const LevelData* LoadGraph(const std::string& path, std::string& error) {
  // The game's own loader: it reads the fields and refuses indices outside the graph.
  return dynamic_cast<const LevelData*>(platform::Assets::LoadAsset(typeid(LevelData), path, &error));
}

}  // namespace levelcheck
