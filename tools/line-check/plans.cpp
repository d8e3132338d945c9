/*
 * Derives pointer paths from a level's hints by geometry alone. WrongPlans varies the hint in
 * three ways and passes each candidate through one filter, so order matters: of two equal plans
 * the earlier keeps its name and place.
 */
#include "tools/line-check/plans.h"

namespace linecheck {
namespace {

using platform::Vec2;

bool Clear(const LevelPlan& level, const std::vector<Vec2>& path) {
  for (std::size_t k = 1; k < path.size(); ++k)
    if (!ClearOfWalls(level, path[k - 1], path[k])) return false;
  return true;
}

// Names don't count, but point numbers do: an extra point on a straight line makes a different
// path.
bool SamePaths(const Plan& a, const Plan& b) {
  if (a.paths.size() != b.paths.size()) return false;
  for (std::size_t i = 0; i < a.paths.size(); ++i) {
    if (a.paths[i].size() != b.paths[i].size()) return false;
    for (std::size_t k = 0; k < a.paths[i].size(); ++k)
      if ((a.paths[i][k] - b.paths[i][k]).Length() > 1e-4f) return false;
  }
  return true;
}

}  // namespace

// A centre of (2, 3) gives (2, 2.7).
Vec2 ReleasePoint(const Destination& d) {
  return d.box.centre - Vec2{0, 0.3f};
}

Plan HintPlan(const LevelPlan& level) {
  Plan p{"hint", {}};
  for (const HintPath& h : level.hints) p.paths.push_back(h.points);
  return p;
}

std::vector<Plan> WrongPlans(const LevelPlan& level) {
  const Plan hint = HintPlan(level);
  std::vector<Plan> out;
  auto add = [&](Plan p) {
    for (const auto& path : p.paths)
      if (!Clear(level, path)) return;
    if (SamePaths(p, hint)) return;
    for (const Plan& q : out)
      if (SamePaths(p, q)) return;
    out.push_back(std::move(p));
  };
  Plan straight{"straight", {}};
  for (const HintPath& h : level.hints) straight.paths.push_back({h.points.front(), h.points.back()});
  add(straight);
  for (std::size_t i = 0; i < level.hints.size(); ++i) {
    const std::vector<Vec2>& points = level.hints[i].points;
    // Both ends stay, so press and release don't move: four points give two shortcuts, two give
    // none.
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
      Plan p{"shortcut Path" + std::to_string(i), hint.paths};
      p.paths[i].erase(p.paths[i].begin() + static_cast<std::ptrdiff_t>(k));
      add(p);
    }
  }
  for (std::size_t i = 0; i < level.hints.size(); ++i) {
    const HintPath& h = level.hints[i];
    if (h.figure < 0) continue;
    const std::string& gender = level.figures[static_cast<std::size_t>(h.figure)].gender;
    for (std::size_t d = 0; d < level.destinations.size(); ++d) {
      // A door that accepts the figure still counts as wrong once an earlier hint path ends there;
      // a later path's claim doesn't matter.
      bool takenBefore = false;
      for (std::size_t j = 0; j < i; ++j)
        takenBefore = takenBefore || level.hints[j].destination == static_cast<int>(d);
      if (level.destinations[d].Accepts(gender) && !takenBefore) continue;
      const Vec2 end = ReleasePoint(level.destinations[d]);
      const std::string name = "wrong door Path" + std::to_string(i) + " -> " + level.destinations[d].name;
      Plan direct{name, hint.paths};
      direct.paths[i] = {h.points.front(), end};
      add(direct);
      // Keeps the hint's turns and moves only the release, which can pass where the direct line
      // hits a wall. For a two-point path both are equal and add keeps at most one.
      Plan turned{name, hint.paths};
      turned.paths[i].back() = end;
      add(turned);
    }
  }
  return out;
}

}  // namespace linecheck
