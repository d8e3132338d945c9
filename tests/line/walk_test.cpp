// Walking the finished lines: timing, fights, traps, the outcome pages and the game end reports.
#include "platform/render/animator.h"
#include "line/monster.h"
#include "line/win_menu.h"
#include "line_fixture.h"

namespace {

using line_testing::LevelSpec;
using platform::Vec3;

class WalkTest : public line_testing::LineTest {};

// The short line covers 1.5 units and the winding one 8 + 3 = 11 units, so equal times mean that a
// figure's speed follows from the length of its line.
TEST_F(WalkTest, WalksOfDifferentLengthsBothTakeTwoSeconds) {
  Zel_Level* level = Build({.figures = {{"Male", {-3, -1, 0}}, {"Male2", {2, -5, 0}}},
                            .destinations = {{"ToiletMale", {-3, 1.5f, 0}}, {"DoorMale", {-1, 4, 0}}}});
  Zel_Player* shortLine = Player(level, 0);
  Zel_Player* longLine = Player(level, 1);
  Draw({-3, 0, 0}, Steps({-3, 0, 0}, {-3, 1.5f, 0}, 0.5f));
  // Many short stretches: frame rounding must not make this walk longer.
  std::vector<Vec3> winding = Steps({2, -4, 0}, {2, 4, 0}, 0.15f);
  for (const Vec3& p : Steps({2, 4, 0}, {-1, 4, 0}, 0.15f)) winding.push_back(p);
  Draw({2, -4, 0}, winding);
  // The two paths must differ widely in their number of points, or a rounding error added at each
  // point would not show.
  ASSERT_GT(longLine->Path().size(), 40u);
  ASSERT_LT(shortLine->Path().size(), 5u);
  EXPECT_EQ(Count("Walk1") + Count("Walk2"), 2);
  EXPECT_EQ(Anim(shortLine), "run");
  Wait(1.9f);
  EXPECT_FALSE(shortLine->GetIsMoveFinish());
  EXPECT_FALSE(longLine->GetIsMoveFinish());
  // At 60 frames a second, the 0.1 s still to go is 6 frames, so the bound of 8 leaves two frames
  // of slack.
  const int a = FramesUntilApproach(shortLine);
  // The second count starts where the first one stopped, so adding a measures both walks from the
  // same moment.
  const int b = a + FramesUntilApproach(longLine);
  EXPECT_LE(a, 8);  // 2.0 s from the start of the walks, give or take a frame
  EXPECT_LE(b - a, 1);
  Wait(0.15f);
  const Vec3 end = shortLine->GetObject()->Position();
  // The final approach ends beside the destination, not on it: 0.2 to the right of and 0.8 below
  // (-3, 1.5), which is (-2.8, 0.7).
  EXPECT_NEAR(end.x, -3 + 0.2f, 1e-4f);
  EXPECT_NEAR(end.y, 1.5f - 0.8f, 1e-4f);
  EXPECT_NEAR(shortLine->GetObject()->LocalScale().y, 0.9f, 1e-4f);
  EXPECT_EQ(Anim(shortLine), "stand");
  EXPECT_FALSE(shortLine->GetObject()->GetComponent<platform::CircleCollider2D>()->Enabled());
}

TEST_F(WalkTest, CrossingFiguresFightOnceAndTheLevelIsLostOneSecondLater) {
  Zel_Level* level = Build({.figures = {{"Male", {-2, -3, 0}}, {"Female", {2, -3, 0}}},
                            .destinations = {{"ToiletMale", {2, 2, 0}}, {"ToiletFemale", {-2, 2, 0}}}});
  // The lines mirror each other and cross at (0, 0). Since both walks take the same time, the
  // figures are due there together after about one second, or 60 frames.
  Draw({-2, -2, 0}, Steps({-2, -2, 0}, {2, 2, 0}, 0.5f));
  Draw({2, -2, 0}, Steps({2, -2, 0}, {-2, 2, 0}, 0.5f));
  Zel_Player* a = Player(level, 0);
  Zel_Player* b = Player(level, 1);
  int frames = 0;
  // The cap of 200 frames ends the loop when the figures never meet, so a failure shows in the
  // checks below and not as a hang.
  while (a->GetObject()->ActiveSelf() && frames < 200) {
    Frames();
    ++frames;
  }
  EXPECT_GT(frames, 30);  // well inside the walk, where the lines cross
  EXPECT_LT(frames, 80);
  EXPECT_FALSE(a->GetObject()->ActiveSelf());
  EXPECT_FALSE(b->GetObject()->ActiveSelf());
  ASSERT_NE(level->FightAnim(), nullptr);
  const Vec3 at = level->FightAnim()->GetObject()->Position();
  EXPECT_NEAR(at.x, 0, 0.3f);
  EXPECT_EQ(Count("Combat"), 1);
  EXPECT_TRUE(level->IsLose());
  EXPECT_EQ(level->LoseReason(), Zel_LoseReason::Met);
  // The waits of 0.9 s and 0.15 s straddle the one second between the meeting and the lose page,
  // counted from the frame in which the figures vanished.
  Wait(0.9f);
  EXPECT_EQ(Shown("Zel_LoseMenu"), 0);
  Wait(0.15f);
  EXPECT_EQ(Shown("Zel_LoseMenu"), 1);
  EXPECT_EQ(GameEnds(), 1);
  // The extra three seconds outlast both walks, so a second page or a second game end report would
  // have appeared by now.
  Wait(3);
  EXPECT_EQ(Shown("Zel_LoseMenu"), 1);
  EXPECT_EQ(Shown("Zel_WinMenu"), 0);
  EXPECT_EQ(GameEnds(), 1);
}

TEST_F(WalkTest, ATrapLosesHalfASecondLaterAndALaterArrivalWinsNothing) {
  LevelSpec spec{.figures = {{"Male", {-2, -3, 0}}, {"Male2", {2, -3, 0}}},
                 .destinations = {{"ToiletMale", {-2, 3, 0}}, {"DoorMale", {2, 3, 0}}}};
  spec.traps = {{"Trap", {-2, 0, 0}, {1, 0.4f}}};
  Zel_Level* level = Build(spec);
  // The index relies on the two figures and the two destinations taking children 0 to 3 of the
  // level.
  platform::Object* trap = level->GetObject()->GetChild(4);
  auto* animator = trap->AddComponent<platform::Animator>();
  // The animator starts disabled, so finding it enabled after the death shows that the trap
  // switched it on.
  animator->SetEnabled(false);
  Draw({-2, -2, 0}, Steps({-2, -2, 0}, {-2, 3, 0}, 0.5f));
  Draw({2, -2, 0}, Steps({2, -2, 0}, {2, 3, 0}, 0.5f));
  int frames = 0;
  while (Count("Dead") == 0 && frames < 200) {
    Frames();
    ++frames;
  }
  ASSERT_EQ(Count("Dead"), 1);
  EXPECT_TRUE(animator->Enabled());
  EXPECT_EQ(level->LoseReason(), Zel_LoseReason::Trap);
  // The place of death is kept because the figure may still finish the stretch it is on. Its
  // points lie 0.5 apart, which gives the limit checked further down.
  const Vec3 died = Player(level, 0)->GetObject()->Position();
  Wait(0.4f);
  EXPECT_EQ(Shown("Zel_LoseMenu"), 0);
  Wait(0.15f);
  EXPECT_EQ(Shown("Zel_LoseMenu"), 1);
  Wait(3);  // the other figure arrives meanwhile
  EXPECT_TRUE(Player(level, 1)->GetIsMoveFinish());
  EXPECT_FALSE(Player(level, 0)->GetIsMoveFinish());
  EXPECT_LT(Player(level, 0)->GetObject()->Position().y, died.y + 0.5f);  // stopped after the current stretch
  EXPECT_EQ(Shown("Zel_WinMenu"), 0);
  EXPECT_EQ(Shown("Zel_LoseMenu"), 1);
  EXPECT_EQ(GameEnds(), 1);
}

TEST_F(WalkTest, AllCorrectWinsOneSecondAfterTheLastArrivalAndOneWrongLosesAtOnce) {
  for (bool allCorrect : {true, false}) {
    SCOPED_TRACE(allCorrect ? "all correct" : "one wrong");
    pages.clear();
    // The count of game ends carries over from one round to the next, so each round compares
    // against its own starting value, while the pages are cleared.
    const int endsBefore = GameEnds();
    // Only the second destination differs between the rounds: the Female figure reaches either its
    // own door or DoorMale.
    Zel_Level* level =
        Build({.figures = {{"Male", {-2, -3, 0}}, {"Female", {2, -3, 0}}},
               .destinations = {{"ToiletMale", {-2, 3, 0}}, {allCorrect ? "DoorFemale" : "DoorMale", {2, 3, 0}}}});
    Draw({-2, -2, 0}, Steps({-2, -2, 0}, {-2, 3, 0}, 0.5f));
    Draw({2, -2, 0}, Steps({2, -2, 0}, {2, 3, 0}, 0.5f));
    FramesUntilApproach(Player(level, 0));
    FramesUntilApproach(Player(level, 1));
    Wait(0.1f);
    Frames();  // the final approaches have ended
    if (allCorrect) {
      EXPECT_EQ(Shown("Zel_WinMenu") + Shown("Zel_LoseMenu"), 0);
      // 0.85 s and then 0.15 s straddle the second between the last arrival and the win page. The
      // wrong door gets no such delay: its page must be up by this point already.
      Wait(0.85f);
      EXPECT_EQ(Shown("Zel_WinMenu"), 0);
      Wait(0.15f);
      EXPECT_EQ(Shown("Zel_WinMenu"), 1);
    } else {
      EXPECT_EQ(Shown("Zel_LoseMenu"), 1);
      EXPECT_EQ(level->LoseReason(), Zel_LoseReason::WrongDoor);
    }
    EXPECT_EQ(GameEnds(), endsBefore + 1);
    Wait(2);
    EXPECT_EQ(Shown("Zel_WinMenu") + Shown("Zel_LoseMenu"), 1);
    // The level is destroyed and time passes before the next round, so that nothing left of this
    // one can count towards the other's pages or game ends.
    level->DesSelf();
    Wait(2.1f);
  }
}

TEST_F(WalkTest, ALineWithoutPathPointsIsWalkedAlongItsVerticesOrNotAtAll) {
  // A slow drag (vertices, no path points) and a press released where it began, over the destination.
  Zel_Level* level = Build({.figures = {{"Male", {-2, -3, 0}}, {"Female", {2, -1, 0}}},
                            .destinations = {{"ToiletMale", {-2, -1.5f, 0}}, {"ToiletFemale", {2, 0.3f, 0}}}});
  // Points 0.08 apart are close enough to leave the path empty, yet each can still add a vertex to
  // the visible line. The steps of 0.15 in the first test do produce path points.
  Draw({-2, -2, 0}, Steps({-2, -2, 0}, {-2, -1.5f, 0}, 0.08f));
  Zel_Player* slow = Player(level, 0);
  Zel_Player* still = Player(level, 1);
  ASSERT_TRUE(slow->IsFinish());
  EXPECT_TRUE(slow->Path().empty());
  EXPECT_GT(slow->Line()->PositionCount(), 5);
  // A release only 0.02 from the press leaves one vertex, so there is no stretch to walk, but the
  // line still counts as finished because it lies over the destination.
  Draw({2, 0, 0}, {{2, 0.02f, 0}});
  ASSERT_TRUE(still->IsFinish());
  EXPECT_EQ(still->Line()->PositionCount(), 1);
  Frames(3);
  // The figure stood at y = -3 and its line starts at -2. Being near -2 after three frames shows
  // that the walk starts at the first vertex.
  EXPECT_NEAR(slow->GetObject()->Position().y, -2, 0.2f);  // walking from the start of its visible line
  EXPECT_TRUE(still->GetIsMoveFinish());                   // straight to its final approach
  Wait(2.2f);
  EXPECT_TRUE(slow->GetIsMoveFinish());
  Wait(1.1f);
  EXPECT_EQ(Shown("Zel_WinMenu"), 1);
}

TEST_F(WalkTest, AMonsterChasesTheFirstFigureWithinFourUnitsAndKeepsIt) {
  struct Case {
    // The gap between the monster's centre and the edge of the first figure's collider. With 3.9
    // the monster stands at x = 4.3, more than four units from the collider's centre, and still
    // gives chase, so the range is measured to the edge.
    float edge;
    bool chases;
  } cases[] = {{4.5f, false}, {3.9f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    // The figure's collider: radius 0.4 around (0, 0.5) above the figure.
    Zel_Level* level = Build({.figures = {{"Male", {0, 0, 0}}, {"Female", {-5, 5, 0}}},
                              .monsters = {{"xMonsterx", {c.edge + 0.4f, 0.5f, 0}}}});
    ASSERT_EQ(level->monsters.size(), 1u);
    Zel_Monster* monster = level->monsters[0].Get();
    // The parent carries the collider and does the moving, so positions are read from it and not
    // from the monster's own object.
    platform::Object* mover = monster->GetObject()->Parent();
    EXPECT_EQ(mover->GetComponent<platform::BoxCollider2D>()->size, (platform::Vec2{2, 2}));
    EXPECT_FLOAT_EQ(monster->GetObject()->LocalScale().x, 0.5f);
    Frames(5);
    EXPECT_EQ(monster->Target(), nullptr);  // not hunting before every line is finished
    // No line is drawn in this test, so the hunt has to be started by hand.
    monster->StartMove();
    Frames(2);
    const float start = mover->Position().x;
    Frames(30);
    if (c.chases) {
      EXPECT_EQ(monster->Target(), Player(level, 0)->GetObject());
      // 30 frames are half a second, which makes one unit at this speed, and x falls because the
      // figure is on the left.
      EXPECT_NEAR(mover->Position().x, start - 1.0f, 0.05f);  // 2 units a second
      // Another figure that comes closer does not take the monster's attention.
      Player(level, 1)->GetObject()->SetPosition(mover->Position() + Vec3{0.5f, 1.5f, 0});
      Frames(5);
      EXPECT_EQ(monster->Target(), Player(level, 0)->GetObject());
    } else {
      EXPECT_EQ(monster->Target(), nullptr);
      EXPECT_EQ(mover->Position().x, start);
    }
    level->DesSelf();
    Frames();
  }
}

TEST_F(WalkTest, AMonsterThatCatchesAFigureKillsIt) {
  Zel_Level* level = Build({.figures = {{"Male", {0, -2, 0}}},
                            .destinations = {{"ToiletMale", {0, 0.2f, 0}}},
                            .monsters = {{"Monster", {3, -1, 0}}}});
  // The walk covers one unit in two seconds, while the monster starts three units away at two
  // units a second, so it catches the figure before the walk is over.
  Draw({0, -1, 0}, {{0, -0.5f, 0}, {0, 0, 0}});
  Wait(1.5f);
  EXPECT_EQ(Count("Dead"), 1);
  EXPECT_TRUE(level->IsLose());
  EXPECT_EQ(level->LoseReason(), Zel_LoseReason::Monster);
  Wait(1.5f);
  // Three seconds have passed, longer than a full walk, so a figure that had gone on after its
  // death would have arrived.
  EXPECT_FALSE(Player(level, 0)->GetIsMoveFinish());
  EXPECT_EQ(Shown("Zel_LoseMenu"), 1);
  EXPECT_EQ(Shown("Zel_WinMenu"), 0);
}

TEST_F(WalkTest, AMonsterDropsAFigureThatArrives) {
  // The figure walks away faster than the monster runs, and arrives.
  Zel_Level* level = Build({.figures = {{"Male", {0, -2.4f, 0}}},
                            .destinations = {{"ToiletMale", {0, 3.5f, 0}}},
                            .monsters = {{"Monster", {0, -3.5f, 0}}}});
  Zel_Monster* monster = level->monsters[0].Get();
  // 4.9 units in two seconds is 2.45 units a second against the monster's 2, so the gap keeps
  // growing.
  Draw({0, -1.4f, 0}, Steps({0, -1.4f, 0}, {0, 3.5f, 0}, 0.5f));
  // Finishing the only line sets the monster off without a call to StartMove.
  EXPECT_TRUE(monster->IsMoving());
  Frames(3);
  EXPECT_EQ(monster->Target(), Player(level, 0)->GetObject());
  FramesUntilApproach(Player(level, 0));
  Frames(2);
  EXPECT_EQ(monster->Target(), nullptr);
  const Vec3 stop = monster->GetObject()->Parent()->Position();
  Frames(10);
  EXPECT_EQ(monster->GetObject()->Parent()->Position(), stop);  // nothing left to find
  Wait(1.2f);
  EXPECT_EQ(Shown("Zel_WinMenu"), 1);
}

}  // namespace
