/*
 * Computes the line game's decisions from plain arguments. The functions keep no state between
 * calls; only SkinSlot, which may log, and TemplateNumber, which may draw a random number, reach
 * outside their arguments.
 */
#include "line/rules.h"

#include <algorithm>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/random.h"

bool Zel_Rules::InPressArea(platform::Vec3 figure, platform::Vec3 press) {
  const platform::Vec3 centre = figure + platform::Vec3{0, kPressLift, 0};
  return !(platform::Vec3::Distance(centre, press) > kPressRadius);
}

Zel_Sample Zel_Rules::Sample(platform::Vec3 lastVertex, int vertexCount, float dis, platform::Vec3 sample) {
  Zel_Sample out;
  if (dis > kMinVertexStep) {
    out.vertices.reserve(6);  // at most the five fill-in vertices and the sample: one allocation, not four
    if ((dis < kShortStep || dis > kLongStep) && vertexCount > 1)
      for (int i = 1; i <= 5; ++i) out.vertices.push_back(lastVertex + (sample - lastVertex) * (0.2f * i));
    out.vertices.push_back(sample);
  }
  out.pathPoint = dis > kMinPathStep;
  return out;
}

bool Zel_Rules::Accepts(std::string_view name, std::string_view gender) {
  // Searching for an empty string succeeds in any name, so without this case a figure with no
  // gender would match even a taken destination.
  if (gender.empty()) return name.find("Both") != std::string_view::npos;
  // Case matters: "Female" holds "male" but not "Male", so a male figure is not accepted there.
  return name.find(gender) != std::string_view::npos || name.find("Both") != std::string_view::npos;
}

std::vector<float> Zel_Rules::SegmentDurations(const std::vector<platform::Vec3>& path) {
  std::vector<float> out;
  if (path.size() < 2) return out;
  float total = 0;
  for (std::size_t i = 1; i < path.size(); ++i) total += platform::Vec3::Distance(path[i - 1], path[i]);
  // Stretches of 1 and 3 units give k = 0.5, hence 0.5 s and 1.5 s. The zero check avoids dividing
  // by zero.
  const float k = total > 0 ? kWalkSeconds / total : 0;
  for (std::size_t i = 1; i < path.size(); ++i) out.push_back(k * platform::Vec3::Distance(path[i - 1], path[i]));
  return out;
}

// Returns a reference to one of the arguments, so the chosen list must outlive its use.
const std::vector<platform::Vec3>& Zel_Rules::WalkPoints(const std::vector<platform::Vec3>& path,
                                                         const std::vector<platform::Vec3>& lineVertices) {
  return path.empty() ? lineVertices : path;
}

std::vector<platform::Vec3> Zel_Rules::AddLineRenderPos(const std::vector<platform::Vec3>& posList, int addNum) {
  std::vector<platform::Vec3> result;
  if (posList.empty()) return result;
  result.push_back(posList.front());
  const int half = addNum / 2;
  const std::size_t n = posList.size();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const platform::Vec3 prev = posList[i - 1], cur = posList[i], next = posList[i + 1];
    if (addNum >= 2)
      for (int k = half; k >= 1; --k) result.push_back(cur + (prev - cur) * std::clamp(k * 0.01f, 0.f, 1.f));
    result.push_back(cur);
    if (addNum >= 2)
      for (int k = 1; k <= half; ++k) result.push_back(cur + (next - cur) * std::clamp(k * 0.01f, 0.f, 1.f));
  }
  result.push_back(posList.back());
  return result;
}

int Zel_Rules::SkinSlot(int index, int count, std::string_view what) {
  // Must precede the clamp, whose upper bound would otherwise fall below its lower one.
  if (count <= 0) return 0;
  if (index >= 0 && index < count) return index;
  const int slot = std::clamp(index, 0, count - 1);
  platform::Debug::LogWarning(std::string(what) + " has " + std::to_string(count) + " entries, none for skin " +
                              std::to_string(index) + "; skin " + std::to_string(slot) + " is shown instead");
  return slot;
}

int Zel_Rules::TemplateNumber(int levelIndex, int count) {
  if (levelIndex < 0) return -1;
  if (levelIndex < count) return levelIndex;
  if (count < 2) return -1;
  // The upper bound is exclusive: with 5 templates, level 9 gets one of 1 to 4, and template 0 is
  // not repeated.
  return platform::Random::Range(1, count);
}
