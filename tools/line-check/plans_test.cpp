// The careless plans the checker tries: each is drawable (clear of walls), none is the hint itself.
#include "tools/line-check/plans.h"

#include <gtest/gtest.h>

namespace {

using linecheck::LevelPlan;

// Two figures, the male's door across the board beyond a wall, a detour round the wall's end.
LevelPlan Crossing() {
  LevelPlan l;
  l.name = "Level4";
  l.number = 4;
  l.figures = {{"Male", "Male", {-2, -4}}, {"Female", "Female", {2, -4}}};
  l.destinations = {{"ToiletFemale", {{-2, 3}, {0.6f, 0.8f}}}, {"ToiletMale", {{2, 3}, {0.6f, 0.8f}}}};
  l.walls = {{{-1.7f, 0}, {0.9f, 0.2f}}};
  l.hints = {{{{-2, -3.5f}, {1, -1}, {2, 2.7f}}, 0, 1}, {{{2, -3.5f}, {-2, 2.7f}}, 1, 0}};
  return l;
}

TEST(WrongPlans, EveryCarelessPlanIsDrawableAndNotTheHint) {
  const LevelPlan level = Crossing();
  const auto plans = linecheck::WrongPlans(level);
  std::vector<std::string> names;
  for (const auto& p : plans) {
    names.push_back(p.name);
    ASSERT_EQ(p.paths.size(), 2u) << p.name;
    for (const auto& path : p.paths)
      for (std::size_t k = 1; k < path.size(); ++k)
        EXPECT_TRUE(linecheck::ClearOfWalls(level, path[k - 1], path[k])) << p.name;
  }
  // Straight to each door first (clear of the wall). Leaving out the male's one turn gives the same lines, so it
  // is not tried twice; the male sent to the other door straight would cross the wall, along his path it does
  // not; the female's path is straight already.
  EXPECT_EQ(names, (std::vector<std::string>{"straight", "wrong door Path0 -> ToiletFemale",
                                             "wrong door Path1 -> ToiletMale"}));
}

TEST(WrongPlans, LinesThroughWallsAreLeftOut) {
  LevelPlan level = Crossing();
  level.walls.push_back({{0, 0}, {0.3f, 2}});  // both straight lines now cross a wall
  for (const auto& p : linecheck::WrongPlans(level)) EXPECT_NE(p.name, "straight");
}

}  // namespace
