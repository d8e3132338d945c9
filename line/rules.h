// The line game's rules that need no scene, as plain functions over small values: where a press starts a
// drawing, what one drawing sample adds to the visible line and to the walking path, which destinations accept
// a figure, how long each stretch of a walk takes, the corner resampling of a polyline and the clamping of a skin
// index to per-skin content. The figures, the level checker, the tests and the benchmarks all call these, so
// there is exactly one rule.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"

// What one accepted sample adds. `vertices` go to the end of the visible line; `pathPoint` tells whether the
// sample also goes to the end of the walking path.
struct Zel_Sample {
  std::vector<platform::Vec3> vertices;
  bool pathPoint = false;
};

class Zel_Rules {
 public:
  Zel_Rules() = delete;

  // A press starts a drawing within this distance (inclusive) of the point kPressLift above the figure.
  static constexpr float kPressRadius = 1.0f;
  static constexpr float kPressLift = 1.0f;
  // Samples moving this far or less add nothing to the line.
  static constexpr float kMinVertexStep = 0.05f;
  // Samples moving this far or less add nothing to the walking path.
  static constexpr float kMinPathStep = 0.1f;
  // Steps shorter than this, or longer than kLongStep, are filled with five evenly spaced vertices first.
  static constexpr float kShortStep = 0.3f;
  static constexpr float kLongStep = 1.0f;
  // The seconds one walk takes, whatever its length.
  static constexpr float kWalkSeconds = 2.0f;
  // The name a taken destination gets, which no figure accepts.
  static constexpr const char* kTaken = "!!!";

  // Whether a press at `press` starts a drawing on the figure standing at `figure` (3D distance).
  static bool InPressArea(platform::Vec3 figure, platform::Vec3 press);

  // One sample at `sample`, `dis` from the previous accepted sample, on a line whose last vertex is `lastVertex`
  // and which holds `vertexCount` vertices. Above kMinVertexStep: when the step is short or long and the line has
  // more than one vertex, five vertices at 0.2 .. 1.0 of the way from `lastVertex` to `sample`, then `sample`
  // itself. Above kMinPathStep the sample is also a path point.
  static Zel_Sample Sample(platform::Vec3 lastVertex, int vertexCount, float dis, platform::Vec3 sample);

  // Whether the destination named `name` accepts a figure of `gender` ("Male" or "Female"): the name holds the
  // gender or "Both" (case-sensitive). A taken destination ("!!!") holds neither.
  static bool Accepts(std::string_view name, std::string_view gender);

  // Seconds of each stretch of a walk along `path` (one entry per consecutive pair, in order): the stretches
  // share kWalkSeconds in proportion to their lengths. A path without length (all points equal) gives zeros.
  static std::vector<float> SegmentDurations(const std::vector<platform::Vec3>& path);

  // The points a finished line is walked along: the walking path, or, when the drawing never moved far enough
  // to add a path point, the visible line's vertices. Empty only when both are.
  static const std::vector<platform::Vec3>& WalkPoints(const std::vector<platform::Vec3>& path,
                                                       const std::vector<platform::Vec3>& lineVertices);

  // A new list with extra points crowded around every interior corner: addNum / 2 points on each side at 1 %,
  // 2 %, ... of the adjacent segments. The ends stay; a single point comes back twice; an empty list stays empty.
  static std::vector<platform::Vec3> AddLineRenderPos(const std::vector<platform::Vec3>& posList, int addNum);

  // The number of the level template that level `levelIndex` plays when `count` templates ("Level0" ..) exist:
  // the level's own while it is below `count`, else a uniform random one of 1 .. count - 1 (the process's
  // generator). -1 when there is no template to choose (count < 2 past the end, or a negative level).
  static int TemplateNumber(int levelIndex, int count);

  // `index` when it names one of `count` per-skin entries; otherwise the nearest valid entry, with one warning
  // that names `what`. 0 when there are no entries (the caller checks for that).
  static int SkinSlot(int index, int count, std::string_view what);
};
