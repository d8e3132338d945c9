// Plans the checker draws: the level's own hint paths (its solution), and the careless plans that must lose
// (every figure straight to its own door, a hint path with one of its turns left out, a figure sent to a door
// that turns it away). Pure geometry on what validate.h read; play.h draws them in the game.
#pragma once

#include <string>
#include <vector>

#include "tools/line-check/validate.h"

namespace linecheck {

struct Plan {
  std::string name;  // "hint", "straight", "shortcut Path1", "wrong door Path0 -> ToiletFemale"
  // One pointer path per figure in drawing order: the press first, the release last.
  std::vector<std::vector<platform::Vec2>> paths;
};

// Where a hint path ends inside a destination (a little below its centre, like the hint paths do).
platform::Vec2 ReleasePoint(const Destination& d);

Plan HintPlan(const LevelPlan& level);

// Careless plans, each clear of walls (so the game accepts every line) and different from the hint: the
// straight plan first, then the shortcuts, then the wrong doors.
std::vector<Plan> WrongPlans(const LevelPlan& level);

}  // namespace linecheck
