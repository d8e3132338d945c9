// Small line levels for the checker's tests, written as the level templates are: a figure, a destination, a wall
// and a hint path, each a JSON object tree to place under a level's root.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace line_check_testing {

using nlohmann::json;

inline json Figure(const std::string& name, float x, float y) {
  return {{"name", name},
          {"tag", "Player"},
          {"layer", "Line"},
          {"position", {x, y}},
          {"components",
           {{{"type", "platform.CircleCollider2D"}, {"isTrigger", true}, {"radius", 0.4}, {"offset", {0, 0.5}}},
            {{"type", "platform.Rigidbody2D"}, {"bodyType", 1}}}},
          {"children",
           {{{"name", "Line"},
             {"components", {{{"type", "platform.LineRenderer"}, {"useWorldSpace", true}, {"startWidth", 0.12}}}}}}}};
}

inline json Destination(const std::string& name, float x, float y) {
  return {{"name", name},
          {"layer", "Destination"},
          {"position", {x, y}},
          {"components", {{{"type", "platform.BoxCollider2D"}, {"isTrigger", true}, {"size", {1.2, 1.6}}}}},
          {"children",
           {{{"name", "Art"},
             {"components", {{{"type", "platform.SpriteRenderer"}, {"sprite", "Sprites/Line/DestMale"}}}}}}}};
}

inline json Wall(float x, float y, float w, float h) {
  return {{"name", "Wall"},
          {"layer", "Wall"},
          {"position", {x, y}},
          {"scale", {w, h}},
          {"components", {{{"type", "platform.BoxCollider2D"}, {"size", {1, 1}}}}}};
}

inline json Path(int i, const std::vector<std::pair<float, float>>& points) {
  json kids = {{{"name", "Pointer"},
                {"components", {{{"type", "platform.SpriteRenderer"}, {"sprite", "Sprites/Line/HintPointer"}}}}}};
  for (auto [x, y] : points) kids.push_back({{"name", "P"}, {"position", {x, y}}});
  return {{"name", "Path" + std::to_string(i)}, {"children", kids}};
}

}  // namespace line_check_testing
