// The props while figures move: when an undo is allowed, an extra step bought during the opponents' turn, and
// barrier ends chosen on nodes that hold police figures.
#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "chase/fire.h"
#include "chase/line.h"
#include "chase_fixture.h"

namespace {

using chase_testing::BoardSpec;
using T = PlayerType;

class PropsInMotionTest : public chase_testing::ChaseTest {
 protected:
  // A corridor 0(exit) - 1 - 2 - 3 with the thief on 3 and a police figure on 5, whose only move is to 6.
  Vok_Level* Corridor() {
    BoardSpec spec{.nodes = 7, .exits = 1, .edges = {{0, 1}, {1, 2}, {2, 3}, {5, 6}}};
    spec.police = {5};
    spec.thieves = {3};
    return Build(spec);
  }
};

TEST_F(PropsInMotionTest, UndoIsAllowedOnlyOnThePlayersTurnWithEveryoneStanding) {
  Vok_Level* level = Corridor();
  EXPECT_TRUE(level->CanReplay());
  Step(level, 0, 6);
  Wait(0.25f);
  EXPECT_FALSE(level->CanReplay()) << "police walking";
  Wait(0.35f);
  ASSERT_TRUE(level->GetThief()->IsWalking());
  EXPECT_FALSE(level->CanReplay()) << "thief walking";
  Wait(0.5f);
  EXPECT_TRUE(level->CanReplay()) << "next turn";
  level->Replay();
  Wait(0.1f);
  EXPECT_FALSE(level->CanReplay()) << "undo walking back";
  Wait(0.5f);
  EXPECT_TRUE(level->CanReplay());
}

TEST_F(PropsInMotionTest, NoUndoNorExtraStepInTheCaughtThiefsPauseOrAfterTheWin) {
  // The thief on 3 can only go to 2; the police walk 1 -> 2 and he is stuck.
  BoardSpec spec{.nodes = 4, .exits = 1, .edges = {{0, 1}, {1, 2}, {2, 3}}};
  spec.police = {1};
  spec.thieves = {3};
  Vok_Level* level = Build(spec);
  Step(level, 0, 2);
  Wait(0.6f);
  ASSERT_TRUE(level->GetThief()->IsCaught());
  ASSERT_FALSE(Shown("Vok_WinMenu"));
  EXPECT_FALSE(level->CanReplay());
  EXPECT_FALSE(level->AddStep());
  EXPECT_TRUE(level->Fires.empty());
  Wait(0.5f);
  ASSERT_TRUE(Shown("Vok_WinMenu"));
  EXPECT_TRUE(level->IsOver());
  EXPECT_FALSE(level->CanReplay());
  EXPECT_FALSE(level->AddStep());
}

TEST_F(PropsInMotionTest, AnExtraStepBoughtWhileTheThiefWalksIsKeptForTheNextTurn) {
  BoardSpec spec{.nodes = 8, .exits = 1, .edges = {{0, 1}, {1, 2}, {2, 3}, {5, 6}, {6, 7}}};
  spec.police = {5};
  spec.thieves = {3};
  Vok_Level* level = Build(spec);
  Step(level, 0, 6);
  Wait(0.6f);
  ASSERT_TRUE(level->GetThief()->IsWalking());
  EXPECT_TRUE(level->AddStep());
  EXPECT_EQ(level->Fires.size(), 1u);  // the marker shows at once
  EXPECT_EQ(level->GetStepNum(), 0);   // and the steps wait for the turn end
  Wait(0.5f);
  ASSERT_EQ(level->GetThief()->GetIndex(), 2);
  EXPECT_EQ(level->GetStepNum(), 2);
  EXPECT_EQ(level->Fires.size(), 1u);
  // Two steps before the thief moves again, and the turn after that has one.
  Step(level, 0, 7);
  Wait(0.55f);
  EXPECT_EQ(level->GetThief()->GetIndex(), 2);
  Step(level, 0, 6);
  Wait(0.55f + 0.55f);
  EXPECT_EQ(level->GetThief()->GetIndex(), 1);
  EXPECT_EQ(level->GetStepNum(), 1);
  EXPECT_TRUE(level->Fires.empty());
}

TEST_F(PropsInMotionTest, BarrierEndsOnPoliceNodesAreChosenByTouchingTheFigure) {
  // Police on 1 and 2 guard the thief's road; the barrier goes between their two nodes.
  BoardSpec spec{.nodes = 5, .exits = 1, .edges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}}};
  spec.police = {1, 2};
  spec.thieves = {4};
  Vok_Level* level = Build(spec);
  auto* circle = Node(level, 1)->GetCircle()->AddComponent<platform::SpriteRenderer>();  // white, as built
  int placed = 0;
  level->Obstacle([&] { ++placed; });
  Police(level, 0)->OnPointerDown();
  // Node 1 is the first end: marked in its own colour and no longer touchable; its neighbours are lit.
  Vok_Pos* start = Node(level, 1);
  EXPECT_TRUE(start->IsObstacleStart());
  EXPECT_FALSE(start->GetIsOnClick());
  ASSERT_TRUE(start->GetCircle()->ActiveSelf());
  EXPECT_EQ(circle->color, Vok_Pos::kStartMarkColor);
  for (int i : {0, 2}) EXPECT_TRUE(Node(level, i)->GetIsOnClick()) << i;
  EXPECT_EQ(level->GetPlayer(), nullptr) << "the touch selected no figure";

  Police(level, 1)->OnPointerDown();
  EXPECT_EQ(placed, 1);
  ASSERT_EQ(level->ObstacleLines().size(), 1u);
  EXPECT_EQ(level->Barriers().at(1), std::vector<int32_t>{2});
  // Back in move mode: the mark is gone and the circle has its own colour again.
  EXPECT_FALSE(start->IsObstacleStart());
  EXPECT_FALSE(start->GetCircle()->ActiveSelf());
  EXPECT_EQ(circle->color, platform::Color::White());
  // A first end touched again gives the placement up; then a touch on a figure selects it as before.
  level->Obstacle([&] { ++placed; });
  Node(level, 3)->OnPointerDown();
  Node(level, 3)->OnPointerDown();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Node(level, i)->GetIsOnClick()) << i;
  EXPECT_EQ(placed, 1);
  Police(level, 0)->OnPointerDown();
  EXPECT_EQ(level->GetPlayer(), Police(level, 0));
  EXPECT_TRUE(Node(level, 0)->GetIsOnClick());
}

TEST_F(PropsInMotionTest, ExitsWearARingAboveTheFigures) {
  BoardSpec spec{.nodes = 4, .exits = 2, .edges = {{0, 2}, {1, 2}, {2, 3}}};
  spec.police = {3};
  spec.thieves = {0};
  Vok_Level* level = Build(spec);
  for (int i = 0; i < 4; ++i) {
    platform::Object* ring = Node(level, i)->GetObject()->Find(Vok_Level::kExitRingName);
    ASSERT_EQ(ring != nullptr, i < 2) << i;
    if (!ring) continue;
    auto* drawer = ring->GetComponent<platform::SpriteRenderer>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->sprite.Get());
    EXPECT_GT(drawer->sortingOrder, 10);  // the figures' visuals draw at 10
  }
}

}  // namespace
