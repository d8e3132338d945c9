// The line game's level checker, first half: reads a level template as the engine loaded it and says what is
// wrong with it against the content contract (names, tags, layers, colliders, destinations, hint paths).
// Knows nothing of the game's code; the second half (play.h) plays what passes here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Object;
}

namespace linecheck {

// An axis-aligned box in level coordinates.
struct Box {
  platform::Vec2 centre, half;
  bool Contains(platform::Vec2 p) const;
};

struct Figure {
  std::string name, gender;  // gender "Male" or "Female"
  platform::Vec2 feet;
};

struct Destination {
  std::string name;
  Box box;
  bool Accepts(const std::string& gender) const;
};

// A hint path: the points the pointer visits, the first being the press; which figure it draws and where it ends.
struct HintPath {
  std::vector<platform::Vec2> points;
  int figure = -1;
  int destination = -1;
};

// What the checker knows of a level once it has been read.
struct LevelPlan {
  std::string name;
  int number = -1;
  std::vector<Figure> figures;
  std::vector<Destination> destinations;
  std::vector<Box> walls;
  std::vector<HintPath> hints;  // in path order: Path0, Path1, ...
  bool timed = false;           // has cars or bees (whose phase at the walk's start matters)
};

constexpr float kBoardHalfWidth = 3.6f, kBoardHalfHeight = 6.67f;

// Reads one template. Every fault found is appended to `faults`, each starting with the level's name.
LevelPlan ReadLevel(const platform::Object& root, std::vector<std::string>& faults);

// The level number of a template name ("Level12" -> 12), or nullopt when it is not "Level" + a decimal number.
std::optional<int> LevelNumber(const std::string& name);

// Faults of the set of names: every number 0 .. highest present exactly once.
void CheckNumbering(const std::vector<std::string>& names, std::vector<std::string>& faults);

// Distance from segment ab to a box (0 when they touch).
float SegmentBoxDistance(platform::Vec2 a, platform::Vec2 b, const Box& box);

// True when a straight line from a to b stays clear of every wall of the level.
bool ClearOfWalls(const LevelPlan& plan, platform::Vec2 a, platform::Vec2 b);

}  // namespace linecheck
