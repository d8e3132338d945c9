// The polyline stroke a drawn line is rendered with: a line sampled at 60 Hz, with the repeated vertices, tiny
// fill-in steps and hairpin turns a finger makes, is covered without gaps and has no spikes.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"

namespace {

using platform::Color;
using platform::DrawVertex;
using platform::Vec2;

float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  const float eps = 1e-3f;
  const bool neg = d1 < -eps || d2 < -eps || d3 < -eps;
  const bool pos = d1 > eps || d2 > eps || d3 > eps;
  return !(neg && pos);
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.SqrLength();
  const float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.f, 1.f) : 0;
  return Vec2::Distance(p, a + ab * t);
}

// A finger's line: steps of every size, each sample followed by five fill-ins and the sample again, hairpins,
// right angles and a pause (the same point many times).
std::vector<Vec2> DrawnLine() {
  std::vector<Vec2> samples{{0, 0},       {12, 0},  {13, 0.5f}, {13, 0.5f},  {13, 0.5f},     {40, 0},
                            {40, 30},     {0, 31},  {39, 32},   {39.5f, 60}, {39.6f, 60.2f}, {20, 80},
                            {20.01f, 80}, {60, 80}, {60, 40},   {61, 80},    {61, 80}};
  std::vector<Vec2> out{samples[0]};
  for (size_t i = 1; i < samples.size(); ++i) {
    const Vec2 last = out.back();
    for (int k = 1; k <= 5; ++k) out.push_back(last + (samples[i] - last) * (0.2f * k));
    out.push_back(samples[i]);
  }
  return out;
}

TEST(PolylineStroke, ADrawnLineIsCoveredWithoutGapsOrSpikes) {
  const std::vector<Vec2> points = DrawnLine();
  const float width = 12;  // design pixels, a 0.12-unit line
  const std::vector<float> widths(points.size(), width);
  const std::vector<Color> colors(points.size(), Color::White());
  std::vector<DrawVertex> v;
  std::vector<uint32_t> idx;
  platform::StrokePolyline(points.data(), points.size(), false, widths.data(), colors.data(), v, idx);
  ASSERT_FALSE(idx.empty());
  ASSERT_EQ(idx.size() % 3, 0u);

  // No spikes: no vertex is farther from the line than a mitre may reach (twice the half width).
  for (const DrawVertex& dv : v) {
    float nearest = 1e9f;
    for (size_t i = 1; i < points.size(); ++i)
      nearest = std::min(nearest, DistanceToSegment(dv.position, points[i - 1], points[i]));
    EXPECT_LE(nearest, width + 1e-3f) << dv.position.x << "," << dv.position.y;
  }
  // No gaps: points along every segment, and to either side within most of the half width, are covered.
  auto covered = [&](Vec2 p) {
    for (size_t t = 0; t < idx.size(); t += 3)
      if (InTriangle(p, v[idx[t]].position, v[idx[t + 1]].position, v[idx[t + 2]].position)) return true;
    return false;
  };
  int checked = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const Vec2 d = points[i] - points[i - 1];
    if (d.Length() < 1e-3f) continue;
    const Vec2 n = Vec2{-d.y, d.x}.Normalized();
    for (float f : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
      for (float side : {-0.8f, 0.0f, 0.8f}) {
        const Vec2 p = points[i - 1] + d * f + n * (side * width / 2);
        EXPECT_TRUE(covered(p)) << "segment " << i << " at " << f << ", side " << side;
        ++checked;
      }
  }
  EXPECT_GT(checked, 300);
}

}  // namespace
