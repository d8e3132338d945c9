/*
 * Checks, generates and loads level graphs. The reader registered at the end fills a LevelData
 * through its Fields and then runs Validate, while Grid builds a graph in memory without that
 * check.
 */
#include "chase/level_data.h"

#include <memory>

// Checks ranges only, so a one-way link or a node linked to itself passes, as does an empty graph
// with 0 exits. In a graph of 4 nodes, a link to 4 is already a fault.
std::string LevelData::Validate() const {
  const std::string count = " (" + std::to_string(noteData.size()) + " nodes)";
  if (numberNodeCanExit < 0 || numberNodeCanExit > NodeCount())
    return "/numberNodeCanExit: " + std::to_string(numberNodeCanExit) + " exits cannot be" + count;
  for (std::size_t i = 0; i < noteData.size(); ++i) {
    const auto& links = noteData[i].listNoteConnect;
    for (std::size_t j = 0; j < links.size(); ++j)
      if (!IsNode(links[j]))
        return "/noteData/" + std::to_string(i) + "/listNoteConnect/" + std::to_string(j) + ": node " +
               std::to_string(links[j]) + " does not exist" + count;
  }
  return {};
}

// In a 3 x 2 grid, node 4 is x 1, y 1 and gets the links 3, 5, 1; it has no lower neighbour. `w`
// and `h` must not be negative.
LevelData LevelData::Grid(int w, int h, int exits) {
  LevelData g;
  g.numberNodeCanExit = exits;
  g.noteData.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto& links = g.noteData[static_cast<std::size_t>(y) * w + x].listNoteConnect;
      if (x > 0) links.push_back(y * w + x - 1);
      if (x + 1 < w) links.push_back(y * w + x + 1);
      if (y > 0) links.push_back((y - 1) * w + x);
      if (y + 1 < h) links.push_back((y + 1) * w + x);
    }
  return g;
}

namespace {
// The engine's data-asset reader plus the graph check, so a graph with a dangling index never loads.
const bool kLevelDataKind = [] {
  platform::Assets::RegisterKind(typeid(LevelData), {".asset.json"},
                                 [](const std::filesystem::path& file, std::string& error) {
                                   auto asset = std::make_unique<LevelData>();
                                   platform::detail::ReadDataAssetFile(
                                       file, platform::TypeNameOf<LevelData>(), *asset,
                                       [](platform::Asset& a, platform::JsonFieldReader& r) {
                                         platform::VisitFields(static_cast<LevelData&>(a), r);
                                       },
                                       error);
                                   // Validate runs only after a clean read, so it cannot overwrite
                                   // the reader's own error.
                                   if (error.empty()) error = asset->Validate();
                                   return error.empty() ? std::unique_ptr<platform::Asset>(std::move(asset)) : nullptr;
                                 });
  // The value exists so that the registration runs as part of static initialisation.
  return true;
}();
}  // namespace
