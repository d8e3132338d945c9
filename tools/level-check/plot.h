// The difficulty curve as an SVG chart: one panel per level set, turns to the catch per level number.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

struct PlotPoint {
  int number = 0;
  std::optional<int> turns;  // absent: the level failed
  bool chance = false;       // turns to a 99 % chance (a girl level), not a forced catch
};

struct PlotSeries {
  std::string title;
  std::vector<PlotPoint> points;
};

std::string DifficultySvg(const std::vector<PlotSeries>& series);

}  // namespace levelcheck
