// The board built from a level, the player's moves, the opponents' turn and its end.
#include <gtest/gtest.h>

#include "chase/fire.h"
#include "chase/line.h"
#include "chase/player_rig.h"
#include "chase/rubbish_bin.h"
#include "chase_fixture.h"
#include "services/dovrin.h"

namespace {

using chase_testing::BoardSpec;
using T = PlayerType;

class BoardTest : public chase_testing::ChaseTest {};

// [SECTION] building

TEST_F(BoardTest, BuildsNodesFiguresExitsAndVisuals) {
  // Exits 0 and 1 at the far end; 2 holds a bin, 3 and 4 are grass; the second thief object is the one kept.
  BoardSpec spec{.nodes = 6, .exits = 2, .edges = {{0, 5}, {1, 5}, {5, 2}, {5, 3}, {3, 4}}};
  spec.bins = {2};
  spec.grass = {3, 4};
  spec.police = {5};
  spec.thieves = {3, 4};
  spec.girls = {0};
  Vok_Level* level = Build(spec);
  ASSERT_TRUE(level->IsBuilt());
  ASSERT_EQ(level->ExitPos.size(), 2u);
  EXPECT_EQ(level->ExitPos[0]->GetIndex(), 0);
  EXPECT_EQ(level->ExitPos[1]->GetIndex(), 1);
  EXPECT_TRUE(Node(level, 1)->IsExit);
  EXPECT_FALSE(Node(level, 5)->IsExit);
  EXPECT_EQ(level->Grass, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(Node(level, 2)->Types, std::vector<PlayerType>{T::RubbishBin});
  ASSERT_TRUE(Node(level, 2)->RubbishBin);
  EXPECT_NE(Node(level, 2)->GetObject()->GetComponent<platform::CircleCollider2D>(), nullptr);
  EXPECT_EQ(level->GetThief()->GetObject()->Name(), "4");
  EXPECT_EQ(level->Ducks.size(), 2u);
  EXPECT_EQ(level->Males.size(), 1u);
  EXPECT_FLOAT_EQ(level->Males[0]->GetObject()->LocalScale().x, 0.3f);
  EXPECT_FLOAT_EQ(level->Females[0]->GetObject()->LocalScale().x, 0.3f);
  EXPECT_EQ(level->GetStepNum(), 1);
  EXPECT_TRUE(level->Fires.empty());
  // Figures stand at depth -1, play "stand", and the police wear skin "01" for skin index 0.
  Vok_Police* police = Police(level);
  EXPECT_FLOAT_EQ(police->GetObject()->Position().z, -1);
  EXPECT_EQ(Anim(police), "stand");
  EXPECT_EQ(police->GetAnim()->initialSkinName, "01");
}

TEST_F(BoardTest, OccupancyOfANode) {
  BoardSpec spec{.nodes = 3, .exits = 1, .edges = {{0, 1}, {1, 2}}};
  spec.bins = {2};
  spec.police = {0};  // a level needs one to be played
  spec.thieves = {1};
  spec.girls = {1};
  Vok_Level* level = Build(spec);
  Vok_Pos* shared = Node(level, 1);
  EXPECT_EQ(shared->Types, (std::vector<PlayerType>{T::Thief, T::Girl}));
  EXPECT_FALSE(shared->ContainsType(T::Thief));
  EXPECT_FALSE(shared->ContainsType(T::Girl));
  shared->RemoveType(T::Thief);
  EXPECT_TRUE(shared->ContainsType(T::Girl));
  shared->RemoveType(T::Police);  // not there: nothing
  EXPECT_FALSE(shared->GetIsPass());
  shared->RemoveType(T::Girl);
  EXPECT_TRUE(shared->GetIsPass());
  Vok_Pos* bin = Node(level, 2);
  bin->AddType(T::Thief);
  bin->RemoveType(T::Thief);
  EXPECT_FALSE(bin->GetIsPass());
  EXPECT_TRUE(bin->ContainsType(T::RubbishBin));
}

TEST_F(BoardTest, AFaultyLevelIsLoggedAndLeftEmpty) {
  BoardSpec spec{.nodes = 2, .exits = 1, .edges = {{0, 1}}};
  spec.police = {0};  // no thief
  platform::LogCapture log;
  Vok_Level* level = Build(spec);
  EXPECT_FALSE(level->IsBuilt());
  EXPECT_EQ(log.Errors("Board: the level has no thief"), 1);
  EXPECT_TRUE(level->GetMovePos(0, T::Police).empty());
}

// [SECTION] touches and moves

TEST_F(BoardTest, TouchingPoliceLightsItsMovesAndANodeMovesIt) {
  // 1 - 2 - 3 - 4(exit 0 is far away at 0 - 4).
  BoardSpec spec{.nodes = 6, .exits = 1, .edges = {{1, 2}, {2, 3}, {1, 5}, {0, 4}, {3, 4}}};
  spec.bins = {5};
  spec.police = {2};
  spec.thieves = {4};
  Vok_Level* level = Build(spec);
  // An unlit node does nothing, without a sound.
  Node(level, 1)->OnPointerDown();
  EXPECT_EQ(Count("Hardfall"), 0);
  Police(level)->OnPointerDown();
  EXPECT_EQ(Count("Button"), 1);
  EXPECT_EQ(level->GetPlayer(), Police(level));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Node(level, i)->GetIsOnClick(), i == 1 || i == 3) << i;
  EXPECT_TRUE(Node(level, 1)->GetCircle()->ActiveSelf());
  EXPECT_FALSE(Node(level, 5)->GetCircle()->ActiveSelf());

  Node(level, 1)->OnPointerDown();
  EXPECT_EQ(Count("Hardfall"), 1);
  // Booked at once; lights off; police locked while walking.
  EXPECT_TRUE(Node(level, 1)->ContainsType(T::Police));
  EXPECT_TRUE(Node(level, 2)->GetIsPass());
  EXPECT_FALSE(Node(level, 1)->GetIsOnClick());
  EXPECT_FALSE(Police(level)->IsOnClick);
  EXPECT_EQ(Anim(Police(level)), "run");
  Wait(0.25f);
  EXPECT_EQ(level->GetStepNum(), 1);
  EXPECT_FALSE(level->GetThief()->HasMoved());
  Wait(0.3f);
  // Arrived: the step is used and the thief has taken his turn.
  EXPECT_TRUE(level->GetThief()->HasMoved());
  EXPECT_FLOAT_EQ(Police(level)->GetObject()->Position().x, 1);
  EXPECT_EQ(Anim(Police(level)), "stand");
}

TEST_F(BoardTest, FacingFollowsTheDirectionOfTheWalk) {
  struct Case {
    float toX, toY;
    float scaleX;
  };
  const Case cases[] = {{3, 0, -1}, {1, 0, 1}, {2, 2, -1}};  // right: mirrored; left: not; straight up: mirrored
  for (const auto& c : cases) {
    BoardSpec spec{.nodes = 4, .exits = 1, .edges = {{1, 2}, {2, 3}, {0, 1}}};
    spec.at = {{1, {1, 0}}, {2, {2, 0}}, {3, {c.toX, c.toY}}, {0, {9, 9}}};
    spec.police = {2};
    spec.thieves = {0};
    Vok_Level* level = Build(spec);
    const int target = c.toX == 1 ? 1 : 3;
    Step(level, 0, target);
    EXPECT_FLOAT_EQ(Police(level)->GetObject()->LocalScale().x, c.scaleX) << c.toX << "," << c.toY;
    level->DesSelf();
    Wait(2.1f);
  }
}

// [SECTION] the opponents' turn and its end

TEST_F(BoardTest, CaughtThiefWinsAfterHalfASecond) {
  // The thief on 3 can only go to 2; police walk 1 -> 2 and he is stuck.
  BoardSpec spec{.nodes = 4, .exits = 1, .edges = {{0, 1}, {1, 2}, {2, 3}}};
  spec.police = {1};
  spec.thieves = {3};
  Vok_Level* level = Build(spec);
  Step(level, 0, 2);
  Wait(0.5f);
  EXPECT_EQ(Count("成功捉到"), 1);
  EXPECT_EQ(Anim(level->GetThief()), "win");
  EXPECT_TRUE(level->GetThief()->GetAnim()->AnimationState().GetCurrent(0)->Loop());
  Wait(0.4f);
  EXPECT_FALSE(Shown("Vok_WinMenu"));
  platform::LogCapture log;
  Wait(0.2f);
  EXPECT_TRUE(Shown("Vok_WinMenu"));
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "胜利！！！！"), 1);
  EXPECT_FALSE(Shown("Vok_LoseMenu"));
  // The end is reported for the manager's level (0 here: no level was started through it), as a win.
  EXPECT_EQ(Max::Dovrin::instance().playNum, 1);
  EXPECT_EQ(platform::Prefs::GetInt("fix_game_0000"), 1);
}

TEST_F(BoardTest, ThiefOnAnExitLoses) {
  BoardSpec spec{.nodes = 5, .exits = 1, .edges = {{0, 1}, {1, 2}, {3, 4}}};
  spec.police = {3};
  spec.thieves = {1};
  Vok_Level* level = Build(spec);
  Step(level, 0, 4);
  Wait(0.5f);
  EXPECT_EQ(Count("走动"), 1);
  EXPECT_EQ(level->GetThief()->GetIndex(), 0);
  Wait(0.55f);
  EXPECT_TRUE(Shown("Vok_LoseMenu"));
  EXPECT_EQ(Max::Dovrin::instance().playNum, 1);
  EXPECT_FALSE(platform::Prefs::HasKey("fix_game_0000"));  // only wins are milestones
  EXPECT_TRUE(Police(level)->IsOnClick);
  EXPECT_EQ(level->GetStepNum(), 1);
}

TEST_F(BoardTest, GirlSitsOutTheFirstTurnThenMovesHalfTheTime) {
  int moved = 0;
  constexpr int kLevels = 40;
  for (int round = 0; round < kLevels; ++round) {
    // A long corridor for the thief, a girl with somewhere to go, police pacing 5 <-> 6.
    BoardSpec spec{.nodes = 12, .exits = 1, .edges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 6}, {7, 8}, {8, 9}}};
    spec.police = {5};
    spec.thieves = {4};
    spec.girls = {8};
    Vok_Level* level = Build(spec);
    Vok_Girl* girl = level->GetGirl();
    Step(level, 0, 6);
    Wait(1.1f);
    ASSERT_FALSE(girl->HasMoved());
    ASSERT_FALSE(girl->GetIsMove());
    Step(level, 0, 5);
    Wait(1.1f);
    moved += girl->GetIsMove();
    EXPECT_EQ(girl->GetIsMove(), girl->HasMoved());
    if (girl->GetIsMove()) {
      EXPECT_NE(girl->GetIndex(), 8);
    }
    level->DesSelf();
    Wait(2.1f);
  }
  EXPECT_GT(moved, 10);
  EXPECT_LT(moved, 30);
}

// [SECTION] extra step

TEST_F(BoardTest, ExtraStepBoughtTwiceGivesTwoStepsAndTwoMarkersEach) {
  BoardSpec spec{.nodes = 8, .exits = 1, .edges = {{0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 6}, {6, 7}}};
  spec.police = {4, 7};
  spec.thieves = {3};
  Vok_Level* level = Build(spec);
  level->SetStepNum(2);
  level->SetStepNum(2);
  EXPECT_EQ(level->GetStepNum(), 2);
  EXPECT_EQ(level->Fires.size(), 4u);
  for (int p = 0; p < 2; ++p) EXPECT_EQ(Police(level, p)->GetObject()->GetComponentsInChildren<Vok_Fire>().size(), 2u);
  Step(level, 0, 5);
  Wait(0.55f);
  EXPECT_EQ(level->GetStepNum(), 1);
  EXPECT_FALSE(level->GetThief()->HasMoved());
  EXPECT_TRUE(Police(level, 1)->IsOnClick);
  // Bought again after the first of two steps: two further steps.
  level->SetStepNum(2);
  Step(level, 1, 6);  // a different police figure takes the next step
  Wait(0.55f);
  EXPECT_FALSE(level->GetThief()->HasMoved());
  Step(level, 0, 4);
  Wait(0.55f);
  EXPECT_TRUE(level->GetThief()->HasMoved());
  Wait(0.55f);
  EXPECT_TRUE(level->Fires.empty());
  EXPECT_TRUE(Police(level, 0)->GetObject()->GetComponentsInChildren<Vok_Fire>().empty());
}

// [SECTION] barriers

TEST_F(BoardTest, BarrierBlocksThreeOpponentsMovesWithItsCountdown) {
  // Thief paces 2 <-> 3 on a corridor 0..5; police pace 6 <-> 7. Barrier on 4 - 5, far from everyone.
  BoardSpec spec{.nodes = 8, .exits = 1, .edges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {6, 7}}};
  spec.police = {6};
  spec.thieves = {5};
  Vok_Level* level = Build(spec);
  int placed = 0;
  level->Obstacle([&] { ++placed; });
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Node(level, i)->GetIsOnClick());
  Node(level, 4)->OnPointerDown();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Node(level, i)->GetIsOnClick(), i == 3 || i == 5) << i;
  Node(level, 5)->OnPointerDown();
  EXPECT_EQ(placed, 1);
  ASSERT_EQ(level->ObstacleLines().size(), 1u);
  Vok_Line* line = level->ObstacleLines()[0].Get();
  EXPECT_EQ(line->Texts[0]->text, "3");
  EXPECT_EQ(line->Texts[1]->text, "3");
  EXPECT_EQ(level->GetObject()->GetComponent<platform::LineRenderer>(), nullptr);
  EXPECT_EQ(line->GetObject()->GetComponent<platform::LineRenderer>()->positions.size(), 2u);
  EXPECT_FLOAT_EQ(line->Texts[0]->GetObject()->Position().x, 4.5f);
  EXPECT_FALSE(Node(level, 5)->GetIsOnClick());

  // The thief on 5 is stuck behind the barrier: caught.
  const char* labels[] = {"2", "1"};
  int to = 7;
  for (const char* label : labels) {
    EXPECT_TRUE(level->GetMovePos(5, T::Thief).empty());
    Step(level, 0, to);
    to = to == 7 ? 6 : 7;
    Wait(1.1f);
    EXPECT_EQ(line->Texts[0]->text, label);
  }
  EXPECT_TRUE(Shown("Vok_WinMenu"));
}

TEST_F(BoardTest, BarriersRunOutAndTwoEndingTogetherAreBothRemoved) {
  BoardSpec spec{.nodes = 10, .exits = 1, .edges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {6, 7}, {8, 9}}};
  spec.police = {6};
  spec.thieves = {4};
  Vok_Level* level = Build(spec);
  for (auto [a, b] : {std::pair{8, 9}, std::pair{6, 7}, std::pair{8, 9}}) {
    level->Obstacle(nullptr);
    level->SetObstacle(a, 1);
    level->SetObstacle(b, 2);
  }
  ASSERT_EQ(level->ObstacleLines().size(), 3u);
  EXPECT_EQ(level->Barriers().at(8), (std::vector<int32_t>{9, 9}));
  // Three turn ends; the police cannot move (6 - 7 is shut), so drive the turn end directly.
  for (int turn = 0; turn < 3; ++turn) {
    int32_t node = 4;
    level->SetDelBase(node);
    Frames();
  }
  EXPECT_TRUE(level->ObstacleLines().empty());
  EXPECT_TRUE(level->Barriers().at(8).empty());
  EXPECT_EQ(level->GetMovePos(6, T::Police), (std::vector<int32_t>{7}));
  EXPECT_EQ(YX::PoolMgr::IdleCount("Vok_Line"), 3);
}

TEST_F(BoardTest, TouchingPoliceAbandonsABarrierPlacement) {
  BoardSpec spec{.nodes = 5, .exits = 1, .edges = {{0, 1}, {1, 2}, {3, 4}}};
  spec.police = {3};
  spec.thieves = {2};
  Vok_Level* level = Build(spec);
  int placed = 0;
  level->Obstacle([&] { ++placed; });
  Node(level, 1)->OnPointerDown();
  Police(level)->OnPointerDown();
  // Back in move mode: only the police move is lit, and touching it moves.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Node(level, i)->GetIsOnClick(), i == 4) << i;
  EXPECT_TRUE(Node(level, 4)->GetIsMove());
  Node(level, 4)->OnPointerDown();
  Wait(1.1f);
  EXPECT_EQ(placed, 0);
  EXPECT_TRUE(level->ObstacleLines().empty());
  EXPECT_EQ(Police(level)->GetIndex(), 4);
}

// [SECTION] undo

TEST_F(BoardTest, UndoWalksBackTheLastPoliceTheThiefAndAMovedGirl) {
  BoardSpec spec{.nodes = 8, .exits = 1, .edges = {{0, 1}, {1, 2}, {2, 3}, {5, 6}}};
  spec.police = {5};
  spec.thieves = {3};
  Vok_Level* level = Build(spec);
  level->Replay();  // no police move yet: nothing
  EXPECT_TRUE(Police(level)->IsOnClick);
  EXPECT_FALSE(level->GetThief()->HasMoved());

  Step(level, 0, 6);
  Wait(1.1f);
  ASSERT_EQ(level->GetThief()->GetIndex(), 2);
  level->Replay();
  EXPECT_FALSE(Police(level)->IsOnClick);
  EXPECT_TRUE(Node(level, 5)->ContainsType(T::Police));
  EXPECT_TRUE(Node(level, 3)->ContainsType(T::Thief));
  Wait(0.55f);
  EXPECT_TRUE(Police(level)->IsOnClick);
  EXPECT_EQ(level->GetStepNum(), 1);
  // A second undo repeats the last moves forward.
  level->Replay();
  Wait(0.55f);
  EXPECT_EQ(Police(level)->GetIndex(), 6);
  EXPECT_EQ(level->GetThief()->GetIndex(), 2);
}

TEST_F(BoardTest, UndoBeforeTheThiefMovedLeavesHimAndUnlocksThePolice) {
  BoardSpec spec{.nodes = 6, .exits = 1, .edges = {{0, 1}, {1, 2}, {4, 5}}};
  spec.police = {4};
  spec.thieves = {2};
  spec.girls = {3};
  Vok_Level* level = Build(spec);
  level->SetStepNum(2);
  Step(level, 0, 5);
  Wait(0.55f);
  level->Replay();
  EXPECT_TRUE(Police(level)->IsOnClick);  // the thief had nowhere to go back to: done at once
  EXPECT_TRUE(Node(level, 2)->ContainsType(T::Thief));
  EXPECT_TRUE(Node(level, 3)->ContainsType(T::Girl));
  EXPECT_TRUE(Node(level, 4)->ContainsType(T::Police));
  EXPECT_TRUE(level->Fires.empty());
}

// [SECTION] grass and bins

TEST_F(BoardTest, GrassJumpPlaysJumpThenAppearAndEndsTheTurnAfterAppear) {
  // Thief on grass 3 jumps to grass 5 (not joined); police pace 6 <-> 7. Exit 0 is reachable only from 5.
  BoardSpec spec{.nodes = 8, .exits = 1, .edges = {{0, 4}, {4, 5}, {3, 2}, {6, 7}}};
  spec.grass = {3, 5};
  spec.police = {6};
  spec.thieves = {3};
  Vok_Level* level = Build(spec);
  Vok_Thief* thief = level->GetThief();
  Step(level, 0, 7);
  Wait(0.55f);
  ASSERT_EQ(thief->GetIndex(), 5);
  EXPECT_EQ(Anim(thief), "jump");
  EXPECT_EQ(Count("swim"), 1);
  EXPECT_FLOAT_EQ(thief->GetObject()->Position().x, 3);  // no slide
  Wait(0.25f);                                           // "jump" is 0.25 s long
  EXPECT_FLOAT_EQ(thief->GetObject()->Position().x, 5);
  EXPECT_EQ(Anim(thief), "jump");
  Wait(0.2f);
  EXPECT_EQ(Anim(thief), "appear");
  EXPECT_EQ(Count("swim"), 2);
  EXPECT_FALSE(Police(level)->IsOnClick);  // the turn has not ended yet
  Wait(0.3f);
  EXPECT_TRUE(Police(level)->IsOnClick);
  const std::string swim = Anim(thief);
  EXPECT_TRUE(swim == "swim" || swim == "swim2") << swim;
}

TEST_F(BoardTest, ThiefHidesInABinAndLeavesItLate) {
  // Thief 3 -> bin 2 (toward exit 0), then out of it to 1.
  BoardSpec spec{.nodes = 7, .exits = 1, .edges = {{0, 1}, {1, 2}, {2, 3}, {5, 6}}};
  spec.bins = {2};
  spec.police = {5};
  spec.thieves = {3};
  Vok_Level* level = Build(spec);
  Vok_Thief* thief = level->GetThief();
  Vok_RubbishBin* bin = Node(level, 2)->RubbishBin.Get();
  Step(level, 0, 6);
  Wait(1.1f);
  ASSERT_EQ(thief->GetIndex(), 2);
  EXPECT_FALSE(thief->IsVisible());
  EXPECT_EQ(Count("Grass"), 1);
  EXPECT_EQ(bin->Anim->AnimationState().GetCurrent(0)->AnimationName(), "1");
  EXPECT_EQ(Node(level, 2)->Types, (std::vector<PlayerType>{T::RubbishBin, T::Thief}));

  Step(level, 0, 5);
  Wait(0.55f);  // police arrive; the thief starts out of the bin
  EXPECT_EQ(bin->Anim->AnimationState().GetCurrent(0)->AnimationName(), "static");
  Wait(0.2f);
  EXPECT_FALSE(thief->IsVisible());
  EXPECT_FLOAT_EQ(thief->GetObject()->Position().x, 2);  // the walk waits while he climbs out
  Wait(0.15f);
  EXPECT_TRUE(thief->IsVisible());
  EXPECT_GT(thief->GetObject()->Position().x, 1.5f);
  Wait(0.5f);
  EXPECT_FLOAT_EQ(thief->GetObject()->Position().x, 1);
}

// [SECTION] teardown

TEST_F(BoardTest, TeardownReturnsVisualsAndBarriersAndDestroysTheLevelLater) {
  BoardSpec spec{.nodes = 4, .exits = 1, .edges = {{0, 1}, {2, 3}}};
  spec.police = {2};
  spec.thieves = {1};
  spec.girls = {3};
  Vok_Level* level = Build(spec);
  level->Obstacle(nullptr);
  level->SetObstacle(0, 1);
  level->SetObstacle(1, 2);
  platform::Ref<platform::Object> obj = level->GetObject();
  level->DesSelf();
  EXPECT_FALSE(obj->ActiveSelf());
  EXPECT_EQ(YX::PoolMgr::IdleCount("Vok_Male"), 1);
  EXPECT_EQ(YX::PoolMgr::IdleCount("Vok_Female"), 1);
  EXPECT_EQ(YX::PoolMgr::IdleCount("Vok_Duck"), 1);
  EXPECT_EQ(YX::PoolMgr::IdleCount("Vok_Line"), 1);
  Wait(1.9f);
  EXPECT_TRUE(obj);
  Wait(0.2f);
  EXPECT_FALSE(obj);
}

}  // namespace

namespace {

TEST_F(BoardTest, UndoDuringAGrassJumpLeavesNoStaleStepsOfIt) {
  BoardSpec spec{.nodes = 8, .exits = 1, .edges = {{0, 4}, {4, 5}, {3, 2}, {6, 7}}};
  spec.grass = {3, 5};
  spec.police = {6};
  spec.thieves = {3};
  Vok_Level* level = Build(spec);
  Vok_Thief* thief = level->GetThief();
  level->Obstacle(nullptr);
  level->SetObstacle(0, 1);
  level->SetObstacle(4, 2);
  Vok_Line* line = level->ObstacleLines()[0].Get();
  Step(level, 0, 7);
  Wait(0.55f + 0.25f + 0.25f);  // police walk, "jump", into the 0.2 s wait, and "appear" under way
  ASSERT_EQ(Anim(thief), "appear");
  level->Replay();
  Wait(0.05f);
  EXPECT_EQ(Anim(thief), "jump");
  Wait(2);
  // Back on 3 after his own jump; the interrupted one neither moved him again nor ended a turn twice.
  EXPECT_EQ(thief->GetIndex(), 3);
  EXPECT_FLOAT_EQ(thief->GetObject()->Position().x, 3);
  EXPECT_EQ(Police(level)->GetIndex(), 6);
  EXPECT_TRUE(Police(level)->IsOnClick);
  EXPECT_EQ(level->GetStepNum(), 1);
  EXPECT_EQ(line->Texts[0]->text, "3");  // the interrupted move's turn end never ran
}

}  // namespace

namespace {

TEST_F(BoardTest, FiguresWearTheChosenSkin) {
  struct Case {
    int skin;
    const char* policeSkin;
  };
  for (const Case& c : {Case{2, "03"}, Case{9, "010"}}) {
    Vok_Mgr::Instance()->Info.SkinIndex = c.skin;
    BoardSpec spec{.nodes = 3, .exits = 1, .edges = {{0, 1}, {1, 2}}};
    spec.police = {2};
    spec.thieves = {1};
    spec.girls = {0};
    platform::LogCapture log;
    Vok_Level* level = Build(spec);
    EXPECT_EQ(Police(level)->GetAnim()->initialSkinName, c.policeSkin);
    Vok_Female* female = level->Females.at(0).Get();
    EXPECT_EQ(female->SkinIndex(), c.skin);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(female->Rigs[i]->GetObject()->ActiveSelf(), i == c.skin) << c.skin;
    // The test girl has three skins: a tenth is reported, not drawn.
    EXPECT_EQ(log.Errors("Vok_Female: no skeleton for skin 9"), c.skin == 9 ? 2 : 0);
    level->DesSelf();
    Wait(2.1f);
  }
}

}  // namespace
