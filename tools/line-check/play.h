// The line game's level checker, second half: plays one plan on one level in the game itself. A fresh engine
// (headless backend, fixed 1/60 s frames, in-memory settings) runs the game's manager, which builds the level
// from its template; every path of the plan is dragged as real pointer input (press, moves, release) through the
// figures' own drawing step, one figure after another; then the frames run until the level reports its end.
#pragma once

#include <string>
#include <vector>

#include "tools/line-check/plans.h"

namespace linecheck {

struct PlayOptions {
  // Seconds the pointer rests on the last figure's destination before it lets go (when to start the walks, for
  // levels whose cars and bees keep moving).
  float holdBeforeLastRelease = 0;
  std::string shot;  // a PNG of the board with the drawn lines and the figures at the walk's end; "" for none
};

struct PlayResult {
  // "win", or how the plan lost: "meeting", "trap", "monster", "car", "bee", "door", "rejected" (a figure at a
  // door that does not accept it); or what went wrong: "line refused" (a line the game did not accept),
  // "no end" (nothing reported within the time).
  std::string outcome;
  int gameEnds = 0;                 // game-end reports of the level
  float walkSeconds = -1;           // from the last release until every figure arrived; -1 when one never did
  std::vector<std::string> errors;  // errors the engine logged while the level ran, and a failed picture
};

// Drag pointer speed: units per frame (7.5 units a second, so each 0.02 s sample moves 0.15).
constexpr float kDragStep = 0.125f;

PlayResult Play(const LevelPlan& level, const Plan& plan, const PlayOptions& options);

}  // namespace linecheck
