// A level's graph, read through the game's own LevelData loader.
#pragma once

#include <string>

#include "chase/level_data.h"

namespace levelcheck {

// The graph asset at `path` ("leveldata/Level3"), or nullptr with `error` set.
const LevelData* LoadGraph(const std::string& path, std::string& error);

}  // namespace levelcheck
