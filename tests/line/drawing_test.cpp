// Drawing a line from a figure: the press area, the samples, walls, the finishing release and the destinations.
#include "line_fixture.h"

namespace {

using line_testing::LevelSpec;
using platform::Vec3;

class DrawingTest : public line_testing::LineTest {
 protected:
  static int Vertices(Zel_Player* p) { return p->Line()->PositionCount(); }
};

TEST_F(DrawingTest, APressStartsADrawingOnlyWithinOneUnitAboveTheFigure) {
  Zel_Level* level = Build({.figures = {{"Male", {0, -1, 0}}, {"Female", {3, -1, 0}}}});
  Zel_Player* male = Player(level, 0);
  EXPECT_EQ(male->Gender, "Male");
  EXPECT_EQ(Player(level, 1)->Gender, "Female");
  Down({1.0f, 0, 0});  // exactly on the edge of the press area
  EXPECT_TRUE(male->IsDrawing());
  EXPECT_EQ(Vertices(male), 1);
  EXPECT_EQ(Count("Drawing1") + Count("Drawing2"), 1);
  Up();
  EXPECT_FALSE(male->IsDrawing());
  EXPECT_EQ(Vertices(male), 0);  // released over nothing: erased
  Down({1.01f, 0, 0});
  EXPECT_FALSE(male->IsDrawing());
  Up();
}

TEST_F(DrawingTest, OnePressOnTwoFiguresDrawsBothLinesWithTheSamePointer) {
  Zel_Level* level = Build({.figures = {{"Male", {0, -1, 0}}, {"Male2", {0.8f, -1, 0}}}});
  Down({0.4f, 0, 0});
  for (const Vec3& p : Steps({0.4f, 0, 0}, {0.4f, 2, 0}, 0.25f)) MoveTo(p);
  Zel_Player* a = Player(level, 0);
  Zel_Player* b = Player(level, 1);
  EXPECT_TRUE(a->IsDrawing());
  EXPECT_TRUE(b->IsDrawing());
  EXPECT_EQ(a->Line()->positions, b->Line()->positions);
  EXPECT_EQ(a->Path(), b->Path());
  EXPECT_FALSE(a->Path().empty());
  Up();
}

TEST_F(DrawingTest, SlowSamplesAddNothingAndMiddlingOnesAddVerticesButNoPathPoints) {
  Zel_Level* level = Build({.figures = {{"Male", {0, -1, 0}}}});
  Zel_Player* p = Player(level, 0);
  Down({0, 0, 0});
  for (const Vec3& s : Steps({0, 0, 0}, {0.4f, 0, 0}, 0.04f)) MoveTo(s);
  EXPECT_EQ(Vertices(p), 1);
  EXPECT_TRUE(p->Path().empty());
  for (const Vec3& s : Steps({0.4f, 0, 0}, {0.8f, 0, 0}, 0.08f)) MoveTo(s);
  EXPECT_EQ(Vertices(p), 1 + 1 + 6 * 4);  // the first step stands alone, later ones are filled in
  EXPECT_TRUE(p->Path().empty());
  Up();
}

TEST_F(DrawingTest, StepsOfATenthToAThirdAreFilledInAndMiddlingStepsAreNot) {
  Zel_Level* level = Build({.figures = {{"Male", {0, -1, 0}}}});
  Zel_Player* p = Player(level, 0);
  Down({0, 0, 0});
  MoveTo({0.5f, 0, 0});
  EXPECT_EQ(Vertices(p), 2);
  MoveTo({0.5f, 0.2f, 0});
  EXPECT_EQ(Vertices(p), 8);
  MoveTo({0.5f, 0.7f, 0});
  EXPECT_EQ(Vertices(p), 9);
  EXPECT_EQ(p->Path().size(), 3u);
  EXPECT_EQ(p->Path().back(), (Vec3{0.5f, 0.7f, 0}));
  Up();
}

TEST_F(DrawingTest, AWallHoldsTheLineUntilTheWayIsClearAndAReleaseWhileBlockedErases) {
  LevelSpec spec{.figures = {{"Male", {-2, -1, 0}}}, .destinations = {{"ToiletMale", {2, 0, 0}}}};
  spec.walls = {{"Wall", {0, 0, 0}, {0.4f, 4}}};
  Zel_Level* level = Build(spec);
  Zel_Player* p = Player(level, 0);
  Down({-2, 0, 0});
  MoveTo({-1, 0, 0});
  const int before = Vertices(p);
  const size_t pathBefore = p->Path().size();
  MoveTo({1, 0, 0});  // through the wall: refused
  MoveTo({2, 0, 0});  // still through it from the last good sample
  EXPECT_EQ(Vertices(p), before);
  EXPECT_EQ(p->Path().size(), pathBefore);
  MoveTo({-1, 2.5f, 0});               // clear of the wall's top from (-1, 0): taken again
  EXPECT_EQ(Vertices(p), before + 6);  // a long step, filled in
  MoveTo({2, 0, 0});                   // blocked again, and released there over the destination
  Up();
  EXPECT_FALSE(p->IsFinish());
  EXPECT_EQ(Vertices(p), 0);
  // Around the wall's top the same destination finishes the line.
  Draw({-2, 0, 0}, {{-1, 0, 0}, {-1, 2.5f, 0}, {1, 2.5f, 0}, {2, 0, 0}});
  EXPECT_TRUE(p->IsFinish());
  EXPECT_TRUE(p->IsCorrect());
}

TEST_F(DrawingTest, AWallRightBesideTheFigureHoldsALineStartedInsideTheFiguresOwnCollider) {
  // The figure's trigger circle: radius 0.4 around (0, -0.5). The press lies inside it, the wall just outside.
  LevelSpec spec{.figures = {{"Male", {0, -1, 0}}}};
  spec.walls = {{"Wall", {0.6f, -0.3f, 0}, {0.1f, 1}}};
  Zel_Level* level = Build(spec);
  Zel_Player* p = Player(level, 0);
  Down({0, -0.3f, 0});
  MoveTo({1.2f, -0.3f, 0});
  EXPECT_EQ(Vertices(p), 1);
  EXPECT_TRUE(p->Path().empty());
  Up();
  EXPECT_EQ(Vertices(p), 0);
}

TEST_F(DrawingTest, AFinishedLineStaysAndItsFigureIgnoresPresses) {
  Zel_Level* level = Build({.figures = {{"Male", {-2, -1, 0}}, {"Female", {2, -4, 0}}},
                            .destinations = {{"ToiletMale", {2, 0, 0}}, {"ToiletFemale", {-2, -4, 0}}}});
  Zel_Player* male = Player(level, 0);
  Draw({-2, 0, 0}, Steps({-2, 0, 0}, {2, 0, 0}, 0.5f));
  ASSERT_TRUE(male->IsFinish());
  EXPECT_EQ(level->lineIndex, 1);
  const auto line = male->Line()->positions;
  const auto path = male->Path();
  Draw({-2, 0, 0}, Steps({-2, 0, 0}, {-2, 2, 0}, 0.5f));
  EXPECT_EQ(male->Line()->positions, line);
  EXPECT_EQ(male->Path(), path);
  EXPECT_EQ(level->lineIndex, 1);
}

TEST_F(DrawingTest, DestinationsAcceptTheirGenderAndATakenOneRejectsLaterLines) {
  Zel_Level* level = Build({.figures = {{"Male", {-2, -1, 0}}, {"Female", {-2, -4, 0}}, {"Male2", {-2, 3, 0}}},
                            .destinations = {{"ToiletBoth", {2, 0, 0}}, {"DoorFemale", {2, 4, 0}}}});
  Draw({-2, 0, 0}, Steps({-2, 0, 0}, {2, 0, 0}, 0.5f));
  Draw({-2, -3, 0}, Steps({-2, -3, 0}, {2, 0, 0}, 0.5f));
  Zel_Player* male = Player(level, 0);
  Zel_Player* female = Player(level, 1);
  EXPECT_TRUE(male->IsFinish());
  EXPECT_TRUE(male->IsCorrect());
  EXPECT_TRUE(female->IsFinish());
  EXPECT_FALSE(female->IsCorrect());  // the shared destination was taken by the first line
  EXPECT_EQ(level->GetObject()->GetChild(3)->Name(), "!!!");
  // A male line to a female door finishes and is wrong.
  Draw({-2, 4, 0}, Steps({-2, 4, 0}, {2, 4, 0}, 0.5f));
  EXPECT_TRUE(Player(level, 2)->IsFinish());
  EXPECT_FALSE(Player(level, 2)->IsCorrect());
  EXPECT_EQ(level->GetObject()->GetChild(4)->Name(), "DoorFemale");
}

}  // namespace
