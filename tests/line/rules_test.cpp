// The line game's scene-free rules: press area, one drawing sample, destination acceptance, walk timing, corner
// resampling, template choice and skin clamping.
#include "line/rules.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"

namespace {

using platform::Vec3;

TEST(LineRules, PressAreaIsABallOfRadiusOneAboveTheFigure) {
  const Vec3 figure{2, -1, 0};  // the press centre is (2, 0, 0)
  struct Case {
    Vec3 press;
    bool starts;
  } cases[] = {
      {{2, 0, 0}, true},      {{3, 0, 0}, true},      {{2, 1, 0}, true},         {{2, -1, 0}, true},
      {{3.01f, 0, 0}, false}, {{2, 1.01f, 0}, false}, {{2.8f, 0.61f, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Zel_Rules::InPressArea(figure, c.press), c.starts) << c.press.x << "," << c.press.y;
}

TEST(LineRules, ASampleAddsVerticesAndPathPointsByItsStep) {
  const Vec3 last{0, 0, 0};
  struct Case {
    float step;
    int vertexCount;
    size_t vertices;
    bool path;
  } cases[] = {
      {0.05f, 3, 0, false},  // too slow: nothing
      {0.04f, 1, 0, false},
      {0.08f, 3, 6, false},  // short step on a line of several vertices: five filled in, then the sample
      {0.08f, 1, 1, false},  // the first step after the press is never filled in
      {0.2f, 2, 6, true},
      {0.5f, 2, 1, true},  // a middling step is the sample alone
      {1.0f, 2, 1, true},
      {1.5f, 2, 6, true},  // a long step is filled in again
  };
  for (const Case& c : cases) {
    const Vec3 sample{c.step, 0, 0};
    const Zel_Sample s = Zel_Rules::Sample(last, c.vertexCount, c.step, sample);
    EXPECT_EQ(s.vertices.size(), c.vertices) << c.step;
    EXPECT_EQ(s.pathPoint, c.path) << c.step;
    if (!s.vertices.empty()) {
      EXPECT_EQ(s.vertices.back(), sample);
    }
  }
  // The five fill-ins lie at 0.2 .. 1.0 of the way from the line's last vertex, so the sample stands twice.
  const Zel_Sample s = Zel_Rules::Sample({1, 1, 0}, 4, 0.2f, {1, 2, 0});
  ASSERT_EQ(s.vertices.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(s.vertices[i].y, 1 + 0.2f * (i + 1), 1e-5f);
  EXPECT_EQ(s.vertices[4], s.vertices[5]);
}

TEST(LineRules, DestinationsAcceptByCaseSensitiveNameParts) {
  struct Case {
    const char* name;
    bool male, female;
  } cases[] = {
      {"ToiletMale", true, false}, {"DoorMale2", true, false},   {"ToiletFemale", false, true},
      {"DoorFemale", false, true}, {"ToiletBoth", true, true},   {"xDoorBothx", true, true},
      {"!!!", false, false},       {"Toiletmale", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Zel_Rules::Accepts(c.name, "Male"), c.male) << c.name;
    EXPECT_EQ(Zel_Rules::Accepts(c.name, "Female"), c.female) << c.name;
  }
}

TEST(LineRules, EveryWalkTakesTwoSecondsSharedByLength) {
  const auto sum = [](const std::vector<float>& d) {
    float s = 0;
    for (float x : d) s += x;
    return s;
  };
  const std::vector<float> shortWalk = Zel_Rules::SegmentDurations({{0, 0, 0}, {0.5f, 0, 0}});
  const std::vector<float> longWalk = Zel_Rules::SegmentDurations({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
  EXPECT_FLOAT_EQ(sum(shortWalk), 2.0f);
  ASSERT_EQ(longWalk.size(), 2u);
  EXPECT_FLOAT_EQ(longWalk[0], 2.0f * 3 / 7);
  EXPECT_FLOAT_EQ(longWalk[1], 2.0f * 4 / 7);
  EXPECT_TRUE(Zel_Rules::SegmentDurations({{1, 1, 0}}).empty());
  // A path whose points all coincide has no length: zero-second stretches, never a division by zero.
  for (float d : Zel_Rules::SegmentDurations({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}})) EXPECT_EQ(d, 0.0f);
}

TEST(LineRules, ALineWithoutPathPointsIsWalkedAlongItsVertices) {
  const std::vector<Vec3> path{{1, 0, 0}}, vertices{{0, 0, 0}, {0.08f, 0, 0}};
  EXPECT_EQ(&Zel_Rules::WalkPoints(path, vertices), &path);
  EXPECT_EQ(&Zel_Rules::WalkPoints({}, vertices), &vertices);
  EXPECT_TRUE(Zel_Rules::WalkPoints({}, {}).empty());
}

TEST(LineRules, AddLineRenderPosCrowdsPointsAroundInteriorCorners) {
  const std::vector<Vec3> corner{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
  const auto out = Zel_Rules::AddLineRenderPos(corner, 4);
  const std::vector<Vec3> expected{{0, 0, 0},   {98, 0, 0},  {99, 0, 0},   {100, 0, 0},
                                   {100, 1, 0}, {100, 2, 0}, {100, 100, 0}};
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(out[i].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(out[i].y, expected[i].y, 1e-3f) << i;
  }
  EXPECT_EQ(Zel_Rules::AddLineRenderPos(corner, 1).size(), 3u);  // one extra rounds down to none
  EXPECT_EQ(Zel_Rules::AddLineRenderPos({{5, 5, 0}}, 6), (std::vector<Vec3>{{5, 5, 0}, {5, 5, 0}}));
  EXPECT_TRUE(Zel_Rules::AddLineRenderPos({}, 6).empty());
  // Past 100 per cent a point stays at the neighbour.
  const auto far = Zel_Rules::AddLineRenderPos(corner, 400);
  EXPECT_EQ(far[1], (Vec3{0, 0, 0}));
}

TEST(LineRules, TemplatePastTheLastIsARandomEarlierOne) {
  platform::ProcessState::Reset();
  platform::Random::InitState(7);
  EXPECT_EQ(Zel_Rules::TemplateNumber(0, 30), 0);
  EXPECT_EQ(Zel_Rules::TemplateNumber(29, 30), 29);
  std::vector<int> seen(30, 0);
  for (int level : {30, 31, 45, 1000})
    for (int i = 0; i < 200; ++i) {
      const int n = Zel_Rules::TemplateNumber(level, 30);
      ASSERT_GE(n, 1);
      ASSERT_LE(n, 29);
      ++seen[n];
    }
  EXPECT_EQ(seen[0], 0);
  for (int n = 1; n <= 29; ++n) EXPECT_GT(seen[n], 0) << n;
  EXPECT_EQ(Zel_Rules::TemplateNumber(3, 1), -1);  // only Level0: nothing to choose from
  EXPECT_EQ(Zel_Rules::TemplateNumber(-1, 30), -1);
}

TEST(LineRules, ASkinPastThePerSkinEntriesShowsTheNearestWithOneWarning) {
  platform::LogCapture log;
  EXPECT_EQ(Zel_Rules::SkinSlot(1, 2, "Zel_Cave.CaveSpr"), 1);
  EXPECT_EQ(log.Warnings(), 0);
  EXPECT_EQ(Zel_Rules::SkinSlot(9, 2, "Zel_Cave.CaveSpr"), 1);
  EXPECT_EQ(log.Warnings("Zel_Cave.CaveSpr has 2 entries, none for skin 9"), 1);
  EXPECT_EQ(Zel_Rules::SkinSlot(-3, 2, "Zel_Cave.CaveSpr"), 0);
  EXPECT_EQ(log.Warnings(), 2);
  EXPECT_EQ(Zel_Rules::SkinSlot(4, 0, "none"), 0);
}

}  // namespace
